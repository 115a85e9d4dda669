// The check groups of `check`, each run in a child process of its own. A plugin gets the groups
// of the protocol its info record names: most groups serve both and ask the protocol's questions
// in its terms; string copies, the thumbnail and buffers are FFGL 2's alone. Each group's file
// declares its steps (check/Steps.h); the run, --list and the reports read them from there.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "check/Checker.h"
#include "check/Steps.h"
#include "plugin/Driver.h"

namespace ffglhost {

struct CheckGroup {
  const char* name;  // shown in brackets before each check
  const char* slug;  // its part of its checks' ids: "gl-state"
  // Declares the group's steps for the plugin at `path` (none is loaded yet; "" for --list) and
  // hands them to `use` while the state their bodies share lives.
  std::function<void(const std::string& path, Protocol protocol,
                     const std::function<void(const Steps&)>& use)>
      declare;

  // Runs the group's steps for the plugin at `path`, reporting through `checker`.
  void run(Checker& checker, const std::string& path, Protocol protocol) const;
  // The group's id: "ffgl2.strings".
  std::string id(Protocol protocol) const;
};

// Identity records and the life cycle of the module and its handshake.
const CheckGroup& recordGroup();
// FF_GETPLUGINCAPS.
const CheckGroup& capabilityGroup();
// Codes the plugin must refuse, and per-instance codes without an instance.
const CheckGroup& codeGroup();
// Null addresses and bad indices on an instance.
const CheckGroup& addressGroup();
// The parameter definitions, with FFGL 2's ranges, groups and options.
const CheckGroup& parameterGroup();
// FFGL 2's group and display-name copies into the host's buffer, within maxToWrite.
const CheckGroup& stringCopyGroup();
// FFGL 2's thumbnail, asked for in two steps.
const CheckGroup& thumbnailGroup();
// FFGL 2's buffer parameters: bins, usage, element writes and reads.
const CheckGroup& bufferGroup();
// Values set and read back on an instance.
const CheckGroup& valueGroup();
// Several instances, odd sizes, FFGL 2's resize.
const CheckGroup& instanceGroup();
// The GL state that calls leave behind.
const CheckGroup& glStateGroup();
// GL errors caught in the plugin call that raised them (KHR_debug).
const CheckGroup& glErrorGroup();
// The GL objects a plugin leaves behind, after one instance and after many.
const CheckGroup& objectGroup();
// The host's input textures and framebuffer, as they were after each frame.
const CheckGroup& hostObjectGroup();
// An offset viewport in a larger framebuffer; an effect's input in a larger texture.
const CheckGroup& geometryGroup();
// A source draws something; an effect's picture follows its input.
const CheckGroup& pictureGroup();
// A saved composition restored into a fresh instance.
const CheckGroup& restoreGroup();
// The handshake on a scanning thread; instances on two threads at once.
const CheckGroup& threadGroup();
// Threads left running, and the module left loaded, after the unload.
const CheckGroup& unloadGroup();
// The load, handshake, instantiation and frames timed, as figures.
const CheckGroup& costGroup();

// The groups for a plugin of that protocol, in the order they run.
const std::vector<const CheckGroup*>& checkGroups(Protocol protocol);

}  // namespace ffglhost
