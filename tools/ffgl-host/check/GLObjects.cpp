/*
 * Finds which GL object names are in use by probing them one at a time, and tells what one scan
 * has that an earlier one lacked. takeCensus fills an ascending list per kind through liveNames,
 * namesAdded subtracts two such censuses and censusText words the result. Both scans need the same
 * context current for the difference to mean anything.
 */
#include "check/GLObjects.h"

#include <algorithm>
#include <iterator>

#include "headless/HostGL.h"

namespace ffglhost {
namespace {

// Names a scan reads at least, and how far past the highest live name it goes on: drivers hand
// out small names, lowest first or counting up, so a block without one ends the scan.
constexpr unsigned kFirstScan = 4096;

// A texture or buffer name that was generated but never bound does not count as live.
bool isLive(ObjectKind kind, GLuint name) {
  switch (kind) {
    case ObjectKind::Texture:
      return glIsTexture(name);
    case ObjectKind::Buffer:
      return glIsBuffer(name);
    case ObjectKind::VertexArray:
      return glIsVertexArray(name);
    case ObjectKind::Program:
      return glIsProgram(name);
    case ObjectKind::Shader:
      return glIsShader(name);
    case ObjectKind::Sampler:
      return glIsSampler(name);
    case ObjectKind::Framebuffer:
      return glIsFramebuffer(name);
    case ObjectKind::Renderbuffer:
      return glIsRenderbuffer(name);
  }
  return false;
}

std::vector<unsigned> liveNames(ObjectKind kind) {
  std::vector<unsigned> names;
  unsigned end = kFirstScan;
  for (unsigned name = 1; name <= end; ++name)
    if (isLive(kind, name)) {
      names.push_back(name);
      // A live name at 3000 takes the scan to 6000; one at 100 leaves it at 4096.
      end = std::max(end, name * 2);
    }
  return names;
}

}  // namespace

const char* objectKindName(ObjectKind kind) {
  // Indexed by ObjectKind, so the order must match the enum; each name ends in an s, which
  // censusText cuts off for a single object.
  static const char* const names[kObjectKinds] = {"textures",     "buffers",      "vertex arrays",
                                                  "programs",     "shaders",      "samplers",
                                                  "framebuffers", "renderbuffers"};
  return names[static_cast<size_t>(kind)];
}

size_t ObjectCensus::total() const {
  size_t count = 0;
  for (const auto& kind : names) count += kind.size();
  return count;
}

ObjectCensus takeCensus() {
  ObjectCensus census;
  for (size_t kind = 0; kind < kObjectKinds; ++kind)
    census.names[kind] = liveNames(static_cast<ObjectKind>(kind));
  // Leaves no error pending, so errors the caller cares about must be read before the census.
  while (glGetError() != GL_NO_ERROR) {
  }
  return census;
}

ObjectCensus namesAdded(const ObjectCensus& before, const ObjectCensus& now) {
  ObjectCensus added;
  // set_difference needs both lists sorted, which the ascending scan gives. Names 1, 2 before and
  // 1, 2, 5 now leave 5; a name deleted and handed out again between the scans does not show.
  for (size_t kind = 0; kind < kObjectKinds; ++kind)
    std::set_difference(now.names[kind].begin(), now.names[kind].end(), before.names[kind].begin(),
                        before.names[kind].end(), std::back_inserter(added.names[kind]));
  return added;
}

std::string censusText(const ObjectCensus& census) {
  std::string text;
  for (size_t kind = 0; kind < kObjectKinds; ++kind) {
    const std::vector<unsigned>& names = census.names[kind];
    if (names.empty()) continue;
    std::string name = objectKindName(static_cast<ObjectKind>(kind));
    if (names.size() == 1) name.pop_back();  // "texture"
    text += (text.empty() ? "" : ", ") + std::to_string(names.size()) + " " + name +
            (names.size() == 1 ? " (name " : " (names ");
    for (size_t i = 0; i < names.size() && i < 8; ++i)
      text += (i ? ", " : "") + std::to_string(names[i]);
    text += names.size() > 8 ? ", ...)" : ")";
  }
  return text;
}

}  // namespace ffglhost
