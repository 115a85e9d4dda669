#include "Module.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace plugindump {

#if defined(_WIN32)

Module::Module(const std::string& path) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) {
    // 126: the module or a DLL it imports is missing; 193: the module has the wrong bitness.
    error_ = "LoadLibrary failed with error " + std::to_string(GetLastError());
    return;
  }
  handle_ = module;
  FARPROC entry = GetProcAddress(module, "plugMain");
  if (!entry) {
    error_ = "no export named plugMain (error " + std::to_string(GetLastError()) + ")";
    return;
  }
  entry_ = reinterpret_cast<FF_Main_FuncPtr>(reinterpret_cast<void*>(entry));
}

Module::~Module() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

#else

Module::Module(const std::string& path) {
  // A path without a slash would be searched for like a system library; name the file itself.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    error_ = dlerror();
    return;
  }
  void* entry = dlsym(handle_, "plugMain");
  if (!entry) {
    error_ = "no export named plugMain";
    return;
  }
  entry_ = reinterpret_cast<FF_Main_FuncPtr>(entry);
}

Module::~Module() {
  if (handle_) dlclose(handle_);
}

#endif

}  // namespace plugindump
