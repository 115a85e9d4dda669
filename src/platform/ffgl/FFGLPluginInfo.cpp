#include "platform/ffgl/FFGLPluginInfo.h"

namespace {

// Set by the registering constructor during static initialisation; a plain pointer, so it is
// zero before any constructor runs, whatever the order of initialisation.
const CFFGLPluginInfo* registeredPlugin = nullptr;

}  // namespace

CFFGLPluginInfo::CFFGLPluginInfo(FFGLPluginFactory factory, const char* uniqueID, const char* name,
                                 FFUInt32 apiMajorVersion, FFUInt32 apiMinorVersion,
                                 FFUInt32 pluginMajorVersion, FFUInt32 pluginMinorVersion,
                                 FFUInt32 pluginType, const char* description, const char* about,
                                 FFUInt32 extendedDataSize, const void* extendedDataBlock)
    : factory_(factory),
      records_(uniqueID, name, apiMajorVersion, apiMinorVersion, pluginMajorVersion,
               pluginMinorVersion, pluginType, description, about, extendedDataSize,
               extendedDataBlock) {
  registeredPlugin = this;
}

const CFFGLPluginInfo* ffglPluginInfo() { return registeredPlugin; }
