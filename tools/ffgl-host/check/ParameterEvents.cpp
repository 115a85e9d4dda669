/*
 * Presses an event parameter on a fresh instance and checks that the plugin announces what changes
 * as a result. pressAnnounced makes and releases the instance; pressOn takes a baseline, then
 * makes four calls: press, frame, release, frame. After each call it polls the pending events,
 * re-reads all parameters and lets judged compare them with the states before the call. The poll's
 * flags belong to that one call, so the order of call, poll and read must be kept. The states
 * after one call are the baseline for the next.
 */
#include "check/ParameterEvents.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "check/Answers.h"
#include "check/OptionChecks.h"
#include "check/StringCopies.h"
#include "plugin/OptionElements.h"

namespace ffglhost {
namespace {

// The flags flagNames has a word for; a flag outside this mask is shown as unknown. A flag added
// here needs an entry in its table too.
constexpr FFUInt64 kKnownFlags = FF_EVENT_FLAG_VISIBILITY | FF_EVENT_FLAG_DISPLAY_NAME |
                                 FF_EVENT_FLAG_VALUE | FF_EVENT_FLAG_ELEMENTS;
constexpr FFUInt32 kMostPending = 65536;  // more pending events than a host makes room for
// Held back from the plugin: readEntries allocates them but offers the smaller room, so a changed
// byte in them shows an overrun.
constexpr size_t kGuardEntries = 4;       // entries past the room the host made
constexpr unsigned char kGuard = 0xA5;    // what their bytes hold

// Flags by parameter, ORed over the entries a poll read.
using Announced = std::map<FFUInt32, FFUInt64>;

std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The value is kept as bits so that equality is exact. As a float, a NaN would differ from itself
// and look like a change at each read.
struct Element {
  std::string name;
  FFUInt32 value = 0;  // bits
  bool operator==(const Element& other) const { return name == other.name && value == other.value; }
};

// A parameter as a host re-reads it from the instance.
struct ParameterState {
  FFUInt32 value = 0;  // bits; a text parameter's is in `text`; a buffer's is not read
  std::string text;
  std::string displayName;
  std::string displayNameFault;  // why the display name could not be read; "" when it could
  FFUInt32 visibility = 0;
  std::vector<Element> elements;  // an option's, as read on the instance
};

// Look at the fault first: when it is set, announced may be empty or hold part of the entries. A
// refusal is no fault by itself.
struct Polled {
  Announced announced;
  std::string fault;     // how the answers broke the code's rules; "" when they did not
  bool refused = false;  // FF_FAIL: no events, as for a plugin that never changes its parameters
};

// Wraps the call so that wholeText and copiesWithin can make it with requests of their own. The
// module is held by reference and must outlive the copy.
Copy displayNameCopy(const Module& module, FFInstanceID instance) {
  return [&module, instance](GetStringStruct& request) {
    return module.call(FF_GET_PARAM_DISPLAY_NAME, &request, instance);
  };
}

// Takes what the plugin answers without judging it; a refused count gives an empty list. Faults
// are left to the option checks that invalid runs.
std::vector<Element> readElements(const Module& module, FFInstanceID instance, FFUInt32 index) {
  std::vector<Element> elements;
  const FFMixed count = module.call(FF_GET_NUM_PARAMETER_ELEMENTS, index, instance);
  if (isFail(count)) return elements;
  // The second bound keeps an absurd count from being walked; optionElementCount is what reports
  // it.
  for (FFUInt32 k = 0; k < count.UIntValue && k < kMostOptionElements; ++k) {
    GetParameterElementNameStruct named{index, k};
    GetParameterElementValueStruct valued{index, k};
    Element element;
    element.name = readText(addressIn(module.call(FF_GET_PARAMETER_ELEMENT_NAME, &named, instance)),
                            kOptionNameBytes);
    element.value = module.call(FF_GET_PARAMETER_ELEMENT_VALUE, &valued, instance).UIntValue;
    elements.push_back(element);
  }
  return elements;
}

ParameterState readState(const Module& module, FFInstanceID instance,
                         const ParameterInfo& parameter) {
  ParameterState state;
  const FFUInt32 index = parameter.index;
  // A text parameter answers with an address and others with bits, so the type decides which field
  // is filled. A buffer fills neither, and its value stays 0 in both states compared.
  if (parameter.isText())
    state.text = readText(addressIn(module.call(FF_GETPARAMETER, index, instance)));
  else if (!parameter.isBuffer())
    state.value = module.call(FF_GETPARAMETER, index, instance).UIntValue;
  // After a failed read the name is emptied, so two failed reads compare equal whatever was left
  // of the text. The reason stays in displayNameFault.
  if (!wholeText(displayNameCopy(module, instance), index, state.displayName,
                 state.displayNameFault))
    state.displayName.clear();
  state.visibility = module.call(FF_GET_PRAMETER_VISIBILITY, index, instance).UIntValue;
  if (parameter.isOption()) state.elements = readElements(module, instance, index);
  return state;
}

// One state for each entry of the table, in its order. judged looks them up by parameter.index, so
// an entry's position and its index must agree.
std::vector<ParameterState> readStates(const CheckSession& session, FFInstanceID instance) {
  std::vector<ParameterState> states;
  for (const ParameterInfo& parameter : session.table().all())
    states.push_back(readState(session.module(), instance, parameter));
  return states;
}

// The entries a poll wrote, or a fault when it wrote more than it said or past the room.
bool readEntries(const Module& module, FFInstanceID instance, FFUInt32 pending,
                 std::vector<ParamEventStruct>& entries, std::string& fault) {
  // For 3 pending events this makes 7 entries and offers the plugin 3; entries 3 to 6 must still
  // hold the guard bytes afterwards.
  std::vector<ParamEventStruct> room(pending + kGuardEntries);
  std::memset(room.data(), kGuard, room.size() * sizeof(ParamEventStruct));
  GetParamEventsStruct take{pending, room.data()};
  const Outcome taken = expectSuccess(module.call(FF_GET_PARAMETER_EVENTS, &take, instance));
  if (!taken.passed) {
    fault = "FF_GET_PARAMETER_EVENTS with room for " + std::to_string(pending) + " " + taken.reason;
    return false;
  }
  ParamEventStruct guard;
  std::memset(&guard, kGuard, sizeof guard);
  for (size_t k = pending; k < room.size(); ++k)
    if (std::memcmp(&room[k], &guard, sizeof guard) != 0) {
      fault = "FF_GET_PARAMETER_EVENTS wrote past the " + std::to_string(pending) +
              " entries the host made room for";
      return false;
    }
  // The plugin writes the number it delivered back into the request. Fewer than asked is accepted;
  // more must be refused before the copy below, which would otherwise take in guard entries or run
  // off the end of the room.
  if (take.numEvents > pending) {
    fault = "FF_GET_PARAMETER_EVENTS says it wrote " + std::to_string(take.numEvents) +
            " entries into room for " + std::to_string(pending);
    return false;
  }
  entries.assign(room.begin(), room.begin() + take.numEvents);
  return true;
}

// The events pending now, read as a host reads them: the count first, then the entries, which
// the plugin then clears.
Polled poll(const Module& module, FFInstanceID instance, FFUInt32 count) {
  Polled polled;
  // No room and a null buffer ask for the number of pending events alone.
  GetParamEventsStruct ask{0, nullptr};
  const FFMixed answer = module.call(FF_GET_PARAMETER_EVENTS, &ask, instance);
  // A refusal is kept apart from a fault: the plugin may simply have no events. The states are
  // compared all the same, so a change it makes is then reported as unannounced.
  if (wholeBits(answer) == FF_FAIL) {
    polled.refused = true;
    return polled;
  }
  const Outcome asked = expectSuccess(answer);
  if (!asked.passed) {
    polled.fault = "FF_GET_PARAMETER_EVENTS asked for the count " + asked.reason;
    return polled;
  }
  if (ask.numEvents == 0) return polled;
  // Tested before readEntries allocates, since the plugin's number decides how much memory is
  // taken.
  if (ask.numEvents > kMostPending) {
    polled.fault = "FF_GET_PARAMETER_EVENTS says " + std::to_string(ask.numEvents) +
                   " events are pending, more than a host makes room for";
    return polled;
  }
  std::vector<ParamEventStruct> entries;
  if (!readEntries(module, instance, ask.numEvents, entries, polled.fault)) return polled;
  for (const ParamEventStruct& entry : entries) {
    // Keeps indices past the table out of announced, because announcedNote uses them to look up
    // names there.
    if (entry.ParameterNumber >= count) {
      polled.fault = "FF_GET_PARAMETER_EVENTS announced parameter " +
                     std::to_string(entry.ParameterNumber) + ", past the last";
      return polled;
    }
    // Entries for one parameter are merged: 0x4 in one and 0x2 in another give 0x6, as if
    // announced together.
    polled.announced[entry.ParameterNumber] |= entry.eventFlags;
  }
  // Asks for the count once more. Events that survive being read would turn up again in the next
  // poll and be taken for that call's.
  GetParamEventsStruct again{0, nullptr};
  module.call(FF_GET_PARAMETER_EVENTS, &again, instance);
  if (again.numEvents != 0)
    polled.fault = "FF_GET_PARAMETER_EVENTS still has " + std::to_string(again.numEvents) +
                   " events pending once they were read: a host re-reads them at every poll";
  return polled;
}

std::string valueText(const ParameterInfo& parameter, const ParameterState& state) {
  return parameter.isText() ? "\"" + state.text + "\"" : number(ffBitsToFloat(state.value));
}

// Gives a text such as "(red=0, green=1)", or "()" for no elements.
std::string elementNames(const std::vector<Element>& elements) {
  std::string names;
  for (const Element& element : elements)
    names +=
        (names.empty() ? "" : ", ") + element.name + "=" + number(ffBitsToFloat(element.value));
  return "(" + names + ")";
}

// What changed from `before` to `after` without the flag that announces it.
void unannounced(const ParameterInfo& parameter, const ParameterState& before,
                 const ParameterState& after, FFUInt64 flags, bool momentary,
                 std::vector<std::string>& problems) {
  const bool valueChanged =
      parameter.isText() ? before.text != after.text : before.value != after.value;
  // The pressed parameter is excused here because the host itself sets its value to 1 and back to
  // 0. Its display name, visibility and elements still need their flags. A slider going from 0.5
  // to 1 with flags 0x2 is a problem, and the message then explains that 0x2 means the display
  // name.
  if (valueChanged && !momentary && !(flags & FF_EVENT_FLAG_VALUE))
    problems.push_back(
        "its value went from " + valueText(parameter, before) + " to " +
        valueText(parameter, after) + " unannounced (no FF_EVENT_FLAG_VALUE, 0x4)" +
        ((flags & FF_EVENT_FLAG_DISPLAY_NAME)
             ? ": 0x2, which the 2.1 and 2.2 headers called \"value\", makes hosts since 7.4.0 "
               "re-read the display name"
             : ""));
  if (before.displayName != after.displayName && !(flags & FF_EVENT_FLAG_DISPLAY_NAME))
    problems.push_back("its display name went from \"" + before.displayName + "\" to \"" +
                       after.displayName + "\" unannounced (no FF_EVENT_FLAG_DISPLAY_NAME, 0x2)");
  if (before.visibility != after.visibility && !(flags & FF_EVENT_FLAG_VISIBILITY))
    problems.push_back("its visibility went from " + std::to_string(before.visibility) + " to " +
                       std::to_string(after.visibility) +
                       " unannounced (no FF_EVENT_FLAG_VISIBILITY, 0x1)");
  if (!(before.elements == after.elements) && !(flags & FF_EVENT_FLAG_ELEMENTS))
    problems.push_back("its elements went from " + elementNames(before.elements) + " to " +
                       elementNames(after.elements) +
                       " unannounced (no FF_EVENT_FLAG_ELEMENTS, 0x8)");
}

// Compares the same fields as unannounced, but without excusing the pressed parameter. A field
// added to ParameterState has to be added in both places.
bool differs(const ParameterState& before, const ParameterState& after) {
  return before.value != after.value || before.text != after.text ||
         before.displayName != after.displayName || before.visibility != after.visibility ||
         !(before.elements == after.elements);
}

// Why the value a host re-reads is none the parameter can hold; "" when it can.
std::string valueFault(const ParameterInfo& parameter, const ParameterState& state) {
  // Texts and buffers hold no number to judge, and an event's value is just the press itself.
  if (parameter.isText() || parameter.isBuffer() || parameter.type == FF_TYPE_EVENT) return "";
  const float value = ffBitsToFloat(state.value);
  // An option is held to its elements, not to a range, and matched by bits. The elements were read
  // together with the value, so a list that changed at run time is judged as it is now.
  if (parameter.isOption()) {
    for (const Element& element : state.elements)
      if (element.value == state.value) return "";
    return "its value " + number(value) + " is none of its elements " +
           elementNames(state.elements);
  }
  if (parameter.type == FF_TYPE_BOOLEAN && value != 0.0f && value != 1.0f)
    return "its value " + number(value) + " is neither 0 nor 1";
  // Both ends are allowed, and the negated form makes a NaN fail.
  if (!(value >= parameter.min && value <= parameter.max))
    return "its value " + number(value) + " is outside its range " + number(parameter.min) + ".." +
           number(parameter.max);
  // 1.5 in a range of 0..10 passes the test above and fails here.
  if (parameter.type == FF_TYPE_INTEGER && value != std::floor(value))
    return "its value " + number(value) + " is no whole number";
  return "";
}

// What a parameter that changed or was announced must hold, as a host reads it again.
void invalid(const CheckSession& session, FFInstanceID instance, const ParameterInfo& parameter,
             const ParameterState& state, FFUInt64 flags, std::vector<std::string>& problems) {
  const std::string value = valueFault(parameter, state);
  if (!value.empty()) problems.push_back(value);
  if (!state.displayNameFault.empty()) {
    // A name that could not be read is reported once, with no further copies tried. The copies
    // into limited room are tried for an announced name, the case in which a host reads it again.
    problems.push_back("its display name: " + state.displayNameFault);
  } else if (flags & FF_EVENT_FLAG_DISPLAY_NAME) {
    const Outcome within =
        copiesWithin(displayNameCopy(session.module(), instance), parameter.index);
    if (!within.passed) problems.push_back("its display name: " + within.reason);
  }
  if (state.visibility > 1)
    problems.push_back("FF_GET_PRAMETER_VISIBILITY answers " + std::to_string(state.visibility));
  // The instance is passed so that the checks see its present elements, not the declared ones. As
  // each begins with readCount, a bad count is reported by all three.
  if (parameter.isOption())
    for (const auto& judge : {optionElementCount, optionElementNames, optionElementValues}) {
      const Outcome outcome = judge(session.module(), parameter.index, instance);
      if (!outcome.passed) problems.push_back("its elements: " + outcome.reason);
    }
}

// What is wrong with the parameters after one call: each change unannounced, and each parameter
// that changed or was announced holding what it must not.
std::vector<std::string> judged(const CheckSession& session, FFInstanceID instance, FFUInt32 event,
                                const std::vector<ParameterState>& before,
                                const std::vector<ParameterState>& after,
                                const Announced& announced) {
  std::vector<std::string> problems;
  for (const ParameterInfo& parameter : session.table().all()) {
    const FFUInt32 index = parameter.index;
    const auto found = announced.find(index);
    // A parameter missing from the map was not announced, which is the same as flags of 0.
    const FFUInt64 flags = found == announced.end() ? 0 : found->second;
    std::vector<std::string> own;
    unannounced(parameter, before[index], after[index], flags, index == event, own);
    // A parameter that neither changed nor was announced is not judged, so a fault it had before
    // is not blamed on this call.
    if (flags != 0 || differs(before[index], after[index]))
      invalid(session, instance, parameter, after[index], flags, own);
    for (const std::string& problem : own)
      problems.push_back(parameterLabel(parameter) + ": " + problem);
  }
  return problems;
}

// The words follow the order of the table below, not of the bits: 0x6 gives "value, display name".
// Bits outside kKnownFlags add "unknown flags" once, however many there are.
std::string flagNames(FFUInt64 flags) {
  std::string names;
  const std::pair<FFUInt64, const char*> known[] = {{FF_EVENT_FLAG_VALUE, "value"},
                                                    {FF_EVENT_FLAG_DISPLAY_NAME, "display name"},
                                                    {FF_EVENT_FLAG_VISIBILITY, "visibility"},
                                                    {FF_EVENT_FLAG_ELEMENTS, "elements"}};
  for (const auto& [flag, name] : known)
    if (flags & flag) names += (names.empty() ? "" : ", ") + std::string(name);
  if (flags & ~kKnownFlags) names += (names.empty() ? "" : ", ") + std::string("unknown flags");
  return names;
}

// "red (value), mode (elements, value)": what was announced over the press, for the pass's note.
std::string announcedNote(const ParameterTable& table, const Announced& all) {
  std::string note;
  // The map is sorted by parameter index, so the note lists parameters in the plugin's order.
  for (const auto& [index, flags] : all)
    note += (note.empty() ? "" : ", ") + table.all()[index].name + " (" + flagNames(flags) + ")";
  return note.empty() ? "nothing announced, nothing changed" : "announced " + note;
}

// One thing a host does, with the words that name it in a failure. Its function runs when the loop
// reaches it, not when the array is built.
struct Call {
  const char* after;  // "the press (1)"
  std::function<FFMixed()> make;
};

Outcome pressOn(CheckSession& session, FFInstanceID instance, FFUInt32 event, int width,
                int height) {
  const FFUInt32 count = session.parameterCount();
  // Drawn before the baseline so that what the plugin sets up in its first frame is not taken for
  // an effect of the press.
  const Outcome first = expectSuccess(session.frame(instance, width, height));
  if (!first.passed) return failure("a frame before the press " + first.reason);
  const Polled drained = poll(session.module(), instance, count);  // what instantiation raised
  if (!drained.fault.empty()) return failure("before the press: " + drained.fault);
  // Read after the pending events were drained; earlier changes are thus part of the baseline and
  // need no flag.
  std::vector<ParameterState> states = readStates(session, instance);
  // The frames are calls of their own because a plugin may act on a press at once or when it next
  // draws. Either way the change must be announced in the poll right after the call that made it.
  const Call calls[] = {
      {"the press (1)", [&] { return session.setFloat(instance, event, 1.0f); }},
      {"the frame after it", [&] { return session.frame(instance, width, height); }},
      {"the release (0)", [&] { return session.setFloat(instance, event, 0.0f); }},
      {"the next frame", [&] { return session.frame(instance, width, height); }},
  };
  Announced all;
  bool refused = drained.refused;
  for (const Call& call : calls) {
    const Outcome made = expectSuccess(call.make());
    const std::string after = std::string("after ") + call.after + ": ";
    if (!made.passed) return failure(std::string(call.after) + " " + made.reason);
    const Polled polled = poll(session.module(), instance, count);
    if (!polled.fault.empty()) return failure(after + polled.fault);
    const std::vector<ParameterState> now = readStates(session, instance);
    // Gets this poll's flags alone, not those gathered in all. A value changed by the press but
    // announced after the following frame therefore fails at the press.
    const std::vector<std::string> problems =
        judged(session, instance, event, states, now, polled.announced);
    // The problems of one call are reported together, joined by semicolons, and the calls after it
    // are not made.
    if (!problems.empty()) {
      std::string text;
      for (const std::string& problem : problems) text += (text.empty() ? "" : "; ") + problem;
      return failure(after + text);
    }
    // Gathered for the note of a pass; the judging is done by now.
    for (const auto& [index, flags] : polled.announced) all[index] |= flags;
    refused = refused || polled.refused;
    states = now;
  }
  // Reaching this point means no unannounced change was found, so a plugin that refuses the call
  // passes as long as it changes nothing.
  if (refused && all.empty())
    return pass("FF_GET_PARAMETER_EVENTS answers FF_FAIL; nothing changed");
  return pass(announcedNote(session.table(), all));
}

}  // namespace

Outcome pressAnnounced(CheckSession& session, FFUInt32 event, int width, int height) {
  const FFMixed answer = session.instantiateAt(width, height);
  const FFInstanceID instance = instanceIn(answer);
  // Without an instance there is nothing to press or to release, so this returns before both.
  if (!instance) return failure("FF_INSTANTIATEGL answered " + describeAnswer(answer));
  const Outcome outcome = pressOn(session, instance, event, width, height);
  // The outcome is held while the instance is released, so a failed press gives it back too.
  session.module().call(FF_DEINSTANTIATEGL, 0u, instance);
  return outcome;
}

}  // namespace ffglhost
