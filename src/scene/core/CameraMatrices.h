// The show's camera as matrices built on the CPU, for a renderer without a matrix stack: the same
// projection and model-view the fixed-function renderer asks OpenGL for.
#pragma once

#include <array>

namespace camera {

using Matrix = std::array<float, 16>;  // column-major, as OpenGL reads a mat4 uniform

// The perspective projection of the lens's field of view for a width / height aspect, as
// gluPerspective makes it; the identity when the aspect or the planes leave it undefined.
Matrix projection(double aspect);

// Turn by orbitAngle about the vertical axis, tilt by rotation about x, then push cameraZ along
// z (degrees, degrees, scene units): the order in which the fixed-function camera applies them.
Matrix modelview(float cameraZ, float rotation, float orbitAngle);

}  // namespace camera
