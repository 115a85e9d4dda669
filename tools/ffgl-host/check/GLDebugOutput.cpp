/*
 * Collects the driver's debug messages and words the pending GL errors as text. start registers
 * onMessage with the object's own address, and the driver then calls back into receive, which
 * stamps each message with the call name that inFlight set last. The callback belongs to the
 * context, so the object must be destroyed while that same context is current. drainGLErrors needs
 * none of this and works through glGetError alone.
 */
#include "check/GLDebugOutput.h"

#include <cstring>

#include "headless/HostGL.h"

namespace ffglhost {
namespace {

// Messages kept at most, so that a plugin that raises one in every call cannot fill the memory.
constexpr size_t kMostMessages = 10000;

void APIENTRY onMessage(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                        const GLchar* message, const void* output) {
  // The API hands the pointer back as const, though start registered a mutable object.
  static_cast<DebugOutput*>(const_cast<void*>(output))
      ->receive(source, type, id, severity, message, length);
}

bool offersDebugOutput() {
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // 4.2 goes on to the extension list, while 4.3 and 5.0 pass here.
  if (major > 4 || (major == 4 && minor >= 3)) return true;
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const GLubyte* name = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
    if (name && std::strcmp(reinterpret_cast<const char*>(name), "GL_KHR_debug") == 0) return true;
  }
  return false;
}

const char* typeName(unsigned type) {
  switch (type) {
    case GL_DEBUG_TYPE_ERROR:
      return "error";
    case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR:
      return "undefined behaviour";
    case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR:
      return "deprecated behaviour";
    case GL_DEBUG_TYPE_PERFORMANCE:
      return "performance";
    case GL_DEBUG_TYPE_PORTABILITY:
      return "portability";
    default:
      return "notice";
  }
}

const char* severityWord(unsigned severity) {
  switch (severity) {
    case GL_DEBUG_SEVERITY_HIGH:
      return "high";
    case GL_DEBUG_SEVERITY_MEDIUM:
      return "medium";
    case GL_DEBUG_SEVERITY_LOW:
      return "low";
    default:
      return "notification";
  }
}

const char* errorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    case GL_STACK_OVERFLOW:
      return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW:
      return "GL_STACK_UNDERFLOW";
    default:
      return "an unknown GL error";
  }
}

}  // namespace

std::string drainGLErrors() {
  std::string errors;
  // A context that has lost itself answers GL_CONTEXT_LOST for ever: a few are enough.
  for (int i = 0; i < 8; ++i) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    errors += (errors.empty() ? "" : ", ") + std::string(errorName(error));
  }
  return errors;
}

bool DebugMessage::isFault() const {
  return type == GL_DEBUG_TYPE_ERROR || type == GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR ||
         type == GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR;
}

std::string DebugMessage::describe() const {
  return std::string(typeName(type)) + " (" + severityWord(severity) + "): " + text;
}

DebugOutput::~DebugOutput() {
  if (started_) glDebugMessageCallback(nullptr, nullptr);
}

bool DebugOutput::start() {
  // Errors left from before would make the glGetError test at the end report a failed start.
  drainGLErrors();
  if (!offersDebugOutput()) return false;
  glDebugMessageCallback(onMessage, this);
  // A count of 0 with no ids addresses every message; low severity ones are off by default.
  glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE);
  glEnable(GL_DEBUG_OUTPUT);
  // Synchronous callbacks also run on the thread that made the GL call, so call_ and messages_ are
  // filled without a lock.
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  started_ = glGetError() == GL_NO_ERROR;
  return started_;
}

void DebugOutput::receive(unsigned source, unsigned type, unsigned id, unsigned severity,
                          const char* text, int length) {
  // At the limit the first 10000 messages stay and later ones are dropped, so the index of a
  // stored message does not change.
  if (messages_.size() >= kMostMessages) return;
  DebugMessage message;
  message.call = call_;
  message.source = source;
  message.type = type;
  message.id = id;
  message.severity = severity;
  // A negative length means that the text ends with a null character; a null text leaves the
  // message empty.
  if (text) message.text = length >= 0 ? std::string(text, length) : std::string(text);
  messages_.push_back(std::move(message));
}

}  // namespace ffglhost
