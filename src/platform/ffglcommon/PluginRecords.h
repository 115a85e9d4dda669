// The two records of a plugin's identity that both FFGL standards hand a host: the info record
// (FF_GETINFO) and the extended info record (FF_GETEXTENDEDINFO), with private copies of the texts
// the extended record points at. Each kit's registration holds one.
#pragma once

#include <string>

#include "platform/ffgl/FFGL.h"

namespace ffglcommon {

class PluginRecords {
 public:
  // The identifier and the name are cut to their fields' 4 and 16 bytes; null texts are empty.
  // Extended data is kept only when it has both a size and a block.
  PluginRecords(const char* uniqueID, const char* name, FFUInt32 apiMajorVersion,
                FFUInt32 apiMinorVersion, FFUInt32 pluginMajorVersion, FFUInt32 pluginMinorVersion,
                FFUInt32 pluginType, const char* description, const char* about,
                FFUInt32 extendedDataSize = 0, const void* extendedDataBlock = nullptr);
  PluginRecords(const PluginRecords&) = delete;
  PluginRecords& operator=(const PluginRecords&) = delete;

  const PluginInfoStruct* info() const { return &info_; }
  const PluginExtendedInfoStruct* extendedInfo() const { return &extendedInfo_; }

 private:
  PluginInfoStruct info_{};
  PluginExtendedInfoStruct extendedInfo_{};
  std::string description_;  // private copies the extended record points at
  std::string about_;
};

}  // namespace ffglcommon
