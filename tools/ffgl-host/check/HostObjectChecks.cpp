// The host objects group: the objects a frame reads from and draws into are the host's, and are
// left as the host made them. After each frame the input textures' parameters, size and pixels,
// and the host framebuffer's attachments and draw buffers, are read again and compared with what
// they were before the first. A source gets an input texture too, as some hosts hand one to every
// plugin.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "check/Answers.h"
#include "check/ChosenValues.h"
#include "check/GroupState.h"
#include "check/HostState.h"
#include "check/Pictures.h"
#include "headless/HostGL.h"

namespace ffglhost {
namespace {

// The framebuffer, the input textures and the viewport of each frame share this size, so a plugin
// that draws as told has no reason to resize anything, and a size read back as other than 320x180
// counts as a change.
constexpr int kWidth = 320, kHeight = 180;  // the host's framebuffer and input frames, pixels

// A state item of a host object, named, with its value as text.
using Item = std::pair<std::string, std::string>;

// Looks the value up in a short table and falls back to hexadecimal, so an unlisted value still
// has a text of its own. The comparison works on these texts, so two values must not share a name.
// GL_NONE is not listed: a GL_TEXTURE_COMPARE_MODE of 0 reads "0x0".
std::string valueName(GLint value) {
  static const std::pair<GLint, const char*> names[] = {
      {GL_NEAREST, "GL_NEAREST"},
      {GL_LINEAR, "GL_LINEAR"},
      {GL_NEAREST_MIPMAP_NEAREST, "GL_NEAREST_MIPMAP_NEAREST"},
      {GL_LINEAR_MIPMAP_NEAREST, "GL_LINEAR_MIPMAP_NEAREST"},
      {GL_NEAREST_MIPMAP_LINEAR, "GL_NEAREST_MIPMAP_LINEAR"},
      {GL_LINEAR_MIPMAP_LINEAR, "GL_LINEAR_MIPMAP_LINEAR"},
      {GL_REPEAT, "GL_REPEAT"},
      {GL_CLAMP_TO_EDGE, "GL_CLAMP_TO_EDGE"},
      {GL_CLAMP_TO_BORDER, "GL_CLAMP_TO_BORDER"},
      {GL_MIRRORED_REPEAT, "GL_MIRRORED_REPEAT"},
      {GL_RED, "GL_RED"},
      {GL_GREEN, "GL_GREEN"},
      {GL_BLUE, "GL_BLUE"},
      {GL_ALPHA, "GL_ALPHA"},
      {GL_COMPARE_REF_TO_TEXTURE, "GL_COMPARE_REF_TO_TEXTURE"},
      {GL_RENDERBUFFER, "GL_RENDERBUFFER"},
      {GL_TEXTURE, "GL_TEXTURE"},
      {GL_RGBA8, "GL_RGBA8"},
      {GL_COLOR_ATTACHMENT0, "GL_COLOR_ATTACHMENT0"},
  };
  for (const auto& [known, name] : names)
    if (known == value) return name;
  // The longest text is "0x" with eight digits and the terminator, 11 characters.
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

// %g keeps six significant digits and drops trailing zeros, so the usual GL_TEXTURE_MIN_LOD of
// -1000 reads "-1000". Values are compared as this text, so floats that agree to six digits count
// as equal.
std::string number(GLfloat value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Everything of a 2D texture a frame could change, read with it bound to unit 0 (and unbound
// after); the pixels as a checksum.
std::vector<Item> textureState(GLuint texture, int width, int height) {
  struct Named {
    GLenum name;
    const char* text;
    // Chooses the text: a symbolic value goes through valueName, a plain number is written in
    // decimal. Without it the usual GL_TEXTURE_MAX_LEVEL of 1000 would read "0x3E8".
    bool isEnum;
  };
  static const Named integers[] = {
      {GL_TEXTURE_MIN_FILTER, "GL_TEXTURE_MIN_FILTER", true},
      {GL_TEXTURE_MAG_FILTER, "GL_TEXTURE_MAG_FILTER", true},
      {GL_TEXTURE_WRAP_S, "GL_TEXTURE_WRAP_S", true},
      {GL_TEXTURE_WRAP_T, "GL_TEXTURE_WRAP_T", true},
      {GL_TEXTURE_BASE_LEVEL, "GL_TEXTURE_BASE_LEVEL", false},
      {GL_TEXTURE_MAX_LEVEL, "GL_TEXTURE_MAX_LEVEL", false},
      {GL_TEXTURE_COMPARE_MODE, "GL_TEXTURE_COMPARE_MODE", true},
      {GL_TEXTURE_SWIZZLE_R, "GL_TEXTURE_SWIZZLE_R", true},
      {GL_TEXTURE_SWIZZLE_G, "GL_TEXTURE_SWIZZLE_G", true},
      {GL_TEXTURE_SWIZZLE_B, "GL_TEXTURE_SWIZZLE_B", true},
      {GL_TEXTURE_SWIZZLE_A, "GL_TEXTURE_SWIZZLE_A", true},
  };
  std::vector<Item> items;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  for (const Named& named : integers) {
    // A query that GL refuses writes nothing, so the zero gives the item a defined text in that
    // case.
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, named.name, &value);
    items.emplace_back(named.text, named.isEnum ? valueName(value) : std::to_string(value));
  }
  // These three are floats in GL and are read with the float query, since the integer one would
  // round them and could hide a change such as a bias of 0.25.
  for (const auto& [name, text] :
       {std::pair<GLenum, const char*>{GL_TEXTURE_MIN_LOD, "GL_TEXTURE_MIN_LOD"},
        {GL_TEXTURE_MAX_LOD, "GL_TEXTURE_MAX_LOD"},
        {GL_TEXTURE_LOD_BIAS, "GL_TEXTURE_LOD_BIAS"}}) {
    GLfloat value = 0;
    glGetTexParameterfv(GL_TEXTURE_2D, name, &value);
    items.emplace_back(text, number(value));
  }
  // Size and format belong to the image of level 0 and not to the texture's parameters. They
  // change when a plugin specifies the image again under the same texture name, which the
  // parameters above would not show.
  GLint levelWidth = 0, levelHeight = 0, format = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &levelWidth);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &levelHeight);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
  items.emplace_back("size", std::to_string(levelWidth) + "x" + std::to_string(levelHeight));
  items.emplace_back("internal format", valueName(format));
  Picture pixels{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  // The pack alignment is context state that a plugin may have changed. A row takes 320 x 4 = 1280
  // bytes, a multiple of 4, so rows follow each other without padding and the checksum covers
  // pixels alone.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
  items.emplace_back("pixels", "checksum " + std::to_string(checksum(pixels)));
  glBindTexture(GL_TEXTURE_2D, 0);
  return items;
}

// The attachments and draw buffers of the host's framebuffer, read with it bound; the colour
// renderbuffer's size and format with it bound (and unbound after).
std::vector<Item> framebufferState(GLuint framebuffer) {
  std::vector<Item> items;
  // GL_FRAMEBUFFER binds for drawing and for reading at once, so the draw buffer and read buffer
  // queried below are both this framebuffer's. It is still bound on return.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  for (const auto& [attachment, text] :
       {std::pair<GLenum, const char*>{GL_COLOR_ATTACHMENT0, "GL_COLOR_ATTACHMENT0"},
        {GL_DEPTH_ATTACHMENT, "GL_DEPTH_ATTACHMENT"},
        {GL_STENCIL_ATTACHMENT, "GL_STENCIL_ATTACHMENT"}}) {
    GLint type = GL_NONE, name = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    // Only a filled attachment has an object to name. The name goes into the text with the type,
    // so replacing one renderbuffer by another, say "GL_RENDERBUFFER 1" by "GL_RENDERBUFFER 2",
    // shows as a change.
    if (type != GL_NONE)
      glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                            GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    items.emplace_back(text,
                       type == GL_NONE ? "none" : valueName(type) + " " + std::to_string(name));
    // New storage given to the same renderbuffer leaves the attachment's type and name alone, so
    // its size and format are read as well to notice that.
    if (attachment == GL_COLOR_ATTACHMENT0 && type == GL_RENDERBUFFER) {
      GLint width = 0, height = 0, format = 0;
      glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(name));
      glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
      glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
      glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
      glBindRenderbuffer(GL_RENDERBUFFER, 0);
      items.emplace_back("its renderbuffer", std::to_string(width) + "x" + std::to_string(height) +
                                                 " " + valueName(format));
    }
  }
  GLint drawBuffer = 0, readBuffer = 0;
  glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffer);
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  items.emplace_back("GL_DRAW_BUFFER0", valueName(drawBuffer));
  items.emplace_back("GL_READ_BUFFER", valueName(readBuffer));
  return items;
}

// "GL_TEXTURE_MIN_FILTER GL_NEAREST (was GL_LINEAR)" for each item that changed.
std::vector<std::string> changes(const std::vector<Item>& before, const std::vector<Item>& now) {
  std::vector<std::string> found;
  // Items are paired by position, not looked up by name, so both lists must come from the same
  // reading function, which adds its items in a fixed order.
  for (size_t i = 0; i < before.size() && i < now.size(); ++i)
    if (before[i].second != now[i].second)
      found.push_back(now[i].first + " " + now[i].second + " (was " + before[i].second + ")");
  return found;
}

// Puts "; " between items and none before the first: "a" and "b" give "a; b". An empty list gives
// "", which callers take to mean that nothing changed.
std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : "; ") + item;
  return text;
}

// Carries results from step to step: "record" fills the two lists, "frames" compares against them
// and fills the two texts, and the checks after it only look at whether those texts are empty. The
// steps therefore depend on their order.
struct HostObjects : GroupState {
  using GroupState::GroupState;

  // Held by pointer because this state is made before there is a GL context; the texture is made
  // in the "record" step, after the OpenGL step. As a member of the derived struct it is destroyed
  // before the session in the base.
  std::unique_ptr<InputTexture> inputs;
  std::vector<Item> textureBefore, framebufferBefore;
  std::string textureChanged, framebufferChanged;  // the first frame's changes, or ""

  // Needs `inputs` to be made and to hold at least one record, which recordHostObjects sees to.
  GLuint texture() const { return inputs->records()[0]->Handle; }
  GLuint framebuffer() { return session.framebuffer().name(); }

  // One frame with the host's own input texture, then what it changed of the host's objects.
  Outcome frame(int number) {
    // Draws and then compares, but a change does not fail the frame: it is only noted for the
    // later checks. The frame fails only by the plugin's answer, and then nothing is compared.
    prepareHostState(session, kWidth, kHeight);
    const FFMixed answer = callFrame(module(), session.instance(), session.framebuffer(),
                                     {0, 0, kWidth, kHeight}, inputs->count(), inputs->records());
    const Outcome drawn = expectSuccess(answer);
    if (!drawn.passed) return failure("frame " + std::to_string(number) + " " + drawn.reason);
    // Done again before reading, because the plugin may have left its own bindings and pending
    // errors behind.
    prepareHostState(session, kWidth, kHeight);
    const std::string at = "after frame " + std::to_string(number) + ": ";
    // The local `texture` hides the method of that name, hence `this->`.
    const std::string texture =
        joined(changes(textureBefore, textureState(this->texture(), kWidth, kHeight)));
    // Only the first change is kept. Nothing puts the objects back between frames, so a filter
    // changed in frame 2 would be found again in frames 3 to 6, and the text should name the frame
    // where it began.
    if (textureChanged.empty() && !texture.empty()) textureChanged = at + texture;
    const std::string target = joined(changes(framebufferBefore, framebufferState(framebuffer())));
    if (framebufferChanged.empty() && !target.empty()) framebufferChanged = at + target;
    return pass();
  }
};

Outcome recordHostObjects(HostObjects& s) {
  // At least one input, even for a plugin that declares none, so that texture() has a first record
  // to read.
  const FFUInt32 count = s.session.inputCount() > 0 ? s.session.inputCount() : 1;
  s.inputs = std::make_unique<InputTexture>(kWidth, kHeight, count);
  // The state is prepared just as before the readings after a frame, so that both sides of the
  // comparison are read under the same conditions.
  prepareHostState(s.session, kWidth, kHeight);
  s.textureBefore = textureState(s.texture(), kWidth, kHeight);
  s.framebufferBefore = framebufferState(s.framebuffer());
  return pass();
}

// Three frames with the default values, three after every parameter changed.
Outcome frames(HostObjects& s) {
  for (int number = 1; number <= 6; ++number) {
    // Frames 1 to 3 run with the defaults; the new values go in once, before frame 4, and stay for
    // frames 4 to 6. What sendValue answers is not looked at here: the step is decided by the
    // frames.
    if (number == 4)
      for (const ParameterState& value : chosenValues(s.session.table())) {
        // Each value is a separate call into the plugin, so the host's state is put back before
        // each one.
        prepareHostState(s.session, kWidth, kHeight);
        sendValue(s.module(), s.session.instance(), value);
      }
    const Outcome drawn = s.frame(number);
    if (!drawn.passed) return drawn;
  }
  return pass();
}

// The bodies capture `s` by reference, so the steps may be used only while the state lives, as
// declareGroup arranges. "record" stands before the instantiation on purpose: whatever the plugin
// does to the host's objects while being instantiated then also counts as a change, and shows
// after frame 1.
Steps hostObjectSteps(HostObjects& s) {
  return {
      s.session.load(),
      s.session.initialise(),
      s.session.readParameters(),
      s.session.openGL(kWidth, kHeight),
      setup("record", Severity::BreaksHosts, "the host's input texture and framebuffer, as made",
            OnFailure::EndGroup, [&s] { return recordHostObjects(s); }),
      s.session.instantiate(OnFailure::EndGroup,
                            [&s] {
                              // The readings of "record" bound and unbound host objects, so the
                              // state is prepared afresh before the plugin is called.
                              prepareHostState(s.session, kWidth, kHeight);
                              return s.session.instantiateAt(kWidth, kHeight);
                            }),
      setup("frames", Severity::BreaksHosts,
            "frames with an input texture, with the default values and after parameter changes, "
            "answer FF_SUCCESS",
            OnFailure::RestNotRun, [&s] { return frames(s); }),
      check("input-textures", Severity::BreaksHosts,
            "a frame leaves the host's input textures' parameters, size and pixels as they were",
            [&s] { return s.textureChanged.empty() ? pass() : failure(s.textureChanged); }),
      check("framebuffer", Severity::BreaksHosts,
            "a frame leaves the host framebuffer's attachments and draw buffers as they were",
            [&s] { return s.framebufferChanged.empty() ? pass() : failure(s.framebufferChanged); }),
      s.session.deinstantiate(),
      s.session.deinitialise(),
  };
}

}  // namespace

// The group is made on the first call and the same one is returned from then on. It holds no run's
// state, since declareGroup makes a HostObjects for each run.
const CheckGroup& hostObjectGroup() {
  static const CheckGroup group =
      declareGroup<HostObjects>("host objects", "host-objects", hostObjectSteps);
  return group;
}

}  // namespace ffglhost
