#include "check/CheckGroups.h"

namespace ffglhost {

const std::vector<CheckGroup>& checkGroups() {
  static const std::vector<CheckGroup> groups = {
      {"records", checkRecords},       {"capabilities", checkCapabilities},
      {"codes", checkFunctionCodes},   {"addresses", checkAddresses},
      {"parameters", checkParameters}, {"values", checkValues},
      {"instances", checkInstances},   {"gl state", checkGLState},
  };
  return groups;
}

}  // namespace ffglhost
