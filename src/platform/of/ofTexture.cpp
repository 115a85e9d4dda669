#include "platform/of/ofTexture.h"

#include <cstddef>
#include <cstring>

#include "platform/gl/GLExtensions.h"
#include "platform/of/ofAppRunner.h"

namespace {

int nextPowerOfTwo(int value) {
  int power = 1;
  while (power < value && power < (1 << 30)) power <<= 1;
  return power;
}

bool rectangleTexturesOffered() {
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  return extensions && std::strstr(extensions, "GL_ARB_texture_rectangle") != nullptr;
}

// Keeps the caller's texture binding: textures are made during the host's calls, and the host's
// state must come back as it was.
class ScopedTextureBinding {
 public:
  explicit ScopedTextureBinding(GLenum target) : target_(target) {
    glGetIntegerv(target == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : 0x84F6 /* RECTANGLE binding */,
                  &previous_);
  }
  ~ScopedTextureBinding() { glBindTexture(target_, static_cast<GLuint>(previous_)); }

 private:
  GLenum target_;
  GLint previous_ = 0;
};

// For its lifetime, uploads read the caller's pixels from client memory as tightly packed rows:
// GL's initial row length and skips, alignment 1 and no pixel-unpack buffer, whatever the host
// keeps for its own uploads, which would garble the picture or have GL read past the pixels. The
// host's settings come back after.
class TightClientUnpacking {
 public:
  TightClientUnpacking() : buffer_(glext::pixelUnpackBufferBinding()) {
    for (size_t i = 0; i < kSettingCount; ++i) {
      glGetIntegerv(kSettings[i].name, &hosts_[i]);
      glPixelStorei(kSettings[i].name, kSettings[i].value);
    }
    if (buffer_ != 0) glext::bindPixelUnpackBuffer(0);
  }
  ~TightClientUnpacking() {
    for (size_t i = 0; i < kSettingCount; ++i) glPixelStorei(kSettings[i].name, hosts_[i]);
    if (buffer_ != 0) glext::bindPixelUnpackBuffer(buffer_);
  }
  TightClientUnpacking(const TightClientUnpacking&) = delete;
  TightClientUnpacking& operator=(const TightClientUnpacking&) = delete;

 private:
  struct Setting {
    GLenum name;
    GLint value;
  };
  static constexpr Setting kSettings[] = {
      {GL_UNPACK_ROW_LENGTH, 0},
      {GL_UNPACK_SKIP_ROWS, 0},
      {GL_UNPACK_SKIP_PIXELS, 0},
      {GL_UNPACK_ALIGNMENT, 1},
  };
  static constexpr size_t kSettingCount = sizeof kSettings / sizeof kSettings[0];

  unsigned int buffer_;
  GLint hosts_[kSettingCount] = {};
};

}  // namespace

void ofEnableArbTex() { ofGetCurrentContext().usingArbTex = true; }
void ofDisableArbTex() { ofGetCurrentContext().usingArbTex = false; }
bool ofGetUsingArbTex() { return ofGetCurrentContext().usingArbTex; }

ofTexture::~ofTexture() { clear(); }

void ofTexture::clear() {
  if (texData.textureID != 0) glDeleteTextures(1, &texData.textureID);
  texData = ofTextureData();
}

void ofTexture::allocate(int width, int height, GLint internalFormat) {
  clear();
  const bool rectangle = ofGetUsingArbTex() && rectangleTexturesOffered();
  texData.textureTarget = rectangle ? GL_TEXTURE_RECTANGLE_ARB : GL_TEXTURE_2D;
  texData.glTypeInternal = internalFormat;
  texData.width = static_cast<float>(width);
  texData.height = static_cast<float>(height);
  texData.tex_w = static_cast<float>(rectangle ? width : nextPowerOfTwo(width));
  texData.tex_h = static_cast<float>(rectangle ? height : nextPowerOfTwo(height));
  // Rectangle textures address texels; 2D textures address the storage from 0 to 1.
  texData.tex_t = rectangle ? texData.width : texData.width / texData.tex_w;
  texData.tex_u = rectangle ? texData.height : texData.height / texData.tex_h;

  glGenTextures(1, &texData.textureID);
  ScopedTextureBinding keep(texData.textureTarget);
  glBindTexture(texData.textureTarget, texData.textureID);
  {
    // With a host's unpack buffer bound, no pixels would be an offset into that buffer.
    const TightClientUnpacking unpacking;
    glTexImage2D(texData.textureTarget, 0, internalFormat, static_cast<GLsizei>(texData.tex_w),
                 static_cast<GLsizei>(texData.tex_h), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
  glTexParameteri(texData.textureTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(texData.textureTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(texData.textureTarget, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(texData.textureTarget, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  texData.bAllocated = true;
}

void ofTexture::loadData(const unsigned char* pixels, int width, int height, GLenum format) {
  if (!texData.bAllocated || !pixels) return;
  texData.glType = format;
  ScopedTextureBinding keep(texData.textureTarget);
  glBindTexture(texData.textureTarget, texData.textureID);
  const TightClientUnpacking unpacking;
  glTexSubImage2D(texData.textureTarget, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
}

void ofTexture::bind() {
  glEnable(texData.textureTarget);
  glBindTexture(texData.textureTarget, texData.textureID);
  // Drawing multiplies texels by the vertex colour. Set here, inside the frame's saved state,
  // rather than when the texture is made, where it would change the host's environment.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void ofTexture::unbind() { glDisable(texData.textureTarget); }
