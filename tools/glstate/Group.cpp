/*
 * Maps each group to a string literal, so callers may keep the pointer and must not free it.
 */
#include "Group.h"

namespace glstate {

const char* groupName(Group group) {
  // Without a default label, compilers can warn when a new enumerator has no phrase.
  switch (group) {
    case Group::Framebuffer:
      return "the framebuffer binding";
    case Group::Viewport:
      return "the viewport";
    case Group::Matrices:
      return "the matrix mode and matrices";
    case Group::Blending:
      return "blending";
    case Group::Enables:
      return "the enabled capabilities";
    case Group::Textures:
      return "the texture bindings";
    case Group::ClientArrays:
      return "the client arrays";
    case Group::Buffers:
      return "the buffer and vertex array bindings";
    case Group::Other:
      return "the other state (colours, masks, sizes, program, stacks)";
    case Group::ErrorFlag:
      return "the error flag clear";
  }
  // Reached only by a value matching no enumerator, such as a cast 10.
  return "the state";
}

}  // namespace glstate
