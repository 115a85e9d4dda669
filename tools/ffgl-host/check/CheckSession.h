// One check group's hold on the plugin inside its child process: the module loaded and
// initialised with its protocol's handshake, its parameter table, a GL context of the protocol's
// profile with a framebuffer standing as the host's, an instance, and the calls the checks make
// through them; and the setup steps that make them, which every group shares.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "check/Steps.h"
#include "headless/HeadlessGL.h"
#include "plugin/Driver.h"
#include "plugin/InputTexture.h"
#include "plugin/ParameterTable.h"

namespace ffglhost {

// One group's hold on the plugin, inside its child process. Nothing is loaded until its steps
// run.
class CheckSession {
 public:
  CheckSession(std::string path, Protocol protocol) : path_(std::move(path)), protocol_(protocol) {}

  // The setup steps every group shares, ids "<protocol>.setup.<slug>"; each ends the group when
  // it fails. A module that cannot be loaded, or no GL context, ends the whole run.
  Step load();
  Step initialise();
  Step readParameters();
  // The context, with the debug flag when `debugging` asks for it, and a framebuffer of that size.
  Step openGL(int width, int height, headless::Debugging debugging = headless::Debugging::Off);
  // FF_INSTANTIATEGL at {0, 0, width, height}; the instance it answers is instance().
  Step instantiate(int width, int height, OnFailure onFailure);
  // The same with the host's own work around the call: `call` makes it and gives its answer.
  Step instantiate(OnFailure onFailure, std::function<FFMixed()> call);
  Step deinstantiate();  // FF_DEINSTANTIATEGL of instance()
  Step deinitialise();
  // Every shared setup step, in the order --list shows them.
  Steps setupSteps();

  // The check of the same FF_DEINSTANTIATEGL, where a group reports it ("values.deinstantiate"),
  // with what its failure breaks there.
  Step deinstantiateCheck(Severity severity = Severity::BreaksHosts);

  const Module& module() const { return *module_; }
  Protocol protocol() const { return protocol_; }
  // The protocol's handshake code and its name: FF_INITIALISE or FF_INITIALISE_V2.
  FFUInt32 initialiseCode() const { return protocol_.initialiseCode(); }
  std::string initialiseName() const;
  std::string unload() { return module_->unload(); }  // dlclose; its complaint, "" when none
  const ParameterTable& table() const { return table_; }
  FFUInt32 parameterCount() const { return static_cast<FFUInt32>(table_.all().size()); }
  headless::Framebuffer& framebuffer() { return *framebuffer_; }
  FFInstanceID instance() const { return instance_; }  // made by instantiate(); null before

  // FF_INSTANTIATEGL at {0, 0, width, height}, or at `viewport`; the raw answer.
  FFMixed instantiateAt(int width, int height);
  FFMixed instantiateAt(const FFGLViewportStruct& viewport);
  // FF_PROCESSOPENGL with the host framebuffer bound and the viewport at width x height, and as
  // many input textures as the plugin's minimum input count asks for; drawn as many times in a
  // row as --frames asks (RunSettings).
  FFMixed frame(FFInstanceID instance, int width, int height);
  // How many input textures frame() hands over: the plugin's minimum input count, capped.
  FFUInt32 inputCount() const { return inputs_ ? inputs_->count() : 0; }
  // FF_SETPARAMETER of a float (or a text's address).
  FFMixed setFloat(FFInstanceID instance, FFUInt32 index, float value);
  FFMixed setText(FFInstanceID instance, FFUInt32 index, const char* text);

 private:
  std::string path_;
  Protocol protocol_;
  std::unique_ptr<Module> module_;
  ParameterTable table_;
  std::unique_ptr<headless::GLContext> context_;
  std::unique_ptr<headless::Framebuffer> framebuffer_;
  std::unique_ptr<InputTexture> inputs_;
  FFInstanceID instance_ = nullptr;
};

// FF_PROCESSOPENGL as a host calls it: `target` bound as the host's framebuffer, the viewport at
// `viewport`, and `count` input textures; --frames times in a row, the first answer other than
// FF_SUCCESS the one given.
FFMixed callFrame(const Module& module, FFInstanceID instance, const headless::Framebuffer& target,
                  const FFGLViewportStruct& viewport, FFUInt32 count, FFGLTextureStruct** inputs);

}  // namespace ffglhost
