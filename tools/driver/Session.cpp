#include "driver/Session.h"

namespace driver {

Session::Session(const Plugin& plugin) : plugin_(plugin), info_(plugin.info()) {
  if (!info_) return;
  handshake_ = plugin_.initialise(protocol());
  start_ = handshake_.UIntValue == FF_FAIL ? Start::Refused : Start::Started;
}

Session::~Session() {
  if (started()) plugin_.deinitialise();
}

}  // namespace driver
