// The show's clock of the host's beats: the position in the bar of four beats that the host
// sends with its tempo before a frame, and between its messages the same bar run on at its
// tempo, update by update; each update says whether a beat began in it. It draws no random
// number, so it may run whether or not anything waits for a beat.
#pragma once

#include "platform/ffgl2/BeatsPerBar.h"

class BeatClock {
 public:
  static constexpr int kBeatsPerBar =
      ffgl2::kBeatsPerBar;  // beats in the bar the host's phase spans

  // Keeps the host's tempo (beats per minute, above 0) and position in the bar (0 up to 1) for
  // the next advance.
  void follow(float beatsPerMinute, float barPhase);
  // Advances by one update of frameTime seconds: to the host's latest position if it sent one
  // since the last advance, else on at its tempo. Stands until the host has sent a tempo.
  void advance(double frameTime);

  // Whether the clock has a position to measure beats from: a tempo came and one advance took
  // it. Until then no beat begins.
  bool hasStarted() const { return started_; }
  bool beatBegan() const { return beatBegan_; }  // the latest advance went into a new beat
  float beatsPerMinute() const { return beatsPerMinute_; }  // the host's tempo; 0 before one
  double position() const { return position_; }  // beats into the bar, 0 up to kBeatsPerBar
  // Beats begun since the clock started, counting every beat a long update went into.
  long long beatsBegun() const { return beatsBegun_; }
  // Seconds from the latest advance to the next beat at the host's tempo; 0 before a tempo.
  double secondsToNextBeat() const;

 private:
  float beatsPerMinute_ = 0.0f;
  double position_ = 0.0;      // beats into the bar at the latest advance
  double hostPosition_ = 0.0;  // beats into the bar the host last sent
  bool hostFresh_ = false;     // the host sent it since the latest advance
  bool started_ = false;       // position_ holds a position to measure beats from
  bool beatBegan_ = false;     // the latest advance went into a new beat
  long long beatsBegun_ = 0;   // beats begun since the clock started
};
