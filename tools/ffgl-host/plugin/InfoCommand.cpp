// `ffgl-host info`: what a host learns about a plugin before showing it, in the terms of the
// standard the plugin speaks: FFGL 1.5's records, capabilities and 0..1 parameters, or FFGL 2's
// short name, thumbnail, ranges, groups and display names as well.
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "Commands.h"
#include "headless/HeadlessGL.h"
#include "plugin/CrashGuard.h"
#include "plugin/FunctionNames.h"
#include "plugin/HostCalls.h"
#include "plugin/InfoJson.h"
#include "plugin/LoadedPlugin.h"
#include "plugin/ParameterTable.h"
#include "plugin/TextTable.h"
#include "plugin/Thumbnail.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

// Three outcomes, because a plugin may answer neither FF_TRUE nor FF_FALSE; whatever is left over
// is shown as FF_FAIL. For answers that are counts use countText, since a count of 2 would end up
// in that last case.
const char* yesNo(FFUInt32 answer) {
  if (answer == FF_TRUE) return "yes";
  if (answer == FF_FALSE) return "no";
  return "FF_FAIL";
}

// FF_FAIL is itself an FFUInt32, so it is tested first; otherwise it would be printed as a very
// large count.
std::string countText(FFUInt32 answer) {
  return answer == FF_FAIL ? "FF_FAIL" : std::to_string(answer);
}

// Text defaults are quoted so that an empty one still shows, as "". Numbers get up to six
// significant digits without trailing zeros: 0.5 prints as 0.5 and 1.0 as 1, which fits well
// within the 32 bytes.
std::string defaultText(const ParameterInfo& parameter) {
  if (parameter.isText()) return "\"" + parameter.defaultText + "\"";
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", parameter.defaultValue);
  return text;
}

const char* typeText(FFUInt32 type, Protocol protocol) {
  // Tested apart from the switch because the mixer type counts only where the protocol has mixers;
  // under another protocol the same number falls through to "unknown type".
  if (protocol.hasMixers() && type == FF_MIXER) return "mixer";
  switch (type) {
    case FF_SOURCE:
      return "source";
    case FF_EFFECT:
      return "effect";
    default:
      return "unknown type";
  }
}

}  // namespace

// Makes a temporary GL context and a 640x480 instance just to ask for the texts. Failures caught
// here do not end the command: the reason goes into note, and a note that is not empty tells the
// printers to disregard both lists.
InstanceTexts readInstanceTexts(const LoadedPlugin& plugin, const ParameterTable& table) {
  InstanceTexts texts;
  // Both lists get one entry per parameter before anything can throw, so indexing them by
  // parameter.index stays valid after a failure. This relies on each index being below the table's
  // size.
  texts.displays.resize(table.all().size());
  texts.displayNames.resize(table.all().size());
  try {
    // The order of these three locals matters: they are destroyed in reverse, so the instance goes
    // first, while its framebuffer and context still exist.
    headless::GLContext context(contextProfile(plugin.protocol()));
    headless::Framebuffer framebuffer(640, 480);
    const std::unique_ptr<Instance> instance = makeInstance(plugin.module(), 640, 480);
    for (const auto& parameter : table.all()) {
      texts.displays[parameter.index] = instance->displayText(parameter.index);
      // Asked only where the protocol has the call; otherwise the entry keeps the empty string
      // from resize. A missing answer becomes "" too, so readers have one case to test for.
      if (plugin.protocol().has(FF_GET_PARAM_DISPLAY_NAME))
        texts.displayNames[parameter.index] = instance->displayName(parameter.index).value_or("");
    }
  } catch (const HostError& error) {
    // A failure midway leaves the earlier entries filled in, which is why readers go by the note
    // and not by whether an entry is empty.
    texts.note = error.what();
  } catch (const std::runtime_error& error) {
    texts.note = error.what();
  }
  return texts;
}

namespace {

// The part of the report that both protocols share; printFFGL1 and printFFGL2 each start with it.
void printIdentity(const CommandLine& line, const PluginIdentity& id) {
  std::printf("Module        %s\n", line.module.c_str());
  std::printf("Plugin        %s (ID \"%s\"), %s, FFGL API %s\n", id.name.c_str(),
              id.uniqueId.c_str(), typeText(id.type, id.protocol),
              versionText(id.apiMajor, id.apiMinor, id.protocol.apiMinorDigits()).c_str());
  if (id.protocol.has(FF_GET_PLUGIN_SHORT_NAME) && !id.shortName.empty())
    std::printf("Short name    %s\n", id.shortName.c_str());
  if (id.hasExtendedInfo) {
    // One digit is the least width, not a limit: minor 5 of major 1 gives "1.5" and minor 12 gives
    // "1.12". The API version above takes its digit count from the protocol instead.
    std::printf("Version       %s\n", versionText(id.versionMajor, id.versionMinor, 1).c_str());
    std::printf("Description   %s\n", id.description.c_str());
    std::printf("About         %s\n", id.about.c_str());
  } else {
    std::printf("Version       (no extended info: FF_GETEXTENDEDINFO failed)\n");
  }
}

// Prints straight through printf with fixed column widths. These pad but do not cut, so a name
// longer than 16 characters pushes the rest of its row to the right.
void printFFGL1(const CommandLine& line, const LoadedPlugin& plugin, const ParameterTable& table,
                const InstanceTexts& texts) {
  printIdentity(line, plugin.identity());
  std::printf("Capabilities\n");
  std::printf("  OpenGL frames (FF_CAP_PROCESSOPENGL)   %s\n",
              yesNo(plugin.capability(FF_CAP_PROCESSOPENGL)));
  std::printf("  host time (FF_CAP_SETTIME)             %s\n",
              yesNo(plugin.capability(FF_CAP_SETTIME)));
  std::printf("  input frames, minimum..maximum         %s..%s\n",
              countText(plugin.capability(FF_CAP_MINIMUMINPUTFRAMES)).c_str(),
              countText(plugin.capability(FF_CAP_MAXIMUMINPUTFRAMES)).c_str());
  std::printf("  CPU frames 16/24/32-bit                %s/%s/%s\n",
              yesNo(plugin.capability(FF_CAP_16BITVIDEO)),
              yesNo(plugin.capability(FF_CAP_24BITVIDEO)),
              yesNo(plugin.capability(FF_CAP_32BITVIDEO)));
  std::printf("  process frame copy                     %s\n",
              yesNo(plugin.capability(FF_CAP_PROCESSFRAMECOPY)));
  std::printf("  copy or in place                       %s\n",
              countText(plugin.capability(FF_CAP_COPYORINPLACE)).c_str());

  std::printf("Parameters (%zu)\n", table.all().size());
  if (!table.all().empty())
    std::printf("  %3s  %-16s  %-10s  %-12s  %s\n", "#", "name", "type", "default", "display");
  // The header row and this one must keep the same widths, or the columns no longer line up. With
  // a note set, the display column shows "-", and the reason follows under the table.
  for (const auto& parameter : table.all())
    std::printf("  %3u  %-16s  %-10s  %-12s  %s\n", parameter.index, parameter.name.c_str(),
                parameterTypeName(parameter.type).c_str(), defaultText(parameter).c_str(),
                texts.note.empty() ? texts.displays[parameter.index].c_str() : "-");
  if (!texts.note.empty()) std::printf("(no display texts: %s)\n", texts.note.c_str());
}

// The written argument is the --out path, or empty when none was given. runInfo throws for --out
// with an empty thumbnail, so "none" is reached only when no file was asked for.
std::string thumbnailText(const Thumbnail& thumbnail, const std::string& written) {
  if (thumbnail.empty()) return "none (FF_GET_THUMBNAIL answered FF_FAIL: the host draws its own)";
  const std::string size = std::to_string(thumbnail.width) + "x" + std::to_string(thumbnail.height);
  if (!written.empty()) return size + ", written to " + written;
  return size + " (info --out FILE.png writes it)";
}

constexpr size_t kElementListWidth = 40;  // the range column's widest list of an option's elements

// The range column: the values a parameter takes, an option's elements, or a buffer's bins and
// what they carry.
std::string extentText(const ParameterInfo& parameter) {
  // An option that lists no elements is not treated as one here; it goes on to the last line and
  // shows its range, or "-" if it has none.
  if (parameter.isOption() && !parameter.options.empty())
    return elementList(parameter.options, kElementListWidth);
  if (parameter.isBuffer())
    return std::to_string(parameter.elements) + " bins, " +
           (parameter.usage == FF_USAGE_FFT ? "FFT" : "usage " + std::to_string(parameter.usage));
  return parameter.ranged ? rangeText(parameter) : "-";
}

// Unlike printFFGL1 it collects the rows in a TextTable first, as the range, group and display
// name columns hold text of widely varying length.
void printFFGL2(const CommandLine& line, const LoadedPlugin& plugin, const ParameterTable& table,
                const InstanceTexts& texts, const Thumbnail& thumbnail) {
  printIdentity(line, plugin.identity());
  std::printf("Thumbnail     %s\n", thumbnailText(thumbnail, line.thumbnailOut).c_str());
  std::printf("Capabilities\n");
  std::printf("  host time (FF_CAP_SETTIME)             %s\n",
              yesNo(plugin.capability(FF_CAP_SETTIME)));
  std::printf("  input frames, minimum..maximum         %s..%s\n",
              countText(plugin.capability(FF_CAP_MINIMUMINPUTFRAMES)).c_str(),
              countText(plugin.capability(FF_CAP_MAXIMUMINPUTFRAMES)).c_str());
  std::printf("  top-left textures (cap 16)             %s\n",
              yesNo(plugin.capability(FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION)));

  std::printf("Parameters (%zu)\n", table.all().size());
  // With no parameters the report ends at "Parameters (0)": there is no table, and no texts that a
  // note could explain.
  if (table.all().empty()) return;
  TextTable rows({"#", "name", "type", "range", "default", "display", "group", "display name"});
  for (const auto& parameter : table.all()) {
    const bool shown = texts.note.empty();
    const std::string& displayName = texts.displayNames[parameter.index];
    // The cells must follow the order of the eight headings above. A dash stands for an absent
    // group, an empty display name, or texts that could not be read.
    rows.add({std::to_string(parameter.index), parameter.name,
              parameterTypeName(parameter.type, plugin.protocol()), extentText(parameter),
              defaultText(parameter), shown ? texts.displays[parameter.index] : "-",
              parameter.group.empty() ? "-" : parameter.group,
              shown && !displayName.empty() ? displayName : "-"});
  }
  rows.print(stdout, 2);
  if (!texts.note.empty())
    std::printf("(no display texts or display names: %s)\n", texts.note.c_str());
}

}  // namespace

// Loads the plugin, reads its parameter table, then takes one of three ways out: JSON for either
// protocol, the FFGL 1 report, or the FFGL 2 report. Failures that must end the command leave as
// exceptions; each way that prints returns 0.
int runInfo(const CommandLine& line) {
  // Comes before the module is loaded because loading already runs plugin code.
  installCrashGuard();
  const LoadedPlugin plugin(line.module);
  // Refused before the parameters are read, so an impossible --out costs no further plugin calls
  // and prints no partial report.
  if (!line.thumbnailOut.empty() && !plugin.protocol().has(FF_GET_THUMBNAIL))
    throw HostError(std::string("--out: the plugin speaks ") + plugin.protocol().name() +
                    ", which has no thumbnail (FF_GET_THUMBNAIL came with FFGL 2)");
  const ParameterTable table = ParameterTable::read(plugin.module(), plugin.protocol());
  if (line.json) {
    const Thumbnail thumbnail =
        plugin.protocol().has(FF_GET_THUMBNAIL) ? readThumbnail(plugin.module()) : Thumbnail();
    // With --json a missing thumbnail is no error, even with --out: no file is written and the
    // object says null. The text report throws in the same case.
    if (!line.thumbnailOut.empty() && !thumbnail.empty())
      writeThumbnail(thumbnail, line.thumbnailOut);
    // The whole object is built before any of it is printed, so an exception on the way leaves
    // stdout without half an object. fputs is used because names and paths may hold percent signs,
    // which printf would take as formats.
    std::fputs(
        infoJson(line.module, plugin, table, readInstanceTexts(plugin, table), thumbnail).c_str(),
        stdout);
    return 0;
  }
  if (plugin.protocol() == Protocol::FFGL_1) {
    printFFGL1(line, plugin, table, readInstanceTexts(plugin, table));
    return 0;
  }
  // Only plugins that are not FFGL 1 get this far, so the thumbnail call is made without asking
  // the protocol again.
  const Thumbnail thumbnail = readThumbnail(plugin.module());
  if (!line.thumbnailOut.empty()) {
    if (thumbnail.empty())
      throw HostError("--out: the plugin has no thumbnail (FF_GET_THUMBNAIL answered FF_FAIL)");
    // Written before the report is printed, since the report's Thumbnail line says the file has
    // been written.
    writeThumbnail(thumbnail, line.thumbnailOut);
  }
  printFFGL2(line, plugin, table, readInstanceTexts(plugin, table), thumbnail);
  return 0;
}

}  // namespace ffglhost
