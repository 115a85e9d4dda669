/*
 * Chooses the OpenGL profile of the headless context from the plugin's protocol.
 */
#include "plugin/Protocol.h"

namespace ffglhost {

headless::Profile contextProfile(Protocol protocol) {
  return protocol.drawsInCoreProfile() ? headless::Profile::Core41
                                       : headless::Profile::Compatibility;
}

}  // namespace ffglhost
