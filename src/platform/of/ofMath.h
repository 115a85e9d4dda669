// The framework's random number in a range.
#pragma once

// One of 32768 equally spaced values from min(a, b) up to but excluding max(a, b), drawn from
// the runtime's 15-bit generator; a == b answers a without drawing.
float ofRandom(float a, float b);
