// Checks of FFGL 2's buffer parameters (type buffer), through which a host hands a plugin its
// audio: a bin count and a usage, bins written one by one (FF_SET_PARAMETER_ELEMENT_VALUE) and
// read back (FF_GET_PARAMETER_ELEMENT_VALUE), writes past the count refused, odd bins taken
// without harm, and FF_GETPARAMETER answering 0 on a buffer.
#include <cmath>
#include <string>
#include <vector>

#include "audio/FedBuffers.h"
#include "check/Answers.h"
#include "check/CheckGroups.h"
#include "check/CheckSession.h"

namespace ffglhost {
namespace {

// The pointers refer to the table's own entries, so the table must outlive them and stay
// unchanged.
std::vector<const ParameterInfo*> buffersOf(const ParameterTable& table) {
  std::vector<const ParameterInfo*> buffers;
  for (const auto& parameter : table.all())
    if (parameter.isBuffer()) buffers.push_back(&parameter);
  return buffers;
}

// The value travels as the float's bit pattern in an integer, not as a converted number. The
// element is passed on unchecked, which lets the same helper write past the count.
FFMixed writeBin(const Module& module, FFInstanceID instance, FFUInt32 parameter, FFUInt32 element,
                 float value) {
  SetParameterElementValueStruct record{parameter, element, ffNumber(ffFloatToBits(value))};
  return module.call(FF_SET_PARAMETER_ELEMENT_VALUE, &record, instance);
}

// A value of its own for each bin, so that a bin read from the wrong place shows.
float distinctBin(FFUInt32 element) { return 0.25f + 0.001f * static_cast<float>(element % 500); }

// The upper limit is the one isFedBuffer applies: 65536 bins pass, 65537 fail.
Outcome binCount(const ParameterInfo& buffer) {
  if (buffer.elements == 0) return failure("FF_GET_NUM_PARAMETER_ELEMENTS answers no bins");
  if (buffer.elements > kMostFedBins)
    return failure(std::to_string(buffer.elements) + " bins: more than a host feeds (" +
                   std::to_string(kMostFedBins) + ")");
  return pass(std::to_string(buffer.elements) + " bins");
}

Outcome usage(const ParameterInfo& buffer) {
  if (buffer.usage == FF_USAGE_FFT) return pass("FFT: a host feeds it audio");
  if (buffer.usage == FF_USAGE_STANDARD) return pass("standard: a host feeds it nothing");
  return failure("usage " + std::to_string(buffer.usage) + " is neither standard (0) nor FFT (1)");
}

// Every bin is written before the first is read, so a plugin that keeps one value for them all, or
// lets a write spill into a neighbour, is caught: bin 0 must still hold 0.25 after bin 1 was given
// 0.251.
Outcome binsReadBack(const Module& module, FFInstanceID instance, const ParameterInfo& buffer) {
  for (FFUInt32 k = 0; k < buffer.elements; ++k) {
    const Outcome written =
        expectSuccess(writeBin(module, instance, buffer.index, k, distinctBin(k)));
    if (!written.passed) return failure("writing bin " + std::to_string(k) + " " + written.reason);
  }
  for (FFUInt32 k = 0; k < buffer.elements; ++k) {
    GetParameterElementValueStruct request{buffer.index, k};
    const FFMixed answer = module.call(FF_GET_PARAMETER_ELEMENT_VALUE, &request, instance);
    // Bits are compared, not floats, so the value must come back exactly, without a tolerance.
    if (answer.UIntValue != ffFloatToBits(distinctBin(k)) || !upperBitsZero(answer))
      return failure("bin " + std::to_string(k) + " reads back " + describeAnswer(answer) +
                     " after " + std::to_string(distinctBin(k)) + " was written");
  }
  return pass();
}

Outcome writesPastTheCountFail(const Module& module, FFInstanceID instance,
                               const ParameterInfo& buffer) {
  // For 512 bins these are 512, the first index past the end, then 513, and 4294967295, where a
  // plugin's own index arithmetic in 32 bits could wrap around. The caller's limit on the count
  // keeps elements + 1 from wrapping here.
  for (FFUInt32 element : {buffer.elements, buffer.elements + 1, 0xFFFFFFFFu}) {
    const Outcome outcome = expectFail(writeBin(module, instance, buffer.index, element, 0.5f));
    if (!outcome.passed) return failure("bin " + std::to_string(element) + " " + outcome.reason);
  }
  return pass();
}

// The answers to the writes are ignored, so a plugin may refuse odd bins or take them; what is
// judged is that the frame drawn afterwards still answers FF_SUCCESS. Each value fills the whole
// buffer before its frame.
Outcome oddBinsTaken(CheckSession& session, FFInstanceID instance, const ParameterInfo& buffer) {
  // Zero comes last, so a run that gets through leaves ordinary bins behind for the checks that
  // follow.
  const float odd[] = {std::nanf(""), INFINITY, -INFINITY, -1.0f, 1e30f, 0.0f};
  for (float value : odd) {
    for (FFUInt32 k = 0; k < buffer.elements; ++k)
      writeBin(session.module(), instance, buffer.index, k, value);
    const Outcome drawn = expectSuccess(session.frame(instance, 320, 180));
    if (!drawn.passed)
      return failure("the frame after bins of " + std::to_string(value) + " " + drawn.reason);
  }
  return pass();
}

// Integer 0 and the float 0.0 share the same bits, so either passes; -0.0 has its sign bit set and
// fails.
Outcome valueIsZero(const Module& module, FFInstanceID instance, const ParameterInfo& buffer) {
  const FFMixed answer = module.call(FF_GETPARAMETER, buffer.index, instance);
  if (answer.UIntValue == 0 && upperBitsZero(answer)) return pass();
  return failure("FF_GETPARAMETER answers " + describeAnswer(answer) + ", not 0");
}

}  // namespace

// Works in two stages: counts and usages are judged from the parameter table alone, then OpenGL
// and an instance are set up for the checks that write bins. Each step of the setup depends on the
// one before it, so the first that fails ends the group.
void checkBuffers(Checker& c, const std::string& path, Protocol protocol) {
  CheckSession session(c, path, protocol);
  if (!session.load() || !session.initialise() || !session.readParameters()) return;
  const std::vector<const ParameterInfo*> buffers = buffersOf(session.table());
  if (buffers.empty()) {
    // A plugin without buffers still records one passed check, so the group does not come out
    // empty.
    c.check("none", "buffer parameters", [] { return pass("none: the plugin takes no audio"); });
    session.deinitialise();
    return;
  }
  for (const ParameterInfo* buffer : buffers) {
    // The parameter's index keeps the ids of several buffers apart, as in "bin-count[3]".
    const std::string index = "[" + std::to_string(buffer->index) + "]";
    c.check("bin-count" + index, parameterLabel(*buffer) + ": a bin count",
            [=] { return binCount(*buffer); });
    c.check("usage" + index, parameterLabel(*buffer) + ": a usage", [=] { return usage(*buffer); });
  }
  if (!session.openGL(320, 180)) return;
  const Module& module = session.module();
  FFInstanceID instance = nullptr;
  // The lambda fills `instance` through its reference capture; with no instance, none of the
  // checks below could run.
  if (!c.setup("setup-instantiate", "FF_INSTANTIATEGL answers an instance", [&] {
        const FFMixed answer = session.instantiate(320, 180);
        instance = instanceIn(answer);
        return instance ? pass() : failure("answered " + describeAnswer(answer));
      }))
    return;
  // The instance is a valid one, so the null record is the only thing wrong with the call.
  c.check(
      "element-null-record", "FF_SET_PARAMETER_ELEMENT_VALUE with a null record answers FF_FAIL",
      [&] { return expectFail(module.call(FF_SET_PARAMETER_ELEMENT_VALUE, nullptr, instance)); });
  c.check("samplerate", "FF_SET_SAMPLERATE of 44100 Hz answers FF_SUCCESS",
          [&] { return expectSuccess(module.call(FF_SET_SAMPLERATE, 44100u, instance)); });
  for (const ParameterInfo* buffer : buffers) {
    // A count of 0 or above the limit has already failed bin-count, and the loops over bins would
    // be empty or run to billions of calls. Usage is not tested here, so standard buffers go
    // through these checks too.
    if (buffer->elements == 0 || buffer->elements > kMostFedBins) continue;
    const std::string label = parameterLabel(*buffer);
    const std::string index = "[" + std::to_string(buffer->index) + "]";
    c.check("read-back" + index, label + ": bins written are read back",
            [&, buffer] { return binsReadBack(module, instance, *buffer); });
    c.check("writes-past-count" + index, label + ": bin writes past the count answer FF_FAIL",
            [&, buffer] { return writesPastTheCountFail(module, instance, *buffer); });
    c.check("odd-bins" + index,
            label + ": NaN, infinite, negative and huge bins are taken without harm",
            [&, buffer] { return oddBinsTaken(session, instance, *buffer); });
    c.check("value-zero" + index, label + ": FF_GETPARAMETER answers 0",
            [&, buffer] { return valueIsZero(module, instance, *buffer); });
  }
  // The instance is released before the plugin is deinitialised, and after the last check that
  // uses it.
  c.check("deinstantiate", "FF_DEINSTANTIATEGL answers FF_SUCCESS",
          [&] { return expectSuccess(module.call(FF_DEINSTANTIATEGL, 0u, instance)); });
  session.deinitialise();
}

}  // namespace ffglhost
