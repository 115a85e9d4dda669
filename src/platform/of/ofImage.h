// The framework's image: a pixel store and the texture made from it.
#pragma once

#include <vector>

#include "platform/of/ofTexture.h"

enum ofImageType {
  OF_IMAGE_GRAYSCALE = 0,    // one byte per pixel
  OF_IMAGE_COLOR = 1,        // three bytes per pixel
  OF_IMAGE_COLOR_ALPHA = 2,  // four bytes per pixel, straight alpha
};

class ofImage {
 public:
  // Copies the pixels into the image's store and uploads them into its texture (made or reused);
  // with bOrderIsRGB false the bytes are in B, G, R order and are swapped first.
  void setFromPixels(const unsigned char* pixels, int width, int height, int type,
                     bool bOrderIsRGB = true);

  ofTexture& getTextureReference() { return texture_; }
  const std::vector<unsigned char>& getPixels() const { return pixels_; }
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }

 private:
  std::vector<unsigned char> pixels_;
  int width_ = 0;
  int height_ = 0;
  int type_ = -1;
  ofTexture texture_;
};
