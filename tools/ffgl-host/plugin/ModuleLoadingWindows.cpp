// ffgl-host's loading of a module on Windows: the path taken as UTF-8, and the driver's reasons
// told with the system's own words for its error codes, and what a user can do about the two load
// errors plugin users meet most.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>

#include "plugin/CrashGuard.h"
#include "plugin/Driver.h"
#include "shared/Errors.h"
#include "shared/WideText.h"

namespace ffglhost {
namespace {

std::string loadErrorHint(unsigned long code) {
  if (code == ERROR_BAD_EXE_FORMAT)
    return " (a module for the other word size? 32-bit plugins need the 32-bit ffgl-host.exe)";
  if (code == ERROR_MOD_NOT_FOUND) return " (the module, or a DLL it imports, is missing)";
  return "";
}

std::string wordsFor(const driver::LoadError& error, const std::string& path) {
  switch (error.reason()) {
    case driver::LoadError::Reason::NoFile:
      return "no plugin module at " + path + " (" + systemMessage(error.systemCode()) + ")";
    case driver::LoadError::Reason::NotLoadable:
      return "cannot load " + path + ": " + systemMessage(error.systemCode()) +
             loadErrorHint(error.systemCode());
    default:
      return error.what();
  }
}

}  // namespace

std::unique_ptr<Module> loadModule(const std::string& path) {
  const std::filesystem::path file = std::filesystem::u8path(path);
  if (const auto problem = driver::moduleFileProblem(file))
    throw HostError(wordsFor(*problem, path));
  try {
    return std::make_unique<Module>(file, &crashGuardWatch());
  } catch (const driver::LoadError& error) {
    throw HostError(wordsFor(error, path));
  }
}

std::string missingModuleReason(const std::string& path) {
  const auto problem = driver::moduleFileProblem(std::filesystem::u8path(path));
  return problem && problem->reason() == driver::LoadError::Reason::NoFile
             ? wordsFor(*problem, path)
             : "";
}

}  // namespace ffglhost
