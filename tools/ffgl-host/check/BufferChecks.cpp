// The buffers group: FFGL 2's buffer parameters (type buffer), through which a host hands a plugin
// its audio: a bin count and a usage, bins written one by one (FF_SET_PARAMETER_ELEMENT_VALUE) and
// read back (FF_GET_PARAMETER_ELEMENT_VALUE), writes past the count refused, odd bins taken
// without harm, and FF_GETPARAMETER answering 0 on a buffer.
#include <cmath>
#include <string>
#include <vector>

#include "audio/FedBuffers.h"
#include "check/Answers.h"
#include "check/GroupState.h"

namespace ffglhost {
namespace {

FFMixed writeBin(const Module& module, FFInstanceID instance, FFUInt32 parameter, FFUInt32 element,
                 float value) {
  // The record carries the value as the bit pattern of the float inside an integer number, so it
  // arrives unchanged, NaN and infinities included. The record is a local: its address holds for
  // this call only.
  SetParameterElementValueStruct record{parameter, element, ffNumber(ffFloatToBits(value))};
  return module.call(FF_SET_PARAMETER_ELEMENT_VALUE, &record, instance);
}

// A value of its own for each bin, so that a bin read from the wrong place shows.
float distinctBin(FFUInt32 element) { return 0.25f + 0.001f * static_cast<float>(element % 500); }

// Passes from 1 up to and including kMostFedBins: 65536 bins pass, 65537 fail. The count was read
// with the parameter table, so nothing is called here.
Outcome binCount(const ParameterInfo& buffer) {
  if (buffer.elements == 0) return failure("FF_GET_NUM_PARAMETER_ELEMENTS answers no bins");
  if (buffer.elements > kMostFedBins)
    return failure(std::to_string(buffer.elements) + " bins: more than a host feeds (" +
                   std::to_string(kMostFedBins) + ")");
  return pass(std::to_string(buffer.elements) + " bins");
}

// Both known usages pass, with a note of what they mean for the sound; any other number fails.
Outcome usage(const ParameterInfo& buffer) {
  if (buffer.usage == FF_USAGE_FFT) return pass("FFT: a host feeds it audio");
  if (buffer.usage == FF_USAGE_STANDARD) return pass("standard: a host feeds it nothing");
  return failure("usage " + std::to_string(buffer.usage) + " is neither standard (0) nor FFT (1)");
}

// Writes all the bins before it reads the first one back. A plugin that keeps a single value for
// the whole buffer would pass if each bin were read right after its write; this way bin 0 gives
// back the last value written and fails. The values repeat every 500 bins, so bins 0 and 500 both
// hold 0.25 and a mix-up of those two does not show.
Outcome binsReadBack(const Module& module, FFInstanceID instance, const ParameterInfo& buffer) {
  for (FFUInt32 k = 0; k < buffer.elements; ++k) {
    const Outcome written =
        expectSuccess(writeBin(module, instance, buffer.index, k, distinctBin(k)));
    if (!written.passed) return failure("writing bin " + std::to_string(k) + " " + written.reason);
  }
  for (FFUInt32 k = 0; k < buffer.elements; ++k) {
    GetParameterElementValueStruct request{buffer.index, k};
    const FFMixed answer = module.call(FF_GET_PARAMETER_ELEMENT_VALUE, &request, instance);
    // Compares bit patterns, not floats: the plugin must give back exactly what it got, with no
    // rounding or scaling, and with a zero upper half.
    if (answer.UIntValue != ffFloatToBits(distinctBin(k)) || !upperBitsZero(answer))
      return failure("bin " + std::to_string(k) + " reads back " + describeAnswer(answer) +
                     " after " + std::to_string(distinctBin(k)) + " was written");
  }
  return pass();
}

Outcome writesPastTheCountFail(const Module& module, FFInstanceID instance,
                               const ParameterInfo& buffer) {
  // Bins count from 0, so in a buffer of 512 bins the first refused is 512, followed by 513 and
  // 4294967295.
  for (FFUInt32 element : {buffer.elements, buffer.elements + 1, 0xFFFFFFFFu}) {
    const Outcome outcome = expectFail(writeBin(module, instance, buffer.index, element, 0.5f));
    if (!outcome.passed) return failure("bin " + std::to_string(element) + " " + outcome.reason);
  }
  return pass();
}

// Fills the whole buffer with one odd value at a time and draws a frame after each, so a failure
// names the value that led to it.
Outcome oddBinsTaken(CheckSession& session, FFInstanceID instance, const ParameterInfo& buffer) {
  // The zeros come last, so a buffer that took the writes is left silent for the steps that
  // follow.
  const float odd[] = {std::nanf(""), INFINITY, -INFINITY, -1.0f, 1e30f, 0.0f};
  for (float value : odd) {
    // The answers to these writes are not judged: a plugin may refuse an odd value, as long as the
    // next frame is still drawn.
    for (FFUInt32 k = 0; k < buffer.elements; ++k)
      writeBin(session.module(), instance, buffer.index, k, value);
    const Outcome drawn = expectSuccess(session.frame(instance, 320, 180));
    if (!drawn.passed)
      return failure("the frame after bins of " + std::to_string(value) + " " + drawn.reason);
  }
  return pass();
}

// The lower half must be 0 as well as the upper one; a float of 0.0 has the same bits, so either
// reading of the answer agrees.
Outcome valueIsZero(const Module& module, FFInstanceID instance, const ParameterInfo& buffer) {
  const FFMixed answer = module.call(FF_GETPARAMETER, buffer.index, instance);
  if (answer.UIntValue == 0 && upperBitsZero(answer)) return pass();
  return failure("FF_GETPARAMETER answers " + describeAnswer(answer) + ", not 0");
}

struct Buffers : GroupState {
  using GroupState::GroupState;
  FFInstanceID instance() const { return session.instance(); }
  // Uses the parameter's index as its position in the table, so the table must list the parameters
  // in index order from 0.
  const ParameterInfo& buffer(FFUInt32 index) const { return session.table().all()[index]; }
  // The buffer parameters; with `fed`, only those whose bin count a host can feed.
  std::vector<FFUInt32> buffers(bool fed = false) const {
    std::vector<FFUInt32> indices;
    // The narrower list goes by the bin count alone: a buffer of standard usage is in it too,
    // though a host sends that one no sound.
    for (const ParameterInfo& parameter : session.table().all())
      if (parameter.isBuffer() &&
          (!fed || (parameter.elements > 0 && parameter.elements <= kMostFedBins)))
        indices.push_back(parameter.index);
    return indices;
  }
};

// The steps for a plugin with buffer parameters.
Steps stepsWithBuffers(Buffers& s) {
  const auto label = [&s](FFUInt32 index) { return parameterLabel(s.buffer(index)); };
  // The lists are functions, so the table is looked up when they are called and not while the
  // steps are being built. Count and usage are judged on every buffer, while the steps that write
  // bins use the second list: a buffer with 0 bins fails its count and is then left out of the
  // writing.
  const Items buffers = {"each buffer", [&s] { return s.buffers(); }, label};
  const Items fed = {"each buffer", [&s] { return s.buffers(true); }, label};
  return {
      forEachItem(buffers,
                  {
                      checkEach("bin-count", Severity::BreaksSomeHosts, "a bin count",
                                [&s](FFUInt32 index) { return binCount(s.buffer(index)); }),
                      checkEach("usage", Severity::BreaksSomeHosts, "a usage",
                                [&s](FFUInt32 index) { return usage(s.buffer(index)); }),
                  }),
      s.session.openGL(320, 180),
      s.session.instantiate(320, 180, OnFailure::EndGroup),
      check("element-null-record", Severity::Robustness,
            "FF_SET_PARAMETER_ELEMENT_VALUE with a null record answers FF_FAIL",
            [&s] {
              // The instance is a live one, so that the null record is the only thing wrong with
              // the call.
              return expectFail(
                  s.module().call(FF_SET_PARAMETER_ELEMENT_VALUE, nullptr, s.instance()));
            }),
      check(
          "samplerate", Severity::BreaksSomeHosts,
          "FF_SET_SAMPLERATE of 44100 Hz answers FF_SUCCESS",
          [&s] { return expectSuccess(s.module().call(FF_SET_SAMPLERATE, 44100u, s.instance())); }),
      forEachItem(
          fed,
          {
              checkEach("read-back", Severity::BreaksSomeHosts, "bins written are read back",
                        [&s](FFUInt32 index) {
                          return binsReadBack(s.module(), s.instance(), s.buffer(index));
                        }),
              checkEach("writes-past-count", Severity::Robustness,
                        "bin writes past the count answer FF_FAIL",
                        [&s](FFUInt32 index) {
                          return writesPastTheCountFail(s.module(), s.instance(), s.buffer(index));
                        }),
              checkEach("odd-bins", Severity::Robustness,
                        "NaN, infinite, negative and huge bins are taken without harm",
                        [&s](FFUInt32 index) {
                          // Takes the session and not just the module, because it draws frames
                          // between the writes.
                          return oddBinsTaken(s.session, s.instance(), s.buffer(index));
                        }),
              checkEach("value-zero", Severity::Robustness, "FF_GETPARAMETER answers 0",
                        [&s](FFUInt32 index) {
                          return valueIsZero(s.module(), s.instance(), s.buffer(index));
                        }),
          }),
      s.session.deinstantiateCheck(),
  };
}

// The two conditions are exact opposites, so a plugin gets either the note that it has no buffers
// or the full set of steps. Both depend on the parameter table, which is why the parameters are
// read before them.
Steps bufferSteps(Buffers& s) {
  return {
      s.session.load(),
      s.session.initialise(),
      s.session.readParameters(),
      check("none", Severity::BreaksSomeHosts, "buffer parameters",
            [] { return pass("none: the plugin takes no audio"); })
          .when([&s] { return s.buffers().empty(); }),
      Step(stepsWithBuffers(s)).when([&s] { return !s.buffers().empty(); }),
      s.session.deinitialise(),
  };
}

}  // namespace

// Made once, on the first call; later calls return the same group.
const CheckGroup& bufferGroup() {
  static const CheckGroup group = declareGroup<Buffers>("buffers", "buffers", bufferSteps);
  return group;
}

}  // namespace ffglhost
