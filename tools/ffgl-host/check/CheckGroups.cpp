/*
 * Holds one fixed table of groups for each protocol and hands out a reference to it; the checks
 * run in table order. Both tables are built on the first call and last until the program ends.
 */
#include "check/CheckGroups.h"

namespace ffglhost {

const std::vector<CheckGroup>& checkGroups(Protocol protocol) {
  static const std::vector<CheckGroup> ffgl1 = {
      {"records", "records", checkRecords},
      {"capabilities", "capabilities", checkCapabilities},
      {"codes", "codes", checkFunctionCodes},
      {"addresses", "addresses", checkAddresses},
      {"parameters", "parameters", checkParameters},
      {"values", "values", checkValues},
      {"instances", "instances", checkInstances},
      {"gl state", "gl-state", checkGLState},
  };
  // The same groups as above, with strings, thumbnail and buffers added before values; a group
  // meant for both protocols needs an entry in each table.
  static const std::vector<CheckGroup> ffgl2 = {
      {"records", "records", checkRecords},
      {"capabilities", "capabilities", checkCapabilities},
      {"codes", "codes", checkFunctionCodes},
      {"addresses", "addresses", checkAddresses},
      {"parameters", "parameters", checkParameters},
      {"strings", "strings", checkStringCopies},
      {"thumbnail", "thumbnail", checkThumbnail},
      {"buffers", "buffers", checkBuffers},
      {"values", "values", checkValues},
      {"instances", "instances", checkInstances},
      {"gl state", "gl-state", checkGLState},
  };
  return protocol == Protocol::FFGL_2 ? ffgl2 : ffgl1;
}

}  // namespace ffglhost
