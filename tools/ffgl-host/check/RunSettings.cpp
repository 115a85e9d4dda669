/*
 * Keeps one settings object for the process, which reads as the defaults until setRunSettings
 * replaces it whole.
 */
#include "check/RunSettings.h"

namespace ffglhost {
namespace {

RunSettings settingsOfThisRun;

}  // namespace

const RunSettings& runSettings() { return settingsOfThisRun; }

void setRunSettings(const RunSettings& settings) { settingsOfThisRun = settings; }

}  // namespace ffglhost
