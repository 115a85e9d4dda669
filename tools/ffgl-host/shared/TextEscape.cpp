/*
 * Makes arbitrary bytes fit for XML and JSON in two steps: decode turns them into code points,
 * replacing what is invalid, and each writer escapes those points or hands them to encode for
 * UTF-8. Because every text writer goes through decode, broken input cannot reach the output.
 * Numbers take a path of their own.
 */
#include "shared/TextEscape.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace ffglhost {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code points of the text; a byte that starts no valid sequence (a stray continuation byte,
// a sequence cut short, an overlong form, a surrogate, a value past U+10FFFF) is U+FFFD.
std::vector<char32_t> decode(const std::string& text) {
  std::vector<char32_t> points;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length. 0xC0 and 0xC1 could only begin overlong forms and bytes
    // above 0xF4 only values past U+10FFFF, so they get 0, as do stray continuation bytes.
    int length = lead < 0x80                    ? 1
                 : lead >= 0xC2 && lead <= 0xDF ? 2
                 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                : 0;
    // Keeps the lead byte's payload bits; each continuation byte then adds six. For C3 A9: 0x03,
    // shifted to 0xC0, joined with 0x29, gives U+00E9.
    char32_t point = length == 1   ? lead
                     : length == 2 ? lead & 0x1F
                     : length == 3 ? lead & 0x0F
                                   : lead & 0x07;
    // The length test comes first, so that the loop never reads past the end of a sequence cut
    // short.
    bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      point = (point << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates pass the bit tests and show only in the value: E0 80 80 gives
    // 0, ED A0 80 gives 0xD800.
    if (valid && length == 3) valid = point >= 0x800 && (point < 0xD800 || point > 0xDFFF);
    if (valid && length == 4) valid = point >= 0x10000 && point <= 0x10FFFF;
    if (!valid) {
      points.push_back(kReplacement);
      // Moves on by one byte only, so a valid character right after a broken lead byte is kept. E2
      // 82 at the end of the text becomes two replacements.
      ++i;
      continue;
    }
    points.push_back(point);
    i += static_cast<size_t>(length);
  }
  return points;
}

// Expects a point that decode let through or kReplacement; it does no checking itself. U+00E9
// comes out as C3 A9.
void encode(char32_t point, std::string& out) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// The characters XML 1.0 allows in a document.
bool allowedInXml(char32_t point) {
  return point == 0x9 || point == 0xA || point == 0xD || (point >= 0x20 && point <= 0xD7FF) ||
         (point >= 0xE000 && point <= 0xFFFD) || point >= 0x10000;
}

}  // namespace

std::string validUtf8(const std::string& text) {
  std::string out;
  for (char32_t point : decode(text)) encode(point, out);
  return out;
}

std::string xmlEscaped(const std::string& text) {
  std::string out;
  for (char32_t point : decode(text)) {
    switch (point) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '\t':
      case '\n':
      case '\r': {
        // As references, so that attribute values keep them rather than read them as spaces.
        char reference[8];
        std::snprintf(reference, sizeof reference, "&#%u;", static_cast<unsigned>(point));
        out += reference;
        break;
      }
      default:
        // Control characters such as 0x1B, and U+FFFE and U+FFFF, are valid UTF-8 but not valid
        // XML.
        encode(allowedInXml(point) ? point : kReplacement, out);
    }
  }
  return out;
}

std::string jsonQuoted(const std::string& text) {
  std::string out = "\"";
  for (char32_t point : decode(text)) {
    switch (point) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (point < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(point));
          out += escape;
        } else {
          encode(point, out);
        }
    }
  }
  return out + "\"";
}

std::string jsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  char text[32];
  // Nine significant digits are enough to read a float back exactly; 0.1f is written as
  // 0.100000001.
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

}  // namespace ffglhost
