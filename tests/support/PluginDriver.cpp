/*
 * Plays the host for an FFGL plugin in tests, with each call to the entry passing through one
 * watch that compares the host's state before and after. A constructor sets up the plugin and, for
 * a linked one, its clock; then start() opens the session, initialises the plugin and caches its
 * parameter names. Later calls go by instance handle, and lookups by name use that cache.
 * DrivenInstance sits on top: it owns one handle, moves the driver's clock and draws frames into
 * one target.
 */
#include "support/PluginDriver.h"

#include <epoxy/gl.h>

#include <cstring>
#include <stdexcept>

#include "driver/Answer.h"
#include "headless/HeadlessGL.h"
#include "support/HostStateCheck.h"

namespace {

// An FFGL 2 plugin's names are whole and terminated; this many characters are read at most.
constexpr size_t kLongestName = 1024;

// Every call of the driver's goes through here, so the host's state is checked around each of
// them.
class StateCheckedCalls : public driver::CallWatch {
 public:
  FFMixed call(const driver::Plugin& plugin, driver::Entry entry, FFUInt32 code, FFMixed input,
               FFInstanceID instance) override {
    const HostStateCheck check(plugin.apiMajorVersion(), code, input);
    const FFMixed answer = entry(code, input, instance);
    check.compare();
    return answer;
  }
};

// One watch serves all the drivers, as it keeps nothing between calls. Static storage keeps the
// pointer they hand to their plugins valid after a constructor returns.
StateCheckedCalls stateCheckedCalls;

// A text copied without a terminator into a zeroed buffer, whose last byte stays zero.
template <typename Copy>
std::string copiedText(Copy&& copy, const char* what) {
  char buffer[PluginDriver::kTextBuffer] = {};
  if (copy(buffer, PluginDriver::kTextBuffer - 1) != FF_SUCCESS)
    throw std::runtime_error(std::string(what) + " failed");
  return buffer;
}

// The host's log, the program's one recorder.
std::vector<std::string>& recordedLines() {
  static std::vector<std::string> lines;
  return lines;
}

// The callback receives the text and no context, so it cannot tell which driver or module a line
// belongs to; the lines go to program-wide storage and stay there until clearLog().
void FF_CALL recordLine(const char* text) { recordedLines().emplace_back(text ? text : "(null)"); }

}  // namespace

// The clock is injected before start() makes the first call to the entry. If start() throws, the
// members already built are still destroyed, so the system clocks come back.
PluginDriver::PluginDriver(PluginEntry entry, uint32_t startMilliseconds, uint32_t tickCount)
    : plugin_(std::make_unique<driver::Plugin>(entry, &stateCheckedCalls)),
      ownClock_(std::make_unique<InjectedClock>(startMilliseconds, tickCount)),
      clock_(ownClock_.get()) {
  start();
}

PluginDriver::PluginDriver(const std::string& modulePath) {
  auto module = std::make_unique<driver::Module>(modulePath, &stateCheckedCalls);
  // The typed pointer is taken before the move, because plugin_ holds the module as a plain
  // driver::Plugin and recordLog() needs its symbol(). clock_ stays null, which is how clock()
  // knows a loaded module.
  module_ = module.get();
  plugin_ = std::move(module);
  start();
}

// ownClock_ stays empty here, so this driver's end leaves the shared clock injected for its owner.
PluginDriver::PluginDriver(PluginEntry entry, InjectedClock& sharedClock)
    : plugin_(std::make_unique<driver::Plugin>(entry, &stateCheckedCalls)), clock_(&sharedClock) {
  start();
}

PluginDriver::~PluginDriver() = default;

void PluginDriver::start() {
  // FFGL 2.x initialises with its own code, so that 1.x hosts cannot start a 2.x plugin by
  // mistake.
  session_ = std::make_unique<driver::Session>(*plugin_);
  // The info record must come before the handshake, since its version decides which initialise
  // code is sent. Parameters are asked for only once the plugin has accepted.
  if (session_->start() == driver::Session::Start::NoInfo)
    throw std::runtime_error("the plugin gives no info record");
  if (session_->handshake().UIntValue != FF_SUCCESS)
    throw std::runtime_error("the plugin refuses to initialise");
  apiMajorVersion_ = session_->info()->APIMajorVersion;
  readParameterNames();
}

void PluginDriver::readParameterNames() {
  const FFUInt32 count = plugin_->parameterCount().UIntValue;
  // A failure arrives in the same field as a count, so it has to be ruled out before the loop
  // takes it as a limit.
  if (count == FF_FAIL) throw std::runtime_error("the plugin gives no parameter count");
  // An FFGL 1.x name fills its 16-character field and needs no terminator.
  const size_t longest =
      session_->protocol().terminatedNames() ? kLongestName : FF_PARAM_NAME_LENGTH;
  for (FFUInt32 index = 0; index < count; ++index) {
    const char* name = plugin_->parameterName(index);
    // The bound keeps strnlen inside an unterminated 1.x field: "sixteen chars ok#" reads as its
    // first 16 characters from a 1.x plugin and as all 17 from a 2.x one. A null name becomes an
    // empty string, so that positions still equal parameter indices.
    parameterNames_.emplace_back(name ? name : "", name ? strnlen(name, longest) : 0);
  }
}

FFMixed PluginDriver::call(FFUInt32 functionCode, FFMixed inputValue, FFInstanceID instance) const {
  return plugin_->call(functionCode, inputValue, instance);
}

InjectedClock& PluginDriver::clock() {
  if (!clock_) throw std::logic_error("a loaded module runs on the system clocks");
  return *clock_;
}

FFInstanceID PluginDriver::instantiate(FFUInt32 width, FFUInt32 height) const {
  return driver::instanceIn(plugin_->instantiate(width, height));
}

FFUInt32 PluginDriver::deinstantiate(FFInstanceID instance) const {
  return handle(instance).deinstantiate();
}

FFUInt32 PluginDriver::parameterIndex(const std::string& name) const {
  // The match is exact, and when two parameters share a name the lower index wins.
  for (size_t index = 0; index < parameterNames_.size(); ++index)
    if (parameterNames_[index] == name) return static_cast<FFUInt32>(index);
  throw std::invalid_argument("no parameter named \"" + name + "\"");
}

FFUInt32 PluginDriver::setParameter(FFInstanceID instance, FFUInt32 index, float value) const {
  return handle(instance).setFloat(index, value);
}

FFUInt32 PluginDriver::setParameter(FFInstanceID instance, const std::string& name,
                                    float value) const {
  return setParameter(instance, parameterIndex(name), value);
}

float PluginDriver::getParameter(FFInstanceID instance, FFUInt32 index) const {
  // The answer carries the float's bits in its integer field, so they are reinterpreted, not
  // converted as a number.
  return ffBitsToFloat(handle(instance).parameter(index).UIntValue);
}

float PluginDriver::getParameter(FFInstanceID instance, const std::string& name) const {
  return getParameter(instance, parameterIndex(name));
}

const char* PluginDriver::parameterDisplay(FFInstanceID instance, FFUInt32 index) const {
  return static_cast<const char*>(
      call(FF_GETPARAMETERDISPLAY, ffNumber(index), instance).PointerValue);
}

FFUInt32 PluginDriver::processFrame(FFInstanceID instance, headless::Framebuffer& target) const {
  const FFUInt32 result = handle(instance).draw({target.name()});
  // A host presents every frame, which flushes GL. Without flushes Mesa keeps the copies it makes
  // of every draw's client arrays, up to gigabytes, and may never draw the frames at all.
  glFlush();
  return result;
}

FFUInt32 PluginDriver::setBeatInfo(FFInstanceID instance, float beatsPerMinute,
                                   float barPhase) const {
  return handle(instance).setBeat({beatsPerMinute, barPhase});
}

FFUInt32 PluginDriver::resize(FFInstanceID instance, FFUInt32 width, FFUInt32 height) const {
  return handle(instance).resize(width, height);
}

FFUInt32 PluginDriver::parameterRange(FFUInt32 index, RangeStruct& range) const {
  // The plugin writes into a copy, so a failed call leaves the caller's range as it was, even if
  // the plugin had filled part of it.
  RangeStruct answered = range;
  const FFUInt32 result = plugin_->range(index, answered);
  if (result == FF_SUCCESS) range = answered;
  return result;
}

FFUInt32 PluginDriver::copyParameterGroup(FFUInt32 index, char* buffer, FFUInt32 maxToWrite) const {
  return plugin_->copyGroup(index, buffer, maxToWrite);
}

FFUInt32 PluginDriver::copyParameterDisplayName(FFInstanceID instance, FFUInt32 index, char* buffer,
                                                FFUInt32 maxToWrite) const {
  return handle(instance).copyDisplayName(index, buffer, maxToWrite);
}

std::string PluginDriver::parameterGroup(FFUInt32 index) const {
  return copiedText(
      [&](char* buffer, FFUInt32 room) { return copyParameterGroup(index, buffer, room); },
      "FF_GET_PARAM_GROUP");
}

std::string PluginDriver::parameterDisplayName(FFInstanceID instance, FFUInt32 index) const {
  return copiedText(
      [&](char* buffer, FFUInt32 room) {
        return copyParameterDisplayName(instance, index, buffer, room);
      },
      "FF_GET_PARAM_DISPLAY_NAME");
}

PluginDriver::Thumbnail PluginDriver::thumbnail() const {
  Thumbnail answer;
  answer.sizeResult = plugin_->thumbnailSize(answer.width, answer.height);
  if (answer.sizeResult != FF_SUCCESS) return answer;
  answer.pixelsResult = plugin_->thumbnailPixels(answer.width, answer.height, answer.pixels);
  return answer;
}

bool PluginDriver::recordLog() const {
  if (!module_) return false;
  void* symbol = module_->symbol("SetLogCallback");
  if (!symbol) return false;
  void(FF_CALL * setLogCallback)(PFNLog) = nullptr;
  // The symbol comes as an object pointer, and C++ does not promise a cast from that to a function
  // pointer; copying the bytes avoids the cast.
  std::memcpy(&setLogCallback, &symbol, sizeof setLogCallback);
  setLogCallback(&recordLine);
  return true;
}

const std::vector<std::string>& PluginDriver::logLines() { return recordedLines(); }

void PluginDriver::clearLog() { recordedLines().clear(); }

DrivenInstance::DrivenInstance(PluginDriver& driver, headless::Framebuffer& target, FFUInt32 width,
                               FFUInt32 height)
    : driver_(driver), target_(target), id_(driver.instantiate(width, height)) {
  // Throwing from the constructor means the destructor does not run, so no null handle is
  // de-instantiated.
  if (!id_) throw std::runtime_error("FF_INSTANTIATEGL failed");
}

DrivenInstance::DrivenInstance(PluginDriver& driver, headless::Framebuffer& target)
    : DrivenInstance(driver, target, static_cast<FFUInt32>(target.width()),
                     static_cast<FFUInt32>(target.height())) {}

DrivenInstance::~DrivenInstance() { driver_.deinstantiate(id_); }

// The clock moves first, so the frame is drawn at the new time. A driver without an injected clock
// throws here, before the frame is counted. A frame that fails still counts.
FFUInt32 DrivenInstance::frame(uint32_t milliseconds) {
  driver_.clock().advance(milliseconds);
  ++frameCount_;
  return driver_.processFrame(id_, target_);
}

void DrivenInstance::frames(int n) {
  for (int i = 0; i < n; ++i) {
    // An even count so far gives 17 ms and an odd one 16, so five frames from a new instance take
    // 17 + 16 + 17 + 16 + 17 = 83 ms. frame() has already raised the count when the message is
    // built, so the first frame is reported as 1.
    if (frame(frameCount_ % 2 == 0 ? 17u : 16u) != FF_SUCCESS)
      throw std::runtime_error("frame " + std::to_string(frameCount_) + " failed");
  }
}
