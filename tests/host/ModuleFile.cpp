/*
 * Loads the whole file into memory, checks the ELF magic and picks the 32- or 64-bit record types
 * by the class byte. One template then walks the section headers, and for each dynamic symbol
 * table looks up the names in the string table linked to it.
 */
#include "host/ModuleFile.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace module_file {
namespace {

template <typename Header, typename Section, typename Symbol>
std::vector<std::string> definedDynamicSymbols(const std::vector<char>& image) {
  std::vector<std::string> names;
  Header header;
  if (image.size() < sizeof header) return names;
  std::memcpy(&header, image.data(), sizeof header);
  auto section = [&](size_t index) {
    Section s;
    // Copied out rather than cast, since a record may sit at an address not aligned for its type.
    std::memcpy(&s, image.data() + header.e_shoff + index * header.e_shentsize, sizeof s);
    return s;
  };
  for (size_t i = 0; i < header.e_shnum; ++i) {
    const Section symbols = section(i);
    if (symbols.sh_type != SHT_DYNSYM) continue;
    const Section strings = section(symbols.sh_link);
    for (size_t offset = 0; offset + sizeof(Symbol) <= symbols.sh_size; offset += sizeof(Symbol)) {
      Symbol symbol;
      std::memcpy(&symbol, image.data() + symbols.sh_offset + offset, sizeof symbol);
      const unsigned binding = symbol.st_info >> 4;
      // Undefined entries are imports. Weak symbols pass along with global ones, as only STB_LOCAL
      // is dropped.
      if (symbol.st_shndx == SHN_UNDEF || binding == STB_LOCAL || symbol.st_name == 0) continue;
      names.emplace_back(image.data() + strings.sh_offset + symbol.st_name);
    }
  }
  return names;
}

}  // namespace

std::vector<std::string> exportedSymbols(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> image{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
  // A file that cannot be opened gives an empty image and ends here too.
  if (image.size() < EI_NIDENT || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0) {
    ADD_FAILURE() << path << " is not an ELF file";
    return {};
  }
  if (image[EI_CLASS] == ELFCLASS64)
    return definedDynamicSymbols<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym>(image);
  return definedDynamicSymbols<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym>(image);
}

}  // namespace module_file
