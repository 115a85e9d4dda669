// Failures that end a command with one line on standard error ("ffgl-host: ...") and status 2.
#pragma once

#include <stdexcept>
#include <string>

namespace ffglhost {

// Something the user can act on: a missing file, a refused value, a plugin that failed a call.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A malformed command line; printed with a hint to the usage text.
class UsageError : public HostError {
 public:
  using HostError::HostError;
};

}  // namespace ffglhost
