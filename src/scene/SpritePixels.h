// The glow image drawn at every particle, compiled in so the module reads nothing from disk.
#pragma once

constexpr int SPRITE_SIZE = 64;                              // width and height in pixels
constexpr int SPRITE_BYTES = SPRITE_SIZE * SPRITE_SIZE * 4;  // 16384: R, G, B, A per pixel

// A white-hot disc inside a pale yellow halo that fades to grey and to nothing at the edges.
// Rows top to bottom, the first becoming texture row 0; straight (not premultiplied) alpha.
// Defined in SpritePixels.cpp, which the build writes from the image SpritePixels.pam beside this
// header; tools/make-sprite.py makes the image.
extern const unsigned char spritePixels[SPRITE_BYTES];
