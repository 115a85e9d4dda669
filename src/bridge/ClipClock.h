// The show's clock as it follows the time the host sends: the clip's time, in seconds, turned
// into the show's frame steps. Hosts differ in when they send it: before every frame, only when
// it changes, once at the start, or for a while and then no more; and a clip's time may stand
// still (a paused clip), run faster or slower, jump back (a restart, a scrub) or forward, and be
// invalid for its first frames. The show steps forward all the same, never backwards, never by
// more than a frame the engine handles well, and never stands still but for a paused clip.
//
// The show's time reached so far is the host's time the show last followed plus the own clock's
// steps taken since. Frame by frame, once a valid time has come:
//   - no new time since the previous frame: a step of the own clock's frame time (the interval
//     between the ends of the last two draws), 0 up to kLongestStep; the show plays on however
//     long the host sends nothing;
//   - a new time equal to the previous one: a paused clip, no step (the same picture again);
//   - a new time later than the previous one: a step of the new time less the show's time
//     reached so far, 0 up to kLongestStep (0 where the own clock's steps ran ahead of the host,
//     the limit for a stall or a jump forward); the show then follows the new time;
//   - a new time earlier than the previous one (a restart, a scrub): a step of the latest step
//     forward; the show then follows the new time, so the next ones step by their differences
//     from it rather than wait for the host to catch up.
// A host that sends its time before every frame gets the plain differences of its readings; one
// that sends it every other frame plays at its own speed, as the own clock's steps count towards
// the next difference. Before the first valid time the show keeps the own clock as it is, and the
// first one only starts the host's clock. NaN, infinite and negative readings are no time: they
// are ignored, as if the host had sent nothing.
#pragma once

class ClipClock {
 public:
  // The longest frame step, seconds: a stall or a jump forward of the host's steps once by it.
  static constexpr double kLongestStep = 0.1;

  enum class Pace {
    Own,    // no host time to step by yet: the frame keeps the own clock's frame time as it is
    Runs,   // the frame steps by `seconds`
    Stands  // the host sent the time it sent before: the frame is the last one again, no step
  };
  struct Step {
    Pace pace = Pace::Own;
    double seconds = 0.0;  // the frame time to step by, 0 up to kLongestStep; 0 unless Runs
  };

  // Keeps the host's latest reading in seconds for the coming frame; a NaN, infinite or negative
  // one is ignored.
  void take(double seconds);
  bool hasTime() const { return hasReading_; }  // a valid reading has arrived

  // At the start of each frame: the step the frame takes, by the rules above. ownFrameTime is the
  // own clock's frame time, seconds.
  Step nextStep(double ownFrameTime);

 private:
  Step ownStep(double ownFrameTime);      // a frame for which the host sent no time
  Step hostStep();                        // a frame for which it sent one
  void follow(double seconds);            // the show's time is the host's from here
  static double limited(double seconds);  // 0 up to kLongestStep; NaN is 0

  bool hasReading_ = false;   // a valid reading has arrived
  bool newReading_ = false;   // latest_ came since the previous frame started
  bool stepping_ = false;     // followed_ holds a reading a frame followed
  double latest_ = 0.0;       // the host's latest valid reading, seconds
  double followed_ = 0.0;     // the host's time the show last followed: the previous new reading
  double ownSince_ = 0.0;     // the own clock's steps since the show followed it, seconds
  double lastForward_ = 0.0;  // the latest step forward, as taken: what a jump back repeats
};
