/*
 * Keeps a sorted timeline with a cursor that only moves forward, and turns each press into a 1 in
 * this call and a 0 in the next.
 */
#include "frames/Schedule.h"

#include <algorithm>

namespace ffglhost {

Schedule::Schedule(std::vector<TimedSetting> settings) : settings_(std::move(settings)) {
  std::stable_sort(settings_.begin(), settings_.end(),
                   [](const TimedSetting& a, const TimedSetting& b) { return a.time < b.time; });
}

std::vector<Setting> Schedule::due(double time) {
  std::vector<Setting> send;
  // The swap empties releases_ before this call's presses add theirs, so no release goes out with
  // its own press.
  send.swap(releases_);
  for (Setting& setting : now_) send.push_back(setting);
  now_.clear();
  // With settings at 1.0 and 1.2, a call at 1.5 sends both.
  for (; next_ < settings_.size() && settings_[next_].time <= time; ++next_)
    send.push_back(settings_[next_].setting);

  for (Setting& setting : send) {
    if (!setting.press) continue;
    Setting release = setting;
    release.press = false;
    release.value.number = 0.0f;
    releases_.push_back(release);
    setting.press = false;
    setting.value.number = 1.0f;
  }
  return send;
}

void Schedule::pressNow(const Setting& setting) {
  now_.push_back(setting);
  now_.back().press = true;
}

double Schedule::lastTime() const { return settings_.empty() ? 0.0 : settings_.back().time; }

}  // namespace ffglhost
