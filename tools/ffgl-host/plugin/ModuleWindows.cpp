// The Windows side of Module: LoadLibraryW and GetProcAddress, the path taken as UTF-8.
#include <cstring>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "plugin/CrashGuard.h"
#include "plugin/Module.h"
#include "shared/Errors.h"
#include "shared/WideText.h"

namespace ffglhost {
namespace {

// What a user can do about the two load errors plugin users meet most.
std::string loadErrorHint(DWORD code) {
  if (code == ERROR_BAD_EXE_FORMAT)
    return " (a module for the other word size? 32-bit plugins need the 32-bit ffgl-host.exe)";
  if (code == ERROR_MOD_NOT_FOUND) return " (the module, or a DLL it imports, is missing)";
  return "";
}

}  // namespace

std::string missingModuleReason(const std::string& path) {
  if (GetFileAttributesW(widened(path).c_str()) == INVALID_FILE_ATTRIBUTES)
    return "no plugin module at " + path + " (" + systemMessage(GetLastError()) + ")";
  return "";
}

Module::Module(const std::string& path) : path_(path) {
  const std::string missing = missingModuleReason(path);
  if (!missing.empty()) throw HostError(missing);
  const std::wstring widePath = widened(path);
  const DWORD attributes = GetFileAttributesW(widePath.c_str());
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) throw HostError(path + " is not a plugin module file");
  // No error boxes: a module that cannot be loaded is reported here, not in a dialogue.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // Its own folder is searched for the DLLs it imports, as hosts load plugins.
  HMODULE handle = LoadLibraryExW(widePath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  const DWORD error = GetLastError();
  SetErrorMode(previousMode);
  if (!handle)
    throw HostError("cannot load " + path + ": " + systemMessage(error) + loadErrorHint(error));
  handle_ = handle;
  const FARPROC symbol = GetProcAddress(handle, "plugMain");
  if (!symbol) {
    FreeLibrary(handle);
    handle_ = nullptr;
    throw HostError(path + " is not an FFGL plugin: it exports no plugMain");
  }
  static_assert(sizeof(symbol) == sizeof(main_), "the two function pointers differ in size");
  std::memcpy(&main_, &symbol, sizeof main_);
}

Module::~Module() { unload(); }

std::string Module::unload() {
  if (!handle_) return "";
  HMODULE handle = static_cast<HMODULE>(handle_);
  handle_ = nullptr;
  main_ = nullptr;
  if (!FreeLibrary(handle)) return "FreeLibrary failed: " + systemMessage(GetLastError());
  return "";
}

FFMixed Module::call(FFUInt32 code, FFMixed input, FFInstanceID instance) const {
  PluginCallMark mark(code);
  return main_(code, input, instance);
}

}  // namespace ffglhost
