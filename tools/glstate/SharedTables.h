// Field tables that the compatibility and the core set both read (internal to the library).
#pragma once

#include "FieldMaking.h"
#include "GLAccess.h"

namespace glstate {
namespace fields {

inline constexpr Field kErrorFlag[] = {errorFlag()};

inline constexpr Field kFramebufferBindings[] = {
    integers(Group::Framebuffer, GL_NAMED(GL_DRAW_FRAMEBUFFER_BINDING), 1, kNotFixed),
    integers(Group::Framebuffer, GL_NAMED(GL_READ_FRAMEBUFFER_BINDING), 1, kNotFixed),
};

// The host sets both; the scissor box starts as the first viewport of the first surface.
inline constexpr Field kViewportAndScissorBox[] = {
    integers(Group::Viewport, GL_NAMED(GL_VIEWPORT), 4, kNotFixed),
    integers(Group::Viewport, GL_NAMED(GL_SCISSOR_BOX), 4, kNotFixed),
};

inline constexpr Field kBlendFunctions[] = {
    capability(Group::Blending, GL_NAMED(GL_BLEND)),
    names(Group::Blending, GL_NAMED(GL_BLEND_SRC_RGB), 1, is(GL_ONE)),
    names(Group::Blending, GL_NAMED(GL_BLEND_DST_RGB), 1, is(GL_ZERO)),
    names(Group::Blending, GL_NAMED(GL_BLEND_SRC_ALPHA), 1, is(GL_ONE)),
    names(Group::Blending, GL_NAMED(GL_BLEND_DST_ALPHA), 1, is(GL_ZERO)),
    names(Group::Blending, GL_NAMED(GL_BLEND_EQUATION_RGB), 1, is(GL_FUNC_ADD)),
    names(Group::Blending, GL_NAMED(GL_BLEND_EQUATION_ALPHA), 1, is(GL_FUNC_ADD)),
};

inline constexpr Field kActiveTexture[] = {
    names(Group::Textures, GL_NAMED(GL_ACTIVE_TEXTURE), 1, is(GL_TEXTURE0)),
};

}  // namespace fields
}  // namespace glstate
