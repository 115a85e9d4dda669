// A plugin module loaded from its file, and the plugin behind the plugMain it exports. On Linux
// with dlopen: a path without a slash names the file in the working folder, not a library to look
// for. On Windows with LoadLibraryExW, which looks for the DLLs the module imports in its own
// folder, as hosts load plugins, and shows no error box.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "driver/Plugin.h"

namespace driver {

// Why a module cannot be loaded, and the system's own code or words for it. what() tells it
// with the path: "cannot load PATH: REASON", "PATH is not an FFGL plugin: it exports no
// plugMain", "no plugin module at PATH (REASON)", "PATH is not a plugin module file".
class LoadError : public std::runtime_error {
 public:
  enum class Reason {
    NoFile,       // nothing at the path (moduleFileProblem)
    NotAFile,     // a folder, or something else that is no file (moduleFileProblem)
    NotLoadable,  // the system's loader refused the file
    NoEntry,      // the module exports no plugMain
  };

  LoadError(Reason reason, const std::string& path, unsigned long systemCode,
            std::string systemText);

  Reason reason() const { return reason_; }
  // The system's error. Linux: errno with strerror's text for NoFile, dlerror's text for
  // NotLoadable. Windows: GetLastError's code, and no text (what() says "error CODE").
  unsigned long systemCode() const { return systemCode_; }
  const std::string& systemText() const { return systemText_; }

 private:
  Reason reason_;
  unsigned long systemCode_;
  std::string systemText_;
};

class Module : public Plugin {
 public:
  // Loads the module and finds plugMain, whose calls go through `watch` when there is one;
  // throws LoadError (NotLoadable or NoEntry). The file is not looked at before: see
  // moduleFileProblem.
  explicit Module(const std::filesystem::path& path, CallWatch* watch = nullptr);
  ~Module() override;  // unloads

  // Another export of the module (SetLogCallback), null when there is none.
  void* symbol(const char* name) const;
  // Unloads now instead of at the end; the system's complaint, "" when none. No call may follow.
  std::string unload();

 private:
  struct Loaded {
    void* handle;
    Entry entry;
  };
  static Loaded load(const std::filesystem::path& path);
  Module(Loaded loaded, CallWatch* watch) : Plugin(loaded.entry, watch), handle_(loaded.handle) {}

  void* handle_;
};

// Why `path` names no module file, as a LoadError of reason NoFile or NotAFile; none when it
// names a file. Hosts look first so as to say so in these words, before the loader's own.
std::optional<LoadError> moduleFileProblem(const std::filesystem::path& path);

}  // namespace driver
