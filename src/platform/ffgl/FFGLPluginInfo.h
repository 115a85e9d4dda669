// Plugin kit: the module-wide identity records and the factory that builds plugin instances.
//
// A plugin registers itself by defining one CFFGLPluginInfo at namespace scope: its constructor
// hands the records and the factory to the kit, whose entry point answers from them.
#pragma once

#include <string>

#include "platform/ffgl/FFGL.h"

class CFreeFrameGLPlugin;

// Builds a new instance and stores it through the argument; FF_SUCCESS or FF_FAIL.
typedef FFResult (*FFGLPluginFactory)(CFreeFrameGLPlugin** instance);

class CFFGLPluginInfo {
 public:
  // Registers this object as the module's plugin; a module defines exactly one.
  CFFGLPluginInfo(FFGLPluginFactory factory, const char* uniqueID, const char* name,
                  FFUInt32 apiMajorVersion, FFUInt32 apiMinorVersion, FFUInt32 pluginMajorVersion,
                  FFUInt32 pluginMinorVersion, FFUInt32 pluginType, const char* description,
                  const char* about, FFUInt32 extendedDataSize = 0,
                  const void* extendedDataBlock = nullptr);
  CFFGLPluginInfo(const CFFGLPluginInfo&) = delete;
  CFFGLPluginInfo& operator=(const CFFGLPluginInfo&) = delete;

  const PluginInfoStruct* GetPluginInfo() const { return &info_; }
  const PluginExtendedInfoStruct* GetPluginExtendedInfo() const { return &extendedInfo_; }
  FFGLPluginFactory GetFactoryMethod() const { return factory_; }

 private:
  PluginInfoStruct info_{};
  PluginExtendedInfoStruct extendedInfo_{};
  FFGLPluginFactory factory_;
  std::string description_;  // private copies the extended record points at
  std::string about_;
};

// The module's registered plugin; null when the module registered none.
const CFFGLPluginInfo* ffglPluginInfo();
