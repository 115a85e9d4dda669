// Checks on live instances: null addresses and bad indices, several instances at once, odd
// viewports, FFGL 2's resize, and the plugin's life cycle around them.
#include <cmath>
#include <cstdio>
#include <set>

#include "check/Answers.h"
#include "check/CheckGroups.h"
#include "check/CheckList.h"
#include "check/CheckSession.h"
#include "plugin/FunctionNames.h"

namespace ffglhost {
namespace {

struct Size {
  int width;
  int height;
};

// Calls that take a record, with a null address: the per-instance ones on the instance, the
// others without one.
void checkNullRecords(Checker& c, const Module& module, Protocol protocol, FFInstanceID instance) {
  for (FFUInt32 code :
       {FF_RESIZE, FF_SET_BEATINFO, FF_SET_HOSTINFO, FF_GET_PARAMETER_EVENTS,
        FF_GET_PARAM_DISPLAY_NAME, FF_GET_RANGE, FF_GET_THUMBNAIL, FF_GET_PARAM_GROUP}) {
    if (!protocol.has(code)) continue;
    FFInstanceID on = driver::findCode(code)->needsInstance ? instance : nullptr;
    c.check(codeSlug(code) + "-null-record",
            std::string(functionName(code, protocol)) + " with a null record answers FF_FAIL",
            [&, code, on] { return expectFail(module.call(code, nullptr, on)); });
  }
}

// The first float of the table (FF_TYPE_STANDARD), or null.
const ParameterInfo* firstFloat(const ParameterTable& table) {
  for (const auto& parameter : table.all())
    if (parameter.type == FF_TYPE_STANDARD) return &parameter;
  return nullptr;
}

}  // namespace

void checkAddresses(Checker& c, const std::string& path, Protocol protocol) {
  CheckSession session(c, path, protocol);
  if (!session.load() || !session.initialise() || !session.openGL(320, 180)) return;
  const Module& module = session.module();

  c.check("instantiategl-null-record", "FF_INSTANTIATEGL with a null viewport answers FF_FAIL",
          [&] { return expectFail(module.call(FF_INSTANTIATEGL, nullptr)); });
  FFInstanceID instance = nullptr;
  if (!c.setup("setup-instantiate", "FF_INSTANTIATEGL answers an instance", [&] {
        const FFMixed answer = session.instantiate(320, 180);
        instance = instanceIn(answer);
        return instance ? pass() : failure("answered " + describeAnswer(answer));
      }))
    return;
  c.check("setparameter-null-record", "FF_SETPARAMETER with a null record answers FF_FAIL",
          [&] { return expectFail(module.call(FF_SETPARAMETER, nullptr, instance)); });
  c.check("processopengl-null-record", "FF_PROCESSOPENGL with a null record answers FF_FAIL",
          [&] { return expectFail(module.call(FF_PROCESSOPENGL, nullptr, instance)); });
  c.check("settime-null-record", "FF_SETTIME with a null time answers FF_FAIL",
          [&] { return expectFail(module.call(FF_SETTIME, nullptr, instance)); });
  checkNullRecords(c, module, protocol, instance);
  c.check("input-status-beyond", "FF_GETINPUTSTATUS beyond the input count answers FF_FAIL", [&] {
    const FFUInt32 maximum = module.call(FF_GETPLUGINCAPS, FF_CAP_MAXIMUMINPUTFRAMES).UIntValue;
    for (FFUInt32 index : {maximum, 0xFFFFFFFFu}) {
      const Outcome outcome = expectFail(module.call(FF_GETINPUTSTATUS, index, instance));
      if (!outcome.passed) return failure("index " + std::to_string(index) + " " + outcome.reason);
    }
    return pass();
  });
  c.check("processframe-on-gl-instance", "FF_PROCESSFRAME on an OpenGL instance answers FF_FAIL",
          [&] { return expectFail(module.call(FF_PROCESSFRAME, nullptr, instance)); });
  c.check("unknown-on-instance", "unknown function codes on an instance answer FF_FAIL", [&] {
    // The other generation's handshake: 34 is unknown to FFGL 1.5, and FFGL 2 dropped 1.
    const FFUInt32 otherHandshake = protocol.other().initialiseCode();
    for (FFUInt32 code : {otherHandshake, 99u, 0xFFFFFFFFu}) {
      const Outcome outcome = expectFail(module.call(code, 0u, instance));
      if (!outcome.passed) return failure("code " + std::to_string(code) + " " + outcome.reason);
    }
    return pass();
  });
  c.check("settime",
          "FF_SETTIME with a time is answered (FF_SUCCESS when the plugin takes the time)", [&] {
            double time = 12.5;
            const FFMixed answer = module.call(FF_SETTIME, &time, instance);
            if (module.call(FF_GETPLUGINCAPS, FF_CAP_SETTIME).UIntValue == FF_TRUE)
              return expectSuccess(answer);
            return pass("FF_CAP_SETTIME is off; answered " + describeAnswer(answer));
          });
  c.check("draws-after", "the instance still draws a frame after all that",
          [&] { return expectSuccess(session.frame(instance, 320, 180)); });
  c.check("deinstantiate", "FF_DEINSTANTIATEGL answers FF_SUCCESS",
          [&] { return expectSuccess(module.call(FF_DEINSTANTIATEGL, 0u, instance)); });
  session.deinitialise();
}

void checkInstances(Checker& c, const std::string& path, Protocol protocol) {
  CheckSession session(c, path, protocol);
  if (!session.load() || !session.initialise() || !session.readParameters() ||
      !session.openGL(640, 360))
    return;
  const Module& module = session.module();
  const Size sizes[] = {{640, 360}, {320, 180}, {333, 197}};
  FFInstanceID instances[3] = {};
  auto drawAll = [&](std::initializer_list<int> which) {
    for (int i : which) {
      const Outcome outcome =
          expectSuccess(session.frame(instances[i], sizes[i].width, sizes[i].height));
      if (!outcome.passed)
        return failure("instance " + std::to_string(i + 1) + " at " +
                       std::to_string(sizes[i].width) + "x" + std::to_string(sizes[i].height) +
                       ": " + outcome.reason);
    }
    return pass();
  };

  if (!c.require("three", "three instances at 640x360, 320x180 and 333x197 get distinct IDs", [&] {
        std::set<FFInstanceID> distinct;
        for (int i = 0; i < 3; ++i) {
          const FFMixed answer = session.instantiate(sizes[i].width, sizes[i].height);
          instances[i] = instanceIn(answer);
          if (!instances[i])
            return failure("instance " + std::to_string(i + 1) + ": FF_INSTANTIATEGL answered " +
                           describeAnswer(answer));
          distinct.insert(instances[i]);
        }
        return distinct.size() == 3 ? pass() : failure("two instances share an ID");
      }))
    return;
  c.check("draw-in-turn", "the instances draw frames in turn", [&] {
    for (int round = 0; round < 2; ++round) {
      const Outcome outcome = drawAll({0, 1, 2});
      if (!outcome.passed) return outcome;
    }
    return pass();
  });
  c.check("own-values", "instances keep their own parameter values", [&] {
    const ParameterInfo* first = firstFloat(session.table());
    if (!first) return pass("no float parameter to try");
    const float sentA = pointInRange(*first, 0.25f), sentB = pointInRange(*first, 0.75f);
    const float near = 0.01f * (first->max - first->min);
    session.setFloat(instances[0], first->index, sentA);
    session.setFloat(instances[1], first->index, sentB);
    const float a =
        ffBitsToFloat(module.call(FF_GETPARAMETER, first->index, instances[0]).UIntValue);
    const float b =
        ffBitsToFloat(module.call(FF_GETPARAMETER, first->index, instances[1]).UIntValue);
    session.setFloat(instances[0], first->index, first->defaultValue);
    session.setFloat(instances[1], first->index, first->defaultValue);
    if (!(std::fabs(a - sentA) <= near) || !(std::fabs(b - sentB) <= near)) {
      char text[160];
      std::snprintf(text, sizeof text, "set \"%s\" to %g and %g on two instances, read %g and %g",
                    first->name.c_str(), sentA, sentB, a, b);
      return failure(text);
    }
    return pass();
  });
  c.check("deinstantiate-middle", "de-instantiating the middle instance leaves the others drawing",
          [&] {
            const Outcome gone = expectSuccess(module.call(FF_DEINSTANTIATEGL, 0u, instances[1]));
            instances[1] = nullptr;
            if (!gone.passed) return failure("FF_DEINSTANTIATEGL " + gone.reason);
            return drawAll({0, 2});
          });
  c.check("new-after-deinstantiate", "a new instance after a de-instantiation draws", [&] {
    if (instances[1])
      module.call(FF_DEINSTANTIATEGL, 0u, instances[1]);  // the check before left out
    const FFMixed answer = session.instantiate(sizes[1].width, sizes[1].height);
    instances[1] = instanceIn(answer);
    if (!instances[1]) return failure("FF_INSTANTIATEGL answered " + describeAnswer(answer));
    return drawAll({1, 0, 2});
  });
  if (protocol.has(FF_RESIZE))
    c.check("resize", "FF_RESIZE to 333x197 and back, each followed by a frame at that size", [&] {
      for (const Size& size : {sizes[2], sizes[0]}) {
        FFGLViewportStruct viewport = {0, 0, static_cast<FFUInt32>(size.width),
                                       static_cast<FFUInt32>(size.height)};
        const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
        const Outcome resized = expectSuccess(module.call(FF_RESIZE, &viewport, instances[0]));
        if (!resized.passed) return failure("FF_RESIZE to " + at + " " + resized.reason);
        const Outcome drawn = expectSuccess(session.frame(instances[0], size.width, size.height));
        if (!drawn.passed) return failure("the frame at " + at + " " + drawn.reason);
      }
      return pass();
    });
  c.check("1x1", "a 1x1 viewport works", [&] {
    const FFMixed answer = session.instantiate(1, 1);
    FFInstanceID tiny = instanceIn(answer);
    if (!tiny) return failure("FF_INSTANTIATEGL answered " + describeAnswer(answer));
    const Outcome drawn = expectSuccess(session.frame(tiny, 1, 1));
    module.call(FF_DEINSTANTIATEGL, 0u, tiny);
    return drawn;
  });
  c.check("0x0", "a 0x0 viewport is refused with FF_FAIL or works", [&] {
    const FFMixed answer = session.instantiate(0, 0);
    FFInstanceID empty = instanceIn(answer);
    if (!empty) return expectFail(answer);
    const Outcome drawn = expectSuccess(session.frame(empty, 0, 0));
    module.call(FF_DEINSTANTIATEGL, 0u, empty);
    return drawn.passed ? pass("accepted and drawn") : drawn;
  });
  c.check("deinstantiate-all", "every instance de-instantiates with FF_SUCCESS", [&] {
    for (FFInstanceID& instance : instances) {
      if (!instance) continue;  // de-instantiated by a check whose follow-up was left out
      const Outcome outcome = expectSuccess(module.call(FF_DEINSTANTIATEGL, 0u, instance));
      instance = nullptr;
      if (!outcome.passed) return outcome;
    }
    return pass();
  });
  c.check("reinitialise", "the plugin can be de-initialised, initialised and used again", [&] {
    Outcome step = expectSuccess(module.call(FF_DEINITIALISE, 0u));
    if (!step.passed) return failure("FF_DEINITIALISE " + step.reason);
    step = expectSuccess(module.call(session.initialiseCode(), 0u));
    if (!step.passed) return failure(session.initialiseName() + " " + step.reason);
    const FFMixed answer = session.instantiate(320, 180);
    FFInstanceID again = instanceIn(answer);
    if (!again) return failure("FF_INSTANTIATEGL answered " + describeAnswer(answer));
    step = expectSuccess(session.frame(again, 320, 180));
    module.call(FF_DEINSTANTIATEGL, 0u, again);
    return step;
  });
  session.deinitialise();
}

}  // namespace ffglhost
