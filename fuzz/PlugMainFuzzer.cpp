// libFuzzer target: arbitrary sequences of host calls into plugMain (FuzzFormat.h describes the
// input language), inside the fuzzer's own headless GL context, with the runtime's clocks under
// the input's control.
//
// What an input may not do is what a host may not do either: pass a number where the code reads
// a record, or a record shorter than the code reads. Everything a host may do it can: any code,
// null, numbers, float bit patterns, texts with or without a terminator, records with any bytes,
// handles that are live, destroyed or made up, instantiation at any size, frames at any pace.
//
// Besides the sanitizers' own checks, a call that leaves the host's matrix stacks, matrix mode,
// attribute stacks, client arrays, active texture unit or viewport changed aborts the run, and so
// does a returned text or record that cannot be read.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzFormat.h"
#include "platform/egl/HeadlessGL.h"
#include "platform/ffgl/FFGL.h"
#include "platform/ffgl/FFGLEntry.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Random.h"

namespace {

using namespace fuzzformat;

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

// The host side that outlives inputs. Never destroyed: unloading the GL driver at exit would make
// the leak checker see the driver's own blocks as leaks.
struct Host {
  headless::GLContext* context = nullptr;
  headless::Framebuffer* framebuffer = nullptr;
  GLuint texture = 0;             // a live texture a frame may name as input
  GLuint deletedTexture = 0;      // a texture name that no longer exists
  unsigned char record[64] = {};  // host memory a made-up handle may point at
};

Host& host() {
  static Host* shared = [] {
    Host* made = new Host;
    made->context = new headless::GLContext();
    made->framebuffer = new headless::Framebuffer(kHostWidth, kHostHeight);
    glGenTextures(1, &made->texture);
    glBindTexture(GL_TEXTURE_2D, made->texture);
    const unsigned char texel[4] = {255, 128, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenTextures(1, &made->deletedTexture);
    glDeleteTextures(1, &made->deletedTexture);
    return made;
  }();
  return *shared;
}

[[noreturn]] void fail(const char* what, FFUInt32 code) {
  std::fprintf(stderr, "plugMain fuzzer: %s (function code %u)\n", what, code);
  std::fflush(stderr);
  std::abort();
}

// The part of the host's GL state that a call must hand back and that is cheap to read.
struct HostState {
  GLint values[13] = {};
  static HostState read() {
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
  bool operator==(const HostState& other) const {
    return std::memcmp(values, other.values, sizeof values) == 0;
  }
};

// One input's run: its instances, the memory of its records, its frame budget.
class Run {
 public:
  explicit Run(Reader& in) : in_(in) {}

  void step() {
    const uint8_t op = in_.u8();
    if (op <= kLastCallOp) {
      call(op % kCodeSpan);
    } else if (op < kClockOp) {
      call(in_.u32());
    } else if (op < kFramesOp) {
      clockNow += in_.u16();
    } else if (op < kSeedOp) {
      frames();
    } else if (op < kLongRunOp) {
      tickNow = in_.u32();
    } else if (op < kClockSetOp) {
      framesLeft_ = kLongRunFrames - framesMade_;
      instantiationsLeft_ = kLongRunInstantiations - instantiationsMade_;
    } else {
      clockNow = in_.u32();
    }
  }

  // Destroys what the input left alive and forgets the prototype, so inputs do not depend on
  // each other.
  void finish() {
    for (FFInstanceID instance : live_) plugMain(FF_DEINSTANTIATEGL, ffNumber(0), instance);
    live_.clear();
    plugMain(FF_DEINITIALISE, ffNumber(0), nullptr);
    restoreHost();
  }

 private:
  static bool readsRecord(FFUInt32 code) {
    return code == FF_SETPARAMETER || code == FF_PROCESSOPENGL || code == FF_INSTANTIATEGL ||
           code == FF_SETTIME;
  }

  static size_t recordSize(FFUInt32 code) {
    switch (code) {
      case FF_SETPARAMETER:
        return sizeof(SetParameterStruct);
      case FF_PROCESSOPENGL:
        return sizeof(ProcessOpenGLStruct);
      case FF_INSTANTIATEGL:
        return sizeof(FFGLViewportStruct);
      case FF_SETTIME:
        return sizeof(double);
      default:
        return 0;
    }
  }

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

  FFMixed parameterRecord() {
    auto* record = make<SetParameterStruct>();
    const uint8_t i = in_.u8();
    record->ParameterNumber = i < 0xF0 ? i % 16u : in_.u32();
    const uint8_t v = in_.u8();
    switch (v % 4) {
      case 0:
        record->NewParameterValue = ffNumber(ffFloatToBits(floatValue()));
        break;
      case 1:
        record->NewParameterValue = ffNumber(in_.u32());
        break;
      case 2:
        record->NewParameterValue = ffPointer(bytes(in_.u8() % 48u, 0, (v >> 2) & 1));
        break;
      default:
        record->NewParameterValue.PointerValue =
            reinterpret_cast<void*>(static_cast<uintptr_t>(in_.u64()));
    }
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
            texture->Handle = host().texture;
            break;
          case 2:
            texture->Handle = in_.u32();
            break;
          default:
            texture->Handle = host().deletedTexture;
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
        record->HostFBO = host().framebuffer->name();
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

  FFMixed structured(FFUInt32 code) {
    switch (code) {
      case FF_SETPARAMETER:
        return parameterRecord();
      case FF_INSTANTIATEGL:
        return viewportRecord();
      case FF_PROCESSOPENGL:
        return ffPointer(frameRecord());
      case FF_SETTIME:
        return timeRecord();
      default:
        return ffPointer(bytes(in_.u8() % 64u, 0, false));
    }
  }

  FFMixed value(FFUInt32 code) {
    const uint8_t k = in_.u8();
    const bool record = readsRecord(code);
    switch (k % 8) {
      case kNullValue:
        return ffPointer(nullptr);
      case kRawBytes:
        if (code == FF_PROCESSOPENGL) return structured(code);
        return ffPointer(bytes(in_.u8() % 64u, recordSize(code), false));
      case kText:
        if (code == FF_PROCESSOPENGL) return structured(code);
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

  void call(FFUInt32 code) {
    FFInstanceID instance = handle();
    FFMixed input = value(code);
    if (code == FF_INSTANTIATEGL && (live_.size() >= kMaxLive || instantiationsLeft_ <= 0)) return;
    if (code == FF_PROCESSOPENGL) {
      if (framesLeft_ <= 0) return;
      --framesLeft_;
      ++framesMade_;
      clockNow += 17;
    }
    invoke(code, input, instance);
    blocks_.clear();
  }

  void frames() {
    const int count = 1 + in_.u8() % kMaxFramesInRun;
    FFInstanceID instance = handle();
    const uint8_t s = in_.u8();
    const uint32_t step = s < kStepCount ? s : kJumps[(s - kStepCount) % 5];
    for (int i = 0; i < count && framesLeft_ > 0; ++i, --framesLeft_, ++framesMade_) {
      clockNow += step;
      ProcessOpenGLStruct record{0, nullptr, host().framebuffer->name()};
      invoke(FF_PROCESSOPENGL, ffPointer(&record), instance);
    }
  }

  void invoke(FFUInt32 code, FFMixed input, FFInstanceID instance) {
    const HostState before = HostState::read();
    const FFMixed answer = plugMain(code, input, instance);
    if (!(HostState::read() == before)) fail("the host's GL state came back changed", code);
    // A host presents each frame, which flushes; Mesa holds every frame's copies of the client
    // arrays until then.
    if (code == FF_PROCESSOPENGL) glFlush();
    check(code, input, instance, answer);
    restoreHost();
  }

  // What a host would do with the answer: read the records and texts it points at, keep track
  // of the instances.
  void check(FFUInt32 code, FFMixed input, FFInstanceID instance, FFMixed answer) {
    const bool failed = answer.PointerValue == ffNumber(FF_FAIL).PointerValue;
    volatile unsigned char sink = 0;
    switch (code) {
      case FF_GETINFO:
        if (!failed && answer.PointerValue) {
          PluginInfoStruct info;
          std::memcpy(&info, answer.PointerValue, sizeof info);
          sink = sink + static_cast<unsigned char>(info.PluginName[0]);
        }
        break;
      case FF_GETEXTENDEDINFO:
        if (!failed && answer.PointerValue) {
          PluginExtendedInfoStruct info;
          std::memcpy(&info, answer.PointerValue, sizeof info);
          if (info.Description)
            sink = sink + static_cast<unsigned char>(std::strlen(info.Description));
          if (info.About) sink = sink + static_cast<unsigned char>(std::strlen(info.About));
        }
        break;
      case FF_GETPARAMETERNAME:
        if (answer.PointerValue && !failed) {
          char name[FF_PARAM_NAME_LENGTH];
          std::memcpy(name, answer.PointerValue, sizeof name);
          sink = sink + static_cast<unsigned char>(name[0]);
        }
        break;
      case FF_GETPARAMETERDISPLAY:
        if (answer.PointerValue && !failed)
          sink = sink + static_cast<unsigned char>(
                            std::strlen(static_cast<const char*>(answer.PointerValue)));
        break;
      case FF_INSTANTIATEGL:
        if (!failed && answer.PointerValue) {
          if (std::find(live_.begin(), live_.end(), answer.PointerValue) != live_.end())
            fail("instantiation answered a live instance's handle", code);
          live_.push_back(answer.PointerValue);
          --instantiationsLeft_;  // only a made instance costs its pools
          ++instantiationsMade_;
          destroyed_.erase(std::remove(destroyed_.begin(), destroyed_.end(), answer.PointerValue),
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
    (void)input;
  }

  static void restoreHost() {
    host().framebuffer->bind();
    while (glGetError() != GL_NO_ERROR) {
    }
  }

  Reader& in_;
  std::vector<FFInstanceID> live_;
  std::vector<FFInstanceID> destroyed_;
  std::vector<std::unique_ptr<unsigned char[]>> blocks_;
  int framesLeft_ = kShortRunFrames;  // FF_PROCESSOPENGL calls this input may still make
  int framesMade_ = 0;
  int instantiationsLeft_ = kShortRunInstantiations;  // and instances it may still make
  int instantiationsMade_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  runtime::setMillisecondSource(&readClock);
  runtime::setTickCountSource(&readTick);
  host();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host().context->makeCurrent();
  clockNow = 1000;
  tickNow = 1;
  runtime::randomSeed(1);
  Reader in(data, size);
  Run run(in);
  for (int steps = 0; steps < kMaxSteps && !in.done(); ++steps) run.step();
  run.finish();
  return 0;
}
