#include "plugin/Protocol.h"

namespace ffglhost {

Protocol protocolOf(const PluginInfoStruct* info) {
  return info && info->APIMajorVersion >= 2 ? Protocol::FFGL_2 : Protocol::FFGL_1;
}

FFUInt32 initialiseCode(Protocol protocol) {
  return protocol == Protocol::FFGL_2 ? FF_INITIALISE_V2 : FF_INITIALISE;
}

headless::Profile contextProfile(Protocol protocol) {
  return protocol == Protocol::FFGL_2 ? headless::Profile::Core41
                                      : headless::Profile::Compatibility;
}

const char* protocolName(Protocol protocol) {
  return protocol == Protocol::FFGL_2 ? "FFGL 2.1" : "FFGL 1.5";
}

}  // namespace ffglhost
