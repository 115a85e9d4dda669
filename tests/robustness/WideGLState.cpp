/*
 * Copies a broad set of OpenGL state from the current context into one flat vector of doubles, so
 * that two moments can be compared as two vectors. Constant tables list what to ask;
 * captureWideGLState walks them in a fixed order, and a Reader appends each answer to the
 * snapshot. The first capture also fills a process-wide table of names and offsets, through which
 * item() and describeDifferences find values again. That table fits later snapshots because the
 * walk does not depend on the answers: a failed query still appends its full count. Two further
 * functions move some state off its defaults and put it back, and are called as a pair.
 */
#include "robustness/WideGLState.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <sstream>

namespace robustness {
namespace {

constexpr int kUnitsChecked = 4;           // texture units whose state is read
// OpenGL guarantees at least 16 generic attributes, so the indices 0 to 15 are within every
// implementation's limit.
constexpr GLuint kAttributesChecked = 16;  // generic vertex attributes whose enable is read
// Whole strings, because Reader::raw takes a name without a prefix. The array is sized by the
// constant, so raising kAttributesChecked without adding names would leave null pointers here, and
// add() needs a non-null one to build its std::string.
const char* const kAttributeNames[kAttributesChecked] = {
    "vertex attribute 0 enabled",  "vertex attribute 1 enabled",  "vertex attribute 2 enabled",
    "vertex attribute 3 enabled",  "vertex attribute 4 enabled",  "vertex attribute 5 enabled",
    "vertex attribute 6 enabled",  "vertex attribute 7 enabled",  "vertex attribute 8 enabled",
    "vertex attribute 9 enabled",  "vertex attribute 10 enabled", "vertex attribute 11 enabled",
    "vertex attribute 12 enabled", "vertex attribute 13 enabled", "vertex attribute 14 enabled",
    "vertex attribute 15 enabled"};

// A capability for glIsEnabled and the text it is reported under; an entry yields a single value,
// 1 or 0.
struct Named {
  GLenum name;
  const char* text;
};

// The # operator takes the argument as written, before macro expansion, so NAMED(GL_BLEND) gets
// the text "GL_BLEND" while the first field gets the enum's number. Passing the constant through
// another macro first would put the number in the text.
#define NAMED(x) \
  Named { x, #x }

// Entries can be added or moved freely, since offsets are worked out at run time. The error flag
// takes offset 0, so GL_ALPHA_TEST sits at 1 and GL_BLEND, the third entry, at 3.
const Named kEnables[] = {
    NAMED(GL_ALPHA_TEST),
    NAMED(GL_AUTO_NORMAL),
    NAMED(GL_BLEND),
    NAMED(GL_CLIP_PLANE0),
    NAMED(GL_CLIP_PLANE1),
    NAMED(GL_CLIP_PLANE2),
    NAMED(GL_CLIP_PLANE3),
    NAMED(GL_CLIP_PLANE4),
    NAMED(GL_CLIP_PLANE5),
    NAMED(GL_COLOR_LOGIC_OP),
    NAMED(GL_COLOR_MATERIAL),
    NAMED(GL_COLOR_SUM),
    NAMED(GL_CULL_FACE),
    NAMED(GL_DEPTH_CLAMP),
    NAMED(GL_DEPTH_TEST),
    NAMED(GL_DITHER),
    NAMED(GL_FOG),
    NAMED(GL_FRAMEBUFFER_SRGB),
    NAMED(GL_LIGHTING),
    NAMED(GL_LIGHT0),
    NAMED(GL_LIGHT1),
    NAMED(GL_LIGHT7),
    NAMED(GL_LINE_SMOOTH),
    NAMED(GL_LINE_STIPPLE),
    NAMED(GL_MAP1_VERTEX_3),
    NAMED(GL_MAP2_VERTEX_3),
    NAMED(GL_MULTISAMPLE),
    NAMED(GL_NORMALIZE),
    NAMED(GL_POINT_SMOOTH),
    NAMED(GL_POINT_SPRITE),
    NAMED(GL_POLYGON_OFFSET_FILL),
    NAMED(GL_POLYGON_OFFSET_LINE),
    NAMED(GL_POLYGON_OFFSET_POINT),
    NAMED(GL_POLYGON_SMOOTH),
    NAMED(GL_POLYGON_STIPPLE),
    NAMED(GL_PRIMITIVE_RESTART),
    NAMED(GL_PROGRAM_POINT_SIZE),
    NAMED(GL_RASTERIZER_DISCARD),
    NAMED(GL_RESCALE_NORMAL),
    NAMED(GL_SAMPLE_ALPHA_TO_COVERAGE),
    NAMED(GL_SAMPLE_ALPHA_TO_ONE),
    NAMED(GL_SAMPLE_COVERAGE),
    NAMED(GL_SCISSOR_TEST),
    NAMED(GL_STENCIL_TEST),
    NAMED(GL_TEXTURE_CUBE_MAP_SEAMLESS),
    NAMED(GL_VERTEX_PROGRAM_TWO_SIDE),
};

// Values read with glGetDoublev; the count is how many values the query answers.
struct Query {
  GLenum name;
  const char* text;
  // At most 16, the size of the buffer in Reader::value. A count below what the query answers
  // drops the rest: GL_VIEWPORT with 2 would keep x and y and miss a change of width or height.
  int count;
};

#define QUERY(x, n) \
  Query { x, #x, n }

// Read before the loop over the texture units, so that GL_ACTIVE_TEXTURE and
// GL_CLIENT_ACTIVE_TEXTURE record the host's selection and not the loop's. Enums and booleans come
// back from glGetDoublev as plain numbers, which lets them share the vector with the real
// measurements.
const Query kQueries[] = {
    // blending and the fragment tests
    QUERY(GL_BLEND_SRC_RGB, 1),
    QUERY(GL_BLEND_DST_RGB, 1),
    QUERY(GL_BLEND_SRC_ALPHA, 1),
    QUERY(GL_BLEND_DST_ALPHA, 1),
    QUERY(GL_BLEND_EQUATION_RGB, 1),
    QUERY(GL_BLEND_EQUATION_ALPHA, 1),
    QUERY(GL_BLEND_COLOR, 4),
    QUERY(GL_ALPHA_TEST_FUNC, 1),
    QUERY(GL_ALPHA_TEST_REF, 1),
    QUERY(GL_LOGIC_OP_MODE, 1),
    QUERY(GL_DEPTH_FUNC, 1),
    QUERY(GL_DEPTH_WRITEMASK, 1),
    QUERY(GL_DEPTH_CLEAR_VALUE, 1),
    QUERY(GL_DEPTH_RANGE, 2),
    QUERY(GL_STENCIL_FUNC, 1),
    QUERY(GL_STENCIL_REF, 1),
    QUERY(GL_STENCIL_VALUE_MASK, 1),
    QUERY(GL_STENCIL_WRITEMASK, 1),
    QUERY(GL_STENCIL_FAIL, 1),
    QUERY(GL_STENCIL_PASS_DEPTH_FAIL, 1),
    QUERY(GL_STENCIL_PASS_DEPTH_PASS, 1),
    QUERY(GL_STENCIL_CLEAR_VALUE, 1),
    QUERY(GL_COLOR_WRITEMASK, 4),
    QUERY(GL_COLOR_CLEAR_VALUE, 4),
    QUERY(GL_SCISSOR_BOX, 4),
    QUERY(GL_SAMPLE_COVERAGE_VALUE, 1),
    QUERY(GL_SAMPLE_COVERAGE_INVERT, 1),
    // rasterisation
    QUERY(GL_SHADE_MODEL, 1),
    QUERY(GL_FRONT_FACE, 1),
    QUERY(GL_CULL_FACE_MODE, 1),
    QUERY(GL_POLYGON_MODE, 2),
    QUERY(GL_POLYGON_OFFSET_FACTOR, 1),
    QUERY(GL_POLYGON_OFFSET_UNITS, 1),
    QUERY(GL_LINE_WIDTH, 1),
    QUERY(GL_LINE_STIPPLE_PATTERN, 1),
    QUERY(GL_LINE_STIPPLE_REPEAT, 1),
    // points
    QUERY(GL_POINT_SIZE, 1),
    QUERY(GL_POINT_SIZE_MIN, 1),
    QUERY(GL_POINT_SIZE_MAX, 1),
    QUERY(GL_POINT_FADE_THRESHOLD_SIZE, 1),
    QUERY(GL_POINT_DISTANCE_ATTENUATION, 3),
    QUERY(GL_POINT_SPRITE_COORD_ORIGIN, 1),
    // matrices
    QUERY(GL_MATRIX_MODE, 1),
    QUERY(GL_MODELVIEW_MATRIX, 16),
    QUERY(GL_PROJECTION_MATRIX, 16),
    QUERY(GL_MODELVIEW_STACK_DEPTH, 1),
    QUERY(GL_PROJECTION_STACK_DEPTH, 1),
    QUERY(GL_ATTRIB_STACK_DEPTH, 1),
    QUERY(GL_CLIENT_ATTRIB_STACK_DEPTH, 1),
    // current vertex values
    QUERY(GL_CURRENT_COLOR, 4),
    QUERY(GL_CURRENT_SECONDARY_COLOR, 4),
    QUERY(GL_CURRENT_NORMAL, 3),
    QUERY(GL_CURRENT_FOG_COORD, 1),
    // lighting and fog
    QUERY(GL_LIGHT_MODEL_AMBIENT, 4),
    QUERY(GL_LIGHT_MODEL_TWO_SIDE, 1),
    QUERY(GL_COLOR_MATERIAL_FACE, 1),
    QUERY(GL_COLOR_MATERIAL_PARAMETER, 1),
    QUERY(GL_FOG_MODE, 1),
    QUERY(GL_FOG_COLOR, 4),
    QUERY(GL_FOG_DENSITY, 1),
    QUERY(GL_FOG_START, 1),
    QUERY(GL_FOG_END, 1),
    // hints
    QUERY(GL_PERSPECTIVE_CORRECTION_HINT, 1),
    QUERY(GL_POINT_SMOOTH_HINT, 1),
    QUERY(GL_LINE_SMOOTH_HINT, 1),
    // texture units selected
    QUERY(GL_ACTIVE_TEXTURE, 1),
    QUERY(GL_CLIENT_ACTIVE_TEXTURE, 1),
    // bindings
    QUERY(GL_ARRAY_BUFFER_BINDING, 1),
    QUERY(GL_ELEMENT_ARRAY_BUFFER_BINDING, 1),
    QUERY(GL_PIXEL_PACK_BUFFER_BINDING, 1),
    QUERY(GL_PIXEL_UNPACK_BUFFER_BINDING, 1),
    QUERY(GL_VERTEX_ARRAY_BINDING, 1),
    QUERY(GL_CURRENT_PROGRAM, 1),
    QUERY(GL_DRAW_FRAMEBUFFER_BINDING, 1),
    QUERY(GL_READ_FRAMEBUFFER_BINDING, 1),
    QUERY(GL_RENDERBUFFER_BINDING, 1),
    QUERY(GL_DRAW_BUFFER, 1),
    QUERY(GL_READ_BUFFER, 1),
    QUERY(GL_VIEWPORT, 4),
    // pixel storage and transfer
    QUERY(GL_UNPACK_ALIGNMENT, 1),
    QUERY(GL_UNPACK_ROW_LENGTH, 1),
    QUERY(GL_UNPACK_SKIP_ROWS, 1),
    QUERY(GL_UNPACK_SKIP_PIXELS, 1),
    QUERY(GL_UNPACK_SWAP_BYTES, 1),
    QUERY(GL_UNPACK_LSB_FIRST, 1),
    QUERY(GL_PACK_ALIGNMENT, 1),
    QUERY(GL_PACK_ROW_LENGTH, 1),
    QUERY(GL_PACK_SKIP_ROWS, 1),
    QUERY(GL_PACK_SKIP_PIXELS, 1),
    QUERY(GL_RED_SCALE, 1),
    QUERY(GL_RED_BIAS, 1),
    QUERY(GL_MAP_COLOR, 1),
    // raster position
    QUERY(GL_CURRENT_RASTER_POSITION, 4),
    QUERY(GL_CURRENT_RASTER_COLOR, 4),
};

// Per texture unit (server side).
const Named kUnitEnables[] = {
    NAMED(GL_TEXTURE_1D),       NAMED(GL_TEXTURE_2D),        NAMED(GL_TEXTURE_3D),
    NAMED(GL_TEXTURE_CUBE_MAP), NAMED(GL_TEXTURE_RECTANGLE), NAMED(GL_TEXTURE_GEN_S),
    NAMED(GL_TEXTURE_GEN_T),    NAMED(GL_TEXTURE_GEN_R),     NAMED(GL_TEXTURE_GEN_Q),
};

// GL answers these for the unit selected with glActiveTexture, including the texture matrix and
// the depth of its stack, so the same query is repeated under a different prefix for each unit.
const Query kUnitQueries[] = {
    QUERY(GL_TEXTURE_BINDING_1D, 1),        QUERY(GL_TEXTURE_BINDING_2D, 1),
    QUERY(GL_TEXTURE_BINDING_3D, 1),        QUERY(GL_TEXTURE_BINDING_CUBE_MAP, 1),
    QUERY(GL_TEXTURE_BINDING_RECTANGLE, 1), QUERY(GL_TEXTURE_BINDING_1D_ARRAY, 1),
    QUERY(GL_TEXTURE_BINDING_2D_ARRAY, 1),  QUERY(GL_TEXTURE_BINDING_BUFFER, 1),
    QUERY(GL_SAMPLER_BINDING, 1),           QUERY(GL_TEXTURE_MATRIX, 16),
    QUERY(GL_TEXTURE_STACK_DEPTH, 1),       QUERY(GL_CURRENT_TEXTURE_COORDS, 4),
};

// Texture environment state needs a target as well as a name: GL_COORD_REPLACE is only accepted
// with GL_POINT_SPRITE, and GL_TEXTURE_LOD_BIAS with GL_TEXTURE_FILTER_CONTROL.
struct EnvQuery {
  GLenum target;
  GLenum name;
  const char* text;
  // At most 4, the size of the buffers in Reader::env.
  int count;
};

const EnvQuery kUnitEnv[] = {
    {GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, "GL_TEXTURE_ENV_MODE", 1},
    {GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, "GL_TEXTURE_ENV_COLOR", 4},
    {GL_TEXTURE_ENV, GL_COMBINE_RGB, "GL_COMBINE_RGB", 1},
    {GL_TEXTURE_ENV, GL_COMBINE_ALPHA, "GL_COMBINE_ALPHA", 1},
    {GL_TEXTURE_ENV, GL_RGB_SCALE, "GL_RGB_SCALE", 1},
    {GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, "GL_TEXTURE_LOD_BIAS", 1},
    {GL_POINT_SPRITE, GL_COORD_REPLACE, "GL_COORD_REPLACE", 1},
};

// Client arrays: enable, and size, type, stride and pointer.
struct ClientArray {
  GLenum array;
  const char* text;
  GLenum size;  // 0 when the array has no size query
  // 0 when the array has no type query, as with edge flags, whose elements are always GLboolean.
  GLenum type;
  GLenum stride;
  GLenum pointer;
  GLenum buffer;
};

const ClientArray kClientArrays[] = {
    {GL_VERTEX_ARRAY, "GL_VERTEX_ARRAY", GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE,
     GL_VERTEX_ARRAY_STRIDE, GL_VERTEX_ARRAY_POINTER, GL_VERTEX_ARRAY_BUFFER_BINDING},
    {GL_COLOR_ARRAY, "GL_COLOR_ARRAY", GL_COLOR_ARRAY_SIZE, GL_COLOR_ARRAY_TYPE,
     GL_COLOR_ARRAY_STRIDE, GL_COLOR_ARRAY_POINTER, GL_COLOR_ARRAY_BUFFER_BINDING},
    {GL_NORMAL_ARRAY, "GL_NORMAL_ARRAY", 0, GL_NORMAL_ARRAY_TYPE, GL_NORMAL_ARRAY_STRIDE,
     GL_NORMAL_ARRAY_POINTER, GL_NORMAL_ARRAY_BUFFER_BINDING},
    {GL_SECONDARY_COLOR_ARRAY, "GL_SECONDARY_COLOR_ARRAY", GL_SECONDARY_COLOR_ARRAY_SIZE,
     GL_SECONDARY_COLOR_ARRAY_TYPE, GL_SECONDARY_COLOR_ARRAY_STRIDE,
     GL_SECONDARY_COLOR_ARRAY_POINTER, GL_SECONDARY_COLOR_ARRAY_BUFFER_BINDING},
    {GL_FOG_COORD_ARRAY, "GL_FOG_COORD_ARRAY", 0, GL_FOG_COORD_ARRAY_TYPE,
     GL_FOG_COORD_ARRAY_STRIDE, GL_FOG_COORD_ARRAY_POINTER, GL_FOG_COORD_ARRAY_BUFFER_BINDING},
    {GL_INDEX_ARRAY, "GL_INDEX_ARRAY", 0, GL_INDEX_ARRAY_TYPE, GL_INDEX_ARRAY_STRIDE,
     GL_INDEX_ARRAY_POINTER, GL_INDEX_ARRAY_BUFFER_BINDING},
    {GL_EDGE_FLAG_ARRAY, "GL_EDGE_FLAG_ARRAY", 0, 0, GL_EDGE_FLAG_ARRAY_STRIDE,
     GL_EDGE_FLAG_ARRAY_POINTER, GL_EDGE_FLAG_ARRAY_BUFFER_BINDING},
};

// Kept apart from kClientArrays because each texture unit has its own coordinate array, selected
// with glClientActiveTexture. It is read inside the unit loop, under the unit's prefix.
const ClientArray kTexCoordArray = {GL_TEXTURE_COORD_ARRAY,
                                    "GL_TEXTURE_COORD_ARRAY",
                                    GL_TEXTURE_COORD_ARRAY_SIZE,
                                    GL_TEXTURE_COORD_ARRAY_TYPE,
                                    GL_TEXTURE_COORD_ARRAY_STRIDE,
                                    GL_TEXTURE_COORD_ARRAY_POINTER,
                                    GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING};

#undef NAMED
#undef QUERY

// Where each item's values sit in a snapshot. Built by the first capture and the same for every
// later one, since the order of the reads never changes.
struct Item {
  // Prefix, name and suffix joined, as in "unit 0 GL_TEXTURE_COORD_ARRAY pointer"; item() needs
  // exactly this spelling.
  std::string name;
  // Index of the item's first value in WideGLState::values. GL_BLEND_COLOR has offset 53 and count
  // 4, so GL_ALPHA_TEST_FUNC follows at 57.
  size_t offset;
  size_t count;
};

std::vector<Item>& items() {
  static std::vector<Item> table;
  return table;
}

// Appends items to one snapshot. The public methods all end in add(), which keeps the values, the
// table of offsets and the list of errors in step.
class Reader {
 public:
  // Whether to name items is settled once, here. Testing items().empty() in add() instead would
  // stop the naming after the first item, because that item already fills the table.
  explicit Reader(WideGLState& state) : state_(state), naming_(items().empty()) {}

  void value(const char* prefix, const char* name, GLenum query, int count,
             const char* suffix = "") {
    // Zeroed because a query that raises an error writes nothing: the item then holds zeros and
    // the items after it keep their offsets.
    GLdouble values[16] = {};
    glGetDoublev(query, values);
    add(prefix, name, suffix, values, count);
  }

  void enabled(const char* prefix, const char* name, GLenum capability) {
    const GLdouble on = glIsEnabled(capability) ? 1.0 : 0.0;
    add(prefix, name, "", &on, 1);
  }

  void pointer(const char* prefix, const char* name, GLenum query, const char* suffix) {
    void* address = nullptr;
    glGetPointerv(query, &address);
    // Kept as a number so that it fits the vector. A double represents integers exactly up to
    // 2^53, so addresses below that compare without rounding.
    const GLdouble value = static_cast<double>(reinterpret_cast<uintptr_t>(address));
    add(prefix, name, suffix, &value, 1);
  }

  // Adds four to six items, depending on which queries the array has. For the texture coordinate
  // array the caller must have selected the client unit first, since all of these reads follow it.
  void clientArray(const char* prefix, const ClientArray& array) {
    enabled(prefix, array.text, array.array);
    if (array.size) value(prefix, array.text, array.size, 1, " size");
    if (array.type) value(prefix, array.text, array.type, 1, " type");
    value(prefix, array.text, array.stride, 1, " stride");
    value(prefix, array.text, array.buffer, 1, " buffer");
    pointer(prefix, array.text, array.pointer, " pointer");
  }

  void env(const char* prefix, const EnvQuery& query) {
    // glGetTexEnv has no double form, so the values are read as floats and widened, which is
    // exact.
    GLfloat values[4] = {};
    glGetTexEnvfv(query.target, query.name, values);
    GLdouble widened[4] = {values[0], values[1], values[2], values[3]};
    add(prefix, query.text, "", widened, query.count);
  }

  void raw(const char* name, double value) { add("", name, "", &value, 1); }

 private:
  // Names are made only by the first capture, or to report a query that failed.
  void add(const char* prefix, const char* name, const char* suffix, const GLdouble* values,
           int count) {
    // Asked after each read, so that an error is pinned on the item just read. This also clears
    // the flag, which is why the host's own error has to be taken before any other item.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) state_.errors.push_back(std::string(prefix) + name + suffix);
    if (naming_) {
      // The offset is the size of the vector before this item's values go in, so this has to come
      // before the insert below.
      items().push_back(Item{std::string(prefix) + name + suffix, state_.values.size(),
                             static_cast<size_t>(count)});
    }
    state_.values.insert(state_.values.end(), values, values + count);
  }

  WideGLState& state_;
  bool naming_;
};

// One prefix for each unit checked, with the trailing space that separates it from the name.
// Raising kUnitsChecked needs a new entry here, or add() would be handed a null prefix.
const char* const kUnitPrefixes[kUnitsChecked] = {"unit 0 ", "unit 1 ", "unit 2 ", "unit 3 "};

}  // namespace

// Searches the shared table from the front, so the result is also empty before the first capture
// has filled it.
std::vector<double> WideGLState::item(const std::string& name) const {
  for (const Item& entry : items()) {
    if (entry.name != name) continue;
    // A snapshot that did not come from a capture, such as a default-constructed one, may be
    // shorter than the table says.
    if (entry.offset + entry.count > values.size()) return {};
    return std::vector<double>(
        values.begin() + static_cast<std::ptrdiff_t>(entry.offset),
        values.begin() + static_cast<std::ptrdiff_t>(entry.offset + entry.count));
  }
  return {};
}

// Counts items and not values, so a matrix counts once for its 16 numbers. It is 0 until the first
// capture.
size_t wideGLStateItemCount() { return items().size(); }

WideGLState captureWideGLState() {
  WideGLState state;
  // From the second capture on, the end of the last item is the exact number of values, so the
  // vector is allocated once.
  state.values.reserve(items().empty() ? 1024 : items().back().offset + items().back().count);
  Reader read(state);
  read.raw("GL error flag", static_cast<double>(glGetError()));
  // GL may hold several error flags at once and returns one per call. Any left over would be
  // blamed on the first query below.
  while (glGetError() != GL_NO_ERROR) {
  }
  for (const Named& enable : kEnables) read.enabled("", enable.text, enable.name);
  for (const Query& query : kQueries) read.value("", query.text, query.name, query.count);

  // Remembered because the loop has to select each unit in turn to read it. The starting values
  // keep the later restore valid even if a query writes nothing.
  GLint activeUnit = GL_TEXTURE0, clientUnit = GL_TEXTURE0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
  glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientUnit);
  for (int unit = 0; unit < kUnitsChecked; ++unit) {
    const char* prefix = kUnitPrefixes[unit];
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    for (const Named& enable : kUnitEnables) read.enabled(prefix, enable.text, enable.name);
    for (const Query& query : kUnitQueries) read.value(prefix, query.text, query.name, query.count);
    for (const EnvQuery& query : kUnitEnv) read.env(prefix, query);
    // The server and client selections are separate: the coordinate array follows this one, the
    // queries above follow glActiveTexture.
    glClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    read.clientArray(prefix, kTexCoordArray);
  }
  // Without these two calls the capture itself would leave the host on the last unit read.
  glActiveTexture(static_cast<GLenum>(activeUnit));
  glClientActiveTexture(static_cast<GLenum>(clientUnit));

  for (const ClientArray& array : kClientArrays) read.clientArray("", array);
  for (GLuint index = 0; index < kAttributesChecked; ++index) {
    GLint on = 0;
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
    read.raw(kAttributeNames[index], static_cast<double>(on));
  }
  return state;
}

std::string describeDifferences(const WideGLState& before, const WideGLState& after) {
  std::ostringstream text;
  // Only the errors of `after` are listed, and they make the text non-empty even when the values
  // agree. Passing one snapshot as both arguments lists just its errors.
  for (const std::string& error : after.errors) text << "snapshot error at " << error << "\n";
  if (before.values == after.values) return text.str();
  // The loop below indexes both vectors with the same offsets, which needs equal lengths.
  if (before.values.size() != after.values.size()) {
    text << "snapshots of different sizes: " << before.values.size() << " and "
         << after.values.size() << " values\n";
    return text.str();
  }
  auto print = [&text](const std::vector<double>& values, size_t offset, size_t count) {
    text << (count == 1 ? "" : "(");
    for (size_t i = 0; i < count; ++i) text << (i ? ", " : "") << values[offset + i];
    text << (count == 1 ? "" : ")");
  };
  for (const Item& entry : items()) {
    bool same = true;
    // An item is compared as a whole, so a matrix with one changed element is printed once with
    // all 16 values on both sides.
    for (size_t i = 0; i < entry.count; ++i)
      same = same && before.values[entry.offset + i] == after.values[entry.offset + i];
    if (same) continue;
    text << entry.name << ": ";
    print(before.values, entry.offset, entry.count);
    text << " -> ";
    print(after.values, entry.offset, entry.count);
    text << "\n";
  }
  return text.str();
}

// Works on the active texture unit, whose binding, enable and matrix stack it changes.
// releaseHostState has to run with the same unit active.
unsigned makeHostStateNonDefault() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const unsigned char texel[4] = {10, 20, 30, 40};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_SRC_COLOR);
  glEnable(GL_DEPTH_TEST);
  glColor4f(0.25f, 0.5f, 0.75f, 0.5f);
  glPointSize(3.0f);
  const GLenum modes[3] = {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE};
  for (GLenum mode : modes) {
    glMatrixMode(mode);
    // Push duplicates the top matrix and the calls below alter only the copy, so a single pop
    // brings the old matrix back. From identity the copy has 2, 3, 4 on its diagonal and 1, 2, 3
    // as its translation.
    glPushMatrix();
    glTranslatef(1.0f, 2.0f, 3.0f);
    glScalef(2.0f, 3.0f, 4.0f);
  }
  // left in GL_TEXTURE mode
  return texture;
}

// Writes GL's initial values rather than saved ones, so it suits a context that was at its
// defaults beforehand. The pops need the matching pushes; without them the stacks would underflow
// and raise an error.
void releaseHostState(unsigned texture) {
  const GLenum modes[3] = {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE};
  for (GLenum mode : modes) {
    glMatrixMode(mode);
    glPopMatrix();
  }
  // The loop ends in GL_TEXTURE mode, and GL_MODELVIEW is the initial one.
  glMatrixMode(GL_MODELVIEW);
  glPointSize(1.0f);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glDisable(GL_DEPTH_TEST);
  glBlendFunc(GL_ONE, GL_ZERO);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLuint name = texture;
  glDeleteTextures(1, &name);
}

}  // namespace robustness
