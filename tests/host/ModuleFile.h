// What a module file shows before it is loaded: the names its dynamic symbol table defines.
#pragma once

#include <string>
#include <vector>

namespace module_file {

// The global symbols an ELF module (32- or 64-bit) defines for other modules to use, in the
// order its table lists them; empty, with a test failure added, for a file that is not ELF.
std::vector<std::string> exportedSymbols(const std::string& path);

}  // namespace module_file
