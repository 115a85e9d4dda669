// One declared parameter of an app: a name, a kind, the field it is bound to and, for floats, the
// field's range and how its value reads; the group it is shown in. Reads and writes use the
// field's own type and units; converting to and from the host's values is the host adapter's job.
#pragma once

#include <cstddef>
#include <string>

// How a float's own value reads for a host that shows actual values: "3.1 s", "35 px".
struct AppParameterFormat {
  int decimals = 2;       // digits after the decimal point
  const char* unit = "";  // written right after the number (UTF-8), e.g. " s" or "°/s"
};

enum AppParameterKind {
  PARAM_FLOAT = 0,       // float field
  PARAM_BOOL = 1,        // bool field shown as a switch
  PARAM_STRING = 2,      // std::string field
  PARAM_CHAR_ARRAY = 3,  // zero-terminated text in a char array of known capacity
  PARAM_EVENT = 4,       // bool field shown as a momentary trigger
};

class AppParameter {
 public:
  std::string name = "unknown";
  void* address = nullptr;  // the bound field; its type follows kind
  float min = 0.0f;         // lower end of a float's range
  float max = 1.0f;         // upper end of a float's range
  int kind = -1;            // an AppParameterKind
  size_t capacity = 0;      // bytes of a PARAM_CHAR_ARRAY field, terminator included
  std::string group;        // the folding section a host shows it in; "" for none
  int decimals = 2;         // a float's digits after the point, for hosts that show actual values
  std::string unit;         // written after a float's number there (UTF-8); "" for none
  bool hostHeld = false;    // an event's last host value, for hosts that send press and release

  int getKind() const { return kind; }
  const std::string& getName() const { return name; }
  float getMin() const { return min; }
  float getMax() const { return max; }

  float getFloat() const;            // a float field's value; 0.0 for other kinds
  void setFloat(float value);        // writes a float field; other kinds ignore it
  bool getBool() const;              // a switch or event field's value; false for other kinds
  void setBool(bool value);          // writes a switch or event field; other kinds ignore it
  const char* getString() const;     // a text field's characters; null for other kinds
  void setString(const char* text);  // copies a text into a text field, cut to fit a char array
  // (value - min) / (max - min) in double precision, not limited to 0..1.
  float getNormalizedValue() const;
};
