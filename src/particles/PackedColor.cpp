/*
 * Holds the single definition of the shared hue factor; 90 degrees becomes 0.25.
 */
#include "particles/PackedColor.h"

const double hueScale = 1.0 / 360.0;
