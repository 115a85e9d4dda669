/*
 * Gives typed access to a field held as an untyped address, with kind deciding which type it is
 * cast to. Each accessor checks kind before its cast, so a call for the wrong kind yields a
 * neutral result or does nothing instead of misreading memory. The record does not own the field,
 * which must outlive its use here.
 */
#include "bridge/AppParameter.h"

#include <cstring>

float AppParameter::getFloat() const {
  return kind == PARAM_FLOAT ? *static_cast<const float*>(address) : 0.0f;
}

void AppParameter::setFloat(float value) {
  if (kind == PARAM_FLOAT) *static_cast<float*>(address) = value;
}

bool AppParameter::getBool() const {
  return (kind == PARAM_BOOL || kind == PARAM_EVENT) ? *static_cast<const bool*>(address) : false;
}

void AppParameter::setBool(bool value) {
  if (kind == PARAM_BOOL || kind == PARAM_EVENT) *static_cast<bool*>(address) = value;
}

const char* AppParameter::getString() const {
  // The pointer leads into the field itself, so a later setString can change or invalidate it.
  if (kind == PARAM_STRING) return static_cast<const std::string*>(address)->c_str();
  if (kind == PARAM_CHAR_ARRAY) return static_cast<const char*>(address);
  return nullptr;
}

void AppParameter::setString(const char* text) {
  if (!text) text = "";
  if (kind == PARAM_STRING) {
    *static_cast<std::string*>(address) = text;
  } else if (kind == PARAM_CHAR_ARRAY && capacity > 0) {
    // A host text can be of any length: keep what fits and always terminate.
    char* array = static_cast<char*>(address);
    // With capacity 8 and a text of 10 characters, length is 7 and the terminator lands in
    // array[7]. The check for capacity above 0 keeps capacity - 1 from wrapping.
    const size_t length = strnlen(text, capacity - 1);
    std::memcpy(array, text, length);
    array[length] = '\0';
  }
}

int AppParameter::getOption() const {
  return kind == PARAM_OPTION ? *static_cast<const int*>(address) : 0;
}

void AppParameter::setOption(int index) {
  // An empty option list has a count of 0, so it refuses every index.
  if (kind == PARAM_OPTION && index >= 0 && index < getElementCount())
    *static_cast<int*>(address) = index;
}

int AppParameter::getElementCount() const {
  if (kind == PARAM_BUFFER) return static_cast<int>(capacity);
  if (kind == PARAM_OPTION) return static_cast<int>(options.size());
  return 0;
}

float AppParameter::getElement(int index) const {
  if (kind != PARAM_BUFFER || index < 0 || static_cast<size_t>(index) >= capacity) return 0.0f;
  return static_cast<const float*>(address)[index];
}

bool AppParameter::setElement(int index, float value) {
  if (kind != PARAM_BUFFER || index < 0 || static_cast<size_t>(index) >= capacity) return false;
  static_cast<float*>(address)[index] = value;
  return true;
}

float AppParameter::getNormalizedValue() const {
  const double value = getFloat();
  // A value of 0 in a range of -10 to 30 gives 10 / 40 = 0.25.
  return static_cast<float>((value - min) / (static_cast<double>(max) - min));
}
