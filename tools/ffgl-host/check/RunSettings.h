// What a run of `check` was asked beyond which checks to run, for the checks that read it in
// their child process: the command sets it before the groups run, a forked child inherits it, and
// a Windows child is handed it on its command line.
#pragma once

namespace ffglhost {

struct RunSettings {
  // --frames: how many times in a row each frame a check draws is drawn; 1 when not given.
  int framesPerDraw = 1;
  // --frame-budget: the 99th percentile of a frame's time, milliseconds, over which the cost
  // check fails; 0 when none was given, and a frame's time is only measured.
  double frameBudgetMs = 0.0;
};

const RunSettings& runSettings();                  // what this run was asked
void setRunSettings(const RunSettings& settings);  // by the command, or a Windows child

}  // namespace ffglhost
