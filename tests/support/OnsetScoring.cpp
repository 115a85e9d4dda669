/*
 * Counts how many event times match reference times, and how many would match by chance. score()
 * pairs the two lists one to one, and randomBaseline() runs it over seeded random events and sums
 * the counts. mergedWithin() thins a list of times beforehand, when a caller wants that.
 */
#include "support/OnsetScoring.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace onset_scoring {

std::vector<double> mergedWithin(const std::vector<double>& times, double minGap) {
  std::vector<double> kept;
  for (double time : times) {
    // The gap is measured from the last time kept, not from the last one seen: with minGap 0.1,
    // the times 0, 0.06 and 0.12 give 0 and 0.12.
    if (kept.empty() || time - kept.back() >= minGap) kept.push_back(time);
  }
  return kept;
}

Score score(const std::vector<double>& events, const std::vector<double>& references,
            double tolerance) {
  struct Pair {
    double distance;
    size_t event, reference;
  };
  std::vector<Pair> pairs;
  for (size_t e = 0; e < events.size(); ++e) {
    for (size_t r = 0; r < references.size(); ++r) {
      const double distance = std::abs(events[e] - references[r]);
      if (distance <= tolerance) pairs.push_back({distance, e, r});
    }
  }
  // Nearest first; equal distances in the order of the events, then of the references.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const Pair& a, const Pair& b) { return a.distance < b.distance; });
  std::vector<bool> eventPaired(events.size()), referencePaired(references.size());
  Score result;
  result.events = static_cast<int>(events.size());
  result.references = static_cast<int>(references.size());
  for (const Pair& pair : pairs) {
    // Nearest first does not seek the most pairs. With tolerance 0.05, events 1.00 and 1.04
    // against references 1.03 and 1.08 give one pair: 1.04 takes 1.03, and 1.08 is too far from
    // 1.00.
    if (eventPaired[pair.event] || referencePaired[pair.reference]) continue;
    eventPaired[pair.event] = referencePaired[pair.reference] = true;
    ++result.pairedEvents;
    ++result.pairedReferences;
  }
  return result;
}

Score randomBaseline(int count, double duration, const std::vector<double>& references,
                     double tolerance, int runs, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> at(0.0, duration);
  Score total;
  // A negative count would turn into a huge size_t, so it is raised to zero first.
  std::vector<double> events(static_cast<size_t>(std::max(count, 0)));
  for (int run = 0; run < runs; ++run) {
    for (double& event : events) event = at(random);
    const Score one = score(events, references, tolerance);
    total.events += one.events, total.pairedEvents += one.pairedEvents;
    total.references += one.references, total.pairedReferences += one.pairedReferences;
  }
  return total;  // shares of the sums are the means of equal-sized runs
}

}  // namespace onset_scoring
