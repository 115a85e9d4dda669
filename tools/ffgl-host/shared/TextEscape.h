// Plugin texts written into XML and JSON: a plugin's names and messages may hold any bytes, so
// they are made valid UTF-8 first (each byte that starts no valid sequence becomes U+FFFD), then
// escaped for the format. XML 1.0 cannot hold most control characters even as references: they
// become U+FFFD too; JSON writes them as \u escapes.
#pragma once

#include <string>

namespace ffglhost {

// The text as valid UTF-8, invalid bytes replaced by U+FFFD.
std::string validUtf8(const std::string& text);

// Text for XML character data or a quoted attribute value.
std::string xmlEscaped(const std::string& text);

// A JSON string literal, quotes included.
std::string jsonQuoted(const std::string& text);

// A JSON number for a float; null for NaN and the infinities, which JSON has no words for.
std::string jsonNumber(double value);

}  // namespace ffglhost
