#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace ffglhost {
namespace {

std::string bitsOf(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(ffFloatToBits(value)));
  return text;
}

float floatOf(const std::string& bits) {
  return ffBitsToFloat(static_cast<FFUInt32>(std::strtoul(bits.c_str(), nullptr, 16)));
}

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
  return fields;
}

FFUInt32 numberOf(const std::string& text) {
  return static_cast<FFUInt32>(std::strtoul(text.c_str(), nullptr, 10));
}

}  // namespace

bool FuzzTarget::takesSpectra() const {
  for (const FuzzParameter& parameter : parameters)
    if (parameter.bins > 0) return true;
  return false;
}

std::vector<std::string> targetLines(const FuzzTarget& target) {
  std::vector<std::string> lines = {"T\t" + std::to_string(target.protocol.generation())};
  for (const FuzzParameter& p : target.parameters) {
    std::string options;
    for (float value : p.options) options += (options.empty() ? "" : ",") + bitsOf(value);
    lines.push_back("P\t" + std::to_string(p.index) + "\t" + std::to_string(p.type) + "\t" +
                    bitsOf(p.min) + "\t" + bitsOf(p.max) + "\t" + bitsOf(p.defaultValue) + "\t" +
                    (p.text ? "1" : "0") + "\t" + std::to_string(p.bins) + "\t" + options);
  }
  return lines;
}

bool readTargetLine(const std::string& line, FuzzTarget& target) {
  const std::vector<std::string> fields = fieldsOf(line);
  if (fields.size() == 2 && fields[0] == "T") {
    target.protocol = fields[1] == "1" ? driver::Protocol::FFGL_2 : driver::Protocol::FFGL_1;
    return true;
  }
  if (fields.size() < 8 || fields[0] != "P") return false;
  FuzzParameter p;
  p.index = numberOf(fields[1]);
  p.type = numberOf(fields[2]);
  p.min = floatOf(fields[3]);
  p.max = floatOf(fields[4]);
  p.defaultValue = floatOf(fields[5]);
  p.text = fields[6] == "1";
  p.bins = numberOf(fields[7]);
  if (fields.size() > 8) {
    std::stringstream values(fields[8]);
    for (std::string bits; std::getline(values, bits, ',');) p.options.push_back(floatOf(bits));
  }
  target.parameters.push_back(p);
  return true;
}

}  // namespace ffglhost
