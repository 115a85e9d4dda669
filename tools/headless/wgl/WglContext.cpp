/*
 * Makes an OpenGL context on a window that is never shown, and an offscreen framebuffer to draw
 * into and read back. The context comes first: a legacy one is made current, and where a core
 * profile or the debug flag is asked for, it serves to reach the extension that makes its
 * replacement. A framebuffer needs such a context current from its constructor to its destructor,
 * because its entry points and object names belong to the context. The table of entry points is
 * shared by every framebuffer in the process. Failures are thrown as std::runtime_error.
 */
#include "headless/WglContext.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// The GL headers follow windows.h, whose calling-convention macros they use.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/wglext.h>

#include <cstdio>
#include <stdexcept>

#include "platform/gl/WglProcAddress.h"

namespace wgl {
namespace {

const char WINDOW_CLASS[] = "SparkfallHiddenGL";

// Reports the calling thread's last Win32 error as it stands on entry, so an API call made between
// the failure and this one may replace the code.
[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error("WGL: " + what + " failed (error " + std::to_string(GetLastError()) +
                           ")");
}

// The framebuffer entry points; wglGetProcAddress answers them only with a context current, so
// they are looked up when the first framebuffer is made, by the names of that context's profile.
struct FramebufferCalls {
  PFNGLGENFRAMEBUFFERSEXTPROC genFramebuffers;
  PFNGLDELETEFRAMEBUFFERSEXTPROC deleteFramebuffers;
  PFNGLBINDFRAMEBUFFEREXTPROC bindFramebuffer;
  PFNGLGENRENDERBUFFERSEXTPROC genRenderbuffers;
  PFNGLDELETERENDERBUFFERSEXTPROC deleteRenderbuffers;
  PFNGLBINDRENDERBUFFEREXTPROC bindRenderbuffer;
  PFNGLRENDERBUFFERSTORAGEEXTPROC renderbufferStorage;
  PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC framebufferRenderbuffer;
  PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC checkFramebufferStatus;
};

// The pointer type is deduced from the field passed in. A name that is not found throws here, so a
// finished table holds no null entry.
template <typename Function>
void resolve(Function& function, const std::string& name) {
  function = glwin::procAddress<Function>(name.c_str());
  if (!function) throw std::runtime_error("WGL: the context offers no " + name);
}

// The core names are EXT_framebuffer_object's without the suffix, with the same signatures and
// enum values; a process makes contexts of one profile only.
const FramebufferCalls& framebufferCalls(Profile profile) {
  // Filled by the first call alone: later calls get the same table whatever profile they pass. If
  // a lookup throws, the static stays uninitialised and the next call tries again.
  static FramebufferCalls calls = [profile] {
    const std::string suffix = profile == Profile::Core41 ? "" : "EXT";
    FramebufferCalls c{};
    resolve(c.genFramebuffers, "glGenFramebuffers" + suffix);
    resolve(c.deleteFramebuffers, "glDeleteFramebuffers" + suffix);
    resolve(c.bindFramebuffer, "glBindFramebuffer" + suffix);
    resolve(c.genRenderbuffers, "glGenRenderbuffers" + suffix);
    resolve(c.deleteRenderbuffers, "glDeleteRenderbuffers" + suffix);
    resolve(c.bindRenderbuffer, "glBindRenderbuffer" + suffix);
    resolve(c.renderbufferStorage, "glRenderbufferStorage" + suffix);
    resolve(c.framebufferRenderbuffer, "glFramebufferRenderbuffer" + suffix);
    resolve(c.checkFramebufferStatus, "glCheckFramebufferStatus" + suffix);
    return c;
  }();
  return calls;
}

// Replaces the current legacy context with one made by attributes: a 4.1 core-profile one, or a
// compatibility one with the debug flag. The function that makes it is an extension, which only a
// current context can name.
HGLRC attributedContext(HDC deviceContext, Profile profile, bool debug) {
  const auto create =
      glwin::procAddress<PFNWGLCREATECONTEXTATTRIBSARBPROC>("wglCreateContextAttribsARB");
  if (!create) throw std::runtime_error("WGL: the driver offers no wglCreateContextAttribsARB");
  const int flags = debug ? WGL_CONTEXT_DEBUG_BIT_ARB : 0;
  // Name and value pairs, ended by a zero where a name would stand. A flags value of 0 sits in a
  // value's place, so it does not end the list early.
  const int core41[] = {WGL_CONTEXT_MAJOR_VERSION_ARB,
                        4,
                        WGL_CONTEXT_MINOR_VERSION_ARB,
                        1,
                        WGL_CONTEXT_PROFILE_MASK_ARB,
                        WGL_CONTEXT_CORE_PROFILE_BIT_ARB,
                        WGL_CONTEXT_FLAGS_ARB,
                        flags,
                        0};
  // No version is named here, which leaves the choice of version to the driver.
  const int compatibility[] = {WGL_CONTEXT_PROFILE_MASK_ARB,
                               WGL_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB, WGL_CONTEXT_FLAGS_ARB,
                               flags, 0};
  const bool core = profile == Profile::Core41;
  const HGLRC context = create(deviceContext, nullptr, core ? core41 : compatibility);
  if (!context)
    fail(core ? "wglCreateContextAttribsARB for an OpenGL 4.1 core profile"
              : "wglCreateContextAttribsARB for a compatibility profile with the debug flag");
  return context;
}

}  // namespace

WglContext::WglContext(Profile profile, bool debug) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass = {};
  windowClass.style = CS_OWNDC;  // the device context, and so its pixel format, stays the window's
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = WINDOW_CLASS;
  // A class left registered by an earlier or still living context is reused, not treated as a
  // failure.
  if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    fail("RegisterClass");

  // Never shown: the frames go to a framebuffer object, as a host's output does.
  HWND window = CreateWindowExA(0, WINDOW_CLASS, "Sparkfall GL", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64,
                                nullptr, nullptr, instance, nullptr);
  if (!window) fail("CreateWindowEx");
  window_ = window;
  HDC deviceContext = GetDC(window);
  if (!deviceContext) fail("GetDC");
  deviceContext_ = deviceContext;

  PIXELFORMATDESCRIPTOR format = {};
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 32;
  format.cAlphaBits = 8;
  format.cDepthBits = 24;
  format.cStencilBits = 8;
  format.iLayerType = PFD_MAIN_PLANE;
  // Picks the nearest format the device offers, which need not match every field; indices start at
  // 1, so 0 means failure. The format must be set before wglCreateContext, and a window's format
  // can be set only once.
  const int index = ChoosePixelFormat(deviceContext, &format);
  if (index == 0) fail("ChoosePixelFormat");
  if (!SetPixelFormat(deviceContext, index, &format)) fail("SetPixelFormat");

  HGLRC context = wglCreateContext(deviceContext);
  if (!context) fail("wglCreateContext");
  context_ = context;
  if (!wglMakeCurrent(deviceContext, context)) fail("wglMakeCurrent");
  // The legacy context already meets a plain compatibility request, so it is kept and the
  // extension is not needed.
  if (profile == Profile::Compatibility && !debug) return;

  const HGLRC attributed = attributedContext(deviceContext, profile, debug);
  if (!wglMakeCurrent(deviceContext, attributed)) {
    wglDeleteContext(attributed);
    fail("wglMakeCurrent of the context made by attributes");
  }
  // The legacy context goes only once its replacement is current, as it had to stay current for
  // the extension lookup. From here context_ names the one context the destructor has to delete.
  wglDeleteContext(context);
  context_ = attributed;
}

// Takes things down in reverse order of making. Windows refuses to unregister a class that still
// has a window, so while another context's window exists the class stays; that result is ignored.
WglContext::~WglContext() {
  wglMakeCurrent(nullptr, nullptr);
  if (context_) wglDeleteContext(static_cast<HGLRC>(context_));
  if (deviceContext_) ReleaseDC(static_cast<HWND>(window_), static_cast<HDC>(deviceContext_));
  if (window_) DestroyWindow(static_cast<HWND>(window_));
  UnregisterClassA(WINDOW_CLASS, GetModuleHandleA(nullptr));
}

void WglContext::makeCurrent() {
  if (!wglMakeCurrent(static_cast<HDC>(deviceContext_), static_cast<HGLRC>(context_)))
    fail("wglMakeCurrent");
}

std::string WglContext::renderer() const {
  // glGetString gives null when no context is current, and the text then reads "unknown, OpenGL
  // unknown".
  const auto text = [](GLenum name) {
    const GLubyte* value = glGetString(name);
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("unknown");
  };
  return text(GL_RENDERER) + ", OpenGL " + text(GL_VERSION);
}

HostFramebuffer::HostFramebuffer(int width, int height, Profile profile)
    : width_(width), height_(height), profile_(profile) {
  const FramebufferCalls& gl = framebufferCalls(profile_);
  gl.genRenderbuffers(1, &colour_);
  gl.bindRenderbuffer(GL_RENDERBUFFER_EXT, colour_);
  gl.renderbufferStorage(GL_RENDERBUFFER_EXT, GL_RGBA8, width, height);
  gl.genRenderbuffers(1, &depth_);
  gl.bindRenderbuffer(GL_RENDERBUFFER_EXT, depth_);
  gl.renderbufferStorage(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
  // Unbinding does not free the storage; the buffers are attached below by name.
  gl.bindRenderbuffer(GL_RENDERBUFFER_EXT, 0);

  gl.genFramebuffers(1, &fbo_);
  gl.bindFramebuffer(GL_FRAMEBUFFER_EXT, fbo_);
  gl.framebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT,
                             colour_);
  gl.framebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                             depth_);
  const GLenum status = gl.checkFramebufferStatus(GL_FRAMEBUFFER_EXT);
  if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
    char text[64];
    std::snprintf(text, sizeof text, "framebuffer incomplete (status 0x%04X)", status);
    throw std::runtime_error(text);
  }
  // Also sets the viewport to the framebuffer's size, since a new context starts with that of its
  // 64x64 window. The clear follows because fresh renderbuffer storage has undefined contents.
  bind();
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The context that made these objects must still be current, so a framebuffer has to be destroyed
// before its context.
HostFramebuffer::~HostFramebuffer() {
  const FramebufferCalls& gl = framebufferCalls(profile_);
  gl.bindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
  gl.deleteFramebuffers(1, &fbo_);
  gl.deleteRenderbuffers(1, &colour_);
  gl.deleteRenderbuffers(1, &depth_);
}

void HostFramebuffer::bind() {
  framebufferCalls(profile_).bindFramebuffer(GL_FRAMEBUFFER_EXT, fbo_);
  glViewport(0, 0, width_, height_);
}

// Asks GL instead of returning fbo_, so the answer shows a binding changed by other code.
uint32_t HostFramebuffer::boundName() const {
  GLint name = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &name);
  return static_cast<uint32_t>(name);
}

// Returns tightly packed RGBA bytes, bottom row first as GL delivers them: 640x480 gives 1,228,800
// bytes. This framebuffer stays bound afterwards.
std::vector<uint8_t> HostFramebuffer::readPixels() {
  std::vector<uint8_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  framebufferCalls(profile_).bindFramebuffer(GL_FRAMEBUFFER_EXT, fbo_);
  // Rules out row padding that would overrun the vector: with an alignment of 8 left by other
  // code, a 3 pixel row of 12 bytes would take 16. Afterwards GL's default of 4 is set, not the
  // value found on entry.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  return pixels;
}

}  // namespace wgl
