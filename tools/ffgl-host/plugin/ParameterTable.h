// The plugin's parameter list as a host reads it, and the parsing of user-given values.
#pragma once

#include <string>
#include <vector>

#include "plugin/Driver.h"
#include "plugin/OptionElements.h"

namespace ffglhost {

// One parameter definition as the plugin reports it.
struct ParameterInfo {
  FFUInt32 index = 0;
  std::string name;         // as reported; at most 16 characters from an FFGL 1.5 plugin
  FFUInt32 type = 0;        // FF_TYPE_*
  float defaultValue = 0;   // the bit pattern read as a float, in the plugin's units; 0 for text
  std::string defaultText;  // text parameters only
  bool text = false;        // the value travels as a text's address (text, and FFGL 2's file)
  bool ranged = false;      // FFGL 2 float or integer: values are actual values in min..max
  float min = 0.0f;         // the values the plugin takes: FF_GET_RANGE when ranged, else 0..1
  float max = 1.0f;
  std::string group;      // FFGL 2's FF_GET_PARAM_GROUP: the folding section it is shown in, or ""
  FFUInt32 usage = 0;     // FFGL 2 buffers: FF_GET_PARAMETER_USAGE (FF_USAGE_FFT for audio)
  FFUInt32 elements = 0;  // FFGL 2 buffers: FF_GET_NUM_PARAMETER_ELEMENTS, the bins
  std::vector<OptionElement> options;  // FFGL 2 options: the choices, named, with their values
  bool isText() const { return text; }
  // A buffer takes no value through FF_SETPARAMETER: its elements are written one by one.
  bool isBuffer() const { return type == FF_TYPE_BUFFER; }
  bool isOption() const { return type == FF_TYPE_OPTION; }
};

// A value to send: a float in the parameter's min..max for every type but text.
struct ParameterValue {
  float number = 0.0f;
  std::string text;
};

// A value bound to its parameter. A press sends 1.0 now and 0.0 on the next frame.
struct Setting {
  const ParameterInfo* parameter = nullptr;
  ParameterValue value;
  bool press = false;
};

class ParameterTable {
 public:
  // Reads count, names, types and defaults, and for FFGL 2 the ranges and groups; throws
  // HostError when the plugin fails a query it must answer.
  static ParameterTable read(const Plugin& plugin, Protocol protocol = Protocol::FFGL_1);

  const std::vector<ParameterInfo>& all() const { return parameters_; }
  ParameterValue defaultValue(const ParameterInfo& parameter) const;

  // Finds a parameter by its reported name (case and '-'/'_' for spaces forgiven when that is
  // unambiguous); throws HostError listing the valid names.
  const ParameterInfo& find(const std::string& name) const;

  // Parses "NAME=VALUE" (or "NAME" alone for an event when `timed`, meaning a press); throws
  // HostError for unknown names and values the parameter's type refuses.
  Setting parse(const std::string& assignment, bool timed) const;

  std::string validNames() const;  // "\"red\", \"green\", ..."

  Protocol protocol() const { return protocol_; }

 private:
  // A number for a parameter of any type but text, switch and event, checked against its range.
  float parseNumber(const ParameterInfo& parameter, const std::string& text) const;
  // An option's element, by its name or its value; without elements, a number as any other.
  float parseElement(const ParameterInfo& parameter, const std::string& text) const;

  std::vector<ParameterInfo> parameters_;
  Protocol protocol_ = Protocol::FFGL_1;
};

// The FFGL 2 types whose values are actual values inside the range FF_GET_RANGE declares: floats
// and integers.
bool takesActualValues(FFUInt32 type);

// "2..25": the range of the values a parameter takes.
std::string rangeText(const ParameterInfo& parameter);

}  // namespace ffglhost
