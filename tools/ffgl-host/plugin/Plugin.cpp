/*
 * Loads a plugin, copies what it says about itself and keeps it initialised for the object's
 * lifetime. The constructor's order matters: the info record gives the protocol, the protocol
 * gives the handshake code, and the remaining queries follow the handshake. A refusal in the
 * required steps throws HostError.
 */
#include "plugin/Plugin.h"

#include <cstdio>

#include "plugin/CrashGuard.h"
#include "plugin/FunctionNames.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

// A field that is filled completely has no terminator, as with the four-character id "ABCD", so
// the size ends the loop as well as a zero byte.
std::string fieldText(const char* field, size_t size) {
  std::string text;
  for (size_t i = 0; i < size && field[i] != '\0'; ++i) text += field[i];
  return text;
}

}  // namespace

Plugin::Plugin(const std::string& path) : module_(path) {
  const auto* info = static_cast<const PluginInfoStruct*>(addressIn(module_.call(FF_GETINFO, 0u)));
  if (!info) throw HostError("the plugin failed FF_GETINFO (answered no PluginInfoStruct)");
  identity_.apiMajor = info->APIMajorVersion;
  identity_.apiMinor = info->APIMinorVersion;
  identity_.uniqueId = fieldText(info->PluginUniqueID, sizeof info->PluginUniqueID);
  identity_.name = fieldText(info->PluginName, sizeof info->PluginName);
  identity_.type = info->PluginType;
  identity_.protocol = Protocol::of(info);
  nameCallsAs(identity_.protocol);

  const FFUInt32 handshake = identity_.protocol.initialiseCode();
  // A throw from the constructor leaves ~Plugin unrun: a plugin that refuses the handshake gets no
  // FF_DEINITIALISE, while module_ is still destroyed.
  if (isFail(module_.call(handshake, 0u)))
    throw HostError(std::string("the plugin failed ") +
                    functionName(handshake, identity_.protocol) + " (answered FF_FAIL)");

  const auto* extended =
      static_cast<const PluginExtendedInfoStruct*>(addressIn(module_.call(FF_GETEXTENDEDINFO, 0u)));
  // This record is optional: without it the versions stay 0, the texts empty and loading goes on.
  if (extended) {
    identity_.hasExtendedInfo = true;
    identity_.versionMajor = extended->PluginMajorVersion;
    identity_.versionMinor = extended->PluginMinorVersion;
    identity_.description = readText(extended->Description);
    identity_.about = readText(extended->About);
  }
  if (identity_.protocol.has(FF_GET_PLUGIN_SHORT_NAME))
    identity_.shortName = readText(addressIn(module_.call(FF_GET_PLUGIN_SHORT_NAME, 0u)), 256);
}

// The body runs before the members are destroyed, so module_ is still there to take the call.
Plugin::~Plugin() { module_.call(FF_DEINITIALISE, 0u); }

FFUInt32 Plugin::capability(FFUInt32 code) const {
  return module_.call(FF_GETPLUGINCAPS, code).UIntValue;
}

void Plugin::requireOpenGLFrames() const {
  if (identity_.protocol.hasCapability(FF_CAP_PROCESSOPENGL) && !supports(FF_CAP_PROCESSOPENGL))
    throw HostError("the plugin does not draw with OpenGL (FF_CAP_PROCESSOPENGL answered no)");
}

// The minor number is padded with zeros: 1, 5 and 3 digits give "1.005".
std::string versionText(FFUInt32 major, FFUInt32 minor, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%0*u", major, digits, minor);
  return text;
}

}  // namespace ffglhost
