/*
 * Turns a field's values, held as doubles whatever they stand for in GL, into text. valueText()
 * picks a writer by field.shown, and joined() applies it to each value with a space between; error
 * flags go through errors() instead, which passes over zeros. GL names come from enumName(): first
 * a table built on first use, then the range of texture units, then hexadecimal. The writers for
 * whole numbers, names and addresses cast the double back to an integer before printing it.
 */
#include "ValueText.h"

#include <cstdint>
#include <cstdio>
#include <map>

#include "GLAccess.h"

namespace glstate {
namespace {

// Where two GL names share a value, the first one listed is the one written (GL_ZERO, not
// GL_NONE), as ffgl-host check has always written it.
const std::map<int, const char*>& enumNames() {
  // Built by the first call and kept until the program ends. C++ runs the initialiser of a local
  // static once even when threads race to it, so no lock is needed. The map holds pointers to
  // string literals, which outlive it.
  static const std::map<int, const char*> names = [] {
    static const struct {
      int value;
      const char* name;
    } list[] = {
        {GL_ZERO, "GL_ZERO"},
        {GL_ONE, "GL_ONE"},
        {GL_SRC_COLOR, "GL_SRC_COLOR"},
        {GL_ONE_MINUS_SRC_COLOR, "GL_ONE_MINUS_SRC_COLOR"},
        {GL_SRC_ALPHA, "GL_SRC_ALPHA"},
        {GL_ONE_MINUS_SRC_ALPHA, "GL_ONE_MINUS_SRC_ALPHA"},
        {GL_DST_ALPHA, "GL_DST_ALPHA"},
        {GL_ONE_MINUS_DST_ALPHA, "GL_ONE_MINUS_DST_ALPHA"},
        {GL_DST_COLOR, "GL_DST_COLOR"},
        {GL_ONE_MINUS_DST_COLOR, "GL_ONE_MINUS_DST_COLOR"},
        {GL_SRC_ALPHA_SATURATE, "GL_SRC_ALPHA_SATURATE"},
        {GL_CONSTANT_COLOR, "GL_CONSTANT_COLOR"},
        {GL_ONE_MINUS_CONSTANT_COLOR, "GL_ONE_MINUS_CONSTANT_COLOR"},
        {GL_CONSTANT_ALPHA, "GL_CONSTANT_ALPHA"},
        {GL_ONE_MINUS_CONSTANT_ALPHA, "GL_ONE_MINUS_CONSTANT_ALPHA"},
        {GL_FUNC_ADD, "GL_FUNC_ADD"},
        {GL_FUNC_SUBTRACT, "GL_FUNC_SUBTRACT"},
        {GL_FUNC_REVERSE_SUBTRACT, "GL_FUNC_REVERSE_SUBTRACT"},
        {GL_MIN, "GL_MIN"},
        {GL_MAX, "GL_MAX"},
        {GL_MODELVIEW, "GL_MODELVIEW"},
        {GL_PROJECTION, "GL_PROJECTION"},
        {GL_TEXTURE, "GL_TEXTURE"},
        {GL_COLOR, "GL_COLOR"},
        {GL_NEVER, "GL_NEVER"},
        {GL_LESS, "GL_LESS"},
        {GL_EQUAL, "GL_EQUAL"},
        {GL_LEQUAL, "GL_LEQUAL"},
        {GL_GREATER, "GL_GREATER"},
        {GL_NOTEQUAL, "GL_NOTEQUAL"},
        {GL_GEQUAL, "GL_GEQUAL"},
        {GL_ALWAYS, "GL_ALWAYS"},
        {GL_KEEP, "GL_KEEP"},
        {GL_INCR, "GL_INCR"},
        {GL_DECR, "GL_DECR"},
        {GL_INVERT, "GL_INVERT"},
        {GL_INCR_WRAP, "GL_INCR_WRAP"},
        {GL_DECR_WRAP, "GL_DECR_WRAP"},
        {GL_FLAT, "GL_FLAT"},
        {GL_SMOOTH, "GL_SMOOTH"},
        {GL_FILL, "GL_FILL"},
        {GL_LINE, "GL_LINE"},
        {GL_POINT, "GL_POINT"},
        {GL_FRONT, "GL_FRONT"},
        {GL_BACK, "GL_BACK"},
        {GL_FRONT_AND_BACK, "GL_FRONT_AND_BACK"},
        {GL_CW, "GL_CW"},
        {GL_CCW, "GL_CCW"},
        {GL_MODULATE, "GL_MODULATE"},
        {GL_REPLACE, "GL_REPLACE"},
        {GL_DECAL, "GL_DECAL"},
        {GL_BLEND, "GL_BLEND"},
        {GL_ADD, "GL_ADD"},
        {GL_COMBINE, "GL_COMBINE"},
        {GL_COLOR_ATTACHMENT0, "GL_COLOR_ATTACHMENT0"},
        {GL_BACK_LEFT, "GL_BACK_LEFT"},
        {GL_FRONT_LEFT, "GL_FRONT_LEFT"},
        {GL_NONE, "GL_NONE"},
        {GL_RENDER, "GL_RENDER"},
        {GL_SELECT, "GL_SELECT"},
        {GL_FEEDBACK, "GL_FEEDBACK"},
        {GL_COPY, "GL_COPY"},
        {GL_XOR, "GL_XOR"},
        {GL_EXP, "GL_EXP"},
        {GL_EXP2, "GL_EXP2"},
        {GL_LINEAR, "GL_LINEAR"},
        {GL_DONT_CARE, "GL_DONT_CARE"},
        {GL_FASTEST, "GL_FASTEST"},
        {GL_NICEST, "GL_NICEST"},
        {GL_AMBIENT_AND_DIFFUSE, "GL_AMBIENT_AND_DIFFUSE"},
        {GL_UPPER_LEFT, "GL_UPPER_LEFT"},
        {GL_LOWER_LEFT, "GL_LOWER_LEFT"},
        {GL_BYTE, "GL_BYTE"},
        {GL_UNSIGNED_BYTE, "GL_UNSIGNED_BYTE"},
        {GL_SHORT, "GL_SHORT"},
        {GL_UNSIGNED_SHORT, "GL_UNSIGNED_SHORT"},
        {GL_INT, "GL_INT"},
        {GL_UNSIGNED_INT, "GL_UNSIGNED_INT"},
        {GL_FLOAT, "GL_FLOAT"},
        {GL_DOUBLE, "GL_DOUBLE"},
        {GL_INVALID_ENUM, "GL_INVALID_ENUM"},
        {GL_INVALID_VALUE, "GL_INVALID_VALUE"},
        {GL_INVALID_OPERATION, "GL_INVALID_OPERATION"},
        {GL_STACK_OVERFLOW, "GL_STACK_OVERFLOW"},
        {GL_STACK_UNDERFLOW, "GL_STACK_UNDERFLOW"},
        {GL_OUT_OF_MEMORY, "GL_OUT_OF_MEMORY"},
        {GL_INVALID_FRAMEBUFFER_OPERATION, "GL_INVALID_FRAMEBUFFER_OPERATION"},
    };
    std::map<int, const char*> byValue;
    // emplace() leaves a key that is already there alone, which is what lets the first listed name
    // win: GL_NONE is 0 like GL_ZERO and is passed over. Assigning through byValue[...] would let
    // the last one win.
    for (const auto& entry : list) byValue.emplace(entry.value, entry.name);
    return byValue;
  }();
  return names;
}

constexpr int kTextureUnitNames = 32;  // GL_TEXTURE0 .. GL_TEXTURE31 have names of their own

// The space goes before each value but the first, so nothing trails; a count of 0 gives an empty
// text.
std::string joined(const Field& field, const double* values, std::string (*one)(double)) {
  std::string text;
  for (int i = 0; i < field.count; ++i) text += (i ? " " : "") + one(values[i]);
  return text;
}

std::string onOff(double value) { return value != 0 ? "on" : "off"; }

// std::to_string of a double would write 3 as "3.000000", so the cast comes first. long long also
// takes an unsigned 32-bit mask such as 4294967295, which an int could not hold.
std::string integer(double value) { return std::to_string(static_cast<long long>(value)); }

// %g keeps six significant digits and drops trailing zeros, so 0.2f, about 0.200000003 as a
// double, is written "0.2". Values that differ only further down share a text, so equality must be
// tested on the doubles and not on this.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string name(double value) { return enumName(static_cast<int>(value)); }

// The inner cast makes an integer as wide as an address, the outer one fits it to %llx where
// addresses are narrower. A null address gives "0x0".
std::string address(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx",
                static_cast<unsigned long long>(static_cast<uintptr_t>(value)));
  return text;
}

// Stands apart from joined() because name(0) would write "GL_ZERO" for a slot without an error.
// The space depends on the text so far and not on i, as the first slots may be zero: 0 and
// GL_INVALID_ENUM give "GL_INVALID_ENUM" with no space before it.
std::string errors(const Field& field, const double* values) {
  std::string text;
  for (int i = 0; i < field.count; ++i)
    if (values[i] != 0) text += (text.empty() ? "" : " ") + name(values[i]);
  return text.empty() ? "GL_NO_ERROR" : text;
}

}  // namespace

std::string enumName(int value) {
  const auto found = enumNames().find(value);
  if (found != enumNames().end()) return found->second;
  // GL_TEXTURE3 is 0x84C3, 3 above GL_TEXTURE0, and is written from that difference. The upper
  // bound matters: 32 above is 0x84E0, which is GL_ACTIVE_TEXTURE and no unit, so it falls through
  // to hexadecimal.
  if (value >= GL_TEXTURE0 && value < GL_TEXTURE0 + kTextureUnitNames)
    return "GL_TEXTURE" + std::to_string(value - GL_TEXTURE0);
  // Room for "0x", eight digits and the terminator: a negative value is converted to unsigned, so
  // -1 gives "0xFFFFFFFF".
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
  return text;
}

std::string valueText(const Field& field, const double* values) {
  switch (field.shown) {
    case Shown::OnOff:
      return joined(field, values, onOff);
    case Shown::Integer:
      return joined(field, values, integer);
    case Shown::Number:
    // Snapshot::entry() asks for a matrix's numbers too, though the lines of changes leave them
    // out.
    case Shown::Matrix:
      return joined(field, values, number);
    case Shown::Name:
      return joined(field, values, name);
    case Shown::Address:
      return joined(field, values, address);
    case Shown::Errors:
      return errors(field, values);
  }
  // Reached only by a Shown value that no case handles.
  return "";
}

}  // namespace glstate
