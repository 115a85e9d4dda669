#include "fuzz/RunGenerator.h"

#include <cmath>
#include <deque>
#include <limits>

#include "fuzz/SeededRandom.h"

namespace ffglhost {
namespace {

// The texts a text parameter gets: none, one letter, a long one, UTF-8, a tab and a line break,
// printf's conversions, a control character.
const char* const kTexts[] = {
    "",
    "a",
    "a text of three hundred characters, and more: "
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
    "\xc3\xbc"
    "n"
    "\xc3\xaf"
    "c"
    "\xc3\xb6"
    "de \xe2\x9c\xa6",
    "tab\there\nand a line",
    "%s%n%x%d",
    "bell\x07",
};
constexpr uint32_t kTextCount = sizeof kTexts / sizeof kTexts[0];

struct Size {
  FFUInt32 width;
  FFUInt32 height;
};

const Size kSizes[] = {{1, 1},     {1, 2},     {2, 1},     {2, 2},     {3, 3},      {1, 720},
                       {1280, 1},  {7, 5},     {16, 9},    {17, 33},   {64, 64},    {160, 120},
                       {320, 180}, {333, 197}, {640, 360}, {641, 359}, {1280, 720}, {1920, 1080}};
constexpr uint32_t kSizeChoices = 24;  // those 18, and random sizes for the rest

// Beats per minute; the fifth is drawn instead.
const float kTempos[] = {120.0f, 128.0f, 60.0f, 174.0f, 0.0f, 300.0f, 1.0f, 999.0f};
const FFUInt32 kSampleRates[] = {44100, 48000, 96000, 22050, 8000, 192000};

enum class Kind { Frame, Set, Time, Resize, Tempo, Spectrum, SampleRate, Second, Cycle };

struct Weight {
  Kind kind;
  uint32_t weight;
};

constexpr Weight kWeights[] = {
    {Kind::Frame, 30},     {Kind::Set, 24},   {Kind::Time, 12},
    {Kind::Resize, 5},     {Kind::Tempo, 4},  {Kind::Spectrum, 6},
    {Kind::SampleRate, 1}, {Kind::Second, 2}, {Kind::Cycle, 2},
};

struct Slot {
  bool live = false;
  double clock = 0.0;  // seconds
  bool hadSampleRate = false;
  std::vector<FFUInt32> pressed;  // events pressed, released after the next frame
};

class Generator {
 public:
  Generator(uint64_t seed, const FuzzTarget& target) : random_(seed), target_(target) {
    for (const FuzzParameter& parameter : target.parameters) {
      if (parameter.bins > 0) buffers_.push_back(&parameter);
      if (parameter.type != FF_TYPE_BUFFER) settable_.push_back(&parameter);
    }
  }

  std::vector<FuzzCall> run(int length) {
    FuzzCall first = call(CallKind::Instantiate, 0);
    setSize(first);
    queue(first);
    while (static_cast<int>(calls_.size()) < length) {
      if (pending_.empty()) step();
      emit();
    }
    pending_.clear();
    for (int slot = 0; slot < 2; ++slot)
      if (slots_[slot].live) {
        queue(call(CallKind::Deinstantiate, slot));
        emit();
      }
    return calls_;
  }

 private:
  bool applies(Kind kind) const {
    switch (kind) {
      case Kind::Set:
        return !settable_.empty();
      case Kind::Tempo:
        return target_.protocol.has(FF_SET_BEATINFO);
      case Kind::Spectrum:
      case Kind::SampleRate:
        return !buffers_.empty();
      default:
        return true;
    }
  }

  Kind drawKind() {
    uint32_t total = 0;
    for (const Weight& weight : kWeights) total += applies(weight.kind) ? weight.weight : 0;
    uint32_t pick = random_.below(total);
    for (const Weight& weight : kWeights) {
      if (!applies(weight.kind)) continue;
      if (pick < weight.weight) return weight.kind;
      pick -= weight.weight;
    }
    return Kind::Frame;
  }

  int drawSlot() { return slots_[1].live && random_.below(3) == 0 ? 1 : 0; }

  static FuzzCall call(CallKind kind, int slot) {
    FuzzCall made;
    made.kind = kind;
    made.slot = slot;
    return made;
  }

  void setSize(FuzzCall& made) {
    const uint32_t s = random_.below(kSizeChoices);
    if (s < sizeof kSizes / sizeof kSizes[0]) {
      made.width = kSizes[s].width;
      made.height = kSizes[s].height;
      return;
    }
    made.width = 1 + random_.below(1024);
    made.height = 1 + random_.below(1024);
  }

  void step() {
    const Kind kind = drawKind();
    const int slot = drawSlot();
    switch (kind) {
      case Kind::Frame:
        queue(call(CallKind::Frame, slot));
        break;
      case Kind::Set:
        queue(setting(slot));
        break;
      case Kind::Time:
        queue(time(slot));
        break;
      case Kind::Resize:
        resize(slot);
        break;
      case Kind::Tempo:
        queue(tempo(slot));
        break;
      case Kind::Spectrum:
        spectrum(slot);
        break;
      case Kind::SampleRate:
        queue(sampleRate(slot, kSampleRates[random_.below(6)]));
        break;
      case Kind::Second:
        second();
        break;
      case Kind::Cycle:
        queue(call(CallKind::Deinstantiate, 0));
        queue(instantiation(0));
        break;
    }
  }

  FuzzCall instantiation(int slot) {
    FuzzCall made = call(CallKind::Instantiate, slot);
    setSize(made);
    return made;
  }

  void resize(int slot) {
    if (target_.protocol.has(FF_RESIZE)) {
      FuzzCall made = call(CallKind::Resize, slot);
      setSize(made);
      queue(made);
      return;
    }
    queue(call(CallKind::Deinstantiate, slot));
    queue(instantiation(slot));
  }

  void second() {
    if (slots_[1].live)
      queue(call(CallKind::Deinstantiate, 1));
    else
      queue(instantiation(1));
  }

  FuzzCall setting(int slot) {
    const FuzzParameter& parameter =
        *settable_[random_.below(static_cast<uint32_t>(settable_.size()))];
    FuzzCall made = call(CallKind::Set, slot);
    made.parameter = parameter.index;
    if (parameter.text) {
      made.isText = true;
      made.text = kTexts[random_.below(kTextCount)];
      return made;
    }
    made.value = value(parameter);
    return made;
  }

  float value(const FuzzParameter& p) {
    const uint32_t k = random_.below(32);
    const bool twoWay = p.type == FF_TYPE_BOOLEAN || p.type == FF_TYPE_EVENT;
    if (!p.options.empty() && k < 20)
      return p.options[random_.below(static_cast<uint32_t>(p.options.size()))];
    if (twoWay && k < 24) return static_cast<float>(random_.below(2));
    const float span = p.max - p.min;
    switch (k) {
      case 0:
        return p.min;
      case 1:
        return p.max;
      case 2:
        return p.defaultValue;
      case 3:
        return p.min + span * 0.5f;
      case 24:
        return std::numeric_limits<float>::quiet_NaN();
      case 25:
        return std::numeric_limits<float>::infinity();
      case 26:
        return -std::numeric_limits<float>::infinity();
      case 27:
        return p.min - span - 1.0f;
      case 28:
        return p.max + span + 1.0f;
      case 29:
        return std::numeric_limits<float>::max();
      case 30:
        return -std::numeric_limits<float>::max();
      case 31:
        return std::numeric_limits<float>::denorm_min();
      default:
        break;
    }
    float inside = p.min + span * random_.unit();
    if (inside > p.max) inside = p.max;
    if (inside < p.min) inside = p.min;
    return p.type == FF_TYPE_INTEGER ? std::floor(inside + 0.5f) : inside;
  }

  FuzzCall time(int slot) {
    FuzzCall made = call(CallKind::Time, slot);
    double& t = slots_[slot].clock;
    const uint32_t k = random_.below(16);
    if (k <= 7) {
      t += 1.0 / 60.0;
    } else if (k == 9) {
      t += 1.0 + random_.below(3600);
    } else if (k == 10) {
      t -= std::min(t, 1.0 + random_.below(600));
    } else if (k == 11) {
      t = 0.0;
    } else if (k == 12) {
      t += 0.25;
    }
    made.seconds = t;
    if (k == 13) made.seconds = std::numeric_limits<double>::quiet_NaN();
    if (k == 14)
      made.seconds = random_.below(2) == 0 ? std::numeric_limits<double>::infinity()
                                           : -std::numeric_limits<double>::infinity();
    if (k == 15) made.seconds = -(1.0 + random_.below(1000));
    return made;
  }

  FuzzCall tempo(int slot) {
    FuzzCall made = call(CallKind::Tempo, slot);
    const uint32_t k = random_.below(8);
    made.bpm = k == 4 ? static_cast<float>(20 + random_.below(281)) : kTempos[k];
    made.phase = static_cast<float>(random_.below(1001)) / 1000.0f;
    return made;
  }

  FuzzCall sampleRate(int slot, FFUInt32 hertz) {
    FuzzCall made = call(CallKind::SampleRate, slot);
    made.hertz = hertz;
    return made;
  }

  void spectrum(int slot) {
    const FuzzParameter& buffer = *buffers_[random_.below(static_cast<uint32_t>(buffers_.size()))];
    if (!slots_[slot].hadSampleRate) queue(sampleRate(slot, 44100));
    FuzzCall made = call(CallKind::Spectrum, slot);
    made.parameter = buffer.index;
    made.bins = buffer.bins;
    const uint32_t k = random_.below(16);
    if (k <= 1) {
      made.shape = SpectrumShape::Silence;
    } else if (k <= 3) {
      made.shape = SpectrumShape::Full;
    } else if (k <= 10) {
      made.shape = SpectrumShape::Noise;
      made.detail = static_cast<uint32_t>(random_.next());
    } else if (k <= 12) {
      made.shape = SpectrumShape::Tone;
      made.detail = random_.below(buffer.bins);
    } else {
      made.shape = k == 13   ? SpectrumShape::NaN
                   : k == 14 ? SpectrumShape::Negative
                             : SpectrumShape::Huge;
    }
    queue(made);
  }

  // A call waits in the queue until the run takes it, and changes the model as it is taken.
  void queue(const FuzzCall& made) { pending_.push_back(made); }

  void emit() {
    const FuzzCall made = pending_.front();
    pending_.pop_front();
    calls_.push_back(made);
    Slot& slot = slots_[made.slot];
    switch (made.kind) {
      case CallKind::Instantiate:  // a new instance; the host's clock goes on
        slot.live = true;
        slot.hadSampleRate = false;
        slot.pressed.clear();
        break;
      case CallKind::Deinstantiate:
        slot.live = false;
        break;
      case CallKind::SampleRate:
        slot.hadSampleRate = true;
        break;
      case CallKind::Set:
        notePress(made, slot);
        break;
      case CallKind::Frame:
        releasePresses(made.slot);
        break;
      default:
        break;
    }
  }

  void notePress(const FuzzCall& made, Slot& slot) {
    for (const FuzzParameter& p : target_.parameters)
      if (p.index == made.parameter && p.type == FF_TYPE_EVENT && made.value == 1.0f)
        slot.pressed.push_back(p.index);
  }

  void releasePresses(int slot) {
    for (FFUInt32 index : slots_[slot].pressed) {
      FuzzCall release = call(CallKind::Set, slot);
      release.parameter = index;
      release.value = 0.0f;
      pending_.push_front(release);
    }
    slots_[slot].pressed.clear();
  }

  SeededRandom random_;
  const FuzzTarget& target_;
  std::vector<const FuzzParameter*> buffers_;   // FFT buffers, which take spectra
  std::vector<const FuzzParameter*> settable_;  // the others, which take values
  Slot slots_[2];
  std::deque<FuzzCall> pending_;
  std::vector<FuzzCall> calls_;
};

}  // namespace

std::vector<FuzzCall> generateRun(uint64_t seed, const FuzzTarget& target, int length) {
  return Generator(seed, target).run(length < 1 ? 1 : length);
}

}  // namespace ffglhost
