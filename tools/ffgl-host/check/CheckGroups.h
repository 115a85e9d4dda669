// The check groups of `check`, each run in a child process of its own.
#pragma once

#include <string>
#include <vector>

#include "check/Checker.h"

namespace ffglhost {

struct CheckGroup {
  const char* name;  // shown in brackets before each check
  void (*run)(Checker& checker, const std::string& modulePath);
};

void checkRecords(Checker& checker, const std::string& modulePath);        // identity, life cycle
void checkCapabilities(Checker& checker, const std::string& modulePath);   // FF_GETPLUGINCAPS
void checkFunctionCodes(Checker& checker, const std::string& modulePath);  // bad codes, no instance
void checkAddresses(Checker& checker, const std::string& modulePath);      // null addresses
void checkParameters(Checker& checker, const std::string& modulePath);     // the definitions
void checkValues(Checker& checker, const std::string& modulePath);         // values on an instance
void checkInstances(Checker& checker, const std::string& modulePath);      // several instances
void checkGLState(Checker& checker, const std::string& modulePath);        // state after frames

const std::vector<CheckGroup>& checkGroups();

}  // namespace ffglhost
