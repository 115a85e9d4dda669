// Parameter changes at given show times (`--at SECONDS:NAME=VALUE`), turned into the values to
// send before each frame. A press sends 1.0 before one frame and 0.0 before the next, as hosts
// do for momentary buttons.
#pragma once

#include <vector>

#include "plugin/ParameterTable.h"

namespace ffglhost {

// A setting and the show time, in seconds from the first frame, at which it is sent.
struct TimedSetting {
  double time = 0.0;
  Setting setting;
};

class Schedule {
 public:
  Schedule() = default;
  explicit Schedule(std::vector<TimedSetting> settings);  // any order; equal times keep theirs

  // Everything to send before the frame shown at `time`: first the releases of the presses sent
  // before the previous frame, then every setting now due, in time order. Call once per frame.
  std::vector<Setting> due(double time);

  // Queues a press from outside the timeline (a button) for the next call of `due`.
  void pressNow(const Setting& setting);

  double lastTime() const;  // time of the latest setting, 0 when empty

 private:
  std::vector<TimedSetting> settings_;
  size_t next_ = 0;
  std::vector<Setting> now_;       // sent at the next call
  std::vector<Setting> releases_;  // 0.0 values, sent one call after their press
};

}  // namespace ffglhost
