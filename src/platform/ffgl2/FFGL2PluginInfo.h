// FFGL 2 plugin kit: the module-wide identity records, the thumbnail and the factory that builds
// plugin instances.
//
// A plugin registers itself by defining one CFFGLPluginInfo at namespace scope: its constructor
// hands the records, the thumbnail and the factory to the kit, whose entry point answers from
// them. It is a registry of its own, apart from the FFGL 1.5 kit's, so one program can hold a
// plugin of each version.
#pragma once

#include <string>

#include "platform/ffgl2/FFGL2.h"
#include "platform/ffglcommon/PluginRecords.h"

namespace ffgl2 {

class CFFGLPlugin;

// Builds a new instance and stores it through the argument; FF_SUCCESS or FF_FAIL.
typedef FFResult (*FFGLPluginFactory)(CFFGLPlugin** instance);

// A static picture of the plugin for the host's browser: rows from the top, each pixel a u32
// 0xRRGGBBAA in native byte order.
struct Thumbnail {
  FFUInt32 width = 0;                // pixels; 0 for no thumbnail
  FFUInt32 height = 0;               // pixels
  const FFUInt32* pixels = nullptr;  // width x height pixels
};

class CFFGLPluginInfo {
 public:
  // Registers this object as the module's plugin; a module defines exactly one. The short name
  // may be null.
  CFFGLPluginInfo(FFGLPluginFactory factory, const char* uniqueID, const char* name,
                  FFUInt32 apiMajorVersion, FFUInt32 apiMinorVersion, FFUInt32 pluginMajorVersion,
                  FFUInt32 pluginMinorVersion, FFUInt32 pluginType, const char* description,
                  const char* about, const char* shortName = nullptr, Thumbnail thumbnail = {});
  CFFGLPluginInfo(const CFFGLPluginInfo&) = delete;
  CFFGLPluginInfo& operator=(const CFFGLPluginInfo&) = delete;

  const PluginInfoStruct* GetPluginInfo() const { return records_.info(); }
  const PluginExtendedInfoStruct* GetPluginExtendedInfo() const { return records_.extendedInfo(); }
  FFGLPluginFactory GetFactoryMethod() const { return factory_; }
  const char* GetShortName() const { return hasShortName_ ? shortName_.c_str() : nullptr; }
  const std::string& GetName() const { return name_; }  // the name, whole and terminated
  const Thumbnail& GetThumbnail() const { return thumbnail_; }

 private:
  FFGLPluginFactory factory_;
  ffglcommon::PluginRecords records_;
  std::string name_;
  std::string shortName_;
  bool hasShortName_;
  Thumbnail thumbnail_;
};

// The module's registered plugin; null when the module registered none.
const CFFGLPluginInfo* pluginInfo();

}  // namespace ffgl2
