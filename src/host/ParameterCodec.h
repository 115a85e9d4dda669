// How each kind of app parameter meets the host: its FFGL type, the value the host reads, the
// host value written into the field and the display text. Every kind is described once, in one
// table, and the adapters' export, get, set and display all read it.
#pragma once

#include <cstddef>

#include "bridge/AppParameter.h"
#include "platform/ffgl/FFGL.h"

// What an FFGL 2 host last sent a parameter, where the field cannot tell it: hosts send a press
// and a release for each click of an event, and an option's value between two elements. The
// adapter keeps one beside each parameter; an FFGL 1.5 host's writes leave it as it is.
struct SentValue {
  bool held = false;    // an event's last host value was a press
  float choice = 0.0f;  // an option's last host value, inside its elements' range
};

class ParameterCodec {
 public:
  // Which generation of host the codec speaks to.
  //  - Normalized: FFGL 1.5 hosts send and read floats as 0..1 across the declared range (not
  //    limited), show "%0.2f" of the field's value, and toggle an event's flag themselves.
  //  - Actual: FFGL 2 hosts send and read the field's own value inside the declared range, show
  //    it with its unit ("3.1 s", "−45°"), and send a press and a release for each click. Only
  //    they are shown buffers (elements written one by one) and options (a choice of names).
  enum class FloatUnits { Normalized, Actual };

  explicit ParameterCodec(FloatUnits units) : units_(units) {}

  // Whether the kind is shown to the host at all.
  bool isExported(const AppParameter& parameter) const;
  // FFGL parameter type of an exported kind (FF_TYPE_STANDARD, FF_TYPE_BOOLEAN, ...).
  FFUInt32 hostType(const AppParameter& parameter) const;
  // Whether the host reads and writes the value as a text's address.
  bool isText(const AppParameter& parameter) const;
  // Whether the host sees the parameter's min..max range; the others span 0..1.
  bool isRanged(const AppParameter& parameter) const;
  // The current value as the host reads it, from the field and what the host last sent it: a
  // float's bits or a text's address; FF_FAIL for a kind that is not exported.
  FFMixed read(const AppParameter& parameter, const SentValue& sent) const;
  // Writes a host value into the field, and keeps in sent what the field cannot tell; false when
  // it cannot be taken (an unknown kind, a null text, a NaN for an actual float, which is
  // otherwise limited to the range).
  bool write(AppParameter& parameter, SentValue& sent, FFMixed value) const;
  // Display text of the current value, written into buffer (or a text field's own characters);
  // null for a kind that is not exported.
  const char* display(const AppParameter& parameter, const SentValue& sent, char* buffer,
                      size_t size) const;

  // FF_USAGE_FFT for a buffer of FFT magnitudes, else FF_USAGE_STANDARD.
  FFUInt32 usage(const AppParameter& parameter) const;
  // Writes a float's bits into a buffer's element; false for an element past the count or a
  // kind without writable elements.
  bool writeElement(AppParameter& parameter, FFUInt32 element, FFMixed value) const;
  // A buffer's element, or the value an option's element selects (its index), as float bits;
  // FF_FAIL past the count or for a kind without elements.
  FFMixed readElement(const AppParameter& parameter, FFUInt32 element) const;

  FloatUnits floatUnits() const { return units_; }

 private:
  FloatUnits units_;
};
