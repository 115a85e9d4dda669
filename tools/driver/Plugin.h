// A plugin behind its entry function, and the calls a host makes to it as a whole: its info
// records, the handshake, capabilities, parameter definitions, the thumbnail, and the
// instantiation. Each call goes through the plugin's watch when it has one. Answers come back as
// the plugin gave them: what to make of a refusal is the caller's. GL-free; the entry is a loaded
// module's (Module) or one linked into the program.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "driver/CallWatch.h"
#include "driver/Protocol.h"
#include "platform/ffgl2/FFGL2.h"  // the records of both standards

namespace driver {

// The bytes of the buffer a plugin copies a text into (a group, a display name): zeroed, and one
// byte kept back for a terminator the plugin need not write.
constexpr FFUInt32 kCopiedTextBytes = 256;

class Plugin {
 public:
  explicit Plugin(Entry entry, CallWatch* watch = nullptr) : entry_(entry), watch_(watch) {}
  virtual ~Plugin() = default;
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  // One call as it is, through the watch when there is one.
  FFMixed call(FFUInt32 code, FFMixed input, FFInstanceID instance = nullptr) const {
    return watch_ ? watch_->call(*this, entry_, code, input, instance)
                  : entry_(code, input, instance);
  }
  FFMixed call(FFUInt32 code, FFUInt32 number = 0, FFInstanceID instance = nullptr) const {
    return call(code, ffNumber(number), instance);
  }
  FFMixed call(FFUInt32 code, const void* address, FFInstanceID instance = nullptr) const {
    return call(code, ffPointer(address), instance);
  }

  // FF_GETINFO: the info record, null when the plugin answers none. A record's API version is
  // kept: the FFGL version the plugin speaks from then on.
  const PluginInfoStruct* info() const;
  // The info record's APIMajorVersion as info() last read it; 0 before.
  FFUInt32 apiMajorVersion() const { return apiMajorVersion_; }
  // The generation that version names; FFGL 1 before the record is read.
  Protocol protocol() const { return Protocol::ofApi(apiMajorVersion_); }
  // The handshake of a protocol: FF_INITIALISE, or FF_INITIALISE_V2 for FFGL 2.
  FFMixed initialise(Protocol protocol) const { return call(protocol.initialiseCode()); }
  FFMixed deinitialise() const { return call(FF_DEINITIALISE); }
  // FF_GETEXTENDEDINFO: the record, null when the plugin answers none.
  const PluginExtendedInfoStruct* extendedInfo() const;
  // FF_GET_PLUGIN_SHORT_NAME (FFGL 2): the text's address, null when the plugin answers none.
  const char* shortName() const;
  // FF_GETPLUGINCAPS of a capability: the answer's number (FF_TRUE, FF_FALSE, a count, FF_FAIL).
  FFUInt32 capability(FFUInt32 code) const { return call(FF_GETPLUGINCAPS, code).UIntValue; }

  // The parameter definitions, by index: FF_GETNUMPARAMETERS, FF_GETPARAMETERNAME (the name's
  // address, null for none), FF_GETPARAMETERTYPE and FF_GETPARAMETERDEFAULT.
  FFMixed parameterCount() const { return call(FF_GETNUMPARAMETERS); }
  const char* parameterName(FFUInt32 index) const;
  FFMixed parameterType(FFUInt32 index) const { return call(FF_GETPARAMETERTYPE, index); }
  FFMixed parameterDefault(FFUInt32 index) const { return call(FF_GETPARAMETERDEFAULT, index); }
  // FF_GET_RANGE (FFGL 2): the plugin fills `range`, which holds the caller's values before; the
  // answer's number.
  FFUInt32 range(FFUInt32 index, RangeStruct& range) const;
  // FF_GET_PARAM_GROUP (FFGL 2) into the caller's buffer of `room` bytes; the answer's number.
  FFUInt32 copyGroup(FFUInt32 index, char* buffer, FFUInt32 room) const;
  // The group copied into a buffer of kCopiedTextBytes; none when the plugin answers FF_FAIL.
  std::optional<std::string> group(FFUInt32 index) const;
  // FF_GET_PARAMETER_USAGE and FF_GET_NUM_PARAMETER_ELEMENTS (FFGL 2): a buffer's use (FFT,
  // standard) and its bins, an option's elements.
  FFMixed usage(FFUInt32 index) const { return call(FF_GET_PARAMETER_USAGE, index); }
  FFMixed elementCount(FFUInt32 index) const { return call(FF_GET_NUM_PARAMETER_ELEMENTS, index); }
  // FF_GET_PARAMETER_ELEMENT_NAME: the name's address, null for none.
  const char* elementName(FFUInt32 parameter, FFUInt32 element) const;
  // FF_GET_PARAMETER_ELEMENT_VALUE asked of the plugin as a whole: a float's bits, or FF_FAIL.
  FFMixed elementValue(FFUInt32 parameter, FFUInt32 element) const;

  // FF_GET_THUMBNAIL (FFGL 2) in a host's two steps. The first asks the size with no buffer and
  // answers the answer's number, the size in width and height; the second hands a buffer of
  // width x height pixels (rows from the top, each 0xRRGGBBAA), made here, to be filled.
  FFUInt32 thumbnailSize(FFUInt32& width, FFUInt32& height) const;
  FFUInt32 thumbnailPixels(FFUInt32 width, FFUInt32 height, std::vector<FFUInt32>& pixels) const;

  // FF_INSTANTIATEGL with the viewport {0, 0, width, height}: the answer, an instance's handle
  // or a refusal (Instance takes the handle over).
  FFMixed instantiate(FFUInt32 width, FFUInt32 height) const;

 private:
  Entry entry_;
  CallWatch* watch_;
  mutable FFUInt32 apiMajorVersion_ = 0;
};

}  // namespace driver
