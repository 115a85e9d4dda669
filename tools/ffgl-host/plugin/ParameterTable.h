// The plugin's parameter list as a host reads it, and the parsing of user-given values.
#pragma once

#include <string>
#include <vector>

#include "plugin/Module.h"

namespace ffglhost {

// One parameter definition as the plugin reports it.
struct ParameterInfo {
  FFUInt32 index = 0;
  std::string name;         // as reported, at most 16 characters
  FFUInt32 type = 0;        // FF_TYPE_*
  float defaultValue = 0;   // 0..1 bit pattern read as a float; 0 for text
  std::string defaultText;  // text parameters only
  bool isText() const { return type == FF_TYPE_TEXT; }
};

// A value to send: a float in 0..1 for every type but text.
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
  // Reads count, names, types and defaults; throws HostError when the plugin fails a query.
  static ParameterTable read(const Module& module);

  const std::vector<ParameterInfo>& all() const { return parameters_; }
  ParameterValue defaultValue(const ParameterInfo& parameter) const;

  // Finds a parameter by its reported name (case and '-'/'_' for spaces forgiven when that is
  // unambiguous); throws HostError listing the valid names.
  const ParameterInfo& find(const std::string& name) const;

  // Parses "NAME=VALUE" (or "NAME" alone for an event when `timed`, meaning a press); throws
  // HostError for unknown names and values the parameter's type refuses.
  Setting parse(const std::string& assignment, bool timed) const;

  std::string validNames() const;  // "\"red\", \"green\", ..."

 private:
  std::vector<ParameterInfo> parameters_;
};

}  // namespace ffglhost
