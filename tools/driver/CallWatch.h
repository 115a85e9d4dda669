// What a host does around each of its calls into a plugin. A tool blames a crash on the call it
// came in, a test checks the host's GL state around every call, a fuzzer reads it after each; a
// plugin without a watch is called directly, at no cost.
#pragma once

#include "platform/ffgl/FFGL.h"

namespace driver {

class Plugin;

// plugMain: the entry of a loaded module or of a plugin linked into the program.
using Entry = FF_Main_FuncPtr;

class CallWatch {
 public:
  // Makes the call through `entry`, doing around it what this host does, and answers what the
  // plugin answered. `plugin` tells what is known of the plugin so far: its FFGL version once
  // its info record has been read.
  virtual FFMixed call(const Plugin& plugin, Entry entry, FFUInt32 code, FFMixed input,
                       FFInstanceID instance) = 0;

 protected:
  ~CallWatch() = default;
};

}  // namespace driver
