// The parameters group: the parameter count and each definition (with FFGL 2's range), the
// answers for indices beyond the last, FFGL 2's groups, usage and visibility, and each FFGL 2
// option's elements, their values set on an instance of its own.
#include <optional>
#include <set>

#include "check/Answers.h"
#include "check/GroupState.h"
#include "check/OptionChecks.h"
#include "check/ParameterAnswers.h"
#include "plugin/FunctionNames.h"

namespace ffglhost {
namespace {

// State shared by the steps of the group. The steps are built while count is still 0 and hold a
// reference to this object, so whatever depends on the count or the options has to be read inside
// their lambdas, once the count step has run, and the object must outlive the steps.
struct Parameters : GroupState {
  using GroupState::GroupState;
  FFUInt32 count = 0;  // FF_GETNUMPARAMETERS, once it answered

  // FFGL 1.5 names fill a 16-byte field; FFGL 2 names are terminated texts of any length.
  size_t nameLimit() const { return protocol().terminatedNames() ? 256 : FF_PARAM_NAME_LENGTH; }
  // Reads the name without judging it, for labels and for comparing; the definition checks report
  // a bad one. The limit is the caller's, since the field size depends on the protocol.
  std::string name(FFUInt32 index, size_t limit) const {
    return readText(addressIn(module().call(FF_GETPARAMETERNAME, index)), limit);
  }
  // Built anew from the current count, so it is empty until the count is answered, and for a
  // plugin with no parameters.
  std::vector<FFUInt32> all() const {
    std::vector<FFUInt32> indices(count);
    for (FFUInt32 index = 0; index < count; ++index) indices[index] = index;
    return indices;
  }
  // The indices of the option parameters, asked of the plugin the first time.
  const std::vector<FFUInt32>& options() {
    // The optional tells "not asked yet" from "none found", so a plugin without options is asked
    // once too. A first call before the count is known would store an empty list for good.
    if (!options_) options_ = optionIndices(module(), count);
    return *options_;
  }

 private:
  std::optional<std::vector<FFUInt32>> options_;
};

// Writes the answer straight into s.count, where later steps find it. A refused count stays there
// as well, so the step that runs this must end the group on failure; otherwise FF_FAIL would send
// the loops over 4294967295 indices. A count of 0 passes.
Outcome countAnswered(Parameters& s) {
  std::string reason;
  if (!readNumber(s.module().call(FF_GETNUMPARAMETERS, 0u), s.count, reason))
    return failure(reason);
  if (s.count == FF_FAIL) return failure("answered FF_FAIL");
  if (s.count > 4096) return failure("answered " + std::to_string(s.count));
  return pass(std::to_string(s.count));
}

// Compares names as cut to nameLimit. In a 16-byte field "Background Colour 1" and "Background
// Colour 2" both read "Background Colou" and count as the same name.
Outcome distinctNames(const Parameters& s) {
  std::set<std::string> seen;
  for (FFUInt32 index = 0; index < s.count; ++index) {
    const std::string name = s.name(index, s.nameLimit());
    if (!seen.insert(name).second)
      return failure("\"" + name + "\" is used twice, so hosts cannot tell them apart");
  }
  return pass();
}

// `code` for indices beyond the last answers FF_FAIL.
Step failsBeyondTheLast(Parameters& s, const char* slug, FFUInt32 code) {
  // The code is captured by value because the lambda runs after this function has returned. The
  // count is read when it runs, not when the step is declared.
  return check(slug, Severity::Robustness,
               std::string(functionName(code)) + " beyond the last index answers FF_FAIL",
               [&s, code] {
                 return beyondTheLast(s.count, [&s, code](FFUInt32 index) {
                   return expectFail(s.module().call(code, index));
                 });
               });
}

// Every parameter's answer to `code` is 0 or 1.
Step zeroOrOne(Parameters& s, const char* slug, FFUInt32 code) {
  // The protocol is known at declaration, so a code it lacks can be ruled out here with a plain
  // bool.
  return check(
             slug, Severity::BreaksSomeHosts,
             std::string(functionName(code, s.protocol())) + " answers 0 or 1 for every parameter",
             [&s, code] { return zeroOrOneForEach(s.module(), code, s.count); })
      .only(s.protocol().has(code));
}

// Each option's elements, and their values set on an instance of its own.
Steps optionSteps(Parameters& s) {
  // Given as functions, not as a finished list, because the options can be asked for only after
  // the count is known.
  const Items options = {"each option", [&s] { return s.options(); },
                         [&s](FFUInt32 index) {
                           return "option parameter " + std::to_string(index) + " \"" +
                                  s.name(index, 256) + "\"";
                         }};
  // Evaluated when a step is reached. It keeps a plugin without options from being given an OpenGL
  // context and an instance that no check would use.
  const auto hasOptions = [&s] { return !s.options().empty(); };
  // The order matters: the first three checks ask the plugin without an instance, then a context
  // and an instance are made for the read-back, and the instance is released after it.
  return {
      forEachItem(
          options,
          {
              checkEach("option-count", Severity::BreaksHosts, "an element count",
                        [&s](FFUInt32 index) { return optionElementCount(s.module(), index); }),
              checkEach("option-names", Severity::BreaksHosts, "a printable name for each element",
                        [&s](FFUInt32 index) { return optionElementNames(s.module(), index); }),
              checkEach("option-values", Severity::BreaksSomeHosts, "distinct element values",
                        [&s](FFUInt32 index) { return optionElementValues(s.module(), index); }),
          }),
      s.session.openGL(320, 180).when(hasOptions),
      s.session.instantiate(320, 180, OnFailure::EndGroup).when(hasOptions),
      forEachItem(options,
                  {
                      checkEach("option-read-back", Severity::BreaksHosts,
                                "each element's value reads back",
                                [&s](FFUInt32 index) {
                                  // The instance is fetched inside the lambda, since it exists
                                  // only once the instantiate step has run.
                                  return optionValuesReadBack(s.session, s.session.instance(),
                                                              index);
                                }),
                  }),
      s.session.deinstantiate().when(hasOptions),
  };
}

// Loading, initialising and the count come first because the later steps call the plugin or loop
// over s.count, and deinitialising comes last. The count is a requirement that ends the group,
// unlike the checks after it.
Steps parameterSteps(Parameters& s) {
  const Protocol protocol = s.protocol();
  const Items parameters = {"each parameter", [&s] { return s.all(); },
                            [&s](FFUInt32 index) {
                              return "parameter " + std::to_string(index) + " \"" +
                                     s.name(index, s.nameLimit()) + "\"";
                            }};
  return {
      s.session.load(),
      s.session.initialise(),
      require("count", Severity::BreaksHosts, "FF_GETNUMPARAMETERS answers a count",
              OnFailure::EndGroup, [&s] { return countAnswered(s); }),
      forEachItem(parameters,
                  {
                      checkEach("definition", Severity::BreaksHosts,
                                protocol.actualValues() ? "name, type, range and default"
                                                        : "name, type and default",
                                [&s](FFUInt32 index) {
                                  // The same choice as in the title above, so what a report
                                  // promises and what is judged stay in step.
                                  return s.protocol().actualValues()
                                             ? definitionWithRange(s.module(), index)
                                             : definition(s.module(), index);
                                }),
                  }),
      check("distinct-names", Severity::BreaksSomeHosts, "parameter names are distinct",
            [&s] { return distinctNames(s); }),
      check("name-beyond", Severity::Robustness,
            "FF_GETPARAMETERNAME beyond the last index answers null or FF_FAIL",
            [&s] {
              // A name is answered as an address, so null is a valid refusal here, next to the
              // FF_FAIL the other codes must give.
              return beyondTheLast(s.count, [&s](FFUInt32 index) {
                return expectNoAddress(s.module().call(FF_GETPARAMETERNAME, index));
              });
            }),
      failsBeyondTheLast(s, "default-beyond", FF_GETPARAMETERDEFAULT),
      failsBeyondTheLast(s, "type-beyond", FF_GETPARAMETERTYPE),
      check("range-beyond", Severity::Robustness,
            "FF_GET_RANGE beyond the last index answers FF_FAIL",
            [&s] { return rangeBeyondTheLast(s.module(), s.count); })
          .only(protocol.has(FF_GET_RANGE)),
      check("group-beyond", Severity::Robustness,
            "FF_GET_PARAM_GROUP beyond the last index answers FF_FAIL",
            [&s] { return groupBeyondTheLast(s.module(), s.count); })
          .only(protocol.has(FF_GET_PARAM_GROUP)),
      check("groups-are-runs", Severity::BreaksSomeHosts,
            "groups are readable, each a run of consecutive parameters",
            [&s] { return groupsAreRuns(s.module(), s.count); })
          .only(protocol.has(FF_GET_PARAM_GROUP)),
      zeroOrOne(s, "usage", FF_GET_PARAMETER_USAGE),
      zeroOrOne(s, "visibility", FF_GET_PRAMETER_VISIBILITY),
      Step(optionSteps(s)).only(protocol.has(FF_GET_PARAMETER_ELEMENT_NAME)),
      s.session.deinitialise(),
  };
}

}  // namespace

// The group is declared on the first call and lives until the program ends, so the returned
// reference stays valid.
const CheckGroup& parameterGroup() {
  static const CheckGroup group =
      declareGroup<Parameters>("parameters", "parameters", parameterSteps);
  return group;
}

}  // namespace ffglhost
