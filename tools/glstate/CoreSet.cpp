// The core set: the default state an FFGL 2 plugin must hand back in an OpenGL 4.1 core-profile
// context. Every query here is in the 4.1 core profile's state tables; the fixed pipeline's
// (GL_MATRIX_MODE, GL_TEXTURE_2D, client arrays) are left out, since a core context refuses them.
#include "SharedTables.h"

namespace glstate {
namespace {

using namespace fields;
using G = Group;

constexpr Field kEnables[] = {
    capability(G::Enables, GL_NAMED(GL_CULL_FACE)),
    capability(G::Enables, GL_NAMED(GL_DEPTH_TEST)),
    capability(G::Enables, GL_NAMED(GL_SCISSOR_TEST)),
    capability(G::Enables, GL_NAMED(GL_STENCIL_TEST)),
    capability(G::Enables, GL_NAMED(GL_PROGRAM_POINT_SIZE)),
};

// Every texture target a unit can bind, and the unit's sampler object.
constexpr Field kUnitTextures[] = {
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_1D), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_2D), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_3D), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_1D_ARRAY), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_2D_ARRAY), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_RECTANGLE), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_CUBE_MAP), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_CUBE_MAP_ARRAY), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_BUFFER), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_2D_MULTISAMPLE), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_TEXTURE_BINDING_2D_MULTISAMPLE_ARRAY), 1, is(0)),
    integers(G::Textures, GL_NAMED(GL_SAMPLER_BINDING), 1, is(0)),
};

constexpr Field kBuffers[] = {
    integers(G::Buffers, GL_NAMED(GL_ARRAY_BUFFER_BINDING), 1, is(0)),
    integers(G::Buffers, GL_NAMED(GL_ELEMENT_ARRAY_BUFFER_BINDING), 1, is(0)),
    integers(G::Buffers, GL_NAMED(GL_UNIFORM_BUFFER_BINDING), 1, is(0)),
    integers(G::Buffers, GL_NAMED(GL_DRAW_INDIRECT_BUFFER_BINDING), 1, is(0)),
    integers(G::Buffers, GL_NAMED(GL_PIXEL_PACK_BUFFER_BINDING), 1, is(0)),
    integers(G::Buffers, GL_NAMED(GL_PIXEL_UNPACK_BUFFER_BINDING), 1, is(0)),
    integers(G::Buffers, GL_NAMED(GL_TRANSFORM_FEEDBACK_BUFFER_BINDING), 1, is(0)),
    integers(G::Buffers, GL_NAMED(GL_COPY_READ_BUFFER_BINDING), 1, is(0)),
    integers(G::Buffers, GL_NAMED(GL_COPY_WRITE_BUFFER_BINDING), 1, is(0)),
    integers(G::Buffers, GL_NAMED(GL_VERTEX_ARRAY_BINDING), 1, is(0)),
};

constexpr Field kOther[] = {
    integers(G::Other, GL_NAMED(GL_CURRENT_PROGRAM), 1, is(0)),
    names(G::Other, GL_NAMED(GL_POLYGON_MODE), 2, is(GL_FILL)),
    names(G::Other, GL_NAMED(GL_CULL_FACE_MODE), 1, is(GL_BACK)),
    names(G::Other, GL_NAMED(GL_FRONT_FACE), 1, is(GL_CCW)),
    names(G::Other, GL_NAMED(GL_DEPTH_FUNC), 1, is(GL_LESS)),
    switches(G::Other, GL_NAMED(GL_DEPTH_WRITEMASK), 1, is(1)),
    switches(G::Other, GL_NAMED(GL_COLOR_WRITEMASK), 4, is(1)),
    names(G::Other, GL_NAMED(GL_STENCIL_FUNC), 1, is(GL_ALWAYS)),
    integers(G::Other, GL_NAMED(GL_STENCIL_REF), 1, is(0)),
    // The masks start as all ones in as many bits as the stencil buffer has.
    integers(G::Other, GL_NAMED(GL_STENCIL_VALUE_MASK), 1, kNotFixed),
    integers(G::Other, GL_NAMED(GL_STENCIL_WRITEMASK), 1, kNotFixed),
    names(G::Other, GL_NAMED(GL_STENCIL_FAIL), 1, is(GL_KEEP)),
    names(G::Other, GL_NAMED(GL_STENCIL_PASS_DEPTH_FAIL), 1, is(GL_KEEP)),
    names(G::Other, GL_NAMED(GL_STENCIL_PASS_DEPTH_PASS), 1, is(GL_KEEP)),
    names(G::Other, GL_NAMED(GL_STENCIL_BACK_FUNC), 1, is(GL_ALWAYS)),
    integers(G::Other, GL_NAMED(GL_STENCIL_BACK_REF), 1, is(0)),
    integers(G::Other, GL_NAMED(GL_STENCIL_BACK_VALUE_MASK), 1, kNotFixed),
    integers(G::Other, GL_NAMED(GL_STENCIL_BACK_WRITEMASK), 1, kNotFixed),
    names(G::Other, GL_NAMED(GL_STENCIL_BACK_FAIL), 1, is(GL_KEEP)),
    names(G::Other, GL_NAMED(GL_STENCIL_BACK_PASS_DEPTH_FAIL), 1, is(GL_KEEP)),
    names(G::Other, GL_NAMED(GL_STENCIL_BACK_PASS_DEPTH_PASS), 1, is(GL_KEEP)),
};

// What the host sets for its own drawing and FFGL 2's default state does not name: a plugin leaves
// it as the host set it, so it has no initial value here and is compared with the host's own
// snapshot only.
constexpr Field kHostsDepthRange[] = {
    numbers(G::Viewport, GL_NAMED(GL_DEPTH_RANGE), 2, kNotFixed),
};

constexpr Field kHostsBlendColour[] = {
    numbers(G::Blending, GL_NAMED(GL_BLEND_COLOR), 4, kNotFixed),
};

constexpr Field kHostsOther[] = {
    numbers(G::Other, GL_NAMED(GL_COLOR_CLEAR_VALUE), 4, kNotFixed),
    numbers(G::Other, GL_NAMED(GL_DEPTH_CLEAR_VALUE), 1, kNotFixed),
    integers(G::Other, GL_NAMED(GL_STENCIL_CLEAR_VALUE), 1, kNotFixed),
    numbers(G::Other, GL_NAMED(GL_POINT_SIZE), 1, kNotFixed),
    numbers(G::Other, GL_NAMED(GL_LINE_WIDTH), 1, kNotFixed),
    numbers(G::Other, GL_NAMED(GL_POLYGON_OFFSET_FACTOR), 1, kNotFixed),
    numbers(G::Other, GL_NAMED(GL_POLYGON_OFFSET_UNITS), 1, kNotFixed),
    integers(G::Other, GL_NAMED(GL_PACK_ALIGNMENT), 1, kNotFixed),
    integers(G::Other, GL_NAMED(GL_UNPACK_ALIGNMENT), 1, kNotFixed),
    integers(G::Other, GL_NAMED(GL_UNPACK_ROW_LENGTH), 1, kNotFixed),
};

}  // namespace

const FieldSet& coreSet() {
  static const FieldSet set("core", {
                                        {Scope::Context, 0, {table(kErrorFlag)}},
                                        {Scope::Context, 0, {table(kFramebufferBindings)}},
                                        {Scope::Context, 0, {table(kViewportAndScissorBox)}},
                                        {Scope::Context, 0, {table(kHostsDepthRange)}},
                                        {Scope::Context, 0, {table(kBlendFunctions)}},
                                        {Scope::Context, 0, {table(kHostsBlendColour)}},
                                        {Scope::Context, 0, {table(kEnables)}},
                                        {Scope::Context, 0, {table(kActiveTexture)}},
                                        {Scope::TextureUnits, 0, {table(kUnitTextures)}},
                                        {Scope::Context, 0, {table(kBuffers)}},
                                        {Scope::Context, 0, {table(kOther)}},
                                        {Scope::Context, 0, {table(kHostsOther)}},
                                    });
  return set;
}

}  // namespace glstate
