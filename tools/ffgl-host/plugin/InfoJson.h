// `ffgl-host info --json`: the plugin's identity, capabilities and parameter table as one JSON
// object, for scripts; and what only an instance tells, which the text output shows too.
#pragma once

#include <string>
#include <vector>

#include "plugin/LoadedPlugin.h"
#include "plugin/ParameterTable.h"
#include "plugin/Thumbnail.h"

namespace ffglhost {

// The display text of each default and, for FFGL 2, the display names. An instance needs a GL
// context of the plugin's profile.
struct InstanceTexts {
  std::vector<std::string> displays;
  std::vector<std::string> displayNames;
  std::string note;  // why there are none, "" when there are
};

InstanceTexts readInstanceTexts(const LoadedPlugin& plugin, const ParameterTable& table);

// Capabilities the plugin answered neither yes nor no, and counts it answered FF_FAIL, are null.
std::string infoJson(const std::string& modulePath, const LoadedPlugin& plugin,
                     const ParameterTable& table, const InstanceTexts& texts,
                     const Thumbnail& thumbnail);

}  // namespace ffglhost
