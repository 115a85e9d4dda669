// A plugin module loaded with dlopen (LoadLibraryW on Windows), and its one entry point called
// the 64-bit way.
#pragma once

#include <string>

#include "hostffgl/Answer.h"
#include "platform/ffgl2/FFGL2.h"  // the records of both standards

namespace ffglhost {

class Module {
 public:
  // Loads the module and finds plugMain; throws HostError naming the file and the reason.
  explicit Module(const std::string& path);
  ~Module();  // dlclose
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // One raw plugMain call, marked so that a crash inside it is blamed on the plugin.
  FFMixed call(FFUInt32 code, FFMixed input, FFInstanceID instance = nullptr) const;
  FFMixed call(FFUInt32 code, FFUInt32 number, FFInstanceID instance = nullptr) const {
    return call(code, ffNumber(number), instance);
  }
  FFMixed call(FFUInt32 code, const void* address, FFInstanceID instance = nullptr) const {
    return call(code, ffPointer(address), instance);
  }

  const std::string& path() const { return path_; }

  // Unloads now instead of at destruction; reports dlclose's complaint, if any.
  std::string unload();

 private:
  std::string path_;
  void* handle_ = nullptr;
  FF_Main_FuncPtr main_ = nullptr;
};

// Why `path` names no module file: "no plugin module at PATH (reason)", or "" when it names one.
std::string missingModuleReason(const std::string& path);

// Reading answers: numbers are the low 32 bits; an address answer is none when it is null or
// carries FF_FAIL.
using hostffgl::addressIn;
using hostffgl::instanceIn;
using hostffgl::isFail;
using hostffgl::upperBitsZero;
using hostffgl::wholeBits;

// The plugin's answer as text that a user can read: "0x0", "FF_FAIL", ...
std::string describeAnswer(FFMixed answer);

// Reads a zero-terminated text from the plugin, at most `limit` bytes.
std::string readText(const void* address, size_t limit = 4096);

}  // namespace ffglhost
