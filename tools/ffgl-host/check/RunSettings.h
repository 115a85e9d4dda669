// What a run of `check` was asked beyond which checks to run, for the checks that read it in
// their child process: the command sets it before the groups run, a forked child inherits it, and
// a Windows child is handed it on its command line.
#pragma once

namespace ffglhost {

struct RunSettings {
  // --frames: how many times in a row each frame a check draws is drawn; 1 when not given.
  int framesPerDraw = 1;
};

const RunSettings& runSettings();
void setRunSettings(const RunSettings& settings);

}  // namespace ffglhost
