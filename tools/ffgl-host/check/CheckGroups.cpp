#include "check/CheckGroups.h"

namespace ffglhost {

const std::vector<CheckGroup>& checkGroups(Protocol protocol) {
  static const std::vector<CheckGroup> ffgl1 = {
      {"records", checkRecords},       {"capabilities", checkCapabilities},
      {"codes", checkFunctionCodes},   {"addresses", checkAddresses},
      {"parameters", checkParameters}, {"values", checkValues},
      {"instances", checkInstances},   {"gl state", checkGLState},
  };
  static const std::vector<CheckGroup> ffgl2 = {
      {"records", checkRecords},       {"capabilities", checkCapabilities},
      {"codes", checkFunctionCodes},   {"addresses", checkAddresses},
      {"parameters", checkParameters}, {"strings", checkStringCopies},
      {"thumbnail", checkThumbnail},   {"buffers", checkBuffers},
      {"values", checkValues},         {"instances", checkInstances},
      {"gl state", checkGLState},
  };
  return protocol == Protocol::FFGL_2 ? ffgl2 : ffgl1;
}

}  // namespace ffglhost
