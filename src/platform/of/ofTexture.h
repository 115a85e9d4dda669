// The framework's texture: a GL texture name with the description the framework keeps of it.
#pragma once

#include "platform/gl/GL.h"

// The rectangle-texture switch of the current framework context (ofAppRunner.h), on in a new
// context: while on (and the driver offers rectangle textures) new textures are rectangle
// textures, otherwise 2D textures with power-of-two storage.
void ofEnableArbTex();
void ofDisableArbTex();
bool ofGetUsingArbTex();

struct ofTextureData {
  GLuint textureID = 0;                  // GL texture name; 0 for none
  GLenum textureTarget = GL_TEXTURE_2D;  // GL_TEXTURE_2D or GL_TEXTURE_RECTANGLE_ARB
  GLint glTypeInternal = GL_RGBA;        // internal format
  GLenum glType = GL_RGBA;               // pixel format
  float width = 0.0f;                    // image width in pixels
  float height = 0.0f;                   // image height in pixels
  float tex_w = 0.0f;                    // allocated storage width in texels
  float tex_h = 0.0f;                    // allocated storage height in texels
  float tex_t = 0.0f;                    // largest horizontal texture coordinate of the image
  float tex_u = 0.0f;                    // largest vertical texture coordinate of the image
  bool bFlipTexture = false;             // image rows run top to bottom
  bool bAllocated = false;
};

class ofTexture {
 public:
  ofTexture() = default;
  ~ofTexture();  // deletes the GL texture it names; set textureID to 0 first to keep it
  ofTexture(const ofTexture&) = delete;
  ofTexture& operator=(const ofTexture&) = delete;

  // Makes GL storage for a width × height image; needs a current context.
  void allocate(int width, int height, GLint internalFormat);
  // Uploads tightly packed pixels (unpack alignment 1) from client memory into level 0, whatever
  // row length, skips or pixel-unpack buffer the host keeps set.
  void loadData(const unsigned char* pixels, int width, int height, GLenum format);
  void clear();  // deletes the GL texture and forgets the description

  void bind();    // enables the target, binds the texture; texels modulate the vertex colour
  void unbind();  // disables the target; the binding stays

  bool isAllocated() const { return texData.bAllocated; }
  ofTextureData& getTextureData() { return texData; }
  const ofTextureData& getTextureData() const { return texData; }

  ofTextureData texData;
};
