#include "host/ofFFGLPlugin.h"

#include <cstdio>
#include <new>

#include "bridge/ofFFGLApp.h"
#include "bridge/ofFFGLWindow.h"
#include "host/Guarded.h"
#include "platform/gl/GL.h"
#include "platform/gl/GLExtensions.h"
#include "platform/of/ofTexture.h"

namespace {

constexpr GLbitfield kAllAttributeGroups = 0x000FFFFF;

// Saves one matrix stack's top for the length of a frame. It pushes as the host expects, but
// when the host has filled the stack it keeps a copy instead of overflowing it.
class SavedMatrix {
 public:
  SavedMatrix(GLenum mode, GLenum depthQuery, GLenum maxDepthQuery, GLenum matrixQuery)
      : mode_(mode), matrixQuery_(matrixQuery) {
    GLint depth = 0, maxDepth = 0;
    glGetIntegerv(depthQuery, &depth);
    glGetIntegerv(maxDepthQuery, &maxDepth);
    pushed_ = depth < maxDepth;
    glMatrixMode(mode_);
    if (pushed_)
      glPushMatrix();
    else
      glGetDoublev(matrixQuery_, copy_);
  }

  void restore() {
    glMatrixMode(mode_);
    if (pushed_)
      glPopMatrix();
    else
      glLoadMatrixd(copy_);
  }

 private:
  GLenum mode_;
  GLenum matrixQuery_;
  bool pushed_ = false;
  GLdouble copy_[16] = {};
};

}  // namespace

ofFFGLPlugin::ofFFGLPlugin(std::unique_ptr<ofFFGLApp> hostedApp, int minInputs, int maxInputs)
    : ofFFGLAppHost(std::move(hostedApp), ParameterCodec::FloatUnits::Normalized) {
  SetMinInputs(minInputs);
  SetMaxInputs(maxInputs);
  exportParameters();
}

ofFFGLPlugin::~ofFFGLPlugin() = default;

void ofFFGLPlugin::exportParameters() {
  for (int i = 0; i < app->getNumParameters(); ++i) {
    const AppParameter& parameter = *app->getParameterAt(i);
    if (!codec.isExported(parameter)) continue;  // an unknown kind is not shown to the host
    const FFUInt32 index = static_cast<FFUInt32>(i);
    const char* name = parameter.getName().c_str();
    if (codec.isText(parameter))
      SetParamInfo(index, name, codec.hostType(parameter), parameter.getString());
    else
      SetParamInfo(index, name, codec.hostType(parameter),
                   ffBitsToFloat(codec.read(parameter, sentValueAt(index)).UIntValue));
  }
}

FFResult ofFFGLPlugin::startGL(const FFGLViewportStruct* viewport) {
  if (!viewport) return FF_FAIL;
  return guarded(FF_FAIL, [&] {
    startApp(*viewport);
    return FF_SUCCESS;
  });
}

FFResult ofFFGLPlugin::stopGL() { return stopApp(); }

char* ofFFGLPlugin::getParameterDisplay(FFUInt32 index) {
  return guarded<char*>(nullptr, [&]() -> char* {
    if (!app->getParameterAt(static_cast<int>(index))) {
      std::fputs("No param!", stdout);
      std::fflush(stdout);
      return nullptr;
    }
    return const_cast<char*>(displayParameter(index));
  });
}

FFResult ofFFGLPlugin::setParameter(const SetParameterStruct* value) {
  return writeParameter(value);
}

FFMixed ofFFGLPlugin::getParameter(FFUInt32 index) { return readParameter(index); }

FFResult ofFFGLPlugin::setTime(double) { return FF_SUCCESS; }

void ofFFGLPlugin::mirrorInputTextures(const ProcessOpenGLStruct& frame) {
  if (!frame.inputTextures) return;
  // Textures beyond the app's slots are ignored.
  FFUInt32 count = frame.numInputTextures;
  if (count > static_cast<FFUInt32>(ofFFGLApp::kInputTextureSlots))
    count = ofFFGLApp::kInputTextureSlots;
  for (FFUInt32 i = 0; i < count; ++i) {
    const FFGLTextureStruct* hostTexture = frame.inputTextures[i];
    if (!hostTexture) continue;
    const int slot = static_cast<int>(i);
    if (!app->getInputTexture(slot)) app->setInputTexture(slot, std::make_unique<ofTexture>());
    ofTextureData& data = app->getInputTexture(slot)->texData;
    data.textureID = hostTexture->Handle;
    data.textureTarget = GL_TEXTURE_2D;
    data.width = static_cast<float>(hostTexture->Width);
    data.height = static_cast<float>(hostTexture->Height);
    data.tex_w = static_cast<float>(hostTexture->HardwareWidth);
    data.tex_h = static_cast<float>(hostTexture->HardwareHeight);
    data.tex_t = hostTexture->HardwareWidth ? data.width / data.tex_w : 0.0f;
    data.tex_u = hostTexture->HardwareHeight ? data.height / data.tex_h : 0.0f;
    data.glTypeInternal = GL_RGBA;
    data.glType = GL_RGBA;
    data.bFlipTexture = true;
    data.bAllocated = true;
  }
}

// The app draws with y growing downward from the top-left corner, in pixels, inside a saved GL
// state that the host gets back unchanged, even when the draw fails.
FFResult ofFFGLPlugin::drawInPixelSpace(FFUInt32 hostFBO) {
  GLint attributeDepth = 0, maxAttributeDepth = 0;
  glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attributeDepth);
  glGetIntegerv(GL_MAX_ATTRIB_STACK_DEPTH, &maxAttributeDepth);
  // Without room to save the attributes, drawing would hand the host our state.
  if (attributeDepth >= maxAttributeDepth) return FF_FAIL;

  GLint matrixMode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);

  SavedMatrix texture(GL_TEXTURE, GL_TEXTURE_STACK_DEPTH, GL_MAX_TEXTURE_STACK_DEPTH,
                      GL_TEXTURE_MATRIX);
  glLoadIdentity();
  SavedMatrix projection(GL_PROJECTION, GL_PROJECTION_STACK_DEPTH, GL_MAX_PROJECTION_STACK_DEPTH,
                         GL_PROJECTION_MATRIX);
  glLoadIdentity();
  const ofPoint size = window->getWindowSize();
  // A zero-width or zero-height viewport has no pixel space; glOrtho would raise an error.
  if (size.x != 0.0f && size.y != 0.0f) glOrtho(0, size.x, size.y, 0, -1, 1);
  SavedMatrix modelview(GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH, GL_MAX_MODELVIEW_STACK_DEPTH,
                        GL_MODELVIEW_MATRIX);
  glLoadIdentity();

  glPushAttrib(kAllAttributeGroups);
  const FFResult result = guarded(FF_FAIL, [&] {
    window->drawApp();
    return FF_SUCCESS;
  });
  // The host's framebuffer goes back first: popping the colour-buffer group restores draw
  // buffers that belong to it, and would raise an error on any other framebuffer.
  glext::bindFramebufferEXT(GL_FRAMEBUFFER_EXT, hostFBO);
  glPopAttrib();

  texture.restore();
  projection.restore();
  modelview.restore();
  glMatrixMode(static_cast<GLenum>(matrixMode));
  return result;
}

FFResult ofFFGLPlugin::processOpenGL(ProcessOpenGLStruct* frame) {
  if (!frame) return FF_FAIL;
  if (!glReady) return FF_SUCCESS;
  FFResult result = guarded(FF_FAIL, [&] {
    makeCurrent();
    window->updateApp();
    mirrorInputTextures(*frame);
    return FF_SUCCESS;
  });
  if (result == FF_SUCCESS) result = drawInPixelSpace(frame->HostFBO);
  glext::bindFramebufferEXT(GL_FRAMEBUFFER_EXT, frame->HostFBO);
  return result;
}
