/*
 * Starts a plugin and copies its identity into strings and numbers of its own. The constructor
 * loads the module, runs the session's handshake and only then calls readIdentity, which needs the
 * info record.
 */
#include "plugin/LoadedPlugin.h"

#include <cstdio>

#include "plugin/FunctionNames.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

// The record's fields have a fixed size and may fill it with no terminating zero, so the size
// bounds the loop.
std::string fieldText(const char* field, size_t size) {
  std::string text;
  for (size_t i = 0; i < size && field[i] != '\0'; ++i) text += field[i];
  return text;
}

}  // namespace

LoadedPlugin::LoadedPlugin(const std::string& path)
    : module_(loadModule(path)), session_(*module_) {
  // Must be ruled out before readIdentity, which dereferences the info record. A throw here still
  // destroys the session and then the module.
  if (session_.start() == driver::Session::Start::NoInfo)
    throw HostError("the plugin failed FF_GETINFO (answered no PluginInfoStruct)");
  if (session_.start() == driver::Session::Start::Refused)
    throw HostError(std::string("the plugin failed ") +
                    functionName(session_.handshakeCode(), session_.protocol()) +
                    " (answered FF_FAIL)");
  readIdentity();
}

void LoadedPlugin::readIdentity() {
  const PluginInfoStruct& info = *session_.info();
  identity_.apiMajor = info.APIMajorVersion;
  identity_.apiMinor = info.APIMinorVersion;
  identity_.uniqueId = fieldText(info.PluginUniqueID, sizeof info.PluginUniqueID);
  identity_.name = fieldText(info.PluginName, sizeof info.PluginName);
  identity_.type = info.PluginType;
  identity_.protocol = session_.protocol();
  // Without extended info the version stays 0.0 and hasExtendedInfo false, which callers test.
  if (const PluginExtendedInfoStruct* extended = module_->extendedInfo()) {
    identity_.hasExtendedInfo = true;
    identity_.versionMajor = extended->PluginMajorVersion;
    identity_.versionMinor = extended->PluginMinorVersion;
    identity_.description = readText(extended->Description);
    identity_.about = readText(extended->About);
  }
  if (identity_.protocol.has(FF_GET_PLUGIN_SHORT_NAME))
    identity_.shortName = readText(module_->shortName(), 256);
}

void LoadedPlugin::requireOpenGLFrames() const {
  // A protocol without this capability passes unasked.
  if (identity_.protocol.hasCapability(FF_CAP_PROCESSOPENGL) && !supports(FF_CAP_PROCESSOPENGL))
    throw HostError("the plugin does not draw with OpenGL (FF_CAP_PROCESSOPENGL answered no)");
}

std::string versionText(FFUInt32 major, FFUInt32 minor, int digits) {
  char text[32];
  // The minor number is padded with zeros: with three digits, 5 gives "005" and 500 stays "500".
  std::snprintf(text, sizeof text, "%u.%0*u", major, digits, minor);
  return text;
}

}  // namespace ffglhost
