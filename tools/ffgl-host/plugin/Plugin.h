// A plugin driven in the order real hosts use: dlopen, FF_GETINFO, FF_INITIALISE and queries
// now; FF_DEINITIALISE and dlclose at the end.
#pragma once

#include <string>

#include "plugin/Module.h"

namespace ffglhost {

// What the identity records say, copied out of the plugin.
struct PluginIdentity {
  FFUInt32 apiMajor = 0;
  FFUInt32 apiMinor = 0;  // 500 for 1.500
  std::string uniqueId;   // up to four characters
  std::string name;       // up to 16 characters
  FFUInt32 type = 0;      // FF_EFFECT or FF_SOURCE
  bool hasExtendedInfo = false;
  FFUInt32 versionMajor = 0;
  FFUInt32 versionMinor = 0;
  std::string description;
  std::string about;
};

class Plugin {
 public:
  // Loads and initialises; throws HostError when the module cannot be loaded or refuses.
  explicit Plugin(const std::string& path);
  ~Plugin();  // FF_DEINITIALISE, then dlclose
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  const Module& module() const { return module_; }
  const PluginIdentity& identity() const { return identity_; }

  // FF_GETPLUGINCAPS: the answer's number (FF_FAIL as it came).
  FFUInt32 capability(FFUInt32 code) const;
  bool supports(FFUInt32 code) const { return capability(code) == FF_TRUE; }

 private:
  Module module_;
  PluginIdentity identity_;
};

// "api 1.500" style text of a version pair.
std::string versionText(FFUInt32 major, FFUInt32 minor, int digits);

}  // namespace ffglhost
