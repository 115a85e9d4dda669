#include "support/PluginDriver.h"

#include <dlfcn.h>
#include <epoxy/gl.h>

#include <cstring>
#include <stdexcept>

#include "headless/HeadlessGL.h"
#include "hostffgl/Answer.h"
#include "hostffgl/Protocol.h"
#include "support/HostStateCheck.h"

namespace {

// An FFGL 2 plugin's names are whole and terminated; this many characters are read at most.
constexpr size_t kLongestName = 1024;

std::shared_ptr<void> loadModule(const std::string& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw std::runtime_error("cannot load " + path + ": " + dlerror());
  return std::shared_ptr<void>(handle, [](void* module) { dlclose(module); });
}

PluginEntry findEntry(void* module, const std::string& path) {
  dlerror();
  void* entry = dlsym(module, "plugMain");
  if (!entry) throw std::runtime_error(path + " exports no plugMain");
  return reinterpret_cast<PluginEntry>(entry);
}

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

void FF_CALL recordLine(const char* text) { recordedLines().emplace_back(text ? text : "(null)"); }

}  // namespace

PluginDriver::PluginDriver(PluginEntry entry, uint32_t startMilliseconds, uint32_t tickCount)
    : entry_(entry),
      ownClock_(std::make_unique<InjectedClock>(startMilliseconds, tickCount)),
      clock_(ownClock_.get()) {
  start();
}

PluginDriver::PluginDriver(const std::string& modulePath) : module_(loadModule(modulePath)) {
  entry_ = findEntry(module_.get(), modulePath);
  start();
}

PluginDriver::PluginDriver(PluginEntry entry, InjectedClock& sharedClock)
    : entry_(entry), clock_(&sharedClock) {
  start();
}

PluginDriver::~PluginDriver() { call(FF_DEINITIALISE); }

void PluginDriver::start() {
  const auto* info = static_cast<const PluginInfoStruct*>(hostffgl::addressIn(call(FF_GETINFO)));
  if (!info) throw std::runtime_error("the plugin gives no info record");
  apiMajorVersion_ = info->APIMajorVersion;
  // FFGL 2.x initialises with its own code, so that 1.x hosts cannot start a 2.x plugin by
  // mistake.
  if (call(hostffgl::Protocol::ofApi(apiMajorVersion_).initialiseCode()).UIntValue != FF_SUCCESS)
    throw std::runtime_error("the plugin refuses to initialise");
  readParameterNames();
}

void PluginDriver::readParameterNames() {
  const FFUInt32 count = call(FF_GETNUMPARAMETERS).UIntValue;
  if (count == FF_FAIL) throw std::runtime_error("the plugin gives no parameter count");
  // An FFGL 1.x name fills its 16-character field and needs no terminator.
  const size_t longest = hostffgl::Protocol::ofApi(apiMajorVersion_).terminatedNames()
                             ? kLongestName
                             : FF_PARAM_NAME_LENGTH;
  for (FFUInt32 index = 0; index < count; ++index) {
    const auto* name =
        static_cast<const char*>(hostffgl::addressIn(call(FF_GETPARAMETERNAME, ffNumber(index))));
    parameterNames_.emplace_back(name ? name : "", name ? strnlen(name, longest) : 0);
  }
}

// Every call of the driver's comes here, so the host's state is checked around each of them.
FFMixed PluginDriver::call(FFUInt32 functionCode, FFMixed inputValue, FFInstanceID instance) const {
  const HostStateCheck check(apiMajorVersion_, functionCode, inputValue);
  const FFMixed answer = entry_(functionCode, inputValue, instance);
  check.compare();
  return answer;
}

InjectedClock& PluginDriver::clock() {
  if (!clock_) throw std::logic_error("a loaded module runs on the system clocks");
  return *clock_;
}

FFInstanceID PluginDriver::instantiate(FFUInt32 width, FFUInt32 height) const {
  FFGLViewportStruct viewport{0, 0, width, height};
  return hostffgl::instanceIn(call(FF_INSTANTIATEGL, ffPointer(&viewport)));
}

FFUInt32 PluginDriver::deinstantiate(FFInstanceID instance) const {
  return call(FF_DEINSTANTIATEGL, ffNumber(0), instance).UIntValue;
}

FFUInt32 PluginDriver::parameterIndex(const std::string& name) const {
  for (size_t index = 0; index < parameterNames_.size(); ++index)
    if (parameterNames_[index] == name) return static_cast<FFUInt32>(index);
  throw std::invalid_argument("no parameter named \"" + name + "\"");
}

FFUInt32 PluginDriver::setParameter(FFInstanceID instance, FFUInt32 index, float value) const {
  SetParameterStruct record{index, ffNumber(ffFloatToBits(value))};
  return call(FF_SETPARAMETER, ffPointer(&record), instance).UIntValue;
}

FFUInt32 PluginDriver::setParameter(FFInstanceID instance, const std::string& name,
                                    float value) const {
  return setParameter(instance, parameterIndex(name), value);
}

float PluginDriver::getParameter(FFInstanceID instance, FFUInt32 index) const {
  return ffBitsToFloat(call(FF_GETPARAMETER, ffNumber(index), instance).UIntValue);
}

float PluginDriver::getParameter(FFInstanceID instance, const std::string& name) const {
  return getParameter(instance, parameterIndex(name));
}

const char* PluginDriver::parameterDisplay(FFInstanceID instance, FFUInt32 index) const {
  return static_cast<const char*>(
      call(FF_GETPARAMETERDISPLAY, ffNumber(index), instance).PointerValue);
}

FFUInt32 PluginDriver::processFrame(FFInstanceID instance, headless::Framebuffer& target) const {
  ProcessOpenGLStruct frame{0, nullptr, target.name()};
  const FFUInt32 result = call(FF_PROCESSOPENGL, ffPointer(&frame), instance).UIntValue;
  // A host presents every frame, which flushes GL. Without flushes Mesa keeps the copies it makes
  // of every draw's client arrays, up to gigabytes, and may never draw the frames at all.
  glFlush();
  return result;
}

FFUInt32 PluginDriver::setBeatInfo(FFInstanceID instance, float beatsPerMinute,
                                   float barPhase) const {
  SetBeatinfoStruct beat{beatsPerMinute, barPhase};
  return call(FF_SET_BEATINFO, ffPointer(&beat), instance).UIntValue;
}

FFUInt32 PluginDriver::resize(FFInstanceID instance, FFUInt32 width, FFUInt32 height) const {
  FFGLViewportStruct viewport{0, 0, width, height};
  return call(FF_RESIZE, ffPointer(&viewport), instance).UIntValue;
}

FFUInt32 PluginDriver::parameterRange(FFUInt32 index, RangeStruct& range) const {
  GetRangeStruct request{index, range};
  const FFUInt32 result = call(FF_GET_RANGE, ffPointer(&request)).UIntValue;
  if (result == FF_SUCCESS) range = request.range;
  return result;
}

FFUInt32 PluginDriver::copyParameterGroup(FFUInt32 index, char* buffer, FFUInt32 maxToWrite) const {
  GetStringStruct request{index, {buffer, maxToWrite}};
  return call(FF_GET_PARAM_GROUP, ffPointer(&request)).UIntValue;
}

FFUInt32 PluginDriver::copyParameterDisplayName(FFInstanceID instance, FFUInt32 index, char* buffer,
                                                FFUInt32 maxToWrite) const {
  GetStringStruct request{index, {buffer, maxToWrite}};
  return call(FF_GET_PARAM_DISPLAY_NAME, ffPointer(&request), instance).UIntValue;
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
  GetThumbnailStruct request{0, 0, nullptr};
  answer.sizeResult = call(FF_GET_THUMBNAIL, ffPointer(&request)).UIntValue;
  answer.width = request.width;
  answer.height = request.height;
  if (answer.sizeResult != FF_SUCCESS) return answer;
  answer.pixels.assign(static_cast<size_t>(request.width) * request.height, 0u);
  request.rgbaPixelBuffer = answer.pixels.data();
  answer.pixelsResult = call(FF_GET_THUMBNAIL, ffPointer(&request)).UIntValue;
  return answer;
}

bool PluginDriver::recordLog() const {
  if (!module_) return false;
  dlerror();
  auto setLogCallback =
      reinterpret_cast<void(FF_CALL*)(PFNLog)>(dlsym(module_.get(), "SetLogCallback"));
  if (!setLogCallback) return false;
  setLogCallback(&recordLine);
  return true;
}

const std::vector<std::string>& PluginDriver::logLines() { return recordedLines(); }

void PluginDriver::clearLog() { recordedLines().clear(); }

DrivenInstance::DrivenInstance(PluginDriver& driver, headless::Framebuffer& target, FFUInt32 width,
                               FFUInt32 height)
    : driver_(driver), target_(target), id_(driver.instantiate(width, height)) {
  if (!id_) throw std::runtime_error("FF_INSTANTIATEGL failed");
}

DrivenInstance::DrivenInstance(PluginDriver& driver, headless::Framebuffer& target)
    : DrivenInstance(driver, target, static_cast<FFUInt32>(target.width()),
                     static_cast<FFUInt32>(target.height())) {}

DrivenInstance::~DrivenInstance() { driver_.deinstantiate(id_); }

FFUInt32 DrivenInstance::frame(uint32_t milliseconds) {
  driver_.clock().advance(milliseconds);
  ++frameCount_;
  return driver_.processFrame(id_, target_);
}

void DrivenInstance::frames(int n) {
  for (int i = 0; i < n; ++i) {
    if (frame(frameCount_ % 2 == 0 ? 17u : 16u) != FF_SUCCESS)
      throw std::runtime_error("frame " + std::to_string(frameCount_) + " failed");
  }
}
