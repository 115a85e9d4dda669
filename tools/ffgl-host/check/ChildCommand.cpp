/*
 * Carries out the two child commands: each reads its positional arguments, turns the inherited
 * handle into a descriptor and reports on it. A group child rebuilds the selection and the
 * settings from its arguments and hands them to a Checker, while a probe child writes a single
 * answer. Both return 3 when their arguments or handle cannot be used, and 0 at the end.
 */
#include "check/ChildCommand.h"

#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>

#include "check/CheckGroups.h"
#include "check/Checker.h"
#include "check/GroupRunner.h"
#include "check/ProtocolProbe.h"
#include "check/RunSettings.h"
#include "plugin/CrashGuard.h"
#include "plugin/Driver.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

// The report pipe's end that the parent let this process inherit, as a C runtime descriptor.
int reportDescriptor(const std::string& handleNumber) {
  const auto handle = static_cast<uintptr_t>(std::strtoull(handleNumber.c_str(), nullptr, 10));
  // The descriptor takes over the handle, so closing it closes both. Binary mode keeps "\n" from
  // becoming "\r\n" on the pipe. The answer is -1 on failure, which the callers test.
  return _open_osfhandle(static_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
}

void writeAll(int fd, const std::string& text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    const int written = _write(fd, data, static_cast<unsigned>(left));
    if (written <= 0) return;
    data += written;
    left -= static_cast<size_t>(written);
  }
}

const CheckGroup* groupOf(Protocol protocol, const std::string& slug) {
  for (const CheckGroup* group : checkGroups(protocol))
    if (slug == group->slug) return group;
  return nullptr;
}

}  // namespace

int runGroupChildCommand(const std::vector<std::string>& arguments) {
  // Six arguments have fixed places; the options follow them.
  if (arguments.size() < 6) return 3;
  // Set before any step can load the module, so that it covers the plugin's code.
  endCrashesWithTheirCode();
  const Protocol protocol = arguments[0] == "2" ? Protocol::FFGL_2 : Protocol::FFGL_1;
  const CheckGroup* group = groupOf(protocol, arguments[1]);
  if (!group) return 3;
  const int resumeAfter = std::atoi(arguments[2].c_str());
  const bool blockAtResume = arguments[3] == "1";
  const int fd = reportDescriptor(arguments[4]);
  if (fd < 0) return 3;
  const std::string& modulePath = arguments[5];
  std::vector<std::string> only, skip;
  RunSettings settings;
  // Options come as name and value pairs: with eight arguments the one pair is 6 and 7. A last
  // name without a value is not read.
  for (size_t i = 6; i + 1 < arguments.size(); i += 2) {
    if (arguments[i] == "--frames")
      settings.framesPerDraw = std::atoi(arguments[i + 1].c_str());
    else if (arguments[i] == "--frame-budget")
      settings.frameBudgetMs = std::atof(arguments[i + 1].c_str());
    else
      (arguments[i] == "--only" ? only : skip).push_back(arguments[i + 1]);
  }
  // Must come before the group runs, as its steps read these settings.
  setRunSettings(settings);
  // The checker keeps only a reference to this, so it has to outlive the checker.
  const Selection selection(only, skip);
  Checker checker(fd, resumeAfter, blockAtResume, selection);
  group->run(checker, modulePath, protocol);
  std::fflush(stdout);
  return 0;
}

int runProbeChildCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) return 3;
  endCrashesWithTheirCode();
  const int fd = reportDescriptor(arguments[0]);
  if (fd < 0) return 3;
  writeAll(fd, protocolAnswer(arguments[1]));
  // Ends the parent's reading, as the answer need not have a line end.
  _close(fd);
  return 0;
}

}  // namespace ffglhost
