/*
 * Brackets one plugin call with two reads of the current context's GL state. The constructor
 * decides whether to check and which field set applies, then keeps the first snapshot. compare()
 * captures that same set again, drops the differences leftOut() excuses and reports the rest as a
 * single non-fatal failure. A null before_ means the constructor read nothing, so compare() does
 * nothing either.
 */
#include "support/HostStateCheck.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/CodeTable.h"
#include "glstate/Snapshot.h"

namespace {

bool aTestIsRunning() { return ::testing::UnitTest::GetInstance()->current_test_info() != nullptr; }

bool coreProfile() {
  GLint profile = 0;
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  return (profile & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
}

// The framebuffer an FFGL 2 frame's record names, when it is one the frame can bind; -1 when not.
int framebufferNamed(FFUInt32 functionCode, FFMixed inputValue) {
  if (functionCode != FF_PROCESSOPENGL || !inputValue.PointerValue) return -1;
  const FFUInt32 name = static_cast<const ProcessOpenGLStruct*>(inputValue.PointerValue)->HostFBO;
  // Name 0, the default framebuffer, is accepted apart because glIsFramebuffer answers false for
  // it; a name generated but never bound also gives -1.
  return name == 0 || glIsFramebuffer(name) ? static_cast<int>(name) : -1;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// "GL_COLOR_ARRAY_POINTER 0x... (was 0x0)", "GL_TEXTURE_COORD_ARRAY_POINTER of unit 1 ...".
bool isClientArrayPointer(const std::string& line) {
  const std::string name = line.substr(0, line.find(' '));
  const size_t suffix = name.rfind("_ARRAY_POINTER");
  // 14 is the length of "_ARRAY_POINTER": GL_COLOR_ARRAY_POINTER has it at 8, and 8 + 14 is its
  // full 22. GL_VERTEX_ARRAY lacks it, so a changed enable is still reported.
  return suffix != std::string::npos && suffix + 14 == name.size();
}

bool isFramebufferBinding(const std::string& line) {
  return startsWith(line, "GL_DRAW_FRAMEBUFFER_BINDING ") ||
         startsWith(line, "GL_READ_FRAMEBUFFER_BINDING ");
}

// Asks GL rather than parsing the line, so a frame that leaves only one of the two bindings on the
// named framebuffer is not excused.
bool bothBindingsAre(int framebuffer) {
  GLint draw = -1, read = -1;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  return draw == framebuffer && read == framebuffer;
}

}  // namespace

HostStateCheck::HostStateCheck(FFUInt32 apiMajorVersion, FFUInt32 functionCode, FFMixed inputValue)
    : functionCode_(functionCode) {
  if (eglGetCurrentContext() == EGL_NO_CONTEXT || !aTestIsRunning()) return;
  // Version 0 or 1 falls through to the context's own profile mask.
  const bool core = apiMajorVersion >= 2 || coreProfile();
  clientArraysFree_ = !core;
  if (apiMajorVersion >= 2) namedFramebuffer_ = framebufferNamed(functionCode, inputValue);
  before_ = std::make_unique<glstate::Snapshot>(
      glstate::capture(core ? glstate::coreSet() : glstate::compatibilitySet()));
}

// Defined here, where Snapshot is a complete type, as the unique_ptr needs to delete it.
HostStateCheck::~HostStateCheck() = default;

bool HostStateCheck::leftOut(const std::string& line) const {
  if (clientArraysFree_ && isClientArrayPointer(line)) return true;
  return namedFramebuffer_ >= 0 && isFramebufferBinding(line) && bothBindingsAre(namedFramebuffer_);
}

void HostStateCheck::compare() const {
  if (!before_) return;
  const glstate::Snapshot after = glstate::capture(before_->set());
  std::vector<std::string> found;
  for (const std::string& line : glstate::changes(*before_, after))
    if (!leftOut(line)) found.push_back(line);
  if (found.empty()) return;
  const driver::FunctionCode* code = driver::findCode(functionCode_);
  ADD_FAILURE() << (code ? code->name : "function code") << " (" << functionCode_ << ")"
                << " gave the host its GL state back changed: " << found.front()
                << (found.size() > 1 ? " (and " + std::to_string(found.size() - 1) + " more)" : "");
}
