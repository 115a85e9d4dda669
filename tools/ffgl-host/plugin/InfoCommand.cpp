// `ffgl-host info`: what a host learns about a plugin before showing it.
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "Commands.h"
#include "platform/egl/HeadlessGL.h"
#include "plugin/CrashGuard.h"
#include "plugin/FunctionNames.h"
#include "plugin/Instance.h"
#include "plugin/ParameterTable.h"
#include "plugin/Plugin.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

const char* yesNo(FFUInt32 answer) {
  if (answer == FF_TRUE) return "yes";
  if (answer == FF_FALSE) return "no";
  return "FF_FAIL";
}

std::string countText(FFUInt32 answer) {
  return answer == FF_FAIL ? "FF_FAIL" : std::to_string(answer);
}

std::string defaultText(const ParameterInfo& parameter) {
  if (parameter.isText()) return "\"" + parameter.defaultText + "\"";
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", parameter.defaultValue);
  return text;
}

}  // namespace

int runInfo(const CommandLine& line) {
  installCrashGuard();
  Plugin plugin(line.module);
  const PluginIdentity& id = plugin.identity();
  const ParameterTable table = ParameterTable::read(plugin.module());

  // Display texts belong to an instance, and an instance needs a GL context.
  std::vector<std::string> displays(table.all().size());
  std::string displayNote;
  try {
    headless::GLContext context;
    headless::Framebuffer framebuffer(640, 480);
    Instance instance(plugin.module(), 640, 480);
    for (const auto& parameter : table.all())
      displays[parameter.index] = instance.display(parameter.index);
  } catch (const HostError& error) {
    displayNote = error.what();
  } catch (const std::runtime_error& error) {
    displayNote = error.what();
  }

  std::printf("Module        %s\n", line.module.c_str());
  std::printf("Plugin        %s (ID \"%s\"), %s, FFGL API %s\n", id.name.c_str(),
              id.uniqueId.c_str(),
              id.type == FF_SOURCE   ? "source"
              : id.type == FF_EFFECT ? "effect"
                                     : "unknown type",
              versionText(id.apiMajor, id.apiMinor, 3).c_str());
  if (id.hasExtendedInfo) {
    std::printf("Version       %s\n", versionText(id.versionMajor, id.versionMinor, 1).c_str());
    std::printf("Description   %s\n", id.description.c_str());
    std::printf("About         %s\n", id.about.c_str());
  } else {
    std::printf("Version       (no extended info: FF_GETEXTENDEDINFO failed)\n");
  }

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
  for (const auto& parameter : table.all())
    std::printf("  %3u  %-16s  %-10s  %-12s  %s\n", parameter.index, parameter.name.c_str(),
                parameterTypeName(parameter.type).c_str(), defaultText(parameter).c_str(),
                displayNote.empty() ? displays[parameter.index].c_str() : "-");
  if (!displayNote.empty()) std::printf("(no display texts: %s)\n", displayNote.c_str());
  return 0;
}

}  // namespace ffglhost
