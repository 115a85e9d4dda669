// One declared parameter of an app: a name, a kind, the field it is bound to and, for floats, the
// field's range and how its value reads; for a buffer its elements, for an option the names of its
// choices; the group it is shown in. Reads and writes use the field's own type and units;
// converting to and from the host's values is the host adapter's job.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// How a float's own value reads for a host that shows actual values: "3.1 s", "35 px".
struct AppParameterFormat {
  int decimals = 2;    // digits after the decimal point
  std::string unit;    // written right after the number (UTF-8), e.g. " s" or "°/s"; "" for none
  float scale = 1.0f;  // the value is shown times this: 100 shows 0..1 as a percentage
};

enum AppParameterKind {
  PARAM_FLOAT = 0,       // float field
  PARAM_BOOL = 1,        // bool field shown as a switch
  PARAM_STRING = 2,      // std::string field
  PARAM_CHAR_ARRAY = 3,  // zero-terminated text in a char array of known capacity
  PARAM_EVENT = 4,       // bool field shown as a momentary trigger
  PARAM_BUFFER = 5,      // float array of `capacity` elements a host writes one by one (FFT bins)
  PARAM_OPTION = 6,      // int field: the index of the chosen one of `options`
};

class AppParameter {
 public:
  std::string name = "unknown";
  void* address = nullptr;    // the bound field; its type follows kind
  float min = 0.0f;           // lower end of a float's range
  float max = 1.0f;           // upper end of a float's range
  int kind = -1;              // an AppParameterKind
  size_t capacity = 0;        // bytes of a PARAM_CHAR_ARRAY field, terminator included; elements
                              // of a PARAM_BUFFER field
  std::string group;          // the folding section a host shows it in; "" for none
  AppParameterFormat format;  // how a float reads, for hosts that show actual values
  std::vector<std::string> options;  // the choices of a PARAM_OPTION, in order
  bool fft = false;                  // a PARAM_BUFFER holds FFT magnitudes

  int getKind() const { return kind; }
  const std::string& getName() const { return name; }
  float getMin() const { return min; }
  float getMax() const { return max; }

  float getFloat() const;             // a float field's value; 0.0 for other kinds
  void setFloat(float value);         // writes a float field; other kinds ignore it
  bool getBool() const;               // a switch or event field's value; false for other kinds
  void setBool(bool value);           // writes a switch or event field; other kinds ignore it
  const char* getString() const;      // a text field's characters; null for other kinds
  void setString(const char* text);   // copies a text into a text field, cut to fit a char array
  int getOption() const;              // an option's index, 0..options - 1; 0 for other kinds
  void setOption(int index);          // chooses an option; an index out of range is ignored
  int getElementCount() const;        // a buffer's elements or an option's choices; 0 otherwise
  float getElement(int index) const;  // a buffer's element; 0.0 out of range or for other kinds
  // Writes a buffer's element; false out of range or for other kinds.
  bool setElement(int index, float value);
  // (value - min) / (max - min) in double precision, not limited to 0..1.
  float getNormalizedValue() const;
};
