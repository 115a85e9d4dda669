#include "platform/ffgl2/FFGL2PluginInfo.h"

namespace ffgl2 {
namespace {

// Set by the registering constructor during static initialisation; a plain pointer, so it is
// zero before any constructor runs, whatever the order of initialisation.
const CFFGLPluginInfo* registeredPlugin = nullptr;

// Copies up to the first zero, leaving the rest of the field zero.
template <size_t N>
void copyField(char (&field)[N], const char* text) {
  for (size_t i = 0; text && i < N && text[i] != '\0'; ++i) field[i] = text[i];
}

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
      name_(name ? name : ""),
      description_(description ? description : ""),
      about_(about ? about : ""),
      shortName_(shortName ? shortName : ""),
      hasShortName_(shortName != nullptr),
      thumbnail_(checked(thumbnail)) {
  copyField(info_.PluginUniqueID, uniqueID);
  copyField(info_.PluginName, name);
  info_.APIMajorVersion = apiMajorVersion;
  info_.APIMinorVersion = apiMinorVersion;
  info_.PluginType = pluginType;

  extendedInfo_.PluginMajorVersion = pluginMajorVersion;
  extendedInfo_.PluginMinorVersion = pluginMinorVersion;
  extendedInfo_.Description = &description_[0];
  extendedInfo_.About = &about_[0];
  extendedInfo_.FreeFrameExtendedDataSize = 0;
  extendedInfo_.FreeFrameExtendedDataBlock = nullptr;
  registeredPlugin = this;
}

const CFFGLPluginInfo* pluginInfo() { return registeredPlugin; }

}  // namespace ffgl2
