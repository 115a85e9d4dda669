// The unload group: the module's end as a host that unloads plugins it no longer uses (or scans
// them at start) meets it. With the host's GL context made first and alive to the end, the
// process's threads are counted before the module is loaded, and again after it has been
// initialised, drawn with, de-initialised and unloaded: a thread the plugin started and left
// running outlives its code, and a host that loads and unloads plugins gathers them. The module
// must then be gone from the process, so that a new version of the file is loaded afresh.
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "check/Answers.h"
#include "check/GroupState.h"
#include "check/HostState.h"
#include "check/ProcessFacts.h"
#include "headless/HostGL.h"
#include "plugin/InputTexture.h"

namespace ffglhost {
namespace {

constexpr int kWidth = 320, kHeight = 180;  // the host's framebuffer, pixels
// How long threads the plugin told to end at FF_DEINITIALISE may take to be gone.
constexpr auto kThreadGrace = std::chrono::milliseconds(500);

struct Unload : GroupState {
  Unload(const std::string& path, Protocol protocol) : GroupState(path, protocol), path(path) {}
  const std::string path;
  std::unique_ptr<headless::GLContext> context;  // the host's, from before the load to the end
  std::unique_ptr<headless::Framebuffer> framebuffer;
  std::vector<ProcessThread> threadsBefore;
  std::string unloadComplaint;  // what the system said of the unload; "" when nothing
};

Outcome hostContext(Unload& s) {
  try {
    s.context = std::make_unique<headless::GLContext>(contextProfile(s.protocol()));
    s.framebuffer = std::make_unique<headless::Framebuffer>(kWidth, kHeight);
  } catch (const std::exception& error) {
    throw RunAborted(std::string("no OpenGL context: ") + error.what());
  }
  // The driver starts some of its threads only when it first draws or compiles: a clear and a
  // finish start them before the count, so that they are not taken for the plugin's.
  s.framebuffer->bind();
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  s.threadsBefore = processThreads();
  return pass();
}

// An instance made, drawn three frames and ended, in the host's context.
Outcome oneInstance(Unload& s) {
  const FFGLViewportStruct viewport = {0, 0, kWidth, kHeight};
  const FFUInt32 minimum = s.module().call(FF_GETPLUGINCAPS, FF_CAP_MINIMUMINPUTFRAMES).UIntValue;
  InputTexture inputs(kWidth, kHeight, inputFramesFor(minimum));
  prepareHostState(s.protocol(), *s.framebuffer, viewport);
  FFGLViewportStruct record = viewport;
  const FFMixed answer = s.module().call(FF_INSTANTIATEGL, &record);
  const FFInstanceID instance = instanceIn(answer);
  if (!instance) return failure("FF_INSTANTIATEGL answered " + describeAnswer(answer));
  for (int frame = 0; frame < 3; ++frame) {
    prepareHostState(s.protocol(), *s.framebuffer, viewport);
    const Outcome drawn = expectSuccess(callFrame(s.module(), instance, *s.framebuffer, viewport,
                                                  inputs.count(), inputs.records()));
    if (!drawn.passed) return failure("a frame " + drawn.reason);
  }
  prepareHostState(s.protocol(), *s.framebuffer, viewport);
  const Outcome gone = expectSuccess(s.module().call(FF_DEINSTANTIATEGL, 0u, instance));
  return gone.passed ? pass() : failure("FF_DEINSTANTIATEGL " + gone.reason);
}

Outcome deinitialisedAndUnloaded(Unload& s) {
  const Outcome done = expectSuccess(s.module().call(FF_DEINITIALISE, 0u));
  s.unloadComplaint = s.session.unload();
  return done.passed ? pass() : failure("FF_DEINITIALISE " + done.reason);
}

// The threads of `now` that `before` did not have.
std::vector<ProcessThread> newThreads(const std::vector<ProcessThread>& before,
                                      const std::vector<ProcessThread>& now) {
  std::vector<ProcessThread> started;
  for (const ProcessThread& thread : now)
    if (std::none_of(before.begin(), before.end(),
                     [&](const ProcessThread& old) { return old.id == thread.id; }))
      started.push_back(thread);
  return started;
}

Outcome noThreadLeft(Unload& s) {
  const auto deadline = std::chrono::steady_clock::now() + kThreadGrace;
  std::vector<ProcessThread> left = newThreads(s.threadsBefore, processThreads());
  while (!left.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    left = newThreads(s.threadsBefore, processThreads());
  }
  if (left.empty())
    return pass(std::to_string(s.threadsBefore.size()) + " threads, as before the load");
  std::string names;
  for (const ProcessThread& thread : left)
    if (!thread.name.empty()) names += (names.empty() ? "\"" : ", \"") + thread.name + "\"";
  return failure(std::to_string(left.size()) + (left.size() == 1 ? " thread" : " threads") +
                 " started since the load still running after FF_DEINITIALISE and the unload" +
                 (names.empty() ? "" : " (" + names + ")"));
}

Outcome goneFromTheProcess(const Unload& s) {
  if (!s.unloadComplaint.empty()) return failure("the unload failed: " + s.unloadComplaint);
  if (moduleLoaded(s.path)) return failure("the module is still loaded after the unload");
  return pass();
}

Steps unloadSteps(Unload& s) {
  return {
      setup("host-context", Severity::BreaksHosts, "the host's OpenGL context, before the load",
            OnFailure::EndGroup, [&s] { return hostContext(s); }),
      s.session.load(),
      s.session.initialise(),
      setup("instance", Severity::BreaksHosts,
            "an instance is made, draws three frames and is ended, each call answering FF_SUCCESS",
            OnFailure::EndGroup, [&s] { return oneInstance(s); }),
      setup("deinitialise-and-unload", Severity::BreaksHosts,
            "FF_DEINITIALISE answers FF_SUCCESS, and the module is unloaded", OnFailure::EndGroup,
            [&s] { return deinitialisedAndUnloaded(s); }),
      check("threads", Severity::BreaksSomeHosts,
            "after FF_DEINITIALISE and the unload, the process runs the threads it ran before the "
            "load, the host's context still alive",
            [&s] { return noThreadLeft(s); }),
      check("unloaded", Severity::BreaksSomeHosts,
            "after FF_DEINITIALISE and the unload, the module is no longer loaded",
            [&s] { return goneFromTheProcess(s); }),
  };
}

}  // namespace

const CheckGroup& unloadGroup() {
  static const CheckGroup group = declareGroup<Unload>("unload", "unload", unloadSteps);
  return group;
}

}  // namespace ffglhost
