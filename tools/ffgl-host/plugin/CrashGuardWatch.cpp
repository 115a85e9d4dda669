/*
 * Passes plugin calls through while recording what a crash report needs to name them.
 */
#include "plugin/CrashGuard.h"

namespace ffglhost {
namespace {

class MarkedCalls : public driver::CallWatch {
 public:
  FFMixed call(const Plugin& plugin, driver::Entry entry, FFUInt32 code, FFMixed input,
               FFInstanceID instance) override {
    nameCallsAs(plugin.protocol());
    // Lives until the entry returns, then restores the previous code.
    PluginCallMark mark(code);
    return entry(code, input, instance);
  }
};

}  // namespace

driver::CallWatch& crashGuardWatch() {
  static MarkedCalls watch;
  return watch;
}

}  // namespace ffglhost
