// Scores events (launches, bursts, onsets: anything with a time) against reference times, such
// as the onsets or kicks aubio finds in a recording. An event and a reference pair when they lie
// within the tolerance; each pairs with one of the other side at most, the nearest pairs first.
// A random baseline (as many events at seeded random times) tells what a score is worth.
#pragma once

#include <cstdint>
#include <vector>

namespace onset_scoring {

// What one comparison counted.
struct Score {
  int events = 0, pairedEvents = 0;          // the events, and those paired with a reference
  int references = 0, pairedReferences = 0;  // the references, and those paired with an event
  // Share of the events that paired (0 without events).
  double precision() const { return events ? double(pairedEvents) / events : 0.0; }
  // Share of the references that paired (0 without references).
  double recall() const { return references ? double(pairedReferences) / references : 0.0; }
  // Events per reference (0 without references).
  double perReference() const { return references ? double(events) / references : 0.0; }
};

// The times (seconds, in order) with each one closer than minGap seconds to the last one kept
// left out: references merged to the gap a detector keeps between its events.
std::vector<double> mergedWithin(const std::vector<double>& times, double minGap);

// Events against references (seconds, any order), pairs within tolerance seconds.
Score score(const std::vector<double>& events, const std::vector<double>& references,
            double tolerance);

// The mean score of `runs` sets of `count` events at uniform random times in [0, duration)
// seconds against the references, drawn from seed: the same call gives the same answer.
Score randomBaseline(int count, double duration, const std::vector<double>& references,
                     double tolerance, int runs, uint32_t seed);

}  // namespace onset_scoring
