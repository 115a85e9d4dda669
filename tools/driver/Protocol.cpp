#include "driver/Protocol.h"

namespace driver {

Protocol Protocol::of(const PluginInfoStruct* info) {
  return info ? ofApi(info->APIMajorVersion) : FFGL_1;
}

Protocol Protocol::ofApi(FFUInt32 apiMajorVersion) {
  return apiMajorVersion >= 2 ? FFGL_2 : FFGL_1;
}

const char* Protocol::name() const { return generation_ == FFGL_2 ? "FFGL 2.1" : "FFGL 1.5"; }

Version Protocol::version() const { return generation_ == FFGL_2 ? kFFGL21 : kFFGL15; }

int Protocol::apiMinorDigits() const { return generation_ == FFGL_2 ? 1 : 3; }

bool Protocol::has(FFUInt32 code) const {
  const FunctionCode* entry = findCode(code);
  return entry && entry->since <= version() && (generation_ == FFGL_1 || entry->keptInFFGL2);
}

const char* Protocol::nameOf(FFUInt32 code) const {
  const FunctionCode* entry = findCode(code);
  return entry && entry->since <= version() ? entry->name : nullptr;
}

bool Protocol::readsRecord(FFUInt32 code) const { return recordSize(code) > 0; }

size_t Protocol::recordSize(FFUInt32 code) const {
  return has(code) ? findCode(code)->recordSize : 0;
}

bool Protocol::recordHoldsAddresses(FFUInt32 code) const {
  return has(code) && findCode(code)->recordHoldsAddresses;
}

FFUInt32 Protocol::initialiseCode() const {
  return generation_ == FFGL_2 ? FF_INITIALISE_V2 : FF_INITIALISE;
}

bool Protocol::drawsInCoreProfile() const { return generation_ == FFGL_2; }

bool Protocol::defaultStateBetweenCalls() const { return generation_ == FFGL_2; }

bool Protocol::terminatedNames() const { return generation_ == FFGL_2; }

bool Protocol::travelsAsText(FFUInt32 parameterType) const {
  return parameterType == FF_TYPE_TEXT || (generation_ == FFGL_2 && parameterType == FF_TYPE_FILE);
}

bool Protocol::actualValues() const { return generation_ == FFGL_2; }

bool Protocol::hasParameterType(FFUInt32 type) const {
  switch (type) {
    case FF_TYPE_BOOLEAN:
    case FF_TYPE_EVENT:
    case FF_TYPE_RED:
    case FF_TYPE_GREEN:
    case FF_TYPE_BLUE:
    case FF_TYPE_XPOS:
    case FF_TYPE_YPOS:
    case FF_TYPE_STANDARD:
    case FF_TYPE_TEXT:
      return true;
    case FF_TYPE_OPTION:
    case FF_TYPE_BUFFER:
    case FF_TYPE_INTEGER:
    case FF_TYPE_FILE:
    case FF_TYPE_HUE:
    case FF_TYPE_SATURATION:
    case FF_TYPE_BRIGHTNESS:
    case FF_TYPE_ALPHA:
      return generation_ == FFGL_2;
    default:
      return false;
  }
}

bool Protocol::hasMixers() const { return generation_ == FFGL_2; }

bool Protocol::hasCapability(FFUInt32 capability) const {
  switch (capability) {
    case FF_CAP_16BITVIDEO:
    case FF_CAP_24BITVIDEO:
    case FF_CAP_32BITVIDEO:
    case FF_CAP_PROCESSFRAMECOPY:
    case FF_CAP_PROCESSOPENGL:
    case FF_CAP_COPYORINPLACE:
      return generation_ == FFGL_1;
    case FF_CAP_SETTIME:
    case FF_CAP_MINIMUMINPUTFRAMES:
    case FF_CAP_MAXIMUMINPUTFRAMES:
      return true;
    case FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION:
      return generation_ == FFGL_2;
    default:
      return false;
  }
}

}  // namespace driver
