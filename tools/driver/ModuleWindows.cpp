// The Windows side of Module: LoadLibraryExW and GetProcAddress.
#include <cstring>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "driver/Module.h"

namespace driver {

Module::Loaded Module::load(const std::filesystem::path& path) {
  // No error boxes: a module that cannot be loaded is the caller's to report.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE handle = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  // Read before anything else calls the system, since SetErrorMode or building the exception's
  // strings could replace the loader's code.
  const DWORD error = GetLastError();
  // The error mode belongs to the whole process, so it is put back before either outcome leaves
  // the function.
  SetErrorMode(previousMode);
  if (!handle) throw LoadError(LoadError::Reason::NotLoadable, path.u8string(), error, "");
  const FARPROC symbol = GetProcAddress(handle, "plugMain");
  if (!symbol) {
    // Taken before FreeLibrary, which may set an error of its own.
    const DWORD missing = GetLastError();
    FreeLibrary(handle);
    throw LoadError(LoadError::Reason::NoEntry, path.u8string(), missing, "");
  }
  static_assert(sizeof(symbol) == sizeof(Entry), "the two function pointers differ in size");
  Entry entry;
  // Copying the bits turns the general FARPROC into the entry's own type without a cast between
  // function types; the assertion above guarantees that the sizes match.
  std::memcpy(&entry, &symbol, sizeof entry);
  return {handle, entry};
}

Module::Module(const std::filesystem::path& path, CallWatch* watch) : Module(load(path), watch) {}

Module::~Module() { unload(); }

void* Module::symbol(const char* name) const {
  if (!handle_) return nullptr;
  const FARPROC symbol = GetProcAddress(static_cast<HMODULE>(handle_), name);
  void* address = nullptr;
  static_assert(sizeof(symbol) == sizeof(address), "function and data addresses differ in size");
  std::memcpy(&address, &symbol, sizeof address);
  return address;
}

std::string Module::unload() {
  if (!handle_) return "";
  HMODULE handle = static_cast<HMODULE>(handle_);
  // Forgotten before the call, so a failed FreeLibrary is not tried again by the destructor, and
  // symbol() answers null from here on.
  handle_ = nullptr;
  if (!FreeLibrary(handle)) return "FreeLibrary failed: error " + std::to_string(GetLastError());
  return "";
}

std::optional<LoadError> moduleFileProblem(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return LoadError(LoadError::Reason::NoFile, path.u8string(), GetLastError(), "");
  // Only a folder is turned away here; whether the file is really a module is left for the loader
  // to find out.
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    return LoadError(LoadError::Reason::NotAFile, path.u8string(), 0, "");
  return std::nullopt;
}

}  // namespace driver
