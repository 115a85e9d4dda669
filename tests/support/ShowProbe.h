// Readings of a show's state that tests compare: a fingerprint of everything an instance's next
// frames depend on, a scan of its pools for values that are not finite, and its particle counts.
#pragma once

#include <cstdint>
#include <string>

class App;
class ofFFGLWindow;

namespace show_probe {

// A hash over the app's fields, every live record of every pool, the slots' flags and tuning
// values, and the window's frame clock and size. Two readings agree exactly when nothing that
// feeds the instance's output has changed.
uint64_t fingerprint(App& app, ofFFGLWindow& window);

// The first field of the show that is NaN or infinite ("slot 3 spark 17 velocity.y = nan"), or
// an empty text when every live record and every scalar of the app is finite.
std::string firstNonFinite(App& app);

struct ParticleCounts {
  int sparks = 0;  // rockets and sparks of all slots
  int trails = 0;  // trail dots of all slots
};
ParticleCounts countParticles(App& app);

}  // namespace show_probe
