/*
 * Fills both identity records once, in the constructor, from the caller's texts and numbers; the
 * extended record then points into this object's own strings, which is why the class cannot be
 * copied.
 */
#include "platform/ffglcommon/PluginRecords.h"

namespace ffglcommon {
namespace {

// Copies up to the first zero, leaving the rest of the field zero.
template <size_t N>
void copyField(char (&field)[N], const char* text) {
  // A text that fills the field gets no terminator: a 4-character identifier takes all 4 bytes, so
  // readers must go by the field's size.
  for (size_t i = 0; text && i < N && text[i] != '\0'; ++i) field[i] = text[i];
}

}  // namespace

PluginRecords::PluginRecords(const char* uniqueID, const char* name, FFUInt32 apiMajorVersion,
                             FFUInt32 apiMinorVersion, FFUInt32 pluginMajorVersion,
                             FFUInt32 pluginMinorVersion, FFUInt32 pluginType,
                             const char* description, const char* about, FFUInt32 extendedDataSize,
                             const void* extendedDataBlock)
    : description_(description ? description : ""), about_(about ? about : "") {
  copyField(info_.PluginUniqueID, uniqueID);
  copyField(info_.PluginName, name);
  info_.APIMajorVersion = apiMajorVersion;
  info_.APIMinorVersion = apiMinorVersion;
  info_.PluginType = pluginType;

  extendedInfo_.PluginMajorVersion = pluginMajorVersion;
  extendedInfo_.PluginMinorVersion = pluginMinorVersion;
  extendedInfo_.Description = &description_[0];
  extendedInfo_.About = &about_[0];
  const bool hasExtendedData = extendedDataSize > 0 && extendedDataBlock != nullptr;
  // Size and block are dropped together if either is missing; the block itself is not copied and
  // must outlive this object.
  extendedInfo_.FreeFrameExtendedDataSize = hasExtendedData ? extendedDataSize : 0;
  extendedInfo_.FreeFrameExtendedDataBlock =
      hasExtendedData ? const_cast<void*>(extendedDataBlock) : nullptr;
}

}  // namespace ffglcommon
