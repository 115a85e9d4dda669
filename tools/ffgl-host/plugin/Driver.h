// The host-side driver (tools/driver) as ffgl-host drives it: the driver's names in ffgl-host's
// namespace, a module loaded with ffgl-host's crash guard and told in its words when it cannot
// be, answers told to users, and the context each protocol draws in.
#pragma once

#include <memory>
#include <string>

#include "driver/Answer.h"
#include "driver/Instance.h"
#include "driver/Module.h"
#include "driver/Protocol.h"
#include "headless/HeadlessGL.h"

namespace ffglhost {

using driver::Instance;
using driver::InstanceHandle;
using driver::Module;
using driver::Plugin;
using driver::Protocol;

// Reading answers: numbers are the low 32 bits; an address answer is none when it is null or
// carries FF_FAIL; a text is read to its terminator or a limit.
using driver::addressIn;
using driver::instanceIn;
using driver::isFail;
using driver::readText;
using driver::upperBitsZero;
using driver::wholeBits;

// The module at `path` (UTF-8), its calls marked for the crash guard (plugin/CrashGuard.h);
// throws HostError naming the file and the reason when it cannot be loaded.
std::unique_ptr<Module> loadModule(const std::string& path);

// Why `path` names no module file: "no plugin module at PATH (reason)", or "" when it names one.
std::string missingModuleReason(const std::string& path);

// The plugin's answer as text that a user can read: "0x0", "FF_FAIL", ...
std::string describeAnswer(FFMixed answer);

// The context the plugin draws in: compatibility for FFGL 1.x, 4.1 core profile for FFGL 2.
inline headless::Profile contextProfile(Protocol protocol) {
  return protocol.drawsInCoreProfile() ? headless::Profile::Core41
                                       : headless::Profile::Compatibility;
}

}  // namespace ffglhost
