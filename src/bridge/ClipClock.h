// The show's clock as it follows the time the host sends: the clip's time, in seconds, turned
// into the show's frame steps. A clip's time may stand still (a paused clip), run faster or
// slower, jump back (a restart, a scrub) or forward, and may be invalid for its first frames; the
// show steps forward all the same, never backwards and never by more than a frame the engine
// handles well.
#pragma once

class ClipClock {
 public:
  // The longest frame step, seconds: a stall or a jump forward of the host's steps once by it.
  static constexpr double kLongestStep = 0.1;

  enum class Pace {
    Own,    // no host time to step by yet: the frame keeps the own clock's frame time
    Runs,   // the frame steps by `seconds`
    Stands  // the host's time has not moved: the frame is the last one again, without a step
  };
  struct Step {
    Pace pace = Pace::Own;
    double seconds = 0.0;  // the frame time to step by; 0 unless the pace is Runs
  };

  // Keeps the host's latest reading in seconds; a NaN, infinite or negative one is ignored.
  void take(double seconds);
  bool hasTime() const { return hasReading_; }  // a valid reading has arrived

  // At the start of each frame: the step from the reading the previous frame had to the latest
  // one. ownFrameTime is the own clock's frame time (seconds), which a jump back repeats until
  // the host's clock has run a step of its own.
  Step nextStep(double ownFrameTime);

 private:
  static double limited(double seconds);  // 0 up to kLongestStep; NaN is 0

  bool hasReading_ = false;    // latest_ holds a valid reading
  bool stepping_ = false;      // previous_ holds the reading of the previous frame
  double latest_ = 0.0;        // the host's latest valid reading, seconds
  double previous_ = 0.0;      // the reading the previous frame stepped to, seconds
  double ordinaryStep_ = 0.0;  // the latest step forward, as taken: what a jump back repeats
};
