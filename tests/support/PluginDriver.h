// Drives an FFGL plugin through its entry function the way a host does: the info record and the
// initialisation its FFGL version asks for, parameters by index and by name, instances at a
// viewport, and frames drawn into a headless framebuffer standing as the host's; for an FFGL 2
// plugin also what only a 2.x host sends or asks: the tempo, ranges, groups, display names, the
// thumbnail, output sizes and the host's log. The calls are the host-side driver's
// (tools/driver); what the tests add is the check of the host's GL state around each of them, and
// the clocks of a linked plugin.
//
// The plugin is either a module the driver loads with dlopen (it then runs on the system clocks),
// or linked into the test program and called through plugMain, ffgl::plugMain or ffgl2::plugMain,
// in which case the driver injects a clock the test moves and the tick count that seeds each GL
// start. Plugins of both versions linked into one program share one injected clock: the second
// driver takes the first one's.
//
// GL-free: it mixes with <epoxy/gl.h>. The show behind an instance of a linked plugin is reached
// through support/LinkedShowAccess.h (FFGL 1.5) and support/LinkedFFGL2ShowAccess.h (FFGL 2).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "driver/Instance.h"
#include "driver/Module.h"
#include "driver/Session.h"
#include "platform/ffgl2/FFGL2.h"
#include "support/InjectedClock.h"

namespace headless {
class Framebuffer;
}

// A plugin's entry: plugMain of a module or of a linked plugin, or ffgl::plugMain.
using PluginEntry = driver::Entry;

class PluginDriver {
 public:
  // A plugin linked into this program. Its runtime reads an injected clock, starting at
  // startMilliseconds, and the tick count tickCount, until the driver goes.
  PluginDriver(PluginEntry entry, uint32_t startMilliseconds, uint32_t tickCount);
  // A plugin linked into this program beside another one, on the clock the other's driver
  // injected (the runtime's clocks are the program's); that driver must outlive this one.
  PluginDriver(PluginEntry entry, InjectedClock& sharedClock);
  // The module at modulePath, loaded with dlopen; throws std::runtime_error naming the path and
  // the loader's reason when it cannot be loaded or exports no plugMain.
  explicit PluginDriver(const std::string& modulePath);
  ~PluginDriver();  // FF_DEINITIALISE; then the module unloaded, or the system clocks back
  PluginDriver(const PluginDriver&) = delete;
  PluginDriver& operator=(const PluginDriver&) = delete;

  // The info record's APIMajorVersion: 1 for FFGL 1.x, 2 for FFGL 2.x.
  FFUInt32 apiMajorVersion() const { return apiMajorVersion_; }
  // One call of the entry, as it is. Inside a running test with a context current, the host's GL
  // state is checked around it (support/HostStateCheck.h): a difference fails the test.
  FFMixed call(FFUInt32 functionCode, FFMixed inputValue = ffNumber(0),
               FFInstanceID instance = nullptr) const;

  // The injected clock of a linked plugin; std::logic_error for a loaded module.
  InjectedClock& clock();
  bool hasInjectedClock() const { return clock_ != nullptr; }

  // FF_INSTANTIATEGL with a width x height viewport at (0, 0); null when it fails.
  FFInstanceID instantiate(FFUInt32 width, FFUInt32 height) const;
  // FF_DEINSTANTIATEGL; the call's result.
  FFUInt32 deinstantiate(FFInstanceID instance) const;

  // Parameter names as FF_GETPARAMETERNAME gave them when the driver started, by index: at most
  // 16 characters from an FFGL 1.x plugin, whole from an FFGL 2.x plugin.
  const std::vector<std::string>& parameterNames() const { return parameterNames_; }
  // The index of the parameter of that name; std::invalid_argument when there is none.
  FFUInt32 parameterIndex(const std::string& name) const;

  // The driver's plugin behind the entry, whose calls are checked as call's are.
  const driver::Plugin& plugin() const { return *plugin_; }

  // FF_SETPARAMETER with a float's bits: 0..1 for an FFGL 1.x plugin's floats, the parameter's
  // own units for an FFGL 2.x plugin's; 0 or 1 for switches. The call's result.
  FFUInt32 setParameter(FFInstanceID instance, FFUInt32 index, float value) const;
  FFUInt32 setParameter(FFInstanceID instance, const std::string& name, float value) const;
  // FF_GETPARAMETER; the float the answer's bits hold.
  float getParameter(FFInstanceID instance, FFUInt32 index) const;
  float getParameter(FFInstanceID instance, const std::string& name) const;
  // FF_GETPARAMETERDISPLAY: the plugin's text for the current value, or null.
  const char* parameterDisplay(FFInstanceID instance, FFUInt32 index) const;

  // FF_PROCESSOPENGL with no input texture and target as the host's framebuffer, which the
  // caller has bound, then the flush a host's presenting of the frame makes; the call's result.
  FFUInt32 processFrame(FFInstanceID instance, headless::Framebuffer& target) const;

  // ---- what FFGL 2 hosts send and ask besides ----

  // FF_SET_BEATINFO: the host's tempo in beats per minute and its position in the bar, 0..1.
  FFUInt32 setBeatInfo(FFInstanceID instance, float beatsPerMinute, float barPhase) const;
  // FF_RESIZE to a width x height output at (0, 0).
  FFUInt32 resize(FFInstanceID instance, FFUInt32 width, FFUInt32 height) const;

  // FF_GET_RANGE of a parameter; the call's result, with the range in range when it succeeds.
  FFUInt32 parameterRange(FFUInt32 index, RangeStruct& range) const;
  // FF_GET_PARAM_GROUP and FF_GET_PARAM_DISPLAY_NAME into the caller's buffer of maxToWrite
  // bytes, which the caller has zeroed as a host does; the call's result.
  FFUInt32 copyParameterGroup(FFUInt32 index, char* buffer, FFUInt32 maxToWrite) const;
  FFUInt32 copyParameterDisplayName(FFInstanceID instance, FFUInt32 index, char* buffer,
                                    FFUInt32 maxToWrite) const;
  // The same as texts, read from a zeroed buffer of kTextBuffer bytes that the plugin may fill
  // but for its last byte; std::runtime_error when the call fails.
  std::string parameterGroup(FFUInt32 index) const;
  std::string parameterDisplayName(FFInstanceID instance, FFUInt32 index) const;
  static constexpr FFUInt32 kTextBuffer = driver::kCopiedTextBytes;

  // FF_GET_THUMBNAIL in the two steps a host takes: the size with no buffer, then the pixels
  // into a buffer of that size.
  struct Thumbnail {
    FFUInt32 sizeResult = FF_FAIL;    // the first call's result
    FFUInt32 pixelsResult = FF_FAIL;  // the second call's; not made when the first fails
    FFUInt32 width = 0;               // pixels, as the first call answered
    FFUInt32 height = 0;
    std::vector<FFUInt32> pixels;  // rows from the top, each 0xRRGGBBAA
  };
  Thumbnail thumbnail() const;

  // Hands a loaded module's SetLogCallback a recorder of the lines it writes; false when the
  // module exports none. One recorder serves the program: the lines of every module that got it.
  bool recordLog() const;
  static const std::vector<std::string>& logLines();  // lines recorded so far, oldest first
  static void clearLog();

 private:
  void start();
  void readParameterNames();
  driver::InstanceHandle handle(FFInstanceID instance) const { return {*plugin_, instance}; }

  // Declared in the order of the driver's start, so that they go in the reverse order: the
  // session ends (FF_DEINITIALISE) on the clocks it ran on, then the clocks go, then the module.
  std::unique_ptr<driver::Plugin> plugin_;   // a loaded module, or the linked entry
  const driver::Module* module_ = nullptr;   // plugin_ when it is a loaded module
  std::unique_ptr<InjectedClock> ownClock_;  // the clocks this driver injected, if it did
  InjectedClock* clock_ = nullptr;  // a linked plugin's clocks: its own or another driver's
  std::unique_ptr<driver::Session> session_;
  FFUInt32 apiMajorVersion_ = 0;
  std::vector<std::string> parameterNames_;
};

// One instance a driver made, drawing into one target, de-instantiated when it goes.
class DrivenInstance {
 public:
  // FF_INSTANTIATEGL at width x height; throws std::runtime_error when it fails.
  DrivenInstance(PluginDriver& driver, headless::Framebuffer& target, FFUInt32 width,
                 FFUInt32 height);
  // The same at the target's size.
  DrivenInstance(PluginDriver& driver, headless::Framebuffer& target);
  ~DrivenInstance();  // FF_DEINSTANTIATEGL
  DrivenInstance(const DrivenInstance&) = delete;
  DrivenInstance& operator=(const DrivenInstance&) = delete;

  FFInstanceID id() const { return id_; }              // the handle the plugin gave
  headless::Framebuffer& target() { return target_; }  // where its frames are drawn

  // FF_SETPARAMETER and FF_GETPARAMETER, as the driver's.
  FFUInt32 set(FFUInt32 index, float value) { return driver_.setParameter(id_, index, value); }
  FFUInt32 set(const std::string& name, float value) {
    return driver_.setParameter(id_, name, value);
  }
  float get(FFUInt32 index) const { return driver_.getParameter(id_, index); }
  float get(const std::string& name) const { return driver_.getParameter(id_, name); }
  // FF_SET_BEATINFO, as the driver's.
  FFUInt32 beat(float beatsPerMinute, float barPhase) {
    return driver_.setBeatInfo(id_, beatsPerMinute, barPhase);
  }

  // The injected clock moved on by milliseconds, then one frame; the call's result.
  FFUInt32 frame(uint32_t milliseconds);
  // n frames 17 and 16 ms apart in turn, about 60 a second; the turn runs over every frame of
  // this instance. Throws std::runtime_error at the first frame that fails.
  void frames(int n);
  int frameCount() const { return frameCount_; }  // frames this instance has been given

 private:
  PluginDriver& driver_;
  headless::Framebuffer& target_;
  FFInstanceID id_ = nullptr;
  int frameCount_ = 0;
};
