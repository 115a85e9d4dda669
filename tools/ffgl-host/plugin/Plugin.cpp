#include "plugin/Plugin.h"

#include <cstdio>

#include "shared/Errors.h"

namespace ffglhost {
namespace {

std::string fieldText(const char* field, size_t size) {
  std::string text;
  for (size_t i = 0; i < size && field[i] != '\0'; ++i) text += field[i];
  return text;
}

}  // namespace

Plugin::Plugin(const std::string& path) : module_(path) {
  const auto* info = static_cast<const PluginInfoStruct*>(addressOf(module_.call(FF_GETINFO, 0u)));
  if (!info) throw HostError("the plugin failed FF_GETINFO (answered no PluginInfoStruct)");
  identity_.apiMajor = info->APIMajorVersion;
  identity_.apiMinor = info->APIMinorVersion;
  identity_.uniqueId = fieldText(info->PluginUniqueID, sizeof info->PluginUniqueID);
  identity_.name = fieldText(info->PluginName, sizeof info->PluginName);
  identity_.type = info->PluginType;

  if (isFail(module_.call(FF_INITIALISE, 0u)))
    throw HostError("the plugin failed FF_INITIALISE (answered FF_FAIL)");

  const auto* extended =
      static_cast<const PluginExtendedInfoStruct*>(addressOf(module_.call(FF_GETEXTENDEDINFO, 0u)));
  if (extended) {
    identity_.hasExtendedInfo = true;
    identity_.versionMajor = extended->PluginMajorVersion;
    identity_.versionMinor = extended->PluginMinorVersion;
    identity_.description = readText(extended->Description);
    identity_.about = readText(extended->About);
  }
}

Plugin::~Plugin() { module_.call(FF_DEINITIALISE, 0u); }

FFUInt32 Plugin::capability(FFUInt32 code) const {
  return module_.call(FF_GETPLUGINCAPS, code).UIntValue;
}

std::string versionText(FFUInt32 major, FFUInt32 minor, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%0*u", major, digits, minor);
  return text;
}

}  // namespace ffglhost
