// The two generations of FFGL a plugin may speak, told apart by its info record, and the facts
// in which a host's side of them differs: the codes there are, the handshake, the context, the
// parameter names and values.
#pragma once

#include <cstdint>

#include "driver/CodeTable.h"
#include "driver/Version.h"

namespace driver {

class Protocol {
 public:
  enum Generation : uint8_t {
    FFGL_1,  // FFGL 1.x: FF_INITIALISE, a compatibility context, floats in 0..1
    FFGL_2,  // FFGL 2.x: FF_INITIALISE_V2, a 4.1 core-profile context, actual values in ranges
  };

  constexpr Protocol(Generation generation = FFGL_1) : generation_(generation) {}
  // FFGL_2 for an info record of API 2 or later, FFGL_1 for any other record or none.
  static Protocol of(const PluginInfoStruct* info);
  static Protocol ofApi(FFUInt32 apiMajorVersion);  // the same from the record's major version

  friend constexpr bool operator==(Protocol a, Protocol b) {
    return a.generation_ == b.generation_;
  }
  friend constexpr bool operator!=(Protocol a, Protocol b) {
    return a.generation_ != b.generation_;
  }
  constexpr Generation generation() const { return generation_; }
  Protocol other() const { return generation_ == FFGL_2 ? FFGL_1 : FFGL_2; }

  const char* name() const;    // "FFGL 1.5" or "FFGL 2.1": the standard whose host side is played
  Version version() const;     // 1.500 or 2.1
  int apiMinorDigits() const;  // digits of the minor version as written: 3 for 1.500, 1 for 2.1

  // Is the code part of this standard? Codes of later versions and codes FFGL 2 dropped are not.
  bool has(FFUInt32 code) const;
  // The code's name when this standard knows the code by a name ("FF_RESIZE"), else null; FFGL 2
  // still names the codes it dropped.
  const char* nameOf(FFUInt32 code) const;
  // Does a call with this code read a record through its input value?
  bool readsRecord(FFUInt32 code) const;
  // The size of the record the code reads; 0 when it reads none.
  size_t recordSize(FFUInt32 code) const;
  // Does the code's record always carry addresses, which made-up bytes would make up too?
  bool recordHoldsAddresses(FFUInt32 code) const;

  FFUInt32 initialiseCode() const;  // the handshake: FF_INITIALISE or FF_INITIALISE_V2
  bool drawsInCoreProfile() const;  // a 4.1 core-profile context, not a compatibility one
  // Between calls the host's context holds GL's defaults, and every call, not frames only, must
  // leave the state as it found it.
  bool defaultStateBetweenCalls() const;
  // Parameter names are terminated texts of any length, not 16-byte fields.
  bool terminatedNames() const;
  // Values of that parameter type travel as text addresses rather than float bits.
  bool travelsAsText(FFUInt32 parameterType) const;
  // Float values are actual values inside FF_GET_RANGE's range rather than 0..1.
  bool actualValues() const;
  bool hasParameterType(FFUInt32 type) const;     // a type FF_GETPARAMETERTYPE may answer
  bool hasMixers() const;                         // FF_MIXER is a plugin type
  bool hasCapability(FFUInt32 capability) const;  // a capability FF_GETPLUGINCAPS may be asked

 private:
  Generation generation_;
};

}  // namespace driver
