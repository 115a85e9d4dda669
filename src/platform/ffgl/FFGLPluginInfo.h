// Plugin kit: the module-wide identity records and the factory that builds plugin instances.
//
// A plugin registers itself by defining one CFFGLPluginInfo at namespace scope: its constructor
// hands the records and the factory to the kit, whose entry point answers from them.
#pragma once

#include "platform/ffgl/FFGL.h"
#include "platform/ffglcommon/PluginRecords.h"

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

  const PluginInfoStruct* GetPluginInfo() const { return records_.info(); }
  const PluginExtendedInfoStruct* GetPluginExtendedInfo() const { return records_.extendedInfo(); }
  FFGLPluginFactory GetFactoryMethod() const { return factory_; }

 private:
  FFGLPluginFactory factory_;
  ffglcommon::PluginRecords records_;
};

// The module's registered plugin; null when the module registered none.
const CFFGLPluginInfo* ffglPluginInfo();
