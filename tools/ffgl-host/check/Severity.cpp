/*
 * Gives the words for a severity; a value outside the enum falls past the switch and reads as
 * "breaks hosts".
 */
#include "check/Severity.h"

namespace ffglhost {

const char* severityName(Severity severity) {
  switch (severity) {
    case Severity::BreaksHosts:
      return "breaks hosts";
    case Severity::BreaksSomeHosts:
      return "breaks some hosts";
    case Severity::Robustness:
      return "robustness";
  }
  return "breaks hosts";
}

}  // namespace ffglhost
