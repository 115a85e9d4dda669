// KHR_debug's messages in the current context, each pinned on the plugin call in flight when the
// driver raised it: the callback is synchronous, so a message arrives inside the GL call that
// raised it, before the plugin could clear the error it reports. Messages raised by the host's own
// calls between the plugin's are kept apart.
#pragma once

#include <string>
#include <vector>

namespace ffglhost {

struct DebugMessage {
  std::string call;  // the plugin call in flight ("FF_PROCESSOPENGL of frame 2"); "" for the host's
  unsigned source = 0;    // GL_DEBUG_SOURCE_*
  unsigned type = 0;      // GL_DEBUG_TYPE_*
  unsigned severity = 0;  // GL_DEBUG_SEVERITY_*
  unsigned id = 0;
  std::string text;  // the driver's
  // An error, undefined behaviour or deprecated behaviour: what the checks fail. Performance,
  // portability and other notices are listed only.
  bool isFault() const;
  // "error (high): GL_INVALID_ENUM in glEnable(GL_UNKNOWN)", without the call.
  std::string describe() const;
};

class DebugOutput {
 public:
  DebugOutput() = default;
  ~DebugOutput();  // takes the callback back
  DebugOutput(const DebugOutput&) = delete;
  DebugOutput& operator=(const DebugOutput&) = delete;

  // Turns the current context's debug output on, synchronous, with every message enabled; false
  // when the context offers no KHR_debug (neither OpenGL 4.3 nor the extension).
  bool start();
  bool started() const { return started_; }  // start() succeeded: messages are being kept

  // The plugin call now in flight, named as its messages show it; "" when the host's own calls
  // follow.
  void inFlight(std::string call) { call_ = std::move(call); }

  const std::vector<DebugMessage>& messages() const { return messages_; }

  // Called by the driver; public for the callback's sake only.
  void receive(unsigned source, unsigned type, unsigned id, unsigned severity, const char* text,
               int length);

 private:
  bool started_ = false;
  std::string call_;
  std::vector<DebugMessage> messages_;
};

// The GL errors pending now, drained, by name ("GL_INVALID_ENUM, GL_INVALID_VALUE"); "" when none.
std::string drainGLErrors();

}  // namespace ffglhost
