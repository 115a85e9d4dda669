// The host's GL state checked around one call into a plugin, as a debug build of an FFGL host
// checks it: a snapshot before the call and one after, compared, the first difference failing the
// running test with the function code that made it. Comparing with the state before the call, not
// with GL's defaults, leaves a test free to keep state of its own as the host's. Left out are what
// a plugin may leave changed: an FFGL 1.5 plugin's client-array pointers, and the framebuffer an
// FFGL 2 frame binds when the host named it in the frame's record.
//
// It reads nothing when no test is running (a benchmark driving a plugin) or no context is
// current (a test of a plugin's GL-free answers). GL-free: it mixes with <epoxy/gl.h>.
#pragma once

#include <memory>
#include <string>

#include "platform/ffgl2/FFGL2.h"

namespace glstate {
class Snapshot;
}

class HostStateCheck {
 public:
  // Reads the state before a call of functionCode with inputValue into a plugin whose info record
  // gave apiMajorVersion (0 before the driver has read it).
  HostStateCheck(FFUInt32 apiMajorVersion, FFUInt32 functionCode, FFMixed inputValue);
  ~HostStateCheck();
  HostStateCheck(const HostStateCheck&) = delete;
  HostStateCheck& operator=(const HostStateCheck&) = delete;

  // Reads the state after the call and fails the running test at the first difference.
  void compare() const;

 private:
  bool leftOut(const std::string& line) const;

  FFUInt32 functionCode_;
  bool clientArraysFree_ = false;  // the client-array pointers may come back changed
  int namedFramebuffer_ = -1;      // the framebuffer a frame may leave bound; -1 for none
  std::unique_ptr<glstate::Snapshot> before_;
};
