/*
 * Loads one plugin and drives it as a host would, either to report what can be fuzzed or to play a
 * list of calls, and writes tab-separated result lines to a sink. A Host holds the module, session
 * and GL context; a Player adds two instance slots and puts every call through play(), which sets
 * the host's state, makes the call and judges first the answer, then the GL state. Failures of the
 * plugin travel as strings, where "" means nothing is wrong. CannotPlay covers a plugin that
 * cannot be used at all and ends as an "E" line in both public functions.
 */
#include "fuzz/RunPlayer.h"

#include <memory>
#include <stdexcept>

#include "check/HostState.h"
#include "driver/Session.h"
#include "fuzz/FuzzTarget.h"
#include "glstate/Snapshot.h"
#include "headless/HeadlessGL.h"
#include "headless/HostGL.h"
#include "plugin/FunctionNames.h"
#include "plugin/InputTexture.h"
#include "plugin/ParameterTable.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

// The plugin cannot be played at all: it does not load or start, or there is no GL context.
class CannotPlay : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Any value is possible here, since a faulty plugin may answer neither of the two codes; such a
// value goes through describeAnswer as a number.
std::string answerText(FFUInt32 answer) {
  if (answer == FF_SUCCESS) return "FF_SUCCESS";
  if (answer == FF_FAIL) return "FF_FAIL";
  return describeAnswer(ffNumber(answer));
}

// "" for an answer of FF_SUCCESS or FF_FAIL (with `mustSucceed`, FF_SUCCESS alone), else why not.
std::string judgedAnswer(FFUInt32 code, FFUInt32 answer, Protocol protocol,
                         bool mustSucceed = false) {
  // FF_FAIL passes unless the caller sets mustSucceed, so a plugin may refuse a parameter value
  // but not a frame. A refused frame reads "... answered FF_FAIL" without the tail, because
  // FF_FAIL is still a valid code.
  if (answer == FF_SUCCESS || (answer == FF_FAIL && !mustSucceed)) return "";
  return std::string(functionName(code, protocol)) + " answered " + answerText(answer) +
         (answer == FF_FAIL ? "" : ", neither FF_SUCCESS nor FF_FAIL");
}

// Keeps a report short: with the limit of 6, eight items give the first six and then "; and 2
// more".
std::string joined(const std::vector<std::string>& items, size_t limit = 6) {
  std::string text;
  for (size_t i = 0; i < items.size() && i < limit; ++i) text += (i ? "; " : "") + items[i];
  if (items.size() > limit) text += "; and " + std::to_string(items.size() - limit) + " more";
  return text;
}

// An instance slot of the run: the instance, its size, the host's framebuffer of that size and the
// input frames an effect gets.
struct PlayedSlot {
  // Null means the slot has no live instance, either never made, ended or refused; play() passes
  // over calls to such a slot.
  FFInstanceID id = nullptr;
  FFUInt32 width = 0;
  FFUInt32 height = 0;
  // Stays after a de-instantiation and is replaced by the next fit().
  std::unique_ptr<headless::Framebuffer> framebuffer;
  // Null when the plugin asks for no input frames.
  std::unique_ptr<InputTexture> inputs;
};

// The plugin loaded, started and given a context, as both the description and a run need it.
class Host {
 public:
  // The session is built on the loaded module, so module_ must be initialised first, which the
  // order of the members below ensures. The checks then run from the earliest step to the latest,
  // so the reason given is the first thing that went wrong.
  explicit Host(const std::string& path) : module_(load(path)), session_(*module_) {
    if (!session_.info()) throw CannotPlay("FF_GETINFO answers no info record");
    if (!session_.started())
      throw CannotPlay(std::string(functionName(session_.handshakeCode(), protocol())) +
                       " answered FF_FAIL: the plugin does not start");
    try {
      // Made only after the handshake, since the profile asked for depends on the protocol the
      // session found.
      context_ = std::make_unique<headless::GLContext>(contextProfile(protocol()));
    } catch (const std::exception& error) {
      throw CannotPlay(std::string("no OpenGL context: ") + error.what());
    }
    // The plugin's own minimum decides how many input textures fit() makes; 0 makes none.
    inputCount_ = inputFramesFor(module_->capability(FF_CAP_MINIMUMINPUTFRAMES));
  }

  const Module& module() const { return *module_; }
  Protocol protocol() const { return session_.protocol(); }

  // The slot's framebuffer and input frames made for its size.
  void fit(PlayedSlot& slot, FFUInt32 width, FFUInt32 height) const {
    // Needs the GL context to exist, as it creates GL objects. It must run before prepareHostState
    // whenever the size changes, because that call takes the slot's framebuffer, width and height.
    slot.width = width;
    slot.height = height;
    slot.framebuffer =
        std::make_unique<headless::Framebuffer>(static_cast<int>(width), static_cast<int>(height));
    // Lets go of the old input frames before the new ones are made, so the two sets never exist
    // together, and leaves null when there are no inputs.
    slot.inputs.reset();
    if (inputCount_ > 0)
      slot.inputs = std::make_unique<InputTexture>(static_cast<int>(width),
                                                   static_cast<int>(height), inputCount_);
  }

 private:
  static std::unique_ptr<Module> load(const std::string& path) {
    try {
      // A load failure is turned into CannotPlay so that playRun, which catches only that type,
      // can report it.
      return loadModule(path);
    } catch (const HostError& error) {
      throw CannotPlay(error.what());
    }
  }

  std::unique_ptr<Module> module_;
  driver::Session session_;  // ends before the module goes
  // Declared last of the three owners, so it is destroyed first: the context goes, then the
  // session, then the module whose code the session calls.
  std::unique_ptr<headless::GLContext> context_;
  FFUInt32 inputCount_ = 0;
};

// Plays the calls of one run against one loaded plugin. The slots carry the state from call to
// call, so the calls must come in run order, and a slot's calls have an effect only between an
// instantiation that worked and its de-instantiation.
class Player {
 public:
  explicit Player(const std::string& path)
      : host_(path),
        fields_(host_.protocol().drawsInCoreProfile() ? glstate::coreSet()
                                                      : glstate::compatibilitySet()) {}

  // Ends the instances a run left live, for instance after a failed call. The body runs before the
  // members are destroyed, so the context and the module are still there.
  ~Player() {
    for (PlayedSlot& slot : slots_)
      if (slot.id) InstanceHandle(host_.module(), slot.id).deinstantiate();
  }

  // "" when the call went as the standard asks, else what went wrong.
  std::string play(const FuzzCall& call) {
    // The slot must be 0 or 1; it indexes the array unchecked.
    PlayedSlot& slot = slots_[call.slot];
    // Handled before the test for a live instance, since this is the one call that needs none.
    if (call.kind == CallKind::Instantiate) return instantiate(call, slot);
    if (!slot.id) return "";  // refused: a host has no instance to call
    // FFGL 2 hands over GL's defaults before every call and wants them back; FFGL 1.5 asks for
    // the state back after frames.
    const bool watched = protocol().defaultStateBetweenCalls() || call.kind == CallKind::Frame;
    // The framebuffer and inputs take the new size before the plugin hears of it, so the host
    // state set next already has the new viewport.
    if (call.kind == CallKind::Resize) host_.fit(slot, call.width, call.height);
    prepareHostState(protocol(), *slot.framebuffer, {0, 0, slot.width, slot.height});
    // Taken after prepareHostState, so that a difference found later comes from the call and not
    // from the host's own setup. It stays empty when the state is not watched, and is then not
    // compared.
    const glstate::Snapshot before = watched ? glstate::capture(fields_) : glstate::Snapshot();
    const std::string answer = perform(call, slot);
    if (call.kind == CallKind::Frame) glFlush();  // as a host presents each frame
    // A bad answer is reported ahead of any state change, so one call gives at most one reason.
    if (!answer.empty() || !watched) return answer;
    return stateLeft(call, before);
  }

 private:
  Protocol protocol() const { return host_.protocol(); }
  InstanceHandle handle(const PlayedSlot& slot) const { return {host_.module(), slot.id}; }

  std::string instantiate(const FuzzCall& call, PlayedSlot& slot) {
    if (slot.id) handle(slot).deinstantiate();  // a list edited by hand may make one on another
    // Cleared before the new attempt, so a refusal leaves the slot empty and not holding the ended
    // handle.
    slot.id = nullptr;
    host_.fit(slot, call.width, call.height);
    prepareHostState(protocol(), *slot.framebuffer, {0, 0, slot.width, slot.height});
    const glstate::Snapshot before = glstate::capture(fields_);
    // A refusal is not a failure of the run: slot.id becomes null and later calls to the slot are
    // passed over. For FFGL 2 the GL state is still compared after it.
    const FFMixed answer = host_.module().instantiate(call.width, call.height);
    slot.id = instanceIn(answer);
    const PlayedSlot& other = slots_[1 - call.slot];
    if (slot.id && slot.id == other.id) {
      // The handle belongs to the other slot, so it is dropped here; otherwise the destructor
      // would de-instantiate the same instance twice.
      slot.id = nullptr;
      return "FF_INSTANTIATEGL answered the handle of the instance in slot " +
             std::to_string(1 - call.slot) + ", which is live";
    }
    return protocol().defaultStateBetweenCalls() ? stateLeft(call, before) : "";
  }

  std::string perform(const FuzzCall& call, PlayedSlot& slot) {
    const InstanceHandle instance = handle(slot);
    switch (call.kind) {
      case CallKind::Deinstantiate: {
        const FFUInt32 answer = instance.deinstantiate();
        // Cleared before the answer is judged, so even after FF_FAIL the handle is not used again.
        slot.id = nullptr;
        return judgedAnswer(FF_DEINSTANTIATEGL, answer, protocol(), true);
      }
      case CallKind::Set: {
        // Text goes as a pointer into the call, which outlives the call to the plugin. A float
        // goes as its bit pattern, so NaN and infinities reach the plugin unconverted.
        const FFMixed value =
            call.isText ? ffPointer(call.text.c_str()) : ffNumber(ffFloatToBits(call.value));
        return judgedAnswer(FF_SETPARAMETER, instance.setParameter(call.parameter, value),
                            protocol());
      }
      case CallKind::Time:
        return judgedAnswer(FF_SETTIME, instance.setTime(call.seconds), protocol());
      case CallKind::Tempo:
        return judgedAnswer(FF_SET_BEATINFO, instance.setBeat({call.bpm, call.phase}), protocol());
      case CallKind::SampleRate:
        return judgedAnswer(FF_SET_SAMPLERATE, instance.setSampleRate(call.hertz), protocol());
      case CallKind::Spectrum:
        return spectrum(call, instance);
      case CallKind::Resize:
        return judgedAnswer(FF_RESIZE, instance.resize(call.width, call.height), protocol());
      case CallKind::Frame:
        // Success is required here, as it is for a de-instantiation: a live instance with its
        // framebuffer and inputs in place has no reason to refuse a frame.
        return judgedAnswer(FF_PROCESSOPENGL, instance.draw(target(slot)), protocol(), true);
      case CallKind::Instantiate:
        break;
    }
    return "";
  }

  std::string spectrum(const FuzzCall& call, const InstanceHandle& instance) const {
    const std::vector<float> bins = spectrumBins(call);
    // One call of the run becomes one plugin call per bin. FF_FAIL for a bin is accepted and the
    // loop goes on; any other odd answer stops it and names the bin, counted from 0.
    for (FFUInt32 bin = 0; bin < bins.size(); ++bin) {
      const std::string judged =
          judgedAnswer(FF_SET_PARAMETER_ELEMENT_VALUE,
                       instance.setElement(call.parameter, bin, bins[bin]), protocol());
      if (!judged.empty()) return judged + " for bin " + std::to_string(bin);
    }
    return "";
  }

  // The records belong to the slot's InputTexture, so the target must be used before the slot is
  // fitted again.
  static driver::DrawTarget target(PlayedSlot& slot) {
    driver::DrawTarget target{slot.framebuffer->name()};
    if (slot.inputs) {
      target.inputCount = slot.inputs->count();
      target.inputs = slot.inputs->records();
    }
    return target;
  }

  // What the call left of the state it found: "" when nothing; a GL error before any change.
  std::string stateLeft(const FuzzCall& call, const glstate::Snapshot& before) const {
    // Captured with the same field set as the earlier snapshot, so the two can be compared field
    // by field.
    const glstate::Snapshot after = glstate::capture(fields_);
    const std::string name = callName(call);
    const std::vector<std::string> errors =
        glstate::changes(before, after, glstate::Group::ErrorFlag);
    if (!errors.empty()) return name + " raised a GL error: " + joined(errors);
    const std::vector<std::string> changes = glstate::changes(before, after);
    return changes.empty() ? "" : name + " left the GL state changed: " + joined(changes);
  }

  // Gives the name for the state report alone; Frame leaves the switch and takes the last return.
  std::string callName(const FuzzCall& call) const {
    switch (call.kind) {
      case CallKind::Instantiate:
        return "FF_INSTANTIATEGL";
      case CallKind::Deinstantiate:
        return "FF_DEINSTANTIATEGL";
      case CallKind::Set:
        return "FF_SETPARAMETER";
      case CallKind::Time:
        return "FF_SETTIME";
      case CallKind::Tempo:
        return "FF_SET_BEATINFO";
      case CallKind::SampleRate:
        return "FF_SET_SAMPLERATE";
      case CallKind::Spectrum:
        return "FF_SET_PARAMETER_ELEMENT_VALUE";
      case CallKind::Resize:
        return "FF_RESIZE";
      case CallKind::Frame:
        break;
    }
    return "FF_PROCESSOPENGL";
  }

  // Must stay first: fields_ is chosen from the protocol of host_, and the slots, destroyed before
  // it, need its GL context to free their objects.
  Host host_;
  const glstate::FieldSet& fields_;
  PlayedSlot slots_[2];
};

// The target from the plugin's parameter table: FFT buffers with their bins, options with their
// elements' values.
FuzzTarget fuzzTargetOf(Protocol protocol, const ParameterTable& table) {
  FuzzTarget target;
  target.protocol = protocol;
  for (const ParameterInfo& info : table.all()) {
    FuzzParameter parameter;
    parameter.index = info.index;
    parameter.type = info.type;
    parameter.min = info.min;
    parameter.max = info.max;
    parameter.defaultValue = info.defaultValue;
    parameter.text = info.isText();
    // A buffer of another usage gets no bins here, so only FFT buffers carry a bin count from the
    // table.
    if (info.isBuffer() && info.usage == FF_USAGE_FFT) parameter.bins = info.elements;
    for (const OptionElement& element : info.options) parameter.options.push_back(element.value);
    target.parameters.push_back(parameter);
  }
  return target;
}

// Tries the plugin as a run would start: an instance at 640x360 and a frame; why not, or "".
std::string firstInstanceProblem(const Host& host) {
  PlayedSlot slot;
  host.fit(slot, 640, 360);
  prepareHostState(host.protocol(), *slot.framebuffer, {0, 0, 640, 360});
  const FFMixed answer = host.module().instantiate(640, 360);
  slot.id = instanceIn(answer);
  // Nothing to end in this case, so it returns before a handle is made.
  if (!slot.id)
    return "FF_INSTANTIATEGL at 640x360 answered " + describeAnswer(answer) +
           ": there is no instance to fuzz";
  const InstanceHandle instance(host.module(), slot.id);
  driver::DrawTarget target{slot.framebuffer->name()};
  if (slot.inputs) {
    target.inputCount = slot.inputs->count();
    target.inputs = slot.inputs->records();
  }
  const FFUInt32 drawn = instance.draw(target);
  // Ended before the drawn answer is judged, so the instance does not outlive the function when
  // the frame failed.
  instance.deinstantiate();
  return drawn == FF_SUCCESS ? "" : "its first frame at 640x360 answered " + answerText(drawn);
}

}  // namespace

void describeForFuzzing(const std::string& modulePath, const LineSink& sink) {
  try {
    const Host host(modulePath);
    const ParameterTable table = ParameterTable::read(host.module(), host.protocol());
    const std::string problem = firstInstanceProblem(host);
    // Thrown before the first target line is sent, so a reader gets either the whole description
    // or an "E" line for this problem, not a mix.
    if (!problem.empty()) throw CannotPlay(problem);
    for (const std::string& line : targetLines(fuzzTargetOf(host.protocol(), table))) sink(line);
    sink("D");
  } catch (const CannotPlay& error) {
    sink(std::string("E\t") + error.what());
  } catch (const HostError& error) {
    sink(std::string("E\t") + error.what());
  }
}

void playRun(const std::string& modulePath, const std::vector<FuzzCall>& calls,
             const LineSink& sink) {
  // Held by pointer so that only the construction lies inside the try, while the player lives to
  // the end of the function.
  std::unique_ptr<Player> player;
  try {
    player = std::make_unique<Player>(modulePath);
  } catch (const CannotPlay& error) {
    sink(std::string("E\t") + error.what());
    return;
  }
  for (size_t i = 0; i < calls.size(); ++i) {
    // Sent before the call is made: if the plugin crashes or hangs in it, the last "C" line names
    // the call.
    sink("C\t" + std::to_string(i));
    std::string failure = player->play(calls[i]);
    // Tabs separate the fields and a line break would end the report line, so both become spaces
    // in the plugin-dependent text.
    for (char& c : failure)
      if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    if (!failure.empty()) {
      sink("F\t" + std::to_string(i) + "\t" + failure);
      return;
    }
  }
  // Reached only when no call failed. The player is destroyed after this line, so instances still
  // live are ended after the report.
  sink("D");
}

}  // namespace ffglhost
