// The Linux side of Module: dlopen and dlsym.
#include "driver/Module.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace driver {

Module::Loaded Module::load(const std::filesystem::path& path) {
  const std::string file = path.string();
  // dlopen searches the library folders for a name without a slash, so "Plugin.so" becomes
  // "./Plugin.so", while "build/Plugin.so" stays as it is.
  const std::string target = file.find('/') == std::string::npos ? "./" + file : file;
  // RTLD_NOW resolves the module's functions here, so a missing one fails the load and not a later
  // call.
  void* handle = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    throw LoadError(LoadError::Reason::NotLoadable, file, 0, reason ? reason : "unknown reason");
  }
  void* symbol = dlsym(handle, "plugMain");
  if (!symbol) {
    // No Module exists yet whose destructor could unload, so the handle is closed before the
    // throw.
    dlclose(handle);
    throw LoadError(LoadError::Reason::NoEntry, file, 0, "");
  }
  static_assert(sizeof(symbol) == sizeof(Entry), "function and data addresses differ in size");
  Entry entry;
  std::memcpy(&entry, &symbol, sizeof entry);
  return {handle, entry};
}

Module::Module(const std::filesystem::path& path, CallWatch* watch) : Module(load(path), watch) {}

Module::~Module() { unload(); }

void* Module::symbol(const char* name) const {
  dlerror();
  return handle_ ? dlsym(handle_, name) : nullptr;
}

std::string Module::unload() {
  if (!handle_) return "";
  void* handle = handle_;
  // Cleared first, so the destructor or a second unload does nothing, even after a failed dlclose.
  handle_ = nullptr;
  if (dlclose(handle) != 0) {
    const char* reason = dlerror();
    return reason ? reason : "dlclose failed";
  }
  return "";
}

std::optional<LoadError> moduleFileProblem(const std::filesystem::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    // Saved at once, because building the path's string may change errno.
    const int error = errno;
    return LoadError(LoadError::Reason::NoFile, path.string(), static_cast<unsigned long>(error),
                     std::strerror(error));
  }
  if (!S_ISREG(info.st_mode)) return LoadError(LoadError::Reason::NotAFile, path.string(), 0, "");
  return std::nullopt;
}

}  // namespace driver
