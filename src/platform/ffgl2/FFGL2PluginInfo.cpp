#include "platform/ffgl2/FFGL2PluginInfo.h"

namespace ffgl2 {
namespace {

// Set by the registering constructor during static initialisation; a plain pointer, so it is
// zero before any constructor runs, whatever the order of initialisation.
const CFFGLPluginInfo* registeredPlugin = nullptr;

// A thumbnail without pixels or without an area is no thumbnail.
Thumbnail checked(Thumbnail thumbnail) {
  if (!thumbnail.pixels || thumbnail.width == 0 || thumbnail.height == 0) return Thumbnail{};
  return thumbnail;
}

}  // namespace

CFFGLPluginInfo::CFFGLPluginInfo(FFGLPluginFactory factory, const char* uniqueID, const char* name,
                                 FFUInt32 apiMajorVersion, FFUInt32 apiMinorVersion,
                                 FFUInt32 pluginMajorVersion, FFUInt32 pluginMinorVersion,
                                 FFUInt32 pluginType, const char* description, const char* about,
                                 const char* shortName, Thumbnail thumbnail)
    : factory_(factory),
      records_(uniqueID, name, apiMajorVersion, apiMinorVersion, pluginMajorVersion,
               pluginMinorVersion, pluginType, description, about),
      name_(name ? name : ""),
      shortName_(shortName ? shortName : ""),
      hasShortName_(shortName != nullptr),
      thumbnail_(checked(thumbnail)) {
  registeredPlugin = this;
}

const CFFGLPluginInfo* pluginInfo() { return registeredPlugin; }

}  // namespace ffgl2
