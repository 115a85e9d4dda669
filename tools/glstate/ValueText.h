// How the values of a field are written (internal to the library).
#pragma once

#include <string>

#include "FieldSet.h"

namespace glstate {

// "GL_SRC_ALPHA", "GL_TEXTURE3", or "0x1234" for a value without a name here.
std::string enumName(int value);

// The field's `field.count` values, as its Shown says: "on", "0 0 320 180", "GL_FILL GL_FILL".
std::string valueText(const Field& field, const double* values);

}  // namespace glstate
