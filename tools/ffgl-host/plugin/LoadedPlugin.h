// The plugin ffgl-host shows: its module loaded, started in the order real hosts use (FF_GETINFO,
// the handshake its API version asks for: FF_INITIALISE, or FF_INITIALISE_V2 for FFGL 2), its
// identity read; FF_DEINITIALISE and the module unloaded at the end.
#pragma once

#include <memory>
#include <string>

#include "driver/Session.h"
#include "plugin/Driver.h"

namespace ffglhost {

// What the identity records say, copied out of the plugin.
struct PluginIdentity {
  FFUInt32 apiMajor = 0;
  FFUInt32 apiMinor = 0;  // 500 for 1.500, 1 for 2.1
  Protocol protocol = Protocol::FFGL_1;
  std::string uniqueId;  // up to four characters
  std::string name;      // up to 16 characters
  FFUInt32 type = 0;     // FF_EFFECT, FF_SOURCE or (FFGL 2) FF_MIXER
  bool hasExtendedInfo = false;
  FFUInt32 versionMajor = 0;
  FFUInt32 versionMinor = 0;
  std::string description;
  std::string about;
  std::string shortName;  // FFGL 2's FF_GET_PLUGIN_SHORT_NAME; "" when it answers none
};

class LoadedPlugin {
 public:
  // Loads and starts; throws HostError when the module cannot be loaded or the plugin refuses.
  explicit LoadedPlugin(const std::string& path);

  const Module& module() const { return *module_; }
  const PluginIdentity& identity() const { return identity_; }
  Protocol protocol() const { return identity_.protocol; }

  // FF_GETPLUGINCAPS: the answer's number (FF_FAIL as it came).
  FFUInt32 capability(FFUInt32 code) const { return module_->capability(code); }
  bool supports(FFUInt32 code) const { return capability(code) == FF_TRUE; }
  // Throws HostError unless the plugin draws with OpenGL: every FFGL 2 plugin does, an FFGL 1.5
  // plugin says so with FF_CAP_PROCESSOPENGL.
  void requireOpenGLFrames() const;

 private:
  void readIdentity();

  std::unique_ptr<Module> module_;
  driver::Session session_;  // ends before the module goes
  PluginIdentity identity_;
};

// "1.500" or "2.1": a version pair with the minor number in `digits` digits.
std::string versionText(FFUInt32 major, FFUInt32 minor, int digits);

}  // namespace ffglhost
