// The threads group: instances on other threads, as hosts make them. A host that scans its
// plugins calls the handshake on a thread of its own, with no GL context, and makes instances
// later on its render thread; a host with a preview and an output, or two windows, draws two
// instances on two threads at once, each thread with a context of its own current. The pictures
// of instances drawn that way must be those of the same instances drawn alone: a plugin that keeps
// a current instance, a current context or GL names in globals draws one instance's picture in
// the other's place, or nothing. Runs alone are first repeated to see whether the plugin draws
// the same at the same host times; one that does not (it seeds itself from the clock, or keeps
// time on its own) is judged by whether each instance still draws and no call fails.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "check/Answers.h"
#include "check/ChosenValues.h"
#include "check/GroupState.h"
#include "check/InstanceRun.h"

namespace ffglhost {
namespace {

constexpr int kWidth = 320, kHeight = 180;  // each instance's framebuffer, pixels

// A one-way signal between the two threads.
class Signal {
 public:
  void raise() {
    std::lock_guard<std::mutex> lock(mutex_);
    raised_ = true;
    changed_.notify_all();
  }
  void wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return raised_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool raised_ = false;
};

struct Threads : GroupState {
  using GroupState::GroupState;

  RunPlan defaults;  // the first instance: every value as the plugin made it
  RunPlan changed;   // the second: every parameter changed, so the two draw differently
  RunResult first, again, second;  // each drawn alone on this thread; `first` twice

  RunResult alone(const RunPlan& plan) {
    HostTarget target(kWidth, kHeight, session.inputCount());
    return runInstance(module(), protocol(), target, plan);
  }
};

Outcome handshakeElsewhere(Threads& s) {
  FFMixed answer = ffNumber(FF_FAIL);
  std::thread scan([&s, &answer] {
    answer = s.module().call(s.session.initialiseCode(), 0u);
    s.module().call(FF_GETNUMPARAMETERS, 0u);
  });
  scan.join();
  return expectSuccess(answer);
}

Outcome drawnAlone(Threads& s) {
  s.changed.values = chosenValues(s.session.table());
  s.first = s.alone(s.defaults);
  s.again = s.alone(s.defaults);
  s.second = s.alone(s.changed);
  return pass();
}

// The first frame that differs, as text; "" when the runs drew the same frames.
std::string firstDifference(const RunResult& alone, const RunResult& beside) {
  if (alone.samePictures(beside)) return "";
  size_t frame = 0;
  while (frame < alone.checksums.size() && frame < beside.checksums.size() &&
         alone.checksums[frame] == beside.checksums[frame])
    ++frame;
  return "frame " + std::to_string(frame + 1) + " differs from the same instance's alone";
}

// How one of the instances drawn at once fell short of its run alone; "" when it did not.
std::string shortfall(const char* which, const RunResult& alone, const RunResult& beside,
                      bool repeatable) {
  const std::string prefix = std::string(which) + ": ";
  if (!beside.succeeded()) return prefix + beside.failure;
  if (repeatable) {
    const std::string difference = firstDifference(alone, beside);
    return difference.empty() ? "" : prefix + difference;
  }
  if (alone.drew() && !beside.drew()) return prefix + "drew nothing, where alone it draws";
  return "";
}

Outcome besideASecondThread(Threads& s) {
  if (!s.first.succeeded() || !s.second.succeeded())
    return notRun("not run: an instance drawn alone fails already");
  Signal firstMade, secondMade;
  RunPlan firstPlan = s.defaults, secondPlan = s.changed;
  // The first instance is made before the second, and both draw from then on.
  firstPlan.afterInstantiation = [&] {
    firstMade.raise();
    secondMade.wait();
  };
  secondPlan.afterInstantiation = [&] { secondMade.raise(); };
  RunResult second;
  std::thread other([&] {
    firstMade.wait();
    try {
      headless::GLContext context(contextProfile(s.protocol()));
      HostTarget target(kWidth, kHeight, s.session.inputCount());
      second = runInstance(s.module(), s.protocol(), target, secondPlan);
    } catch (const std::exception& error) {
      second.failure = std::string("no GL context on the second thread: ") + error.what();
      secondMade.raise();
    }
  });
  const RunResult first = s.alone(firstPlan);
  other.join();
  const std::string unlike = notComparable(s.module(), s.first, s.again);
  const bool repeatable = unlike.empty();
  std::string found = shortfall("the instance on this thread", s.first, first, repeatable);
  const std::string onSecond =
      shortfall("the instance on the second thread", s.second, second, repeatable);
  if (!onSecond.empty()) found += (found.empty() ? "" : "; ") + onSecond;
  if (!found.empty()) return failure(found);
  return pass(repeatable ? "both drew what each draws alone"
                         : "alone, " + unlike +
                               ": compared by whether each draws and every call succeeds");
}

Steps threadSteps(Threads& s) {
  const std::string handshake = s.session.initialiseName();
  return {
      s.session.load(),
      require("initialise-on-scan-thread", Severity::BreaksHosts,
              handshake + " answers FF_SUCCESS on a thread of its own without a GL context, as "
                          "hosts that scan plugins call it",
              OnFailure::EndGroup, [&s] { return handshakeElsewhere(s); }),
      s.session.readParameters(),
      s.session.openGL(kWidth, kHeight),
      setup("alone", Severity::BreaksHosts, "instances drawn alone, one after another",
            OnFailure::RestNotRun, [&s] { return drawnAlone(s); }),
      check("instance-on-render-thread", Severity::BreaksHosts,
            "after the handshake on another thread, an instance made, drawn and ended on this one "
            "answers FF_SUCCESS to every call",
            [&s] { return s.first.succeeded() ? pass() : failure(s.first.failure); }),
      check("second-thread", Severity::BreaksHosts,
            "an instance made, drawn and ended on a second thread in a context of its own, while "
            "another draws on this one: each draws what it draws alone",
            [&s] { return besideASecondThread(s); }),
      s.session.deinitialise(),
  };
}

}  // namespace

const CheckGroup& threadGroup() {
  static const CheckGroup group = declareGroup<Threads>("threads", "threads", threadSteps);
  return group;
}

}  // namespace ffglhost
