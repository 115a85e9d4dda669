// ffgl-host's loading of a module on Linux, where the driver's words for a module that cannot be
// loaded are ffgl-host's own.
#include <filesystem>

#include "plugin/CrashGuard.h"
#include "plugin/Driver.h"
#include "shared/Errors.h"

namespace ffglhost {

std::unique_ptr<Module> loadModule(const std::string& path) {
  if (const auto problem = driver::moduleFileProblem(path)) throw HostError(problem->what());
  try {
    return std::make_unique<Module>(path, &crashGuardWatch());
  } catch (const driver::LoadError& error) {
    throw HostError(error.what());
  }
}

std::string missingModuleReason(const std::string& path) {
  const auto problem = driver::moduleFileProblem(path);
  return problem && problem->reason() == driver::LoadError::Reason::NoFile ? problem->what() : "";
}

}  // namespace ffglhost
