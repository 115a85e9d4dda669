// The check groups of `check`, each run in a child process of its own. A plugin gets the groups
// of the protocol its info record names: most groups serve both and ask the protocol's questions
// in its terms; string copies and the thumbnail are FFGL 2's alone.
#pragma once

#include <string>
#include <vector>

#include "check/Checker.h"
#include "plugin/Driver.h"

namespace ffglhost {

struct CheckGroup {
  const char* name;  // shown in brackets before each check
  const char* slug;  // its part of its checks' ids: "gl-state"
  void (*run)(Checker& checker, const std::string& modulePath, Protocol protocol);
};

// Identity records and the life cycle of the module and its handshake.
void checkRecords(Checker& checker, const std::string& modulePath, Protocol protocol);
// FF_GETPLUGINCAPS.
void checkCapabilities(Checker& checker, const std::string& modulePath, Protocol protocol);
// Codes the plugin must refuse, and per-instance codes without an instance.
void checkFunctionCodes(Checker& checker, const std::string& modulePath, Protocol protocol);
// Null addresses and bad indices.
void checkAddresses(Checker& checker, const std::string& modulePath, Protocol protocol);
// The parameter definitions, with FFGL 2's ranges and groups.
void checkParameters(Checker& checker, const std::string& modulePath, Protocol protocol);
// FFGL 2's group and display-name copies into the host's buffer, within maxToWrite.
void checkStringCopies(Checker& checker, const std::string& modulePath, Protocol protocol);
// FFGL 2's thumbnail, asked for in two steps.
void checkThumbnail(Checker& checker, const std::string& modulePath, Protocol protocol);
// FFGL 2's buffer parameters: bins, usage, element writes and reads.
void checkBuffers(Checker& checker, const std::string& modulePath, Protocol protocol);
// Values set and read back on an instance.
void checkValues(Checker& checker, const std::string& modulePath, Protocol protocol);
// Several instances, odd sizes, FFGL 2's resize.
void checkInstances(Checker& checker, const std::string& modulePath, Protocol protocol);
// The GL state that calls leave behind.
void checkGLState(Checker& checker, const std::string& modulePath, Protocol protocol);

// The groups for a plugin of that protocol, in the order they run.
const std::vector<CheckGroup>& checkGroups(Protocol protocol);

}  // namespace ffglhost
