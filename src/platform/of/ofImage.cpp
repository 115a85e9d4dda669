/*
 * Keeps its own copy of a picture and uploads that copy to a texture, so the caller's buffer is
 * not needed after the call.
 */
#include "platform/of/ofImage.h"

#include <cstring>
#include <utility>

namespace {

int bytesPerPixel(int type) {
  switch (type) {
    case OF_IMAGE_GRAYSCALE:
      return 1;
    case OF_IMAGE_COLOR:
      return 3;
    case OF_IMAGE_COLOR_ALPHA:
      return 4;
    default:
      return 0;
  }
}

GLenum pixelFormat(int type) {
  switch (type) {
    case OF_IMAGE_GRAYSCALE:
      return GL_LUMINANCE;
    case OF_IMAGE_COLOR:
      return GL_RGB;
    default:
      return GL_RGBA;
  }
}

}  // namespace

void ofImage::setFromPixels(const unsigned char* pixels, int width, int height, int type,
                            bool bOrderIsRGB) {
  const int channels = bytesPerPixel(type);
  // Rejected input returns before any member changes, so the previous picture and texture stay.
  if (!pixels || channels == 0 || width <= 0 || height <= 0) return;

  const size_t size = static_cast<size_t>(width) * height * channels;
  pixels_.resize(size);
  std::memcpy(pixels_.data(), pixels, size);
  // Exchanges bytes 0 and 2 of each pixel; green and any alpha stay put.
  if (!bOrderIsRGB && channels >= 3)
    for (size_t i = 0; i < size; i += channels) std::swap(pixels_[i], pixels_[i + 2]);

  const GLint internalFormat = static_cast<GLint>(pixelFormat(type));
  // Compared before the members take the new values; an unchanged shape reuses the texture's
  // storage.
  const bool sameShape = width == width_ && height == height_ && type == type_;
  if (!sameShape || !texture_.isAllocated()) texture_.allocate(width, height, internalFormat);
  width_ = width;
  height_ = height;
  type_ = type;
  texture_.loadData(pixels_.data(), width, height, pixelFormat(type));
}
