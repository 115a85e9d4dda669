// The law of a fuzz run's calls, which a seed replays by on every machine: SplitMix64's own
// numbers, the calls' text read back exactly, a run's calls fixed by its seed (the first calls of
// one seed written out, so that a change of the law cannot pass unseen), and runs that keep to the
// model: every call to an instance that lives, a press released after the next frame, the calls a
// plugin's standard has, and over a few hundred seeds the rare values and sequences the fuzzer is
// for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzCall.h"
#include "fuzz/RunGenerator.h"
#include "fuzz/SeededRandom.h"
#include "shared/Errors.h"

namespace {

using namespace ffglhost;

TEST(SeededRandom, GivesSplitMix64sNumbers) {
  // The generator's reference output for the seed 1234567, as its authors publish it.
  SeededRandom random(1234567);
  EXPECT_EQ(random.next(), 6457827717110365317ull);
  EXPECT_EQ(random.next(), 3203168211198807973ull);
  EXPECT_EQ(random.next(), 9817491932198370423ull);
  SeededRandom zero(0);
  EXPECT_EQ(zero.next(), 0xE220A8397B1DCDAFull);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_LT(zero.below(7), 7u);
    const float unit = zero.unit();
    EXPECT_TRUE(unit >= 0.0f && unit <= 1.0f) << unit;
  }
}

// A target with a parameter of each kind the generator tells apart.
FuzzTarget everyKind(driver::Protocol protocol) {
  FuzzTarget target;
  target.protocol = protocol;
  auto add = [&](FFUInt32 type, float min, float max, float byDefault) {
    FuzzParameter parameter;
    parameter.index = static_cast<FFUInt32>(target.parameters.size());
    parameter.type = type;
    parameter.min = min;
    parameter.max = max;
    parameter.defaultValue = byDefault;
    target.parameters.push_back(parameter);
    return &target.parameters.back();
  };
  add(FF_TYPE_STANDARD, 2.0f, 25.0f, 10.0f);
  add(FF_TYPE_OPTION, 0.0f, 1.0f, 0.0f)->options = {0.0f, 1.0f, 2.0f, 3.0f};
  add(FF_TYPE_EVENT, 0.0f, 1.0f, 0.0f);
  if (protocol == driver::Protocol::FFGL_2) add(FF_TYPE_BUFFER, 0.0f, 1.0f, 0.0f)->bins = 512;
  add(FF_TYPE_TEXT, 0.0f, 1.0f, 0.0f)->text = true;
  return target;
}

std::vector<std::string> texts(const std::vector<FuzzCall>& calls) {
  std::vector<std::string> lines;
  for (const FuzzCall& call : calls) lines.push_back(callText(call));
  return lines;
}

TEST(RunGenerator, MakesTheSameCallsOfASeedAsItAlwaysHas) {
  const std::vector<std::string> expected = {
      "instantiate 0 641x359",
      "frame 0",
      "resize 0 2x2",
      "frame 0",
      "samplerate 0 44100",
      "spectrum 0 3 512 negative",
      "tempo 0 128 0.363",
      "set 0 2 0",
      "time 0 -992",
      "tempo 0 120 0.828",
      "frame 0",
      "frame 0",
      "frame 0",
      "set 0 1 -inf",
      "resize 0 641x359",
      "frame 0",
      "set 0 0 4.329874",
      "frame 0",
      "set 0 0 21.435013",
      "frame 0",
      "frame 0",
      "frame 0",
      "frame 0",
      "spectrum 0 3 512 noise 1571399183",
      "set 0 2 0",
      "frame 0",
      "frame 0",
      "resize 0 276x15",
      "frame 0",
      "resize 0 487x731",
      "frame 0",
      "frame 0",
      "spectrum 0 3 512 silence",
      "instantiate 1 7x5",
      "set 0 1 1",
      "frame 0",
      "time 0 0.016666666666666666",
      "frame 0",
      "set 0 2 1",
      "set 0 2 0",
      "deinstantiate 0",
      "deinstantiate 1",
  };
  const FuzzTarget target = everyKind(driver::Protocol::FFGL_2);
  EXPECT_EQ(texts(generateRun(7, target, 40)), expected);
  EXPECT_EQ(texts(generateRun(7, target, 40)), expected);
  EXPECT_NE(texts(generateRun(8, target, 40)), expected);
}

TEST(FuzzCall, ReadsBackWhatItWritesExactly) {
  std::vector<FuzzCall> calls;
  auto add = [&](CallKind kind, int slot) -> FuzzCall& {
    calls.emplace_back();
    calls.back().kind = kind;
    calls.back().slot = slot;
    return calls.back();
  };
  add(CallKind::Instantiate, 0).width = 1;
  calls.back().height = 1;
  add(CallKind::Resize, 1).width = 1920;
  calls.back().height = 1080;
  add(CallKind::Deinstantiate, 1);
  add(CallKind::Frame, 0);
  for (float value :
       {0.1f, -0.0f, 1e30f, std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    add(CallKind::Set, 0).value = value;
  for (const char* text :
       {"", "a \"quoted\" text", "tab\tline\nbreak\\", "bell\x07", "\xe2\x9c\xa6"}) {
    FuzzCall& call = add(CallKind::Set, 1);
    call.parameter = 4;
    call.isText = true;
    call.text = text;
  }
  for (double seconds : {1.0 / 60.0, -992.0, std::numeric_limits<double>::quiet_NaN(),
                         -std::numeric_limits<double>::infinity()})
    add(CallKind::Time, 0).seconds = seconds;
  add(CallKind::Tempo, 0).bpm = 174.0f;
  calls.back().phase = 0.363f;
  add(CallKind::SampleRate, 1).hertz = 192000;
  for (SpectrumShape shape :
       {SpectrumShape::Silence, SpectrumShape::Full, SpectrumShape::Noise, SpectrumShape::Tone,
        SpectrumShape::NaN, SpectrumShape::Negative, SpectrumShape::Huge}) {
    FuzzCall& call = add(CallKind::Spectrum, 0);
    call.parameter = 12;
    call.bins = 512;
    call.shape = shape;
    call.detail = shape == SpectrumShape::Noise  ? 4000000000u
                  : shape == SpectrumShape::Tone ? 7
                                                 : 0;
  }
  for (const FuzzCall& call : calls) {
    const std::string line = callText(call);
    FuzzCall back;
    ASSERT_TRUE(parseCall(line + "  # a comment", back)) << line;
    EXPECT_EQ(callText(back), line);
    EXPECT_EQ(back.kind, call.kind) << line;
    EXPECT_EQ(back.slot, call.slot) << line;
    EXPECT_EQ(back.text, call.text) << line;
    EXPECT_EQ(std::memcmp(&back.value, &call.value, sizeof call.value), 0) << line;
    EXPECT_EQ(std::isnan(back.seconds), std::isnan(call.seconds)) << line;
    if (!std::isnan(call.seconds)) {
      EXPECT_EQ(back.seconds, call.seconds) << line;
    }
    EXPECT_EQ(spectrumBins(back).size(), spectrumBins(call).size()) << line;
  }
  FuzzCall none;
  EXPECT_FALSE(parseCall("   # only a comment", none));
  for (const char* bad : {"jump 0", "frame 2", "set 0 1", "instantiate 0 640", "set 0 1 \"open",
                          "spectrum 0 3 512 noise", "time 0 soon"}) {
    FuzzCall call;
    EXPECT_THROW(parseCall(bad, call), HostError) << bad;
  }
}

// Follows a run as the model does: which slots live, and the presses not yet released.
struct RunModel {
  bool live[2] = {false, false};
  std::set<FFUInt32> pressed[2];
};

TEST(RunGenerator, KeepsToTheModelAndToThePluginsStandard) {
  for (driver::Protocol protocol : {driver::Protocol::FFGL_1, driver::Protocol::FFGL_2}) {
    const FuzzTarget target = everyKind(protocol);
    for (uint64_t seed = 1; seed <= 50; ++seed) {
      SCOPED_TRACE(std::string(protocol.name()) + " seed " + std::to_string(seed));
      const std::vector<FuzzCall> calls = generateRun(seed, target, 300);
      RunModel model;
      size_t ended = 0;
      for (size_t i = 0; i < calls.size(); ++i) {
        const FuzzCall& call = calls[i];
        const std::string line = callText(call);
        if (call.kind == CallKind::Instantiate) {
          EXPECT_FALSE(model.live[call.slot]) << i << ": " << line;
          model.live[call.slot] = true;
          continue;
        }
        ASSERT_TRUE(model.live[call.slot]) << i << ": " << line;
        if (i >= 300) {
          EXPECT_EQ(call.kind, CallKind::Deinstantiate) << i << ": " << line;
        }
        if (protocol == driver::Protocol::FFGL_1) {
          EXPECT_NE(call.kind, CallKind::Resize) << line;
          EXPECT_NE(call.kind, CallKind::Tempo) << line;
          EXPECT_NE(call.kind, CallKind::Spectrum) << line;
        }
        if (call.kind == CallKind::Set && protocol == driver::Protocol::FFGL_2) {
          EXPECT_NE(call.parameter, 3u) << "a buffer: " << line;
        }
        if (call.kind == CallKind::Set && call.parameter == 2 && call.value == 1.0f)
          model.pressed[call.slot].insert(2);
        if (call.kind == CallKind::Set && call.parameter == 2 && call.value == 0.0f)
          model.pressed[call.slot].erase(2);
        if (call.kind == CallKind::Frame && !model.pressed[call.slot].empty() && i + 1 < 300) {
          // The release comes before anything else.
          EXPECT_EQ(callText(calls[i + 1]), "set " + std::to_string(call.slot) + " 2 0") << i;
        }
        if (call.kind == CallKind::Deinstantiate) {
          model.live[call.slot] = false;
          model.pressed[call.slot].clear();
          ended += i >= 300;
        }
      }
      EXPECT_FALSE(model.live[0] || model.live[1]) << "every instance ends";
      EXPECT_LE(calls.size(), 302u);
      EXPECT_EQ(calls.size() - ended, 300u);
    }
  }
}

TEST(RunGenerator, ReachesTheRareValuesAndSequences) {
  const FuzzTarget target = everyKind(driver::Protocol::FFGL_2);
  std::set<std::string> seen;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    const std::vector<FuzzCall> calls = generateRun(seed, target, 300);
    double lastTime = 0.0;
    bool jumped = false;
    for (const FuzzCall& call : calls) {
      const std::string line = callText(call);
      if (line == "resize 0 1x1" || line == "resize 1 1x1") seen.insert("resize to 1x1");
      if (call.kind == CallKind::Instantiate && call.width == 1 && call.height == 1)
        seen.insert("instance at 1x1");
      if (call.kind == CallKind::Instantiate && call.slot == 1) seen.insert("second instance");
      if (call.kind == CallKind::Set && !call.isText) {
        if (std::isnan(call.value)) seen.insert("NaN value");
        if (std::isinf(call.value)) seen.insert("infinite value");
        if (call.parameter == 0 && (call.value < 2.0f || call.value > 25.0f))
          seen.insert("value out of range");
      }
      if (call.kind == CallKind::Set && call.isText && call.text.size() > 256)
        seen.insert("long text");
      if (call.kind == CallKind::Time && std::isfinite(call.seconds)) {
        if (call.seconds < lastTime) seen.insert("time back");
        if (call.seconds > lastTime + 10) seen.insert("time jump forward");
        jumped = std::fabs(call.seconds - lastTime) > 10;
        lastTime = call.seconds;
      }
      if (call.kind == CallKind::Time && std::isnan(call.seconds)) seen.insert("NaN time");
      if (call.kind == CallKind::Resize && call.width == 1 && call.height == 1 && jumped)
        seen.insert("resize to 1x1 after a time jump");
      if (call.kind == CallKind::Spectrum)
        seen.insert("spectrum " + std::to_string(static_cast<int>(call.shape)));
    }
  }
  for (const char* wanted :
       {"resize to 1x1", "instance at 1x1", "second instance", "NaN value", "infinite value",
        "value out of range", "long text", "time back", "time jump forward", "NaN time",
        "resize to 1x1 after a time jump", "spectrum 0", "spectrum 1", "spectrum 2", "spectrum 3",
        "spectrum 4", "spectrum 5", "spectrum 6"})
    EXPECT_EQ(seen.count(wanted), 1u) << wanted;
}

}  // namespace
