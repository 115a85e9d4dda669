/*
 * Turns the recorded end of a child into the text of the report, where a timeout or a crash
 * decides before the exit status is looked at.
 */
#include "check/ChildEnding.h"

#include <cstdio>

namespace ffglhost {

std::string stopReason(const ChildEnding& ending, double timeout, bool stepOpen) {
  switch (ending.kind) {
    case ChildEnding::Kind::TimedOut: {
      char text[96];
      std::snprintf(text, sizeof text, "no answer within %g s (the plugin hangs)", timeout);
      return text;
    }
    case ChildEnding::Kind::Crashed:
      return "plugin crashed (" + ending.crash + ")";
    case ChildEnding::Kind::Exited:
      break;
  }
  // With `stepOpen`, status 0 also gets a reason, "(exit status 0)", because a check was cut
  // short.
  if (ending.exitStatus != 0 || stepOpen)
    return "the plugin ended the process (exit status " + std::to_string(ending.exitStatus) + ")";
  return "";
}

}  // namespace ffglhost
