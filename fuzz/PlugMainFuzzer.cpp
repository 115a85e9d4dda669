// libFuzzer target: arbitrary sequences of host calls into the entry of either plugin, the FFGL
// 1.5 one (ffgl::plugMain) or the FFGL 2.1 one (ffgl2::plugMain), as the input's first byte picks
// (FuzzFormat.h describes the input language), inside the fuzzer's own headless GL context of the
// kind that plugin's hosts give it, with the runtime's clocks under the input's control.
//
// What an input may not do is what a host may not do either: pass a number where the code reads
// a record, a record shorter than the code reads, or a buffer smaller than its record says.
// Everything a host may do it can: any code, null, numbers, float bit patterns, texts with or
// without a terminator, records with any bytes, handles that are live, destroyed or made up,
// instantiation at any size, frames at any pace, and for FFGL 2 any tempo, any buffer size for a
// string and any size for a thumbnail.
//
// Every call goes through the host-side driver's plugin layer (tools/driver) over the linked-in
// entry, with the run watching each call (driver::CallWatch); the frames of a frame run are the
// driver's draws.
//
// Besides the sanitizers' own checks, a call that leaves the host's state changed aborts the run
// (FFGL 1.5: matrix stacks, matrix mode, attribute stacks, client arrays, active texture unit or
// viewport; FFGL 2: program, vertex array, buffers, active unit, texture, blending, program point
// size, clear colour, viewport, a framebuffer bound other than the host's or the one a frame
// named, and any GL error left raised), and so does a returned text or record that cannot be
// read.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzFormat.h"
#include "driver/Answer.h"
#include "driver/Instance.h"
#include "driver/Plugin.h"
#include "driver/Protocol.h"
#include "headless/HeadlessGL.h"
#include "platform/ffgl/FFGL.h"
#include "platform/ffgl/FFGLEntry.h"
#include "platform/ffgl2/FFGL2.h"
#include "platform/ffgl2/FFGL2Entry.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Random.h"

namespace {

using namespace fuzzformat;
using driver::Protocol;

// The corpus's call ops name FFGL 2's codes below this span; a code added to the standard needs a
// wider span, and the seeds written again.
static_assert(kCodeSpanFFGL2 == driver::kFirstFreeCode, "call ops span every FFGL 2 code");

constexpr size_t kMaxLive = 4;  // instances alive at once; more instantiations are skipped
constexpr int kMaxSteps = 400;  // steps per input
// The host's framebuffer, whatever the viewport says. The plugin's code does the same work at
// any framebuffer size; only the rasterizer's grows with it, so it is as small as can be.
constexpr int kHostWidth = 2;
constexpr int kHostHeight = 2;

uint32_t clockNow = 0;
uint32_t tickNow = 0;
uint32_t readClock() { return clockNow; }
uint32_t readTick() { return tickNow; }

// One kind of host: its context, its framebuffer and the textures a frame may name as input.
struct HostSide {
  headless::GLContext* context = nullptr;
  headless::Framebuffer* framebuffer = nullptr;
  GLuint texture = 0;         // a live texture a frame may name as input
  GLuint deletedTexture = 0;  // a texture name that no longer exists
};

// The host side that outlives inputs. Never destroyed: unloading the GL driver at exit would make
// the leak checker see the driver's own blocks as leaks.
struct Host {
  HostSide compatibility;         // where the FFGL 1.5 plugin draws
  HostSide core;                  // where the FFGL 2.1 plugin draws
  unsigned char record[64] = {};  // host memory a made-up handle may point at
};

HostSide makeSide(headless::Profile profile) {
  HostSide side;
  side.context = new headless::GLContext(profile);
  side.framebuffer = new headless::Framebuffer(kHostWidth, kHostHeight);
  glGenTextures(1, &side.texture);
  glBindTexture(GL_TEXTURE_2D, side.texture);
  const unsigned char texel[4] = {255, 128, 0, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenTextures(1, &side.deletedTexture);
  glDeleteTextures(1, &side.deletedTexture);
  return side;
}

// The plugins this process fuzzes: both, or the one SPARKFALL_FUZZ_MODULE names ("ffgl15" or
// "ffgl2"). The fuzzing run gives each plugin a process of its own, because each needs another
// driver: the no-op driver keeps the FFGL 1.5 inputs quick, but keeps every shader program an
// FFGL 2 instance links and never frees it, so FFGL 2 inputs would run a process out of memory
// there; they draw with the real software driver instead.
struct Accepted {
  bool ffgl15 = true;
  bool ffgl2 = true;
};

Accepted& accepted() {
  static Accepted modules = [] {
    Accepted chosen;
    const char* only = std::getenv("SPARKFALL_FUZZ_MODULE");
    if (only && std::strcmp(only, "ffgl15") == 0) chosen.ffgl2 = false;
    if (only && std::strcmp(only, "ffgl2") == 0) chosen.ffgl15 = false;
    return chosen;
  }();
  return modules;
}

Host& host() {
  static Host* shared = [] {
    Host* made = new Host;
    if (accepted().ffgl15) made->compatibility = makeSide(headless::Profile::Compatibility);
    if (accepted().ffgl2) made->core = makeSide(headless::Profile::Core41);
    return made;
  }();
  return *shared;
}

[[noreturn]] void fail(const char* what, FFUInt32 code) {
  std::fprintf(stderr, "plugMain fuzzer: %s (function code %u)\n", what, code);
  std::fflush(stderr);
  std::abort();
}

// The part of the host's GL state that a call must hand back and that is cheap to read, as each
// kind of context has it.
struct HostState {
  GLint values[16] = {};
  GLfloat clearColour[4] = {};

  static HostState readCompatibility() {
    HostState s;
    glGetIntegerv(GL_MATRIX_MODE, &s.values[0]);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.values[1]);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.values[2]);
    glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &s.values[3]);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &s.values[4]);
    glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &s.values[5]);
    s.values[6] = glIsEnabled(GL_VERTEX_ARRAY);
    s.values[7] = glIsEnabled(GL_COLOR_ARRAY);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &s.values[8]);
    glGetIntegerv(GL_VIEWPORT, &s.values[9]);
    return s;
  }

  static HostState readCore() {
    HostState s;
    glGetIntegerv(GL_CURRENT_PROGRAM, &s.values[0]);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &s.values[1]);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.values[2]);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &s.values[3]);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &s.values[4]);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.values[5]);
    s.values[6] = glIsEnabled(GL_BLEND);
    s.values[7] = glIsEnabled(GL_PROGRAM_POINT_SIZE);
    glGetIntegerv(GL_BLEND_SRC_RGB, &s.values[8]);
    glGetIntegerv(GL_BLEND_DST_RGB, &s.values[9]);
    glGetIntegerv(GL_VIEWPORT, &s.values[10]);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clearColour);
    return s;
  }

  bool operator==(const HostState& other) const {
    return std::memcmp(values, other.values, sizeof values) == 0 &&
           std::memcmp(clearColour, other.clearColour, sizeof clearColour) == 0;
  }
};

// The plugin an input talks to, and the host it has.
struct Subject {
  driver::Entry entry;
  uint32_t codeSpan;  // call ops pick a code below it
  Protocol protocol;
  HostSide& side;
};

Subject subjectFor(uint8_t choice) {
  if (choice % 2 == kFFGL21)
    return Subject{&ffgl2::plugMain, kCodeSpanFFGL2, Protocol::FFGL_2, host().core};
  return Subject{&ffgl::plugMain, kCodeSpan, Protocol::FFGL_1, host().compatibility};
}

class Run;

// The watch on every call an input makes: the run's host side of it (Run::invoke). A class of its
// own, so that the run has no virtual functions whose checks the sanitizer would make at each of
// its many member calls.
class RunWatch : public driver::CallWatch {
 public:
  explicit RunWatch(Run& run) : run_(run) {}
  FFMixed call(const driver::Plugin& plugin, driver::Entry entry, FFUInt32 code, FFMixed input,
               FFInstanceID instance) override;

 private:
  Run& run_;
};

// One input's run: its instances, the memory of its records, its frame budget. Every call the
// input makes is watched; what the run sends on its own, the clean-up and the question of a
// thumbnail's size, goes to the plugin unwatched.
class Run {
 public:
  Run(Reader& in, const Subject& subject)
      : in_(in),
        subject_(subject),
        watch_(*this),
        watched_(subject.entry, &watch_),
        unwatched_(subject.entry) {}

  void step() {
    const uint8_t op = in_.u8();
    if (op <= kLastCallOp) {
      send(op % subject_.codeSpan);
    } else if (op < kClockOp) {
      send(in_.u32());
    } else if (op < kFramesOp) {
      clockNow += in_.u16();
    } else if (op < kSeedOp) {
      frames();
    } else if (op < kLongRunOp) {
      tickNow = in_.u32();
    } else if (op < kClockSetOp) {
      frameLimit_ = kLongRunFrames;
      instantiationLimit_ = kLongRunInstantiations;
    } else {
      clockNow = in_.u32();
    }
  }

  // Destroys what the input left alive and forgets the prototype, so inputs do not depend on
  // each other.
  void finish() {
    for (FFInstanceID instance : live_)
      driver::InstanceHandle(unwatched_, instance).deinstantiate();
    live_.clear();
    unwatched_.deinitialise();
    restoreHost();
  }

  // The host's side of every call the input makes: the state read before and after, the answer
  // read as a host reads it, the host's framebuffer bound again.
  FFMixed invoke(driver::Entry entry, FFUInt32 code, FFMixed input, FFInstanceID instance) {
    const HostState before = readHost();
    const GLint drawBefore = framebufferBinding(GL_DRAW_FRAMEBUFFER_BINDING);
    const GLint readBefore = framebufferBinding(GL_READ_FRAMEBUFFER_BINDING);
    const bool coreProfile = subject_.protocol.drawsInCoreProfile();
    const GLint named = coreProfile ? namedFramebuffer(code, input) : -1;
    const FFMixed answer = entry(code, input, instance);
    if (!(readHost() == before)) fail("the host's GL state came back changed", code);
    if (coreProfile) checkFramebuffers(code, drawBefore, readBefore, named);
    // A host presents each frame, which flushes; Mesa holds every frame's copies of the client
    // arrays until then.
    if (code == FF_PROCESSOPENGL) glFlush();
    check(code, instance, answer);
    restoreHost();
    return answer;
  }

 private:
  // Codes that read a record through their value, in the module's standard.
  bool readsRecord(FFUInt32 code) const { return subject_.protocol.readsRecord(code); }

  // Records that hold addresses, which raw bytes would make up.
  bool recordHoldsAddresses(FFUInt32 code) const {
    return subject_.protocol.recordHoldsAddresses(code);
  }

  size_t recordSize(FFUInt32 code) const { return subject_.protocol.recordSize(code); }

  // A block of exactly n bytes that lives until the end of the step, so that a read past its end
  // or a pointer kept past the call is caught.
  unsigned char* block(size_t n) {
    blocks_.emplace_back(new unsigned char[n == 0 ? 1 : n]());
    return blocks_.back().get();
  }

  template <typename T>
  T* make() {
    static_assert(std::is_trivially_copyable<T>::value, "plain records only");
    return reinterpret_cast<T*>(block(sizeof(T)));
  }

  unsigned char* bytes(size_t count, size_t minimum, bool terminated) {
    std::vector<uint8_t> content = in_.bytes(count);
    size_t size = content.size() + (terminated ? 1 : 0);
    if (size < minimum) size = minimum;
    unsigned char* out = block(size);
    if (!content.empty()) std::memcpy(out, content.data(), content.size());
    return out;
  }

  FFInstanceID handle() {
    const uint8_t h = in_.u8();
    switch (h % 8) {
      case kNull:
        return nullptr;
      case kDestroyed:
        if (destroyed_.empty()) return reinterpret_cast<FFInstanceID>(uintptr_t{0x10});
        return destroyed_[(h >> 3) % destroyed_.size()];
      case kMadeUp:
        return reinterpret_cast<FFInstanceID>(static_cast<uintptr_t>(in_.u64()));
      case kHostRecord:
        return host().record + (h >> 3) % sizeof host().record;
      default:
        return live_.empty() ? nullptr : live_[(h >> 3) % live_.size()];
    }
  }

  float floatValue() {
    const uint8_t f = in_.u8();
    if (f == kRawFloat) return ffBitsToFloat(in_.u32());
    return kFloats[f % kFloatCount];
  }

  uint32_t size() {
    const uint8_t s = in_.u8();
    return s == kRawSize ? in_.u32() : kSizes[s % kSizeCount];
  }

  FFUInt32 index() {
    const uint8_t i = in_.u8();
    return i < kRawIndex ? i % 32u : in_.u32();
  }

  FFMixed parameterValue() {
    const uint8_t v = in_.u8();
    switch (v % 4) {
      case 0:
        return ffNumber(ffFloatToBits(floatValue()));
      case 1:
        return ffNumber(in_.u32());
      case 2:
        return ffPointer(bytes(in_.u8() % 48u, 0, (v >> 2) & 1));
      default: {
        FFMixed mixed;
        mixed.PointerValue = reinterpret_cast<void*>(static_cast<uintptr_t>(in_.u64()));
        return mixed;
      }
    }
  }

  FFMixed parameterRecord() {
    auto* record = make<SetParameterStruct>();
    record->ParameterNumber = index();
    record->NewParameterValue = parameterValue();
    return ffPointer(record);
  }

  FFMixed viewportRecord() {
    auto* record = make<FFGLViewportStruct>();
    record->x = size();
    record->y = size();
    record->width = size();
    record->height = size();
    return ffPointer(record);
  }

  ProcessOpenGLStruct* frameRecord() {
    auto* record = make<ProcessOpenGLStruct>();
    const uint8_t shape = in_.u8();
    if (shape & 0x80) {
      record->inputTextures = nullptr;
      record->numInputTextures = in_.u32();
    } else {
      const FFUInt32 entries = shape % 6u;
      FFUInt32 counted = entries;
      if (shape & 0x40) counted = std::min<FFUInt32>(entries, (shape >> 3) & 7u);
      auto** array = reinterpret_cast<FFGLTextureStruct**>(block(entries * sizeof(void*)));
      for (FFUInt32 i = 0; i < entries; ++i) {
        const uint8_t e = in_.u8();
        if (e % 4 == 0) continue;
        auto* texture = make<FFGLTextureStruct>();
        texture->Width = in_.u16();
        texture->Height = in_.u16();
        texture->HardwareWidth = in_.u16();
        texture->HardwareHeight = in_.u16();
        switch ((e >> 2) % 4) {
          case 0:
            texture->Handle = 0;
            break;
          case 1:
            texture->Handle = subject_.side.texture;
            break;
          case 2:
            texture->Handle = in_.u32();
            break;
          default:
            texture->Handle = subject_.side.deletedTexture;
        }
        array[i] = texture;
      }
      record->inputTextures = entries ? array : nullptr;
      record->numInputTextures = counted;
    }
    const uint8_t fbo = in_.u8();
    switch (fbo % 4) {
      case 1:
        record->HostFBO = 0;
        break;
      case 2:
        record->HostFBO = 1000u + (fbo >> 2);
        break;
      default:
        record->HostFBO = subject_.side.framebuffer->name();
    }
    return record;
  }

  FFMixed timeRecord() {
    auto* record = make<double>();
    const uint8_t t = in_.u8();
    if (t == kRawTime) {
      const uint64_t bits = in_.u64();
      std::memcpy(record, &bits, sizeof bits);
    } else {
      *record = kTimes[t % kTimeCount];
    }
    return ffPointer(record);
  }

  // ---- the FFGL 2 records ----

  FFMixed twoNumberRecord() {
    auto* record = make<GetParameterElementNameStruct>();
    record->ParameterNumber = index();
    record->ElementNumber = index();
    return ffPointer(record);
  }

  FFMixed elementValueRecord() {
    auto* record = make<SetParameterElementValueStruct>();
    record->ParameterNumber = index();
    record->ElementNumber = index();
    record->NewParameterValue = parameterValue();
    return ffPointer(record);
  }

  FFMixed beatRecord() {
    auto* record = make<SetBeatinfoStruct>();
    record->bpm = floatValue();
    record->barPhase = floatValue();
    return ffPointer(record);
  }

  const char* hostText() {
    const uint8_t s = in_.u8();
    if (s % 4 == 0) return nullptr;
    return reinterpret_cast<const char*>(bytes(in_.u8() % 48u, 0, true));
  }

  FFMixed hostInfoRecord() {
    auto* record = make<SetHostinfoStruct>();
    record->name = hostText();
    record->version = hostText();
    return ffPointer(record);
  }

  FFMixed rangeRecord() {
    auto* record = make<GetRangeStruct>();
    record->parameterNumber = index();
    return ffPointer(record);
  }

  uint32_t thumbnailSize() {
    const uint8_t s = in_.u8();
    return s == kRawThumbnailSize ? in_.u16() : kThumbnailSizes[s % kThumbnailSizeCount];
  }

  FFMixed thumbnailRecord() {
    auto* record = make<GetThumbnailStruct>();
    record->width = thumbnailSize();
    record->height = thumbnailSize();
    uint64_t pixels = static_cast<uint64_t>(record->width) * record->height;
    // A host that clears the record between the two steps made its buffer for the size the
    // first step answered.
    if (record->width == 0 && record->height == 0) pixels = answeredThumbnailPixels();
    if (in_.u8() % 2 == 1 && pixels <= kMostThumbnailPixels)
      record->rgbaPixelBuffer = block(static_cast<size_t>(pixels) * sizeof(FFUInt32));
    return ffPointer(record);
  }

  // The thumbnail's pixels as the first step, with no buffer, answers its size.
  uint64_t answeredThumbnailPixels() {
    FFUInt32 width = 0, height = 0;
    unwatched_.thumbnailSize(width, height);
    return static_cast<uint64_t>(width) * height;
  }

  FFMixed eventsRecord() {
    auto* record = make<GetParamEventsStruct>();
    const uint8_t e = in_.u8();
    record->numEvents = e % 8u;
    if (!(e & 0x80))
      record->events =
          reinterpret_cast<ParamEventStruct*>(block(record->numEvents * sizeof(ParamEventStruct)));
    return ffPointer(record);
  }

  FFMixed stringRecord() {
    auto* record = make<GetStringStruct>();
    record->parameterNumber = index();
    record->stringBuffer.maxToWrite = in_.u8();
    if (in_.u8() % 4 != 0)
      record->stringBuffer.address =
          reinterpret_cast<char*>(block(record->stringBuffer.maxToWrite));
    return ffPointer(record);
  }

  FFMixed structured(FFUInt32 code) {
    if (!readsRecord(code)) return ffPointer(bytes(in_.u8() % 64u, 0, false));
    switch (code) {
      case FF_SETPARAMETER:
        return parameterRecord();
      case FF_INSTANTIATEGL:
      case FF_RESIZE:
        return viewportRecord();
      case FF_PROCESSOPENGL:
        return ffPointer(frameRecord());
      case FF_SETTIME:
        return timeRecord();
      case FF_SET_PARAMETER_ELEMENT_VALUE:
        return elementValueRecord();
      case FF_SET_BEATINFO:
        return beatRecord();
      case FF_SET_HOSTINFO:
        return hostInfoRecord();
      case FF_GET_RANGE:
        return rangeRecord();
      case FF_GET_THUMBNAIL:
        return thumbnailRecord();
      case FF_GET_PARAMETER_EVENTS:
        return eventsRecord();
      case FF_GET_PARAM_GROUP:
      case FF_GET_PARAM_DISPLAY_NAME:
        return stringRecord();
      default:
        return twoNumberRecord();
    }
  }

  FFMixed value(FFUInt32 code) {
    const uint8_t k = in_.u8();
    const bool record = readsRecord(code);
    switch (k % 8) {
      case kNullValue:
        return ffPointer(nullptr);
      case kRawBytes:
        if (recordHoldsAddresses(code)) return structured(code);
        return ffPointer(bytes(in_.u8() % 64u, recordSize(code), false));
      case kText:
        if (recordHoldsAddresses(code)) return structured(code);
        return ffPointer(bytes(in_.u8() % 48u, recordSize(code), (k >> 3) & 1));
      default:
        break;
    }
    if (record) return structured(code);
    switch (k % 8) {
      case kNumber:
        return ffNumber(in_.u32());
      case kSmallNumber:
        return ffNumber(k >> 3);
      case kFloat:
        return ffNumber(ffFloatToBits(floatValue()));
      case kAddress: {
        FFMixed mixed;
        mixed.PointerValue = reinterpret_cast<void*>(static_cast<uintptr_t>(in_.u64()));
        return mixed;
      }
      default:
        return structured(code);
    }
  }

  // A call op: a code sent with a handle and a value made for it from the input.
  void send(FFUInt32 code) {
    FFInstanceID instance = handle();
    FFMixed input = value(code);
    if (code == FF_INSTANTIATEGL &&
        (live_.size() >= kMaxLive || instantiationsMade_ >= instantiationLimit_))
      return;
    if (code == FF_PROCESSOPENGL) {
      if (framesMade_ >= frameLimit_) return;
      ++framesMade_;
      clockNow += 17;
    }
    watched_.call(code, input, instance);
    blocks_.clear();
  }

  void frames() {
    const int count = 1 + in_.u8() % kMaxFramesInRun;
    FFInstanceID instance = handle();
    const uint8_t s = in_.u8();
    const uint32_t step = s < kStepCount ? s : kJumps[(s - kStepCount) % 5];
    const driver::InstanceHandle frameTaker(watched_, instance);
    for (int i = 0; i < count && framesMade_ < frameLimit_; ++i, ++framesMade_) {
      clockNow += step;
      frameTaker.draw({subject_.side.framebuffer->name()});
    }
  }

  HostState readHost() const {
    return subject_.protocol.drawsInCoreProfile() ? HostState::readCore()
                                                  : HostState::readCompatibility();
  }

  static GLint framebufferBinding(GLenum which) {
    GLint name = -1;
    glGetIntegerv(which, &name);
    return name;
  }

  // The framebuffer an FFGL 2 frame binds for the host after drawing: the one its record names,
  // when that name is a framebuffer (or 0, the default one); -1 when it names none.
  static GLint namedFramebuffer(FFUInt32 code, FFMixed input) {
    if (code != FF_PROCESSOPENGL || !input.PointerValue) return -1;
    const FFUInt32 name = static_cast<const ProcessOpenGLStruct*>(input.PointerValue)->HostFBO;
    return name == 0 || glIsFramebuffer(name) ? static_cast<GLint>(name) : -1;
  }

  // In the core profile the host's framebuffer stays bound, or a frame binds the one the host
  // named; and an FFGL 2 plugin restores the core profile's state by hand, so an error it raised
  // on the way would be the host's to find.
  static void checkFramebuffers(FFUInt32 code, GLint drawBefore, GLint readBefore, GLint named) {
    const GLint draw = framebufferBinding(GL_DRAW_FRAMEBUFFER_BINDING);
    const GLint read = framebufferBinding(GL_READ_FRAMEBUFFER_BINDING);
    const bool unchanged = draw == drawBefore && read == readBefore;
    if (!unchanged && !(draw == named && read == named))
      fail("the framebuffer bound is neither the host's nor the one it named", code);
    if (glGetError() != GL_NO_ERROR) fail("a GL error was left raised", code);
  }

  // A text the plugin answered, read as a host reads it: to its terminator.
  static void readText(FFMixed answer) {
    const void* text = driver::addressIn(answer);
    if (!text) return;
    volatile size_t length = std::strlen(static_cast<const char*>(text));
    (void)length;
  }

  // What a host would do with the answer: read the records and texts it points at, keep track
  // of the instances.
  void check(FFUInt32 code, FFInstanceID instance, FFMixed answer) {
    const void* address = driver::addressIn(answer);
    volatile unsigned char sink = 0;
    switch (code) {
      case FF_GETINFO:
        if (address) {
          PluginInfoStruct info;
          std::memcpy(&info, address, sizeof info);
          sink = sink + static_cast<unsigned char>(info.PluginName[0]);
        }
        break;
      case FF_GETEXTENDEDINFO:
        if (address) {
          PluginExtendedInfoStruct info;
          std::memcpy(&info, address, sizeof info);
          if (info.Description)
            sink = sink + static_cast<unsigned char>(std::strlen(info.Description));
          if (info.About) sink = sink + static_cast<unsigned char>(std::strlen(info.About));
        }
        break;
      case FF_GETPARAMETERNAME:
        // An FFGL 1.5 name fills a field of 16 characters; an FFGL 2 name is terminated.
        if (subject_.protocol.terminatedNames()) {
          readText(answer);
        } else if (address) {
          char name[FF_PARAM_NAME_LENGTH];
          std::memcpy(name, address, sizeof name);
          sink = sink + static_cast<unsigned char>(name[0]);
        }
        break;
      case FF_GETPARAMETERDISPLAY:
        readText(answer);
        break;
      case FF_GET_PLUGIN_SHORT_NAME:
      case FF_GET_PARAMETER_ELEMENT_NAME:
      case FF_GET_FILE_PARAMETER_EXTENSION:
        if (subject_.protocol.has(code)) readText(answer);
        break;
      case FF_INSTANTIATEGL:
        if (FFInstanceID made = driver::instanceIn(answer)) {
          if (std::find(live_.begin(), live_.end(), made) != live_.end())
            fail("instantiation answered a live instance's handle", code);
          live_.push_back(made);
          ++instantiationsMade_;  // only a made instance costs its pools
          destroyed_.erase(std::remove(destroyed_.begin(), destroyed_.end(), made),
                           destroyed_.end());
        }
        break;
      case FF_DEINSTANTIATEGL: {
        const bool wasLive = std::find(live_.begin(), live_.end(), instance) != live_.end();
        if (answer.UIntValue == FF_SUCCESS && !wasLive)
          fail("destroying an instance it never made succeeded", code);
        if (answer.UIntValue != FF_SUCCESS && wasLive)
          fail("destroying a live instance failed", code);
        if (wasLive) {
          live_.erase(std::remove(live_.begin(), live_.end(), instance), live_.end());
          destroyed_.push_back(instance);
          if (destroyed_.size() > 16) destroyed_.erase(destroyed_.begin());
        }
        break;
      }
      default:
        break;
    }
  }

  void restoreHost() const {
    subject_.side.framebuffer->bind();
    while (glGetError() != GL_NO_ERROR) {
    }
  }

  Reader& in_;
  const Subject subject_;
  RunWatch watch_;
  const driver::Plugin watched_;
  const driver::Plugin unwatched_;
  std::vector<FFInstanceID> live_;
  std::vector<FFInstanceID> destroyed_;
  std::vector<std::unique_ptr<unsigned char[]>> blocks_;
  int frameLimit_ = kShortRunFrames;  // FF_PROCESSOPENGL calls this input may make
  int framesMade_ = 0;
  int instantiationLimit_ = kShortRunInstantiations;  // and instances it may make
  int instantiationsMade_ = 0;
};

FFMixed RunWatch::call(const driver::Plugin&, driver::Entry entry, FFUInt32 code, FFMixed input,
                       FFInstanceID instance) {
  return run_.invoke(entry, code, input, instance);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  runtime::setMillisecondSource(&readClock);
  runtime::setTickCountSource(&readTick);
  host();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  const Subject subject = subjectFor(in.u8());
  // Another process fuzzes that plugin: the input is no part of this one's corpus.
  if (!(subject.protocol == Protocol::FFGL_2 ? accepted().ffgl2 : accepted().ffgl15)) return -1;
  subject.side.context->makeCurrent();
  clockNow = 1000;
  tickNow = 1;
  runtime::randomSeed(1);
  Run run(in, subject);
  for (int steps = 0; steps < kMaxSteps && !in.done(); ++steps) run.step();
  run.finish();
  return 0;
}
