// Windows only: the hidden commands with which ffgl-host.exe starts itself again for the risky
// parts of `check`, as Linux forks for them. Not for users: the parent writes their arguments.
#pragma once

#include <string>
#include <vector>

namespace ffglhost {

constexpr const char* kGroupChildCommand = "--run-check-group";
constexpr const char* kProbeChildCommand = "--run-protocol-probe";

// `--run-check-group PROTOCOL SLUG RESUME-AFTER BLOCK HANDLE MODULE [--only NAME] [--skip NAME]
// [--frames N] [--frame-budget MS]`: runs one group's checks, reporting on the inherited pipe
// HANDLE.
int runGroupChildCommand(const std::vector<std::string>& arguments);

// `--run-protocol-probe HANDLE MODULE`: loads the module and answers which standard its info
// record names, on the inherited pipe HANDLE.
int runProbeChildCommand(const std::vector<std::string>& arguments);

}  // namespace ffglhost
