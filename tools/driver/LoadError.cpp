/*
 * Builds a load failure's message from its reason, the path and the system's words, or the
 * system's number when it gave no words.
 */
#include "driver/Module.h"

namespace driver {
namespace {

std::string wordsFor(LoadError::Reason reason, const std::string& path,
                     const std::string& systemWords) {
  switch (reason) {
    case LoadError::Reason::NoFile:
      return "no plugin module at " + path + " (" + systemWords + ")";
    case LoadError::Reason::NotAFile:
      return path + " is not a plugin module file";
    case LoadError::Reason::NotLoadable:
      return "cannot load " + path + ": " + systemWords;
    default:
      return path + " is not an FFGL plugin: it exports no plugMain";
  }
}

}  // namespace

// The base is built before the members, so the message reads systemText before it is moved away.
// With no text, code 126 reads as "error 126".
LoadError::LoadError(Reason reason, const std::string& path, unsigned long systemCode,
                     std::string systemText)
    : std::runtime_error(wordsFor(
          reason, path, systemText.empty() ? "error " + std::to_string(systemCode) : systemText)),
      reason_(reason),
      systemCode_(systemCode),
      systemText_(std::move(systemText)) {}

}  // namespace driver
