/*
 * Builds the two check lists, one a protocol, from a single table, and answers lookups and the
 * `--list` printout from them. The table's ids lack their protocol part; entriesFor drops the rows
 * of the other protocol and puts "ffgl1." or "ffgl2." in front of the rest. checkList keeps both
 * results until the process ends, which lets findCheck index them by pointer. Row order is kept on
 * the way, so the table's order is also the printed order.
 */
#include "check/CheckList.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "plugin/FunctionNames.h"

namespace ffglhost {
namespace {

constexpr Severity kBreaks = Severity::BreaksHosts;
constexpr Severity kSome = Severity::BreaksSomeHosts;
constexpr Severity kRobust = Severity::Robustness;

// Which protocols an entry's check runs for.
enum Which { kBoth, kOnly1, kOnly2 };

// One line of the table before its protocol is settled. A kBoth row becomes two entries:
// "values.round-trip" is listed as "ffgl1.values.round-trip" and as "ffgl2.values.round-trip". A
// kOnly2 row yields the second form alone.
struct Row {
  Which which;
  // The part after the dot must match the slug the check is run under, since Checker::idOf joins
  // group id and slug with a dot to make the id it reports. For the shared setup rows it is the
  // slug without its leading "setup-".
  std::string localId;  // "group.check"
  Severity severity;
  std::string looksAt;
  // Last and with a default, so a row of four values, as the row functions below return, is an
  // ordinary check. Only rows that give a fifth value are Require or Setup.
  StepKind kind = StepKind::Check;
};

// "FF_SET_BEATINFO" as "set-beatinfo", "FF_CAP_SETTIME" as "settime".
std::string slugOf(std::string name) {
  // The longer prefix is tried first, because "FF_CAP_SETTIME" starts with "FF_" too: in the other
  // order it would end as "cap-settime" instead of "settime". A name with neither prefix is kept
  // whole.
  for (const char* prefix : {"FF_CAP_", "FF_"})
    if (name.rfind(prefix, 0) == 0) {
      name.erase(0, std::char_traits<char>::length(prefix));
      break;
    }
  // After the prefix is gone, "SET_BEATINFO" ends here as "set-beatinfo". The result goes into
  // ids, so a change to this rule renames checks that users pick with --only and --skip.
  for (char& c : name) c = c == '_' ? '-' : static_cast<char>(std::tolower(c));
  return name;
}

// Looks the name up as FFGL 2's for both lists, so a kBoth row has the same slug and text
// whichever protocol it ends up under.
std::string code(FFUInt32 value) { return functionName(value, Protocol::FFGL_2); }

// For per-instance codes that have to answer FF_FAIL to instance 0; FF_SETTIME gives
// "codes.settime-without-instance". FF_GETPARAMETERDISPLAY may also answer null, so its row is
// written out in the table.
Row withoutInstance(Which which, FFUInt32 value) {
  return {which, "codes." + codeSlug(value) + "-without-instance", kRobust,
          code(value) + " with instance 0 answers FF_FAIL"};
}

// For codes called with a null address in place of their record; FF_RESIZE gives
// "addresses.resize-null-record". The row for FF_INSTANTIATEGL is written out, as its text speaks
// of a viewport.
Row nullRecord(Which which, FFUInt32 value) {
  return {which, "addresses." + codeSlug(value) + "-null-record", kRobust,
          code(value) + " with a null record answers FF_FAIL"};
}

// For capabilities where a plain yes or no will do, whichever it is. One that needs a certain
// answer, such as FF_CAP_PROCESSOPENGL, which has to be FF_TRUE for FFGL 1, has a written-out row.
Row capability(Which which, FFUInt32 value, Severity severity) {
  return {which, "capabilities." + capabilitySlug(value), severity,
          std::string(capabilityName(value)) + " answers FF_TRUE or FF_FALSE"};
}

// The "cpu-" in the id marks the codes for CPU frames: FF_PROCESSFRAME gives
// "codes.cpu-processframe". Both protocols get these rows, so there is no Which to pass.
Row cpuCode(FFUInt32 value) {
  return {kBoth, "codes.cpu-" + codeSlug(value), kRobust,
          code(value) + " (CPU frames) with no record answers FF_FAIL"};
}

// The slug goes into the id and the other text completes the sentence: "viewport" and "the
// viewport" give "gl-state.viewport" and "a frame leaves the viewport as it found it".
Row glGroup(Which which, const char* slug, const char* what) {
  return {which, std::string("gl-state.") + slug, kBreaks,
          std::string("a frame leaves ") + what + " as it found it"};
}

// Every check and setup step, in the order the groups run them.
std::vector<Row> rows() {
  // A check needs a row here to be found, for findCheck answers null to an id without one. Checks
  // made once a parameter, option or buffer have a single row, since the "[3]" added to their id
  // is cut off before the lookup. Ids must be unique within a protocol: findCheck's map would keep
  // just the last of two equal ones. The shared setup rows stand at the end, while
  // gl-state.default-frames is a setup step of its own group and stays with it.
  std::vector<Row> list = {
      {kBoth, "records.info-record", kBreaks,
       "FF_GETINFO answers a PluginInfoStruct before the handshake", StepKind::Require},
      {kBoth, "records.api-version", kBreaks, "the record's API version is one of its protocol"},
      {kBoth, "records.unique-id", kBreaks, "the unique ID: printable, zero-filled"},
      {kBoth, "records.name", kBreaks, "the name: printable, zero-filled"},
      {kBoth, "records.type", kBreaks, "the plugin type: effect or source (or FFGL 2's mixer)"},
      {kBoth, "records.extended-info", kBreaks, "FF_GETEXTENDEDINFO: terminated, printable texts"},
      {kOnly2, "records.ffgl1-handshake-refused", kBreaks,
       "FF_INITIALISE (the 1.x handshake) answers FF_FAIL, so 1.x hosts refuse the plugin"},
      {kBoth, "records.initialise", kBreaks, "the handshake answers FF_SUCCESS"},
      {kBoth, "records.initialise-again", kBreaks, "a second handshake answers FF_SUCCESS"},
      {kOnly2, "records.short-name", kBreaks, "FF_GET_PLUGIN_SHORT_NAME: null or a readable text"},
      {kBoth, "records.deinitialise", kBreaks, "FF_DEINITIALISE answers FF_SUCCESS"},
      {kBoth, "records.reinitialise", kBreaks,
       "the handshake after FF_DEINITIALISE works, with the same parameter count"},
      {kBoth, "records.last-deinitialise", kBreaks, "a last FF_DEINITIALISE answers FF_SUCCESS"},
      {kBoth, "records.unload", kBreaks, "the module unloads with dlclose"},

      capability(kOnly1, FF_CAP_16BITVIDEO, kSome),
      capability(kOnly1, FF_CAP_24BITVIDEO, kSome),
      capability(kOnly1, FF_CAP_32BITVIDEO, kSome),
      capability(kOnly1, FF_CAP_PROCESSFRAMECOPY, kSome),
      capability(kBoth, FF_CAP_SETTIME, kSome),
      capability(kOnly2, FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION, kSome),
      {kOnly1, "capabilities.processopengl", kBreaks,
       "FF_CAP_PROCESSOPENGL answers FF_TRUE (the plugin draws with OpenGL)"},
      {kOnly1, "capabilities.copyorinplace", kSome,
       "FF_CAP_COPYORINPLACE answers a preference from 0 to 3"},
      {kOnly2, "capabilities.removed", kSome, "the capabilities FFGL 2 removed (0-4, 15) answer 0"},
      {kBoth, "capabilities.input-counts", kBreaks,
       "input frame counts: minimum no more than maximum, as the plugin's type needs"},
      {kBoth, "capabilities.unknown", kSome, "unknown capabilities answer FF_FALSE or FF_FAIL"},

      cpuCode(FF_PROCESSFRAME),
      cpuCode(FF_INSTANTIATE),
      cpuCode(FF_DEINSTANTIATE),
      cpuCode(FF_PROCESSFRAMECOPY),
      {kBoth, "codes.unknown", kSome,
       "function codes the plugin's protocol does not know answer FF_FAIL"},
      {kBoth, "codes.getparameterdisplay-without-instance", kRobust,
       "FF_GETPARAMETERDISPLAY with instance 0 answers null or FF_FAIL"},
      withoutInstance(kBoth, FF_SETPARAMETER),
      withoutInstance(kBoth, FF_GETPARAMETER),
      withoutInstance(kBoth, FF_GETINPUTSTATUS),
      withoutInstance(kBoth, FF_PROCESSOPENGL),
      withoutInstance(kBoth, FF_SETTIME),
      withoutInstance(kOnly2, FF_CONNECT),
      withoutInstance(kOnly2, FF_DISCONNECT),
      withoutInstance(kOnly2, FF_RESIZE),
      withoutInstance(kOnly2, FF_SET_PARAMETER_ELEMENT_VALUE),
      withoutInstance(kOnly2, FF_SET_BEATINFO),
      withoutInstance(kOnly2, FF_SET_HOSTINFO),
      withoutInstance(kOnly2, FF_SET_SAMPLERATE),
      withoutInstance(kOnly2, FF_GET_PARAMETER_EVENTS),
      withoutInstance(kOnly2, FF_ENABLE_PLUGIN_CAP),
      withoutInstance(kOnly2, FF_GET_PARAM_DISPLAY_NAME),
      withoutInstance(kBoth, FF_DEINSTANTIATEGL),

      {kBoth, "addresses.instantiategl-null-record", kRobust,
       "FF_INSTANTIATEGL with a null viewport answers FF_FAIL"},
      nullRecord(kBoth, FF_SETPARAMETER),
      nullRecord(kBoth, FF_PROCESSOPENGL),
      nullRecord(kBoth, FF_SETTIME),
      nullRecord(kOnly2, FF_RESIZE),
      nullRecord(kOnly2, FF_SET_BEATINFO),
      nullRecord(kOnly2, FF_SET_HOSTINFO),
      nullRecord(kOnly2, FF_GET_PARAMETER_EVENTS),
      nullRecord(kOnly2, FF_GET_PARAM_DISPLAY_NAME),
      nullRecord(kOnly2, FF_GET_RANGE),
      nullRecord(kOnly2, FF_GET_THUMBNAIL),
      nullRecord(kOnly2, FF_GET_PARAM_GROUP),
      {kBoth, "addresses.input-status-beyond", kRobust,
       "FF_GETINPUTSTATUS beyond the input count answers FF_FAIL"},
      {kBoth, "addresses.processframe-on-gl-instance", kRobust,
       "FF_PROCESSFRAME on an OpenGL instance answers FF_FAIL"},
      {kBoth, "addresses.unknown-on-instance", kSome,
       "unknown function codes on an instance answer FF_FAIL"},
      {kBoth, "addresses.settime", kSome,
       "FF_SETTIME with a time is answered, FF_SUCCESS when FF_CAP_SETTIME is on"},
      {kBoth, "addresses.draws-after", kRobust, "the instance still draws after the calls above"},
      {kBoth, "addresses.deinstantiate", kBreaks, "FF_DEINSTANTIATEGL answers FF_SUCCESS"},

      {kBoth, "parameters.count", kBreaks, "FF_GETNUMPARAMETERS answers a count",
       StepKind::Require},
      {kBoth, "parameters.definition", kBreaks,
       "each parameter's name, type and default (FFGL 2: and range), one check a parameter"},
      {kBoth, "parameters.distinct-names", kSome,
       "parameter names are distinct, so hosts can tell them apart"},
      {kBoth, "parameters.name-beyond", kRobust,
       "FF_GETPARAMETERNAME beyond the last index answers null or FF_FAIL"},
      {kBoth, "parameters.default-beyond", kRobust,
       "FF_GETPARAMETERDEFAULT beyond the last index answers FF_FAIL"},
      {kBoth, "parameters.type-beyond", kRobust,
       "FF_GETPARAMETERTYPE beyond the last index answers FF_FAIL"},
      {kOnly2, "parameters.range-beyond", kRobust,
       "FF_GET_RANGE beyond the last index answers FF_FAIL"},
      {kOnly2, "parameters.group-beyond", kRobust,
       "FF_GET_PARAM_GROUP beyond the last index answers FF_FAIL"},
      {kOnly2, "parameters.groups-are-runs", kSome,
       "groups are readable, each a run of consecutive parameters"},
      {kOnly2, "parameters.usage", kSome, "FF_GET_PARAMETER_USAGE answers 0 or 1 for each"},
      {kOnly2, "parameters.visibility", kSome,
       "FF_GET_PRAMETER_VISIBILITY answers 0 or 1 for each"},
      {kOnly2, "parameters.option-count", kBreaks,
       "FF_GET_NUM_PARAMETER_ELEMENTS answers an option's element count, one check an option"},
      {kOnly2, "parameters.option-names", kBreaks,
       "FF_GET_PARAMETER_ELEMENT_NAME answers a printable name for each element, one check an "
       "option"},
      {kOnly2, "parameters.option-values", kSome,
       "FF_GET_PARAMETER_ELEMENT_VALUE answers finite, distinct values, one check an option"},
      {kOnly2, "parameters.option-read-back", kBreaks,
       "each element's value set on an instance reads back the same, one check an option"},

      {kOnly2, "strings.group-within", kSome,
       "FF_GET_PARAM_GROUP copies no more than maxToWrite bytes, at lengths short and long"},
      {kOnly2, "strings.group-null-buffer", kRobust,
       "FF_GET_PARAM_GROUP into a null buffer answers FF_FAIL"},
      {kOnly2, "strings.group-no-room", kRobust,
       "FF_GET_PARAM_GROUP with a maxToWrite of 0 answers FF_FAIL and writes nothing"},
      {kOnly2, "strings.display-name-within", kSome,
       "FF_GET_PARAM_DISPLAY_NAME copies no more than maxToWrite bytes, at lengths short and "
       "long"},
      {kOnly2, "strings.display-name-null-buffer", kRobust,
       "FF_GET_PARAM_DISPLAY_NAME into a null buffer answers FF_FAIL"},
      {kOnly2, "strings.display-name-no-room", kRobust,
       "FF_GET_PARAM_DISPLAY_NAME with a maxToWrite of 0 answers FF_FAIL and writes nothing"},

      {kOnly2, "thumbnail.null-record", kRobust,
       "FF_GET_THUMBNAIL with a null record answers FF_FAIL"},
      {kOnly2, "thumbnail.size", kSome,
       "FF_GET_THUMBNAIL with a null buffer answers a size, or FF_FAIL and 0x0 for none",
       StepKind::Require},
      {kOnly2, "thumbnail.pixels", kSome, "the pixels fill width x height x 4 bytes and no more"},
      {kOnly2, "thumbnail.visible", kSome, "not every pixel of the thumbnail is transparent"},
      {kOnly2, "thumbnail.stable", kSome, "a second request gives the same pixels"},

      {kOnly2, "buffers.none", kSome, "the plugin has no buffer parameters (it takes no audio)"},
      {kOnly2, "buffers.bin-count", kSome,
       "FF_GET_NUM_PARAMETER_ELEMENTS answers a bin count a host can feed, one check a buffer"},
      {kOnly2, "buffers.usage", kSome,
       "FF_GET_PARAMETER_USAGE answers standard or FFT, one check a buffer"},
      {kOnly2, "buffers.element-null-record", kRobust,
       "FF_SET_PARAMETER_ELEMENT_VALUE with a null record answers FF_FAIL"},
      {kOnly2, "buffers.samplerate", kSome, "FF_SET_SAMPLERATE of 44100 Hz answers FF_SUCCESS"},
      {kOnly2, "buffers.read-back", kSome,
       "bins written with FF_SET_PARAMETER_ELEMENT_VALUE read back the same, one check a buffer"},
      {kOnly2, "buffers.writes-past-count", kRobust,
       "bin writes past the count answer FF_FAIL, one check a buffer"},
      {kOnly2, "buffers.odd-bins", kRobust,
       "NaN, infinite, negative and huge bins are taken without harm, one check a buffer"},
      {kOnly2, "buffers.value-zero", kRobust,
       "FF_GETPARAMETER on a buffer answers 0, one check a buffer"},
      {kOnly2, "buffers.deinstantiate", kBreaks, "FF_DEINSTANTIATEGL answers FF_SUCCESS"},

      {kBoth, "values.round-trip", kBreaks,
       "each parameter's value after instantiation, its display text and round trips, one check "
       "a parameter"},
      {kBoth, "values.set-beyond", kRobust,
       "FF_SETPARAMETER beyond the last index answers FF_FAIL"},
      {kBoth, "values.get-beyond", kRobust,
       "FF_GETPARAMETER beyond the last index answers FF_FAIL"},
      {kBoth, "values.display-beyond", kRobust,
       "FF_GETPARAMETERDISPLAY beyond the last index answers null or FF_FAIL"},
      {kBoth, "values.odd-floats", kRobust,
       "NaN, infinite and out-of-range floats are taken without harm to the next frame"},
      {kBoth, "values.deinstantiate", kBreaks, "FF_DEINSTANTIATEGL answers FF_SUCCESS"},

      {kBoth, "instances.three", kBreaks,
       "three instances at 640x360, 320x180 and 333x197 get distinct IDs", StepKind::Require},
      {kBoth, "instances.draw-in-turn", kBreaks, "the instances draw frames in turn"},
      {kBoth, "instances.own-values", kBreaks, "instances keep their own parameter values"},
      {kBoth, "instances.deinstantiate-middle", kBreaks,
       "de-instantiating the middle instance leaves the others drawing"},
      {kBoth, "instances.new-after-deinstantiate", kBreaks,
       "a new instance after a de-instantiation draws"},
      {kOnly2, "instances.resize", kBreaks,
       "FF_RESIZE to 333x197 and back, each followed by a frame at that size"},
      {kBoth, "instances.1x1", kSome, "a 1x1 viewport works"},
      {kBoth, "instances.0x0", kRobust, "a 0x0 viewport is refused with FF_FAIL or works"},
      {kBoth, "instances.deinstantiate-all", kBreaks,
       "every instance de-instantiates with FF_SUCCESS"},
      {kBoth, "instances.reinitialise", kBreaks,
       "the plugin can be de-initialised, initialised and used again"},

      {kOnly2, "gl-state.instantiate", kBreaks,
       "FF_INSTANTIATEGL leaves the GL state as it found it"},
      glGroup(kBoth, "framebuffer", "the framebuffer binding"),
      glGroup(kBoth, "viewport", "the viewport"),
      glGroup(kOnly1, "matrices", "the matrix mode and matrices"),
      glGroup(kBoth, "blending", "blending"),
      glGroup(kBoth, "enables", "the enabled capabilities"),
      glGroup(kBoth, "textures", "the texture bindings"),
      glGroup(kOnly1, "client-arrays", "the client arrays"),
      glGroup(kOnly2, "buffers", "the buffer and vertex array bindings"),
      glGroup(kBoth, "other", "the other state (colours, masks, sizes, program, stacks)"),
      {kBoth, "gl-state.error-flag", kBreaks, "a frame raises no GL error"},
      {kBoth, "gl-state.after-changes", kBreaks,
       "frames after every parameter changed (FFGL 2: and with a tempo) leave the GL state as "
       "they found it"},
      {kOnly2, "gl-state.deinstantiate", kBreaks,
       "FF_DEINSTANTIATEGL answers FF_SUCCESS and leaves the GL state as it found it"},
      {kBoth, "gl-state.default-frames", kBreaks,
       "frames with the default values answer FF_SUCCESS", StepKind::Setup},

      {kBoth, "setup.load", kBreaks, "the module loads and exports plugMain", StepKind::Setup},
      {kBoth, "setup.initialise", kBreaks, "the handshake answers FF_SUCCESS", StepKind::Setup},
      {kBoth, "setup.parameters", kBreaks, "the parameter table can be read", StepKind::Setup},
      {kBoth, "setup.gl", kBreaks, "an OpenGL context of the protocol's profile", StepKind::Setup},
      {kBoth, "setup.instantiate", kBreaks, "FF_INSTANTIATEGL answers an instance",
       StepKind::Setup},
      {kBoth, "setup.deinstantiate", kBreaks, "FF_DEINSTANTIATEGL answers FF_SUCCESS",
       StepKind::Setup},
      {kBoth, "setup.deinitialise", kBreaks, "FF_DEINITIALISE answers FF_SUCCESS", StepKind::Setup},
      {kBoth, "setup.between-checks", kBreaks,
       "the plugin does not crash or hang between two checks", StepKind::Setup},
  };
  return list;
}

std::vector<CheckEntry> entriesFor(Protocol protocol) {
  // Naming the one value to leave out lets kBoth rows through for either protocol without a second
  // test.
  const Which excluded = protocol == Protocol::FFGL_2 ? kOnly1 : kOnly2;
  std::vector<CheckEntry> entries;
  // The table is built anew on each call of rows(), and the loop keeps that temporary alive until
  // it ends. Its strings are copied into the entries, so nothing points back into it. CheckEntry
  // takes kind before looksAt, the reverse of Row.
  for (const Row& row : rows())
    if (row.which != excluded)
      entries.push_back({std::string(idPrefix(protocol)) + "." + row.localId, row.severity,
                         row.kind, row.looksAt});
  return entries;
}

}  // namespace

const char* severityName(Severity severity) {
  switch (severity) {
    case Severity::BreaksHosts:
      return "breaks hosts";
    case Severity::BreaksSomeHosts:
      return "breaks some hosts";
    case Severity::Robustness:
      return "robustness";
  }
  // Reached only by a value outside the enumeration, which then reads as the gravest severity;
  // without it such a value would run off the end of the function.
  return "breaks hosts";
}

// A prefix must not contain a dot: Checker::idOf takes the text before the first dot of a group id
// as the protocol part, so a group id of "ffgl2.gl-state" leads to "ffgl2.setup.load" for the load
// step.
const char* idPrefix(Protocol protocol) { return protocol == Protocol::FFGL_2 ? "ffgl2" : "ffgl1"; }

// The row functions for function codes make their ids with this, so a slug built elsewhere from
// the same code matches the table.
std::string codeSlug(FFUInt32 value) { return slugOf(code(value)); }

std::string capabilitySlug(FFUInt32 value) { return slugOf(capabilityName(value)); }

const std::vector<CheckEntry>& checkList(Protocol protocol) {
  // Both lists are built on the first call, whichever protocol is asked for, and stay unchanged
  // afterwards. Pointers and references to their entries therefore stay good, which findCheck
  // relies on.
  static const std::vector<CheckEntry> ffgl1 = entriesFor(Protocol::FFGL_1);
  static const std::vector<CheckEntry> ffgl2 = entriesFor(Protocol::FFGL_2);
  return protocol == Protocol::FFGL_2 ? ffgl2 : ffgl1;
}

const CheckEntry* findCheck(const std::string& id) {
  // Built once, on the first lookup. Ids of the two protocols cannot collide in one map, as their
  // first parts differ. The values point into checkList's static lists, so no entry is copied.
  static const std::map<std::string, const CheckEntry*> byId = [] {
    std::map<std::string, const CheckEntry*> map;
    for (Protocol protocol : {Protocol::FFGL_1, Protocol::FFGL_2})
      for (const CheckEntry& entry : checkList(protocol)) map[entry.id] = &entry;
    return map;
  }();
  // Cuts off the parameter index: "ffgl1.values.round-trip[3]" has its bracket at position 23, and
  // the first 23 characters are the listed id. Without a bracket, find gives npos and substr keeps
  // the whole text. A listed id must therefore not contain a bracket itself.
  const auto found = byId.find(id.substr(0, id.find('[')));
  // The match is on the full id, so "values.round-trip" without its protocol, or a group's name
  // alone, gives null.
  return found == byId.end() ? nullptr : found->second;
}

void printCheckList(FILE* out) {
  // The longest id of both protocols sets one width, so the columns line up across the two blocks.
  // It is an int because the * in a printf format takes one.
  int width = 0;
  for (Protocol protocol : {Protocol::FFGL_1, Protocol::FFGL_2})
    for (const CheckEntry& entry : checkList(protocol))
      width = std::max(width, static_cast<int>(entry.id.size()));
  for (Protocol protocol : {Protocol::FFGL_1, Protocol::FFGL_2}) {
    std::fprintf(out, "%s checks (%s plugins):\n", idPrefix(protocol), protocol.name());
    for (const CheckEntry& entry : checkList(protocol)) {
      // Setup steps get a note because a report does not show them when they pass. Require rows
      // print like ordinary checks.
      const char* note =
          entry.kind == StepKind::Setup ? " (a setup step, shown when it fails)" : "";
      // The 17 is the length of "breaks some hosts", the longest severity name; a longer one would
      // push the text after it out of line.
      std::fprintf(out, "  %-*s  %-17s  %s%s\n", width, entry.id.c_str(),
                   severityName(entry.severity), entry.looksAt.c_str(), note);
    }
  }
}

}  // namespace ffglhost
