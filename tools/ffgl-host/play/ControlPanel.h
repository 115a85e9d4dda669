// The control panel of `play`, made from the plugin's parameter list with Dear ImGui: sliders
// for floats (over an FFGL 2 parameter's range), check boxes for switches, buttons for events,
// text fields for texts, the frame times, and the level of the sound fed to the plugin (`--audio`,
// `--audio-in`). An FFGL 2
// plugin's parameters are labelled with their display names and shown in folding sections, one for
// each run of a group.
#pragma once

#include <string>
#include <vector>

#include "plugin/Driver.h"
#include "plugin/LoadedPlugin.h"
#include "plugin/ParameterTable.h"

namespace ffglhost {

// Figures shown under the parameters.
struct PanelStatus {
  double frameMs = 0;   // wall time between the last two frames, milliseconds
  double pluginMs = 0;  // time spent in the frame's calls (FrameSender), milliseconds
  int width = 0;        // instance viewport, pixels
  int height = 0;
  int instantiations = 0;  // instances made so far (1 + resizes for FFGL 1.5)
  int resizes = 0;         // FF_RESIZE calls so far (FFGL 2)
  bool hasAudio = false;   // a track or a live input is fed: the level meter is shown
  double audioDb = -120;   // the sound's level over the last frame's window, dB of full scale
};

class ControlPanel {
 public:
  ControlPanel(const ParameterTable& table, const PluginIdentity& identity);

  // Shows these texts in the text fields (after --set, a timed change or a reset).
  void showTexts(const std::vector<ParameterValue>& current);

  // Builds the panel for this ImGui frame from the current values and the plugin's display
  // texts; answers the settings the user made (a button gives a press). `resetDefaults` asks
  // for every default to be sent again.
  std::vector<Setting> build(const std::vector<ParameterValue>& current,
                             const InstanceHandle& instance, const PanelStatus& status,
                             bool& resetDefaults);

 private:
  // One parameter's widget, labelled `label`; true when the user changed the value, which is then
  // in `setting`.
  bool widget(const ParameterInfo& parameter, const std::string& label,
              const ParameterValue& current, const InstanceHandle& instance, Setting& setting);
  // Whether the parameter at this position opens a folding section: the first of a group's run.
  bool startsSection(size_t position) const;

  const ParameterTable& table_;
  std::string title_;
  std::vector<std::vector<char>> textFields_;  // one edit buffer per parameter
};

}  // namespace ffglhost
