// Which protocol's checks a module gets: its info record's API version, read in a child process
// so that a plugin that crashes or hangs on the question cannot take `check` down with it.
#pragma once

#include <string>

#include "plugin/Driver.h"

namespace ffglhost {

// FFGL_2 when the module's FF_GETINFO names API 2 or later. Throws HostError when the module
// cannot be loaded, exports no plugMain or answers FF_GETINFO with no record: it is no FFGL
// plugin to check. One that crashes or gives no answer within `timeout` seconds gets FFGL_1,
// whose checks report what went wrong.
Protocol probeProtocol(const std::string& modulePath, double timeout);

// The same in the tool's own process (check --in-process), where a crash ends the tool.
Protocol protocolHere(const std::string& modulePath);

// The probe's two sides. The child's answer: "2" for an FFGL 2 record, "1" for any other, "N" for
// none, or "E" and the reason the module cannot be loaded. The parent's reading of it: the
// protocol, or HostError for a module that is no FFGL plugin to check.
std::string protocolAnswer(const std::string& modulePath);
Protocol protocolOfAnswer(const std::string& answer, const std::string& modulePath);

}  // namespace ffglhost
