// A plugin started as hosts start one: FF_GETINFO, then the handshake of the FFGL version its
// info record names (FF_INITIALISE, or FF_INITIALISE_V2 for FFGL 2, which FFGL 1.x hosts do not
// send); FF_DEINITIALISE when the session ends, unless the start failed. What to make of a
// failed start is the caller's: the session says how it went.
#pragma once

#include "driver/Plugin.h"

namespace driver {

class Session {
 public:
  // How the start went.
  enum class Start {
    Started,  // the handshake was answered with anything but FF_FAIL
    NoInfo,   // FF_GETINFO answered no record, and no handshake was sent
    Refused,  // the handshake was answered FF_FAIL
  };

  explicit Session(const Plugin& plugin);  // the plugin must outlive the session
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Start start() const { return start_; }
  bool started() const { return start_ == Start::Started; }
  const PluginInfoStruct* info() const { return info_; }  // null after NoInfo
  Protocol protocol() const { return Protocol::of(info_); }
  FFUInt32 handshakeCode() const { return protocol().initialiseCode(); }
  FFMixed handshake() const { return handshake_; }  // its answer; FF_FAIL after NoInfo

 private:
  const Plugin& plugin_;
  const PluginInfoStruct* info_;
  FFMixed handshake_ = ffNumber(FF_FAIL);
  Start start_ = Start::NoInfo;
};

}  // namespace driver
