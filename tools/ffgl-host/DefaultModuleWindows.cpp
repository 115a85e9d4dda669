// The module `ffgl-host.exe` loads when none is named: the FFGL 1.5 module beside it.
#include "Options.h"
#include "check/ChildProcessWindows.h"
#include "shared/WideText.h"

namespace ffglhost {

std::string defaultModulePath() {
  const std::string executable = narrowed(ownPath());
  const size_t slash = executable.find_last_of("\\/");
  return executable.substr(0, slash == std::string::npos ? 0 : slash + 1) + "ffglSparkfall.dll";
}

}  // namespace ffglhost
