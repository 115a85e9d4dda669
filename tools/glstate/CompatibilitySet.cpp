// The compatibility set: what an FFGL 1.5 plugin must hand back. Within each group the fields
// ffgl-host check has always read come first, in their old order, so that its report lists the
// changes it always listed in the same order; the rest of the fixed pipeline follows them.
#include "SharedTables.h"

namespace glstate {
namespace {

using namespace fields;
using G = Group;

// Given explicitly, so the count of readings does not vary with the driver's own limit. The same
// number serves the texture units, chosen with glActiveTexture, and the client units, chosen with
// glClientActiveTexture.
constexpr int kUnits = 4;              // texture units and client texture units read
// Sixteen is the least number of attributes OpenGL guarantees, so each index can be queried on any
// driver.
constexpr int kVertexAttributes = 16;  // generic vertex attributes whose enable is read

// The value in `is` is OpenGL's initial one throughout these tables. The draw and read buffers
// have no single initial value: a context with a back buffer starts with GL_BACK, one without it
// with GL_FRONT, hence kNotFixed.
constexpr Field kFramebuffer[] = {
    integers(G::Framebuffer, GL_NAMED(GL_RENDERBUFFER_BINDING), 1, is(0)),
    names(G::Framebuffer, GL_NAMED(GL_DRAW_BUFFER), 1, kNotFixed),
    names(G::Framebuffer, GL_NAMED(GL_READ_BUFFER), 1, kNotFixed),
};

// Two values, near and far. The viewport and scissor boxes come from the shared tables and are
// read just before it.
constexpr Field kDepthRange[] = {
    numbers(G::Viewport, GL_NAMED(GL_DEPTH_RANGE), 2, is(0, 1)),
};

// A stack depth counts the current matrix, so it starts at 1. A plugin that calls glPushMatrix
// without a matching pop leaves 2 there, even if the matrix itself looks unchanged. The matrix
// mode counts as well: the host's next glLoadIdentity acts on whichever stack it selects.
constexpr Field kMatrices[] = {
    names(G::Matrices, GL_NAMED(GL_MATRIX_MODE), 1, is(GL_MODELVIEW)),
    matrix(G::Matrices, GL_MODELVIEW_MATRIX, "modelview matrix"),
    matrix(G::Matrices, GL_PROJECTION_MATRIX, "projection matrix"),
    integers(G::Matrices, GL_NAMED(GL_MODELVIEW_STACK_DEPTH), 1, is(1)),
    integers(G::Matrices, GL_NAMED(GL_PROJECTION_STACK_DEPTH), 1, is(1)),
};

// Kept apart from the other matrices because each texture unit has its own texture matrix and
// stack. These two fields are read for unit 0, then for unit 1 and so on, which gives eight
// readings for four units.
constexpr Field kUnitMatrices[] = {
    matrix(G::Matrices, GL_TEXTURE_MATRIX, "texture matrix"),
    integers(G::Matrices, GL_NAMED(GL_TEXTURE_STACK_DEPTH), 1, is(1)),
};

// The constant colour used by blend factors such as GL_CONSTANT_COLOR. The single 0 covers all
// four components, transparent black.
constexpr Field kBlendColour[] = {
    numbers(G::Blending, GL_NAMED(GL_BLEND_COLOR), 4, is(0)),
};

// Switches that start disabled, apart from the two marked is(1): OpenGL turns dithering and
// multisampling on in a new context. Texture targets are missing here because their switches
// belong to a unit; they are in kUnitTextures.
constexpr Field kEnables[] = {
    capability(G::Enables, GL_NAMED(GL_DEPTH_TEST)),
    capability(G::Enables, GL_NAMED(GL_CULL_FACE)),
    capability(G::Enables, GL_NAMED(GL_LIGHTING)),
    capability(G::Enables, GL_NAMED(GL_LIGHT0)),
    capability(G::Enables, GL_NAMED(GL_ALPHA_TEST)),
    capability(G::Enables, GL_NAMED(GL_SCISSOR_TEST)),
    capability(G::Enables, GL_NAMED(GL_STENCIL_TEST)),
    capability(G::Enables, GL_NAMED(GL_FOG)),
    capability(G::Enables, GL_NAMED(GL_COLOR_MATERIAL)),
    capability(G::Enables, GL_NAMED(GL_NORMALIZE)),
    capability(G::Enables, GL_NAMED(GL_POINT_SPRITE)),
    capability(G::Enables, GL_NAMED(GL_POINT_SMOOTH)),
    capability(G::Enables, GL_NAMED(GL_LINE_SMOOTH)),
    capability(G::Enables, GL_NAMED(GL_POLYGON_SMOOTH)),
    capability(G::Enables, GL_NAMED(GL_POLYGON_OFFSET_FILL)),
    capability(G::Enables, GL_NAMED(GL_PROGRAM_POINT_SIZE)),
    capability(G::Enables, GL_NAMED(GL_COLOR_LOGIC_OP)),
    capability(G::Enables, GL_NAMED(GL_DITHER), is(1)),
    capability(G::Enables, GL_NAMED(GL_MULTISAMPLE), is(1)),
    capability(G::Enables, GL_NAMED(GL_CLIP_PLANE0)),
    capability(G::Enables, GL_NAMED(GL_FRAMEBUFFER_SRGB)),
};

// All of these start disabled. They form a table of their own so that their readings follow those
// of kEnables, and a switch added here leaves the order of the earlier ones alone. Light 0 and
// clip plane 0 are in kEnables already; a second entry here would report one change twice.
constexpr Field kMoreEnables[] = {
    capability(G::Enables, GL_NAMED(GL_AUTO_NORMAL)),
    capability(G::Enables, GL_NAMED(GL_CLIP_PLANE1)),
    capability(G::Enables, GL_NAMED(GL_CLIP_PLANE2)),
    capability(G::Enables, GL_NAMED(GL_CLIP_PLANE3)),
    capability(G::Enables, GL_NAMED(GL_CLIP_PLANE4)),
    capability(G::Enables, GL_NAMED(GL_CLIP_PLANE5)),
    capability(G::Enables, GL_NAMED(GL_COLOR_SUM)),
    capability(G::Enables, GL_NAMED(GL_DEPTH_CLAMP)),
    capability(G::Enables, GL_NAMED(GL_LIGHT1)),
    capability(G::Enables, GL_NAMED(GL_LIGHT7)),
    capability(G::Enables, GL_NAMED(GL_LINE_STIPPLE)),
    capability(G::Enables, GL_NAMED(GL_MAP1_VERTEX_3)),
    capability(G::Enables, GL_NAMED(GL_MAP2_VERTEX_3)),
    capability(G::Enables, GL_NAMED(GL_POLYGON_OFFSET_LINE)),
    capability(G::Enables, GL_NAMED(GL_POLYGON_OFFSET_POINT)),
    capability(G::Enables, GL_NAMED(GL_POLYGON_STIPPLE)),
    capability(G::Enables, GL_NAMED(GL_PRIMITIVE_RESTART)),
    capability(G::Enables, GL_NAMED(GL_RASTERIZER_DISCARD)),
    capability(G::Enables, GL_NAMED(GL_RESCALE_NORMAL)),
    capability(G::Enables, GL_NAMED(GL_SAMPLE_ALPHA_TO_COVERAGE)),
    capability(G::Enables, GL_NAMED(GL_SAMPLE_ALPHA_TO_ONE)),
    capability(G::Enables, GL_NAMED(GL_SAMPLE_COVERAGE)),
    capability(G::Enables, GL_NAMED(GL_TEXTURE_CUBE_MAP_SEAMLESS)),
    capability(G::Enables, GL_NAMED(GL_VERTEX_PROGRAM_TWO_SIDE)),
};

// State that belongs to the active texture unit, so the table only makes sense under
// Scope::TextureUnits; in a Context block it would describe whichever unit happened to be active.
// The enable and the binding of a target are separate fields since they change separately: a
// plugin may unbind its texture and still leave GL_TEXTURE_2D enabled, or the reverse.
// GL_COORD_REPLACE is a texture environment value with GL_POINT_SPRITE as its target, not a
// capability.
constexpr Field kUnitTextures[] = {
    capability(G::Textures, GL_NAMED(GL_TEXTURE_1D)),
    capability(G::Textures, GL_NAMED(GL_TEXTURE_2D)),
    capability(G::Textures, GL_NAMED(GL_TEXTURE_3D)),
    capability(G::Textures, GL_NAMED(GL_TEXTURE_RECTANGLE)),
    capability(G::Textures, GL_NAMED(GL_TEXTURE_CUBE_MAP)),
    capability(G::Textures, GL_NAMED(GL_TEXTURE_GEN_S)),
    capability(G::Textures, GL_NAMED(GL_TEXTURE_GEN_T)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_2D), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_RECTANGLE), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_1D), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_3D), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_CUBE_MAP), 1, is(0)),
    texEnvName(GL_TEXTURE_ENV, GL_NAMED(GL_TEXTURE_ENV_MODE), is(GL_MODULATE)),
    texEnvSwitch(GL_POINT_SPRITE, GL_NAMED(GL_COORD_REPLACE)),
};

// Read right after kUnitTextures for the same unit, so unit 0 gives 14 readings and then these 12
// before unit 1 begins: 104 for four units. A bound sampler object overrides the texture's own
// filter and wrap settings, which is why its binding counts as unit state. The texture coordinates
// start at (0, 0, 0, 1). Environment fields may hold at most four values, the limit in Capture's
// fetch; the environment colour uses them all.
constexpr Field kMoreUnitTextures[] = {
    capability(G::Textures, GL_NAMED(GL_TEXTURE_GEN_R)),
    capability(G::Textures, GL_NAMED(GL_TEXTURE_GEN_Q)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_1D_ARRAY), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_2D_ARRAY), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_BUFFER), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_SAMPLER_BINDING), 1, is(0)),
    numbers(G::Textures, GL_NAMED(GL_CURRENT_TEXTURE_COORDS), 4, is(0, 0, 0, 1)),
    texEnvNumbers(GL_TEXTURE_ENV, GL_NAMED(GL_TEXTURE_ENV_COLOR), 4, is(0)),
    texEnvName(GL_TEXTURE_ENV, GL_NAMED(GL_COMBINE_RGB), is(GL_MODULATE)),
    texEnvName(GL_TEXTURE_ENV, GL_NAMED(GL_COMBINE_ALPHA), is(GL_MODULATE)),
    texEnvNumbers(GL_TEXTURE_ENV, GL_NAMED(GL_RGB_SCALE), 1, is(1)),
    texEnvNumbers(GL_TEXTURE_FILTER_CONTROL, GL_NAMED(GL_TEXTURE_LOD_BIAS), 1, is(0)),
};

// The enables of the fixed pipeline's arrays. An array left enabled makes the host's next
// glDrawArrays read from a plugin's address, which may no longer be valid. The client active
// texture is separate from the server's and decides which unit glTexCoordPointer sets. The texture
// coordinate array has one enable per client unit and so is in the next table.
constexpr Field kClientArrays[] = {
    names(G::ClientArrays, GL_NAMED(GL_CLIENT_ACTIVE_TEXTURE), 1, is(GL_TEXTURE0)),
    capability(G::ClientArrays, GL_NAMED(GL_VERTEX_ARRAY)),
    capability(G::ClientArrays, GL_NAMED(GL_COLOR_ARRAY)),
    capability(G::ClientArrays, GL_NAMED(GL_NORMAL_ARRAY)),
    capability(G::ClientArrays, GL_NAMED(GL_INDEX_ARRAY)),
    capability(G::ClientArrays, GL_NAMED(GL_EDGE_FLAG_ARRAY)),
    capability(G::ClientArrays, GL_NAMED(GL_FOG_COORD_ARRAY)),
    capability(G::ClientArrays, GL_NAMED(GL_SECONDARY_COLOR_ARRAY)),
};

// Selected by glClientActiveTexture, so it needs Scope::ClientTextureUnits; under TextureUnits the
// loop would move the wrong selector and read the same client unit four times. Six fields for four
// units make 24 readings. With a buffer bound when the pointer was set, the address is an offset
// into that buffer, so the two have to be read together.
constexpr Field kUnitClientArrays[] = {
    capability(G::ClientArrays, GL_NAMED(GL_TEXTURE_COORD_ARRAY)),
    integers(G::ClientArrays, GL_NAMED(GL_TEXTURE_COORD_ARRAY_SIZE), 1, is(4)),
    names(G::ClientArrays, GL_NAMED(GL_TEXTURE_COORD_ARRAY_TYPE), 1, is(GL_FLOAT)),
    integers(G::ClientArrays, GL_NAMED(GL_TEXTURE_COORD_ARRAY_STRIDE), 1, is(0)),
    integers(G::ClientArrays, GL_NAMED(GL_TEXTURE_COORD_ARRAY_BUFFER_BINDING), 1, is(0)),
    address(G::ClientArrays, GL_NAMED(GL_TEXTURE_COORD_ARRAY_POINTER)),
};

// One field read for 16 indices. It goes through glGetVertexAttribiv, which takes the index as an
// argument, and the results belong to the vertex array object bound at the time.
constexpr Field kAttributeArrays[] = {
    attributeSwitch(G::ClientArrays, GL_VERTEX_ATTRIB_ARRAY_ENABLED, "vertex attribute array"),
};

// Zero means nothing is bound. A pixel unpack buffer left bound changes the meaning of the host's
// next upload: glTexImage2D takes its pointer as an offset into that buffer. The element array
// buffer belongs to the bound vertex array object, so changing that object can change both fields.
// The client attribute stack starts at 0, unlike the matrix stacks, and reads 1 after a
// glPushClientAttrib without its pop.
constexpr Field kBufferBindings[] = {
    integers(G::ClientArrays, GL_NAMED(GL_ARRAY_BUFFER_BINDING), 1, is(0)),
    integers(G::ClientArrays, GL_NAMED(GL_ELEMENT_ARRAY_BUFFER_BINDING), 1, is(0)),
    integers(G::ClientArrays, GL_NAMED(GL_VERTEX_ARRAY_BINDING), 1, is(0)),
    integers(G::ClientArrays, GL_NAMED(GL_PIXEL_PACK_BUFFER_BINDING), 1, is(0)),
    integers(G::ClientArrays, GL_NAMED(GL_PIXEL_UNPACK_BUFFER_BINDING), 1, is(0)),
    integers(G::ClientArrays, GL_NAMED(GL_CLIENT_ATTRIB_STACK_DEPTH), 1, is(0)),
};

// Size, type, stride, buffer and address of each client array.
constexpr Field kClientArrayLayouts[] = {
    integers(G::ClientArrays, GL_NAMED(GL_VERTEX_ARRAY_SIZE), 1, is(4)),
    names(G::ClientArrays, GL_NAMED(GL_VERTEX_ARRAY_TYPE), 1, is(GL_FLOAT)),
    integers(G::ClientArrays, GL_NAMED(GL_VERTEX_ARRAY_STRIDE), 1, is(0)),
    integers(G::ClientArrays, GL_NAMED(GL_VERTEX_ARRAY_BUFFER_BINDING), 1, is(0)),
    address(G::ClientArrays, GL_NAMED(GL_VERTEX_ARRAY_POINTER)),
    integers(G::ClientArrays, GL_NAMED(GL_COLOR_ARRAY_SIZE), 1, is(4)),
    names(G::ClientArrays, GL_NAMED(GL_COLOR_ARRAY_TYPE), 1, is(GL_FLOAT)),
    integers(G::ClientArrays, GL_NAMED(GL_COLOR_ARRAY_STRIDE), 1, is(0)),
    integers(G::ClientArrays, GL_NAMED(GL_COLOR_ARRAY_BUFFER_BINDING), 1, is(0)),
    address(G::ClientArrays, GL_NAMED(GL_COLOR_ARRAY_POINTER)),
    names(G::ClientArrays, GL_NAMED(GL_NORMAL_ARRAY_TYPE), 1, is(GL_FLOAT)),
    integers(G::ClientArrays, GL_NAMED(GL_NORMAL_ARRAY_STRIDE), 1, is(0)),
    integers(G::ClientArrays, GL_NAMED(GL_NORMAL_ARRAY_BUFFER_BINDING), 1, is(0)),
    address(G::ClientArrays, GL_NAMED(GL_NORMAL_ARRAY_POINTER)),
    integers(G::ClientArrays, GL_NAMED(GL_SECONDARY_COLOR_ARRAY_SIZE), 1, is(3)),
    names(G::ClientArrays, GL_NAMED(GL_SECONDARY_COLOR_ARRAY_TYPE), 1, is(GL_FLOAT)),
    integers(G::ClientArrays, GL_NAMED(GL_SECONDARY_COLOR_ARRAY_STRIDE), 1, is(0)),
    integers(G::ClientArrays, GL_NAMED(GL_SECONDARY_COLOR_ARRAY_BUFFER_BINDING), 1, is(0)),
    address(G::ClientArrays, GL_NAMED(GL_SECONDARY_COLOR_ARRAY_POINTER)),
    names(G::ClientArrays, GL_NAMED(GL_FOG_COORD_ARRAY_TYPE), 1, is(GL_FLOAT)),
    integers(G::ClientArrays, GL_NAMED(GL_FOG_COORD_ARRAY_STRIDE), 1, is(0)),
    integers(G::ClientArrays, GL_NAMED(GL_FOG_COORD_ARRAY_BUFFER_BINDING), 1, is(0)),
    address(G::ClientArrays, GL_NAMED(GL_FOG_COORD_ARRAY_POINTER)),
    names(G::ClientArrays, GL_NAMED(GL_INDEX_ARRAY_TYPE), 1, is(GL_FLOAT)),
    integers(G::ClientArrays, GL_NAMED(GL_INDEX_ARRAY_STRIDE), 1, is(0)),
    integers(G::ClientArrays, GL_NAMED(GL_INDEX_ARRAY_BUFFER_BINDING), 1, is(0)),
    address(G::ClientArrays, GL_NAMED(GL_INDEX_ARRAY_POINTER)),
    integers(G::ClientArrays, GL_NAMED(GL_EDGE_FLAG_ARRAY_STRIDE), 1, is(0)),
    integers(G::ClientArrays, GL_NAMED(GL_EDGE_FLAG_ARRAY_BUFFER_BINDING), 1, is(0)),
    address(G::ClientArrays, GL_NAMED(GL_EDGE_FLAG_ARRAY_POINTER)),
};

// State of the whole context that fits none of the groups above. Program 0 is the fixed pipeline.
// One value in `is` stands for every component, so the colour is(1) is opaque white and the colour
// mask is(1) has all four channels on. GL_POLYGON_MODE gives two values, front and back. The
// largest point size depends on the driver. Alignment 4 pads rows of pixels: five RGB pixels take
// 15 bytes and the next row starts at 16.
constexpr Field kOther[] = {
    integers(G::Other, GL_NAMED(GL_CURRENT_PROGRAM), 1, is(0)),
    numbers(G::Other, GL_NAMED(GL_CURRENT_COLOR), 4, is(1)),
    numbers(G::Other, GL_NAMED(GL_COLOR_CLEAR_VALUE), 4, is(0)),
    numbers(G::Other, GL_NAMED(GL_DEPTH_CLEAR_VALUE), 1, is(1)),
    names(G::Other, GL_NAMED(GL_DEPTH_FUNC), 1, is(GL_LESS)),
    switches(G::Other, GL_NAMED(GL_DEPTH_WRITEMASK), 1, is(1)),
    switches(G::Other, GL_NAMED(GL_COLOR_WRITEMASK), 4, is(1)),
    names(G::Other, GL_NAMED(GL_ALPHA_TEST_FUNC), 1, is(GL_ALWAYS)),
    numbers(G::Other, GL_NAMED(GL_ALPHA_TEST_REF), 1, is(0)),
    numbers(G::Other, GL_NAMED(GL_POINT_SIZE), 1, is(1)),
    numbers(G::Other, GL_NAMED(GL_POINT_SIZE_MIN), 1, is(0)),
    numbers(G::Other, GL_NAMED(GL_POINT_SIZE_MAX), 1, kNotFixed),
    numbers(G::Other, GL_NAMED(GL_POINT_DISTANCE_ATTENUATION), 3, is(1, 0, 0)),
    numbers(G::Other, GL_NAMED(GL_LINE_WIDTH), 1, is(1)),
    names(G::Other, GL_NAMED(GL_SHADE_MODEL), 1, is(GL_SMOOTH)),
    names(G::Other, GL_NAMED(GL_POLYGON_MODE), 2, is(GL_FILL)),
    names(G::Other, GL_NAMED(GL_CULL_FACE_MODE), 1, is(GL_BACK)),
    names(G::Other, GL_NAMED(GL_FRONT_FACE), 1, is(GL_CCW)),
    // All ones in as many bits as the stencil buffer has.
    integers(G::Other, GL_NAMED(GL_STENCIL_WRITEMASK), 1, kNotFixed),
    names(G::Other, GL_NAMED(GL_STENCIL_FUNC), 1, is(GL_ALWAYS)),
    integers(G::Other, GL_NAMED(GL_UNPACK_ALIGNMENT), 1, is(4)),
    integers(G::Other, GL_NAMED(GL_PACK_ALIGNMENT), 1, is(4)),
    integers(G::Other, GL_NAMED(GL_UNPACK_ROW_LENGTH), 1, is(0)),
    integers(G::Other, GL_NAMED(GL_ATTRIB_STACK_DEPTH), 1, is(0)),
    names(G::Other, GL_NAMED(GL_RENDER_MODE), 1, is(GL_RENDER)),
};

// Further context state, read after kOther. The stencil value mask has no fixed value for the same
// reason as the write mask. The skip, swap and row length fields tell how pixels lie in memory,
// and a value left behind shifts or garbles later transfers. Scale, bias and GL_MAP_COLOR change
// the colours of pixel transfers, texture uploads included; red is read for the scale and bias.
// The raster position starts at the origin with w = 1, and lighting starts with a dim ambient of
// 0.2.
constexpr Field kMoreOther[] = {
    names(G::Other, GL_NAMED(GL_LOGIC_OP_MODE), 1, is(GL_COPY)),
    integers(G::Other, GL_NAMED(GL_STENCIL_REF), 1, is(0)),
    integers(G::Other, GL_NAMED(GL_STENCIL_VALUE_MASK), 1, kNotFixed),
    names(G::Other, GL_NAMED(GL_STENCIL_FAIL), 1, is(GL_KEEP)),
    names(G::Other, GL_NAMED(GL_STENCIL_PASS_DEPTH_FAIL), 1, is(GL_KEEP)),
    names(G::Other, GL_NAMED(GL_STENCIL_PASS_DEPTH_PASS), 1, is(GL_KEEP)),
    integers(G::Other, GL_NAMED(GL_STENCIL_CLEAR_VALUE), 1, is(0)),
    numbers(G::Other, GL_NAMED(GL_SAMPLE_COVERAGE_VALUE), 1, is(1)),
    switches(G::Other, GL_NAMED(GL_SAMPLE_COVERAGE_INVERT), 1, is(0)),
    numbers(G::Other, GL_NAMED(GL_POLYGON_OFFSET_FACTOR), 1, is(0)),
    numbers(G::Other, GL_NAMED(GL_POLYGON_OFFSET_UNITS), 1, is(0)),
    integers(G::Other, GL_NAMED(GL_LINE_STIPPLE_PATTERN), 1, is(0xFFFF)),
    integers(G::Other, GL_NAMED(GL_LINE_STIPPLE_REPEAT), 1, is(1)),
    numbers(G::Other, GL_NAMED(GL_POINT_FADE_THRESHOLD_SIZE), 1, is(1)),
    names(G::Other, GL_NAMED(GL_POINT_SPRITE_COORD_ORIGIN), 1, is(GL_UPPER_LEFT)),
    numbers(G::Other, GL_NAMED(GL_CURRENT_SECONDARY_COLOR), 4, is(0, 0, 0, 1)),
    numbers(G::Other, GL_NAMED(GL_CURRENT_NORMAL), 3, is(0, 0, 1)),
    numbers(G::Other, GL_NAMED(GL_CURRENT_FOG_COORD), 1, is(0)),
    numbers(G::Other, GL_NAMED(GL_LIGHT_MODEL_AMBIENT), 4, is(0.2, 0.2, 0.2, 1)),
    switches(G::Other, GL_NAMED(GL_LIGHT_MODEL_TWO_SIDE), 1, is(0)),
    names(G::Other, GL_NAMED(GL_COLOR_MATERIAL_FACE), 1, is(GL_FRONT_AND_BACK)),
    names(G::Other, GL_NAMED(GL_COLOR_MATERIAL_PARAMETER), 1, is(GL_AMBIENT_AND_DIFFUSE)),
    names(G::Other, GL_NAMED(GL_FOG_MODE), 1, is(GL_EXP)),
    numbers(G::Other, GL_NAMED(GL_FOG_COLOR), 4, is(0)),
    numbers(G::Other, GL_NAMED(GL_FOG_DENSITY), 1, is(1)),
    numbers(G::Other, GL_NAMED(GL_FOG_START), 1, is(0)),
    numbers(G::Other, GL_NAMED(GL_FOG_END), 1, is(1)),
    names(G::Other, GL_NAMED(GL_PERSPECTIVE_CORRECTION_HINT), 1, is(GL_DONT_CARE)),
    names(G::Other, GL_NAMED(GL_POINT_SMOOTH_HINT), 1, is(GL_DONT_CARE)),
    names(G::Other, GL_NAMED(GL_LINE_SMOOTH_HINT), 1, is(GL_DONT_CARE)),
    integers(G::Other, GL_NAMED(GL_UNPACK_SKIP_ROWS), 1, is(0)),
    integers(G::Other, GL_NAMED(GL_UNPACK_SKIP_PIXELS), 1, is(0)),
    switches(G::Other, GL_NAMED(GL_UNPACK_SWAP_BYTES), 1, is(0)),
    switches(G::Other, GL_NAMED(GL_UNPACK_LSB_FIRST), 1, is(0)),
    integers(G::Other, GL_NAMED(GL_PACK_ROW_LENGTH), 1, is(0)),
    integers(G::Other, GL_NAMED(GL_PACK_SKIP_ROWS), 1, is(0)),
    integers(G::Other, GL_NAMED(GL_PACK_SKIP_PIXELS), 1, is(0)),
    numbers(G::Other, GL_NAMED(GL_RED_SCALE), 1, is(1)),
    numbers(G::Other, GL_NAMED(GL_RED_BIAS), 1, is(0)),
    switches(G::Other, GL_NAMED(GL_MAP_COLOR), 1, is(0)),
    numbers(G::Other, GL_NAMED(GL_CURRENT_RASTER_POSITION), 4, is(0, 0, 0, 1)),
    numbers(G::Other, GL_NAMED(GL_CURRENT_RASTER_COLOR), 4, is(1)),
};

}  // namespace

// Built on the first call and shared from then on. Each reading keeps a pointer to its Field, so
// the fields must outlive the snapshots; the tables here are static and do. The order of the
// blocks is the order of the readings, and so of whatever is listed from them.
const FieldSet& compatibilitySet() {
  // The error flag has to come first: Capture calls glGetError after each other field, which would
  // take a plugin's error away and charge it to that field. Context blocks ignore their 0, but a 0
  // in the TextureUnits blocks would mean every unit the driver has. The unit matrices are walked
  // before kActiveTexture is read, which works only because the reader restores the active unit;
  // otherwise the field would show GL_TEXTURE3, the last of four.
  static const FieldSet set(
      "compatibility",
      {
          {Scope::Context, 0, {table(kErrorFlag)}},
          {Scope::Context, 0, {table(kFramebufferBindings), table(kFramebuffer)}},
          {Scope::Context, 0, {table(kViewportAndScissorBox), table(kDepthRange)}},
          {Scope::Context, 0, {table(kMatrices)}},
          {Scope::TextureUnits, kUnits, {table(kUnitMatrices)}},
          {Scope::Context, 0, {table(kBlendFunctions), table(kBlendColour)}},
          {Scope::Context, 0, {table(kEnables), table(kMoreEnables)}},
          {Scope::Context, 0, {table(kActiveTexture)}},
          {Scope::TextureUnits, kUnits, {table(kUnitTextures), table(kMoreUnitTextures)}},
          {Scope::Context, 0, {table(kClientArrays)}},
          {Scope::ClientTextureUnits, kUnits, {table(kUnitClientArrays)}},
          {Scope::VertexAttributes, kVertexAttributes, {table(kAttributeArrays)}},
          {Scope::Context, 0, {table(kBufferBindings), table(kClientArrayLayouts)}},
          {Scope::Context, 0, {table(kOther), table(kMoreOther)}},
      });
  return set;
}

}  // namespace glstate
