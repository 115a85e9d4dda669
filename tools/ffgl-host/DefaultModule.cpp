// The module `ffgl-host` loads when none is named on Linux: the FFGL 1.5 module beside it.
#include <limits.h>
#include <unistd.h>

#include "Options.h"

namespace ffglhost {

std::string defaultModulePath() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "ffglSparkfall.so";
  std::string executable(path, static_cast<size_t>(length));
  const size_t slash = executable.rfind('/');
  return executable.substr(0, slash + 1) + "ffglSparkfall.so";
}

}  // namespace ffglhost
