// A loaded FFGL module and its entry point: dlopen on Linux, LoadLibrary on Windows.
#pragma once

#include <string>

#include "platform/ffgl/FFGL.h"

namespace plugindump {

// Loads a module file for the object's lifetime and finds its plugMain.
class Module {
 public:
  explicit Module(const std::string& path);  // never throws; see loaded() and error()
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  bool loaded() const { return entry_ != nullptr; }
  FF_Main_FuncPtr entry() const { return entry_; }     // plugMain, null when loading failed
  const std::string& error() const { return error_; }  // why loading failed, as the OS says it

 private:
  void* handle_ = nullptr;
  FF_Main_FuncPtr entry_ = nullptr;
  std::string error_;
};

}  // namespace plugindump
