/*
 * Provides the setup steps that check groups share and the calls they make on an instance. Each
 * step pairs a description with a lambda that works on the session when run: load sets the module,
 * readParameters the table, openGL the context, framebuffer and inputs, and instantiate the
 * instance. Later steps use what earlier ones left, so load comes first and openGL before any
 * frame is drawn. The lambdas hold this, so the session must outlive its steps.
 */
#include "check/CheckSession.h"

#include "check/Answers.h"
#include "check/Results.h"
#include "check/RunSettings.h"
#include "headless/HostGL.h"
#include "plugin/FunctionNames.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

constexpr Severity kSetupSeverity = Severity::BreaksHosts;  // a group cannot go on without it
constexpr const char* kDeinstantiated = "FF_DEINSTANTIATEGL answers FF_SUCCESS";

// A string of the current context (GL_VERSION, GL_RENDERER); "" when it has none.
std::string glText(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "";
}

}  // namespace

std::string CheckSession::initialiseName() const {
  return functionName(initialiseCode(), protocol_);
}

Step CheckSession::load() {
  return sharedSetup("load", kSetupSeverity, "the module loads and exports plugMain",
                     OnFailure::EndGroup, [this] {
                       try {
                         module_ = loadModule(path_);
                       } catch (const HostError& error) {
                         // A module that cannot load throws RunAborted instead of returning a
                         // failure, as a missing OpenGL context does in openGL; readParameters
                         // turns the same HostError into an ordinary failure.
                         throw RunAborted(error.what());
                       }
                       return pass();
                     });
}

Step CheckSession::initialise() {
  return sharedSetup("initialise", kSetupSeverity, initialiseName() + " answers FF_SUCCESS",
                     OnFailure::EndGroup,
                     [this] { return expectSuccess(module_->call(initialiseCode(), 0u)); });
}

Step CheckSession::readParameters() {
  return sharedSetup("parameters", kSetupSeverity, "the parameter table can be read",
                     OnFailure::EndGroup, [this] {
                       try {
                         table_ = ParameterTable::read(*module_, protocol_);
                       } catch (const HostError& error) {
                         return failure(error.what());
                       }
                       return pass();
                     });
}

Step CheckSession::openGL(int width, int height, headless::Debugging debugging) {
  return sharedSetup(
      "gl", kSetupSeverity, "an OpenGL context for the plugin", OnFailure::EndGroup,
      [this, width, height, debugging] {
        try {
          // Order matters: the framebuffer and input textures are GL objects and need a current
          // context first. The minimum input count is asked of the plugin, so the module has to be
          // loaded by then.
          context_ = std::make_unique<headless::GLContext>(contextProfile(protocol_), debugging);
          framebuffer_ = std::make_unique<headless::Framebuffer>(width, height);
          const FFUInt32 minimum =
              module_->call(FF_GETPLUGINCAPS, FF_CAP_MINIMUMINPUTFRAMES).UIntValue;
          inputs_ = std::make_unique<InputTexture>(width, height, inputFramesFor(minimum));
        } catch (const std::exception& error) {
          throw RunAborted(std::string("no OpenGL context: ") + error.what());
        }
        return pass(contextNote({glText(GL_VERSION), glText(GL_RENDERER)}));
      });
}

Step CheckSession::instantiate(int width, int height, OnFailure onFailure) {
  // The size is captured here, but the plugin is called when the step runs, not when it is
  // declared.
  return instantiate(onFailure, [this, width, height] { return instantiateAt(width, height); });
}

Step CheckSession::instantiate(OnFailure onFailure, std::function<FFMixed()> call) {
  return sharedSetup("instantiate", kSetupSeverity, "FF_INSTANTIATEGL answers an instance",
                     onFailure, [this, call = std::move(call)] {
                       const FFMixed answer = call();
                       // Stored before it is judged, so after a failed answer instance_ is empty
                       // and does not still name an earlier instance.
                       instance_ = instanceIn(answer);
                       return instance_ ? pass() : failure("answered " + describeAnswer(answer));
                     });
}

Step CheckSession::deinstantiate() {
  return sharedSetup("deinstantiate", kSetupSeverity, kDeinstantiated, OnFailure::EndGroup, [this] {
    return expectSuccess(module_->call(FF_DEINSTANTIATEGL, 0u, instance_));
  });
}

// Makes the same call as deinstantiate(), but as a check of the group's own with a severity the
// caller picks, not as a shared setup step.
Step CheckSession::deinstantiateCheck(Severity severity) {
  return check("deinstantiate", severity, kDeinstantiated,
               [this] { return expectSuccess(module_->call(FF_DEINSTANTIATEGL, 0u, instance_)); });
}

Step CheckSession::deinitialise() {
  return sharedSetup("deinitialise", kSetupSeverity, "FF_DEINITIALISE answers FF_SUCCESS",
                     OnFailure::EndGroup,
                     [this] { return expectSuccess(module_->call(FF_DEINITIALISE, 0u)); });
}

// checkList reads the descriptions and does not run the bodies, so zero sizes are enough here.
Steps CheckSession::setupSteps() {
  return {load(),
          initialise(),
          readParameters(),
          openGL(0, 0),
          instantiate(0, 0, OnFailure::EndGroup),
          deinstantiate(),
          deinitialise()};
}

FFMixed CheckSession::instantiateAt(int width, int height) {
  return instantiateAt({0, 0, static_cast<FFUInt32>(width), static_cast<FFUInt32>(height)});
}

FFMixed CheckSession::instantiateAt(const FFGLViewportStruct& viewport) {
  // The plugin gets the address of a writable record, so a copy is passed and the caller's
  // viewport stays as it was whatever the plugin writes.
  FFGLViewportStruct record = viewport;
  return module_->call(FF_INSTANTIATEGL, &record);
}

// Needs openGL to have run, since it draws into framebuffer_ and passes the textures of inputs_.
FFMixed CheckSession::frame(FFInstanceID instance, int width, int height) {
  return callFrame(*module_, instance, *framebuffer_,
                   {0, 0, static_cast<FFUInt32>(width), static_cast<FFUInt32>(height)},
                   inputs_->count(), inputs_->records());
}

FFMixed CheckSession::setFloat(FFInstanceID instance, FFUInt32 index, float value) {
  SetParameterStruct record;
  record.ParameterNumber = index;
  // The new value travels in an integer slot, so the float is sent as its bit pattern: 1.0 goes as
  // 0x3F800000, not as 1.
  record.NewParameterValue = ffNumber(ffFloatToBits(value));
  return module_->call(FF_SETPARAMETER, &record, instance);
}

FFMixed CheckSession::setText(FFInstanceID instance, FFUInt32 index, const char* text) {
  SetParameterStruct record;
  record.ParameterNumber = index;
  // Passes the address of the text itself, so it must stay valid at least until the call returns.
  record.NewParameterValue = ffPointer(text);
  return module_->call(FF_SETPARAMETER, &record, instance);
}

FFMixed callFrame(const Module& module, FFInstanceID instance, const headless::Framebuffer& target,
                  const FFGLViewportStruct& viewport, FFUInt32 count, FFGLTextureStruct** inputs) {
  // --frames N draws each of a check's frames N times in a row, as a host draws frame after
  // frame; the first answer other than FF_SUCCESS ends them and is the one the check judges.
  FFMixed answer = ffNumber(FF_SUCCESS);
  for (int drawn = 0; drawn < runSettings().framesPerDraw; ++drawn) {
    // Bound and set again before each draw, as the plugin may have left another framebuffer or
    // viewport behind after the frame before.
    glBindFramebuffer(GL_FRAMEBUFFER, target.name());
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    // A fresh record for each draw, so a plugin that overwrites its count or pointer does not
    // change what the next frame is given.
    ProcessOpenGLStruct frame = {count, inputs, target.name()};
    answer = module.call(FF_PROCESSOPENGL, &frame, instance);
    if (answer.UIntValue != FF_SUCCESS) break;
  }
  return answer;
}

}  // namespace ffglhost
