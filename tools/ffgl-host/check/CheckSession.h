// One check group's hold on the plugin inside its child process: the module loaded and
// initialised with its protocol's handshake, its parameter table, a GL context of the protocol's
// profile with a framebuffer standing as the host's, and the calls the checks make through them.
#pragma once

#include <memory>
#include <string>

#include "check/Checker.h"
#include "headless/HeadlessGL.h"
#include "plugin/Driver.h"
#include "plugin/InputTexture.h"
#include "plugin/ParameterTable.h"

namespace ffglhost {

// One group's hold on the plugin, inside its child process.
class CheckSession {
 public:
  CheckSession(Checker& checker, std::string path, Protocol protocol)
      : checker_(checker), path_(std::move(path)), protocol_(protocol) {}

  // Setup steps; a module that cannot be loaded or a missing GL context ends the whole run.
  bool load();
  bool initialise();
  bool readParameters();
  bool openGL(int width, int height);
  void deinitialise();

  const Module& module() const { return *module_; }
  Protocol protocol() const { return protocol_; }
  // The protocol's handshake code and its name: FF_INITIALISE or FF_INITIALISE_V2.
  FFUInt32 initialiseCode() const { return protocol_.initialiseCode(); }
  std::string initialiseName() const;
  std::string unload() { return module_->unload(); }  // dlclose; its complaint, "" when none
  const ParameterTable& table() const { return table_; }
  headless::Framebuffer& framebuffer() { return *framebuffer_; }

  // FF_INSTANTIATEGL at {0, 0, width, height}; the raw answer.
  FFMixed instantiate(int width, int height);
  // FF_PROCESSOPENGL with the host framebuffer bound and the viewport at width x height, and as
  // many input textures as the plugin's minimum input count asks for.
  FFMixed frame(FFInstanceID instance, int width, int height);
  // FF_SETPARAMETER of a float (or a text's address).
  FFMixed setFloat(FFInstanceID instance, FFUInt32 index, float value);
  FFMixed setText(FFInstanceID instance, FFUInt32 index, const char* text);

 private:
  Checker& checker_;
  std::string path_;
  Protocol protocol_;
  std::unique_ptr<Module> module_;
  ParameterTable table_;
  std::unique_ptr<headless::GLContext> context_;
  std::unique_ptr<headless::Framebuffer> framebuffer_;
  std::unique_ptr<InputTexture> inputs_;
};

}  // namespace ffglhost
