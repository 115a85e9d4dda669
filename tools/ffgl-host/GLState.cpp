/*
 * Records a wide range of OpenGL state as named texts and tells which of them differ between two
 * moments. A capture takes the pending errors first, then runs the reading functions in a fixed
 * order, and they append their entries through a shared Reader. Two captures therefore line up
 * entry by entry, and the comparison relies on that instead of looking names up. Reading state for
 * one texture unit means switching units, so the functions that do this put the caller's unit
 * back. A current GL context is needed while capturing, but not while comparing.
 */
#include "GLState.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <map>

namespace ffglhost {
namespace {

// State on units 4 and above is not read, so a change there goes unreported. Raising this adds
// entries for every unit in three of the reading functions.
constexpr int kUnits = 4;  // texture units and client texture units looked at

// Turns a GL constant into its name, or into hexadecimal when it is not listed: GL_TEXTURE0 comes
// out as "0x84C0". GL_ZERO and GL_NONE are both 0, so the map holds a single entry for the two.
// That affects the wording but not the comparison, as equal values give equal texts.
std::string enumName(GLint value) {
  static const std::map<GLint, const char*> names = {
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
      {GL_INVALID_ENUM, "GL_INVALID_ENUM"},
      {GL_INVALID_VALUE, "GL_INVALID_VALUE"},
      {GL_INVALID_OPERATION, "GL_INVALID_OPERATION"},
      {GL_STACK_OVERFLOW, "GL_STACK_OVERFLOW"},
      {GL_STACK_UNDERFLOW, "GL_STACK_UNDERFLOW"},
      {GL_OUT_OF_MEMORY, "GL_OUT_OF_MEMORY"},
      {GL_INVALID_FRAMEBUFFER_OPERATION, "GL_INVALID_FRAMEBUFFER_OPERATION"},
  };
  const auto found = names.find(value);
  if (found != names.end()) return found->second;
  // Room for "0x", the eight digits a 32-bit value can need, and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
  return text;
}

// Joins values with single spaces, so 0.5 and 1 give "0.5 1". The %g format keeps six significant
// digits, and snapshots compare these texts, so floats that differ only beyond the sixth digit
// count as equal.
std::string numbers(const GLfloat* values, int count) {
  std::string text;
  char one[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(one, sizeof one, "%s%g", i ? " " : "", values[i]);
    text += one;
  }
  return text;
}

std::string integers(const GLint* values, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? " " : "") + std::to_string(values[i]);
  return text;
}

// Queries one piece of state at a time and appends it as text. Values start at zero, so a query
// the context rejects gives the same entry in each capture instead of an undefined one. The error
// such a query raises is cleared at the end of the capture.
class Reader {
 public:
  // Keeps a reference, so the vector must outlive the reader. In capture both are locals, and the
  // vector is declared first.
  explicit Reader(std::vector<GLStateEntry>& entries) : entries_(entries) {}

  // Appends without looking for duplicates. The order of calls is the order of entries, which
  // changesSince depends on.
  void add(GLStateGroup group, std::string name, std::string value) {
    entries_.push_back({group, std::move(name), std::move(value)});
  }
  // The suffix tells apart entries for the same capability on different units, as in
  // "GL_TEXTURE_2D of unit 1". A capability the context does not know reads as "off".
  void enabled(GLStateGroup group, const char* name, GLenum capability,
               const std::string& suffix = "") {
    add(group, name + suffix, glIsEnabled(capability) ? "on" : "off");
  }
  // For state that is a single number. GL writes as many values as the state has, so one with
  // several would overrun the variable; those go through ints or floats.
  void integer(GLStateGroup group, const char* name, GLenum what) {
    GLint value = 0;
    glGetIntegerv(what, &value);
    add(group, name, std::to_string(value));
  }
  void enumeration(GLStateGroup group, const char* name, GLenum what) {
    GLint value = 0;
    glGetIntegerv(what, &value);
    add(group, name, enumName(value));
  }
  // GL decides how many values it writes, and count only limits how many are printed. Sixteen is
  // enough for a matrix, the largest state read here, and count must not exceed it.
  void floats(GLStateGroup group, const char* name, GLenum what, int count) {
    GLfloat values[16] = {};
    glGetFloatv(what, values);
    add(group, name, numbers(values, count));
  }
  // Holds up to four values, as a viewport or scissor box needs. Neither the state nor count may
  // be larger.
  void ints(GLStateGroup group, const char* name, GLenum what, int count) {
    GLint values[4] = {};
    glGetIntegerv(what, values);
    add(group, name, integers(values, count));
  }
  // Used for write masks. A colour mask with alpha writing off reads "on on on off".
  void booleans(GLStateGroup group, const char* name, GLenum what, int count) {
    GLboolean values[4] = {};
    glGetBooleanv(what, values);
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(i ? " " : "") + (values[i] ? "on" : "off");
    add(group, name, text);
  }

 private:
  std::vector<GLStateEntry>& entries_;
};

// Draw and read bindings can be set separately, so both are recorded. The draw and read buffers
// belong to the bound framebuffers, so a changed binding can show up as a changed buffer as well.
void readFramebuffer(Reader& r) {
  using G = GLStateGroup;
  r.integer(G::Framebuffer, "GL_DRAW_FRAMEBUFFER_BINDING", GL_DRAW_FRAMEBUFFER_BINDING);
  r.integer(G::Framebuffer, "GL_READ_FRAMEBUFFER_BINDING", GL_READ_FRAMEBUFFER_BINDING);
  r.integer(G::Framebuffer, "GL_RENDERBUFFER_BINDING", GL_RENDERBUFFER_BINDING);
  r.enumeration(G::Framebuffer, "GL_DRAW_BUFFER", GL_DRAW_BUFFER);
  r.enumeration(G::Framebuffer, "GL_READ_BUFFER", GL_READ_BUFFER);
}

void readViewport(Reader& r) {
  using G = GLStateGroup;
  r.ints(G::Viewport, "GL_VIEWPORT", GL_VIEWPORT, 4);
  r.ints(G::Viewport, "GL_SCISSOR_BOX", GL_SCISSOR_BOX, 4);
  r.floats(G::Viewport, "GL_DEPTH_RANGE", GL_DEPTH_RANGE, 2);
}

void readMatrices(Reader& r) {
  using G = GLStateGroup;
  r.enumeration(G::Matrices, "GL_MATRIX_MODE", GL_MATRIX_MODE);
  r.floats(G::Matrices, "modelview matrix", GL_MODELVIEW_MATRIX, 16);
  r.floats(G::Matrices, "projection matrix", GL_PROJECTION_MATRIX, 16);
  // The depth reveals a push without its pop, even when the matrix on top is the same as before:
  // it reads 2 where it was 1.
  r.integer(G::Matrices, "GL_MODELVIEW_STACK_DEPTH", GL_MODELVIEW_STACK_DEPTH);
  r.integer(G::Matrices, "GL_PROJECTION_STACK_DEPTH", GL_PROJECTION_STACK_DEPTH);
  // The texture matrix and its stack belong to the active unit, so the loop has to switch units.
  // The starting value keeps the restoring call valid even if the query were to fail.
  GLint active = GL_TEXTURE0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  for (int unit = 0; unit < kUnits; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    const std::string suffix = " of unit " + std::to_string(unit);
    GLfloat values[16] = {};
    glGetFloatv(GL_TEXTURE_MATRIX, values);
    r.add(G::Matrices, "texture matrix" + suffix, numbers(values, 16));
    GLint depth = 0;
    glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depth);
    r.add(G::Matrices, "GL_TEXTURE_STACK_DEPTH" + suffix, std::to_string(depth));
  }
  // Without this the capture would itself alter the state. readTextures, which runs later, would
  // also record the last unit visited instead of the caller's.
  glActiveTexture(static_cast<GLenum>(active));
}

void readBlending(Reader& r) {
  using G = GLStateGroup;
  r.enabled(G::Blending, "GL_BLEND", GL_BLEND);
  // Colour and alpha have separate factors and equations, so both halves are read. A change made
  // to the alpha half alone is then noticed.
  r.enumeration(G::Blending, "GL_BLEND_SRC_RGB", GL_BLEND_SRC_RGB);
  r.enumeration(G::Blending, "GL_BLEND_DST_RGB", GL_BLEND_DST_RGB);
  r.enumeration(G::Blending, "GL_BLEND_SRC_ALPHA", GL_BLEND_SRC_ALPHA);
  r.enumeration(G::Blending, "GL_BLEND_DST_ALPHA", GL_BLEND_DST_ALPHA);
  r.enumeration(G::Blending, "GL_BLEND_EQUATION_RGB", GL_BLEND_EQUATION_RGB);
  r.enumeration(G::Blending, "GL_BLEND_EQUATION_ALPHA", GL_BLEND_EQUATION_ALPHA);
  r.floats(G::Blending, "GL_BLEND_COLOR", GL_BLEND_COLOR, 4);
}

// A table of plain on/off switches that do not depend on the texture unit. For lights and clip
// planes the first one is read, so a change to GL_LIGHT1, for example, is not reported. A new row
// needs nothing else, because each capture walks the whole table.
void readEnables(Reader& r) {
  using G = GLStateGroup;
  struct Capability {
    const char* name;
    GLenum value;
  };
  static const Capability capabilities[] = {
      {"GL_DEPTH_TEST", GL_DEPTH_TEST},
      {"GL_CULL_FACE", GL_CULL_FACE},
      {"GL_LIGHTING", GL_LIGHTING},
      {"GL_LIGHT0", GL_LIGHT0},
      {"GL_ALPHA_TEST", GL_ALPHA_TEST},
      {"GL_SCISSOR_TEST", GL_SCISSOR_TEST},
      {"GL_STENCIL_TEST", GL_STENCIL_TEST},
      {"GL_FOG", GL_FOG},
      {"GL_COLOR_MATERIAL", GL_COLOR_MATERIAL},
      {"GL_NORMALIZE", GL_NORMALIZE},
      {"GL_POINT_SPRITE", GL_POINT_SPRITE},
      {"GL_POINT_SMOOTH", GL_POINT_SMOOTH},
      {"GL_LINE_SMOOTH", GL_LINE_SMOOTH},
      {"GL_POLYGON_SMOOTH", GL_POLYGON_SMOOTH},
      {"GL_POLYGON_OFFSET_FILL", GL_POLYGON_OFFSET_FILL},
      {"GL_PROGRAM_POINT_SIZE", GL_PROGRAM_POINT_SIZE},
      {"GL_COLOR_LOGIC_OP", GL_COLOR_LOGIC_OP},
      {"GL_DITHER", GL_DITHER},
      {"GL_MULTISAMPLE", GL_MULTISAMPLE},
      {"GL_CLIP_PLANE0", GL_CLIP_PLANE0},
      {"GL_FRAMEBUFFER_SRGB", GL_FRAMEBUFFER_SRGB},
  };
  for (const auto& capability : capabilities)
    r.enabled(G::Enables, capability.name, capability.value);
}

void readTextures(Reader& r) {
  using G = GLStateGroup;
  // Must be recorded before the loop starts switching units, or the entry would describe the
  // loop's work and not the caller's choice.
  r.enumeration(G::Textures, "GL_ACTIVE_TEXTURE", GL_ACTIVE_TEXTURE);
  GLint active = GL_TEXTURE0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  for (int unit = 0; unit < kUnits; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    const std::string suffix = " of unit " + std::to_string(unit);
    r.enabled(G::Textures, "GL_TEXTURE_1D", GL_TEXTURE_1D, suffix);
    r.enabled(G::Textures, "GL_TEXTURE_2D", GL_TEXTURE_2D, suffix);
    r.enabled(G::Textures, "GL_TEXTURE_3D", GL_TEXTURE_3D, suffix);
    r.enabled(G::Textures, "GL_TEXTURE_RECTANGLE", GL_TEXTURE_RECTANGLE, suffix);
    r.enabled(G::Textures, "GL_TEXTURE_CUBE_MAP", GL_TEXTURE_CUBE_MAP, suffix);
    r.enabled(G::Textures, "GL_TEXTURE_GEN_S", GL_TEXTURE_GEN_S, suffix);
    r.enabled(G::Textures, "GL_TEXTURE_GEN_T", GL_TEXTURE_GEN_T, suffix);
    GLint binding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    r.add(G::Textures, "GL_TEXTURE_BINDING_2D" + suffix, std::to_string(binding));
    glGetIntegerv(GL_TEXTURE_BINDING_RECTANGLE, &binding);
    r.add(G::Textures, "GL_TEXTURE_BINDING_RECTANGLE" + suffix, std::to_string(binding));
    glGetIntegerv(GL_TEXTURE_BINDING_1D, &binding);
    r.add(G::Textures, "GL_TEXTURE_BINDING_1D" + suffix, std::to_string(binding));
    glGetIntegerv(GL_TEXTURE_BINDING_3D, &binding);
    r.add(G::Textures, "GL_TEXTURE_BINDING_3D" + suffix, std::to_string(binding));
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &binding);
    r.add(G::Textures, "GL_TEXTURE_BINDING_CUBE_MAP" + suffix, std::to_string(binding));
    GLint mode = 0;
    // The environment mode and the point sprite replacement below are kept for each unit and have
    // their own query function, so the Reader's helpers for glGetIntegerv do not fit.
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    r.add(G::Textures, "GL_TEXTURE_ENV_MODE" + suffix, enumName(mode));
    GLint replace = 0;
    glGetTexEnviv(GL_POINT_SPRITE, GL_COORD_REPLACE, &replace);
    r.add(G::Textures, "GL_COORD_REPLACE" + suffix, replace ? "on" : "off");
  }
  // Puts the caller's unit back, so that the frame after a capture starts with the unit the host
  // had selected.
  glActiveTexture(static_cast<GLenum>(active));
}

void readClientArrays(Reader& r) {
  using G = GLStateGroup;
  r.enumeration(G::ClientArrays, "GL_CLIENT_ACTIVE_TEXTURE", GL_CLIENT_ACTIVE_TEXTURE);
  r.enabled(G::ClientArrays, "GL_VERTEX_ARRAY", GL_VERTEX_ARRAY);
  r.enabled(G::ClientArrays, "GL_COLOR_ARRAY", GL_COLOR_ARRAY);
  r.enabled(G::ClientArrays, "GL_NORMAL_ARRAY", GL_NORMAL_ARRAY);
  r.enabled(G::ClientArrays, "GL_INDEX_ARRAY", GL_INDEX_ARRAY);
  r.enabled(G::ClientArrays, "GL_EDGE_FLAG_ARRAY", GL_EDGE_FLAG_ARRAY);
  r.enabled(G::ClientArrays, "GL_FOG_COORD_ARRAY", GL_FOG_COORD_ARRAY);
  r.enabled(G::ClientArrays, "GL_SECONDARY_COLOR_ARRAY", GL_SECONDARY_COLOR_ARRAY);
  // Client arrays have a selector of their own, apart from GL_ACTIVE_TEXTURE. It is saved, moved
  // and restored in the same way, because the enabled state of the texture coordinate array
  // follows it.
  GLint clientActive = GL_TEXTURE0;
  glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientActive);
  for (int unit = 0; unit < kUnits; ++unit) {
    glClientActiveTexture(GL_TEXTURE0 + unit);
    r.enabled(G::ClientArrays, "GL_TEXTURE_COORD_ARRAY", GL_TEXTURE_COORD_ARRAY,
              " of unit " + std::to_string(unit));
  }
  glClientActiveTexture(static_cast<GLenum>(clientActive));
  // Reads the first eight generic attributes; the enabled flags of higher ones are not looked at.
  // These flags belong to the bound vertex array object, so a changed GL_VERTEX_ARRAY_BINDING can
  // bring changes here with it.
  for (GLuint attribute = 0; attribute < 8; ++attribute) {
    GLint on = 0;
    glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
    r.add(G::ClientArrays, "vertex attribute array " + std::to_string(attribute),
          on ? "on" : "off");
  }
  r.integer(G::ClientArrays, "GL_ARRAY_BUFFER_BINDING", GL_ARRAY_BUFFER_BINDING);
  r.integer(G::ClientArrays, "GL_ELEMENT_ARRAY_BUFFER_BINDING", GL_ELEMENT_ARRAY_BUFFER_BINDING);
  r.integer(G::ClientArrays, "GL_VERTEX_ARRAY_BINDING", GL_VERTEX_ARRAY_BINDING);
  r.integer(G::ClientArrays, "GL_PIXEL_PACK_BUFFER_BINDING", GL_PIXEL_PACK_BUFFER_BINDING);
  r.integer(G::ClientArrays, "GL_PIXEL_UNPACK_BUFFER_BINDING", GL_PIXEL_UNPACK_BUFFER_BINDING);
  r.integer(G::ClientArrays, "GL_CLIENT_ATTRIB_STACK_DEPTH", GL_CLIENT_ATTRIB_STACK_DEPTH);
}

void readOther(Reader& r) {
  using G = GLStateGroup;
  r.integer(G::Other, "GL_CURRENT_PROGRAM", GL_CURRENT_PROGRAM);
  r.floats(G::Other, "GL_CURRENT_COLOR", GL_CURRENT_COLOR, 4);
  r.floats(G::Other, "GL_COLOR_CLEAR_VALUE", GL_COLOR_CLEAR_VALUE, 4);
  r.floats(G::Other, "GL_DEPTH_CLEAR_VALUE", GL_DEPTH_CLEAR_VALUE, 1);
  r.enumeration(G::Other, "GL_DEPTH_FUNC", GL_DEPTH_FUNC);
  r.booleans(G::Other, "GL_DEPTH_WRITEMASK", GL_DEPTH_WRITEMASK, 1);
  r.booleans(G::Other, "GL_COLOR_WRITEMASK", GL_COLOR_WRITEMASK, 4);
  r.enumeration(G::Other, "GL_ALPHA_TEST_FUNC", GL_ALPHA_TEST_FUNC);
  r.floats(G::Other, "GL_ALPHA_TEST_REF", GL_ALPHA_TEST_REF, 1);
  r.floats(G::Other, "GL_POINT_SIZE", GL_POINT_SIZE, 1);
  r.floats(G::Other, "GL_POINT_SIZE_MIN", GL_POINT_SIZE_MIN, 1);
  r.floats(G::Other, "GL_POINT_SIZE_MAX", GL_POINT_SIZE_MAX, 1);
  r.floats(G::Other, "GL_POINT_DISTANCE_ATTENUATION", GL_POINT_DISTANCE_ATTENUATION, 3);
  r.floats(G::Other, "GL_LINE_WIDTH", GL_LINE_WIDTH, 1);
  r.enumeration(G::Other, "GL_SHADE_MODEL", GL_SHADE_MODEL);
  // GL answers two values here, for front and back faces, so the one-value enumeration helper
  // would be overrun. The entry normally reads "GL_FILL GL_FILL".
  GLint polygonMode[2] = {};
  glGetIntegerv(GL_POLYGON_MODE, polygonMode);
  r.add(G::Other, "GL_POLYGON_MODE", enumName(polygonMode[0]) + " " + enumName(polygonMode[1]));
  r.enumeration(G::Other, "GL_CULL_FACE_MODE", GL_CULL_FACE_MODE);
  r.enumeration(G::Other, "GL_FRONT_FACE", GL_FRONT_FACE);
  r.integer(G::Other, "GL_STENCIL_WRITEMASK", GL_STENCIL_WRITEMASK);
  r.enumeration(G::Other, "GL_STENCIL_FUNC", GL_STENCIL_FUNC);
  r.integer(G::Other, "GL_UNPACK_ALIGNMENT", GL_UNPACK_ALIGNMENT);
  r.integer(G::Other, "GL_PACK_ALIGNMENT", GL_PACK_ALIGNMENT);
  r.integer(G::Other, "GL_UNPACK_ROW_LENGTH", GL_UNPACK_ROW_LENGTH);
  // Shows a glPushAttrib left without its glPopAttrib, which the values themselves need not
  // reveal.
  r.integer(G::Other, "GL_ATTRIB_STACK_DEPTH", GL_ATTRIB_STACK_DEPTH);
  r.enumeration(G::Other, "GL_RENDER_MODE", GL_RENDER_MODE);
}

}  // namespace

// Returns the whole state as a list with the same length and order every time, since the tables
// and loops have fixed sizes and all errors share one entry. It also leaves the GL error flags
// cleared, so a caller that wants them must look in the snapshot.
GLStateSnapshot GLStateSnapshot::capture() {
  GLStateSnapshot snapshot;
  Reader reader(snapshot.entries_);
  std::string errors;
  // Errors are read before any state, because a rejected query below would otherwise be mistaken
  // for one of the caller's errors. Reading clears a flag, and several can be pending, so they are
  // collected into one text such as "GL_INVALID_ENUM GL_INVALID_VALUE". The limit of 16 ends this
  // loop even if errors keep coming.
  for (int i = 0; i < 16; ++i) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    errors += (errors.empty() ? "" : " ") + enumName(static_cast<GLint>(error));
  }
  reader.add(GLStateGroup::ErrorFlag, "glGetError", errors.empty() ? "GL_NO_ERROR" : errors);
  readFramebuffer(reader);
  readViewport(reader);
  readMatrices(reader);
  readBlending(reader);
  readEnables(reader);
  readTextures(reader);
  readClientArrays(reader);
  readOther(reader);
  // A query this context does not know must not count against the next frame.
  while (glGetError() != GL_NO_ERROR) {
  }
  return snapshot;
}

// Describes how this later snapshot differs from an earlier one within a single group; an empty
// result means no difference. Both must come from capture, since entries are matched by position.
std::vector<std::string> GLStateSnapshot::changesSince(const GLStateSnapshot& before,
                                                       GLStateGroup group) const {
  std::vector<std::string> changes;
  // Stopping at the shorter list keeps the indexing in range. Compared with a snapshot that has no
  // entries, nothing is reported.
  for (size_t i = 0; i < entries_.size() && i < before.entries_.size(); ++i) {
    const GLStateEntry& now = entries_[i];
    const GLStateEntry& was = before.entries_[i];
    if (now.group != group) continue;
    // Errors are judged on their own and not against the earlier snapshot: any error pending now
    // is reported, even if the same one was pending before.
    if (group == GLStateGroup::ErrorFlag) {
      if (now.value != "GL_NO_ERROR") changes.push_back("glGetError gives " + now.value);
      continue;
    }
    if (now.value == was.value) continue;
    // Sixteen numbers before and after would swamp a message, so matrices are just said to have
    // changed. The search is case-sensitive, so GL_MATRIX_MODE still shows its values, as in
    // "GL_MATRIX_MODE GL_PROJECTION (was GL_MODELVIEW)".
    if (now.name.find("matrix") != std::string::npos)
      changes.push_back(now.name + " changed");
    else
      changes.push_back(now.name + " " + now.value + " (was " + was.value + ")");
  }
  return changes;
}

// Gives phrases meant to sit inside a sentence, not identifiers. The switch has no default label,
// so a compiler can warn when a new group has no phrase yet.
const char* glStateGroupName(GLStateGroup group) {
  switch (group) {
    case GLStateGroup::Framebuffer:
      return "the framebuffer binding";
    case GLStateGroup::Viewport:
      return "the viewport";
    case GLStateGroup::Matrices:
      return "the matrix mode and matrices";
    case GLStateGroup::Blending:
      return "blending";
    case GLStateGroup::Enables:
      return "the enabled capabilities";
    case GLStateGroup::Textures:
      return "the texture bindings";
    case GLStateGroup::ClientArrays:
      return "the client arrays";
    case GLStateGroup::Other:
      return "the other state (colours, masks, sizes, program, stacks)";
    case GLStateGroup::ErrorFlag:
      return "the error flag clear";
  }
  // Reached when the value matches none of the cases above, so the caller still gets a usable text
  // instead of a null pointer.
  return "the state";
}

}  // namespace ffglhost
