#include "platform/ffgl2/FFGL2Log.h"

#include <atomic>
#include <cstdio>

#include "platform/ffgl2/FFGL2PluginInfo.h"

namespace ffgl2 {
namespace {

// The host's log is the module's, not an instance's: one function for every instance, read by
// whichever thread an instance is called on.
std::atomic<PFNLog> hostLog{nullptr};

constexpr size_t kLineBytes = 512;  // longest line written, terminator included

}  // namespace

void setLogCallback(PFNLog log) { hostLog = log; }

void logLine(const char* text) noexcept {
  const PFNLog log = hostLog;
  if (!log) return;
  const CFFGLPluginInfo* info = pluginInfo();
  char line[kLineBytes];
  std::snprintf(line, sizeof line, "%s: %s", info ? info->GetName().c_str() : "plugin",
                text ? text : "");
  for (char* c = line; *c != '\0'; ++c)
    if (*c == '\n' || *c == '\r') *c = ' ';
  log(line);
}

}  // namespace ffgl2
