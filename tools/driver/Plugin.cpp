/*
 * Puts a host's questions to the plugin as a whole. Each is one call whose input is a number or a
 * record on the stack, and the result comes back as a number, as an address that may be null, or
 * in memory the record holds or points at. Only the API version is remembered: info() stores it
 * and protocol() reads it, so info() must come first for protocol() to name the plugin's
 * generation.
 */
#include "driver/Plugin.h"

#include "driver/Answer.h"

namespace driver {

const PluginInfoStruct* Plugin::info() const {
  const auto* record = static_cast<const PluginInfoStruct*>(addressIn(call(FF_GETINFO)));
  // When no record comes back, the version from an earlier call stays.
  if (record) apiMajorVersion_ = record->APIMajorVersion;
  return record;
}

const PluginExtendedInfoStruct* Plugin::extendedInfo() const {
  return static_cast<const PluginExtendedInfoStruct*>(addressIn(call(FF_GETEXTENDEDINFO)));
}

const char* Plugin::shortName() const {
  return static_cast<const char*>(addressIn(call(FF_GET_PLUGIN_SHORT_NAME)));
}

const char* Plugin::parameterName(FFUInt32 index) const {
  return static_cast<const char*>(addressIn(call(FF_GETPARAMETERNAME, index)));
}

FFUInt32 Plugin::range(FFUInt32 index, RangeStruct& range) const {
  GetRangeStruct request{index, range};
  const FFUInt32 answer = call(FF_GET_RANGE, &request).UIntValue;
  // The request holds a copy of the range, so the plugin's changes are copied back, whatever it
  // answered.
  range = request.range;
  return answer;
}

FFUInt32 Plugin::copyGroup(FFUInt32 index, char* buffer, FFUInt32 room) const {
  GetStringStruct request{index, {buffer, room}};
  return call(FF_GET_PARAM_GROUP, &request).UIntValue;
}

std::optional<std::string> Plugin::group(FFUInt32 index) const {
  char buffer[kCopiedTextBytes] = {};
  if (copyGroup(index, buffer, kCopiedTextBytes - 1) == FF_FAIL) return std::nullopt;
  return readText(buffer, kCopiedTextBytes - 1);
}

const char* Plugin::elementName(FFUInt32 parameter, FFUInt32 element) const {
  GetParameterElementNameStruct request{parameter, element};
  return static_cast<const char*>(addressIn(call(FF_GET_PARAMETER_ELEMENT_NAME, &request)));
}

FFMixed Plugin::elementValue(FFUInt32 parameter, FFUInt32 element) const {
  GetParameterElementValueStruct request{parameter, element};
  return call(FF_GET_PARAMETER_ELEMENT_VALUE, &request);
}

FFUInt32 Plugin::thumbnailSize(FFUInt32& width, FFUInt32& height) const {
  GetThumbnailStruct request{0, 0, nullptr};
  const FFUInt32 answer = call(FF_GET_THUMBNAIL, &request).UIntValue;
  width = request.width;
  height = request.height;
  return answer;
}

FFUInt32 Plugin::thumbnailPixels(FFUInt32 width, FFUInt32 height,
                                 std::vector<FFUInt32>& pixels) const {
  // The cast comes before the product, which where size_t has 64 bits keeps 65536 x 65536 from
  // wrapping to 0.
  pixels.assign(static_cast<size_t>(width) * height, 0u);
  GetThumbnailStruct request{width, height, pixels.data()};
  return call(FF_GET_THUMBNAIL, &request).UIntValue;
}

FFMixed Plugin::instantiate(FFUInt32 width, FFUInt32 height) const {
  FFGLViewportStruct viewport{0, 0, width, height};
  return call(FF_INSTANTIATEGL, &viewport);
}

}  // namespace driver
