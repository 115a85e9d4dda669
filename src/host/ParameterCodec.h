// How each kind of app parameter meets the host: its FFGL type, the value the host reads, the
// host value written into the field and the display text. Every kind is described once, in one
// table, and the adapter's export, get, set and display all read it.
#pragma once

#include <cstddef>

#include "bridge/AppParameter.h"
#include "platform/ffgl/FFGL.h"

class ParameterCodec {
 public:
  // How float values travel: FFGL 1.5 hosts send 0..1 across the declared range, FFGL 2 hosts
  // send the field's own value.
  enum class FloatUnits { Normalized, Actual };

  explicit ParameterCodec(FloatUnits units) : units_(units) {}

  // Whether the kind is shown to the host at all.
  bool isExported(const AppParameter& parameter) const;
  // FFGL parameter type of an exported kind (FF_TYPE_STANDARD, FF_TYPE_BOOLEAN, ...).
  FFUInt32 hostType(const AppParameter& parameter) const;
  // Whether the host reads and writes the value as a text's address.
  bool isText(const AppParameter& parameter) const;
  // The current value as the host reads it: a float's bits or a text's address; FF_FAIL for a
  // kind that is not exported.
  FFMixed read(const AppParameter& parameter) const;
  // Writes a host value into the field; false when it cannot be taken (an unknown kind, a null
  // text).
  bool write(AppParameter& parameter, FFMixed value) const;
  // Display text of the current value, written into buffer (or a text field's own characters);
  // null for a kind that is not exported.
  const char* display(const AppParameter& parameter, char* buffer, size_t size) const;

  FloatUnits floatUnits() const { return units_; }

 private:
  FloatUnits units_;
};
