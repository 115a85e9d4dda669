// The control panel of `play`, made from the plugin's parameter list with Dear ImGui: sliders
// for floats, check boxes for switches, buttons for events, text fields for texts, and the
// frame times.
#pragma once

#include <string>
#include <vector>

#include "plugin/Instance.h"
#include "plugin/ParameterTable.h"
#include "plugin/Plugin.h"

namespace ffglhost {

// Figures shown under the parameters.
struct PanelStatus {
  double frameMs = 0;   // wall time between the last two frames, milliseconds
  double pluginMs = 0;  // time spent in FF_PROCESSOPENGL, milliseconds
  int width = 0;        // instance viewport, pixels
  int height = 0;
  int instantiations = 0;  // instances made so far (1 + resizes)
};

class ControlPanel {
 public:
  ControlPanel(const ParameterTable& table, const PluginIdentity& identity);

  // Shows these texts in the text fields (after --set, a timed change or a reset).
  void showTexts(const std::vector<ParameterValue>& current);

  // Builds the panel for this ImGui frame from the current values and the plugin's display
  // texts; answers the settings the user made (a button gives a press). `resetDefaults` asks
  // for every default to be sent again.
  std::vector<Setting> build(const std::vector<ParameterValue>& current, const Instance& instance,
                             const PanelStatus& status, bool& resetDefaults);

 private:
  const ParameterTable& table_;
  std::string title_;
  std::vector<std::vector<char>> textFields_;  // one edit buffer per parameter
};

}  // namespace ffglhost
