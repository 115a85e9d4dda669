/*
 * Loads a shared library, finds its plugMain and sends every plugin call through that one pointer.
 * After unload() the pointer is null, so no call may follow.
 */
#include "plugin/Module.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>

#include "plugin/CrashGuard.h"
#include "plugin/FunctionNames.h"
#include "shared/Errors.h"

namespace ffglhost {

std::string missingModuleReason(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    return "no plugin module at " + path + " (" + std::strerror(errno) + ")";
  return "";
}

Module::Module(const std::string& path) : path_(path) {
  const std::string missing = missingModuleReason(path);
  if (!missing.empty()) throw HostError(missing);
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    throw HostError(path + " is not a plugin module file");
  // A path without a slash would make dlopen search the library path instead of the file.
  const std::string target = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW makes unresolved symbols fail here, with a reason, instead of during a later call.
  handle_ = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* reason = dlerror();
    throw HostError("cannot load " + path + ": " + (reason ? reason : "unknown reason"));
  }
  void* symbol = dlsym(handle_, "plugMain");
  if (!symbol) {
    // The destructor does not run when the constructor throws, so the handle is closed by hand.
    dlclose(handle_);
    handle_ = nullptr;
    throw HostError(path + " is not an FFGL plugin: it exports no plugMain");
  }
  static_assert(sizeof(symbol) == sizeof(main_), "function and data addresses differ in size");
  std::memcpy(&main_, &symbol, sizeof main_);
}

Module::~Module() { unload(); }

std::string Module::unload() {
  if (!handle_) return "";
  // The members are cleared first, so the destructor does nothing after an explicit unload.
  void* handle = handle_;
  handle_ = nullptr;
  main_ = nullptr;
  if (dlclose(handle) != 0) {
    const char* reason = dlerror();
    return reason ? reason : "dlclose failed";
  }
  return "";
}

FFMixed Module::call(FFUInt32 code, FFMixed input, FFInstanceID instance) const {
  // The mark is a local, so it covers the whole plugin call and ends on return.
  PluginCallMark mark(code);
  return main_(code, input, instance);
}

}  // namespace ffglhost
