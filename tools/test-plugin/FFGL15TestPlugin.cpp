// A small FFGL 1.5 source plugin for testing hosts. It clears the frame to a colour made of its
// "red", "green" and "blue" parameters (inverted while "invert" is on, white on a frame where
// "flash" is 1), draws a centred bar in the complementary colour whose width grows with the
// length of its "label" text (16 characters fill the frame), and a yellow square near the bottom
// edge that crosses the frame every two seconds of host time (FF_SETTIME).
//
// Built with TEST_PLUGIN_EFFECT it becomes "Test Effect": an effect that needs one input frame
// and draws it over the whole frame, tinted by "red", "green" and "blue", instead of the clear;
// a frame without an input answers FF_FAIL.
//
// Built with TEST_PLUGIN_FAULTY it becomes "Faulty Pattern": the same drawing, but it breaks the
// host's rules on purpose so that a conformance check has something to find:
// - a frame leaves blending, depth test, matrix mode and matrices, the viewport, a bound texture,
//   an enabled client array, the clear colour and a GL error behind, and binds framebuffer 0
//   instead of the host's;
// - unknown function codes answer FF_SUCCESS; a bad parameter type query answers FF_FAIL with
//   stale upper bits;
// - floats come back rounded to tenths;
// - FF_SETPARAMETER with a null record dereferences it (SIGSEGV);
// - a frame while its "crash" event is 1 writes through a null pointer (SIGSEGV);
// - with FFGL_FAULTY_HANG set in the environment, FF_GETINPUTSTATUS never returns.
//
// Built with one of these, it becomes a plugin with one planted fault, for the check that finds it:
// - TEST_PLUGIN_CLEARED_ERROR ("Cleared Error"): a frame raises GL_INVALID_ENUM in its middle and
//   clears it with glGetError before it returns, so that only the debug output sees it;
// - TEST_PLUGIN_LEAK ("Leaky Pattern"): each instance makes a texture and a buffer that it never
//   deletes;
// - TEST_PLUGIN_INPUT_FILTER, with TEST_PLUGIN_EFFECT ("Filter Effect"): a frame sets its input
//   texture's minifying filter to GL_NEAREST and leaves it so;
// - TEST_PLUGIN_FIRST_FRAME_RESET ("Forgetful"): an instance's first frame sets "blue" back to its
//   default, as a plugin that sets its parameters up lazily there does, so that a value a host
//   restores before the first frame is lost;
// - TEST_PLUGIN_LEFT_THREAD ("Left Thread"): FF_INITIALISE starts a worker thread that
//   FF_DEINITIALISE never ends, and that outlives the module's unload.
//
// Built with TEST_PLUGIN_SDK_FAULTS it becomes "SDK Faults", with the FFGL 1.5 share of the
// faults found in the FFGL 2 SDK's samples, which only a faulty host's calls bring out:
// FF_INSTANTIATEGL, FF_SETPARAMETER, FF_PROCESSOPENGL, FF_SETTIME, FF_PROCESSFRAME and
// FF_PROCESSFRAMECOPY read their record before anything else (a null record crashes), and
// FF_GETPARAMETER past the last index answers a value of 0 instead of FF_FAIL.
//
// Built with TEST_PLUGIN_SDK_COLOUR it becomes "SDK Colour", with what the FFGL 1.5 SDK's
// Gradients sample shows a host: an info record that says API 1.000, and a frame that leaves
// the current colour at (1, 0, 0, 1).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "headless/HostGL.h"
#include "platform/ffgl/FFGL.h"

#if defined(TEST_PLUGIN_FAULTY)
#include <unistd.h>
#endif
#if defined(TEST_PLUGIN_LEFT_THREAD) && !defined(_WIN32)
#include <pthread.h>
#include <unistd.h>
#endif

namespace {

enum ParameterIndex : FFUInt32 {
  RED,
  GREEN,
  BLUE,
  INVERT,
  FLASH,
  LABEL,
#if defined(TEST_PLUGIN_FAULTY)
  CRASH,
#endif
  PARAMETER_COUNT
};

struct ParameterDefinition {
  char name[FF_PARAM_NAME_LENGTH];  // zero-filled, as the host reads it
  FFUInt32 type;
  float defaultValue;  // 0..1; unused for text
};

const ParameterDefinition kParameters[PARAMETER_COUNT] = {
    {"red", FF_TYPE_STANDARD, 0.75f}, {"green", FF_TYPE_STANDARD, 0.25f},
    {"blue", FF_TYPE_STANDARD, 0.5f}, {"invert", FF_TYPE_BOOLEAN, 0.0f},
    {"flash", FF_TYPE_EVENT, 0.0f},   {"label", FF_TYPE_TEXT, 0.0f},
#if defined(TEST_PLUGIN_FAULTY)
    {"crash", FF_TYPE_EVENT, 0.0f},
#endif
};

constexpr size_t kLabelCapacity = 64;  // bytes kept of a label text, terminator included
char kDefaultLabel[] = "test";

#if defined(TEST_PLUGIN_FAULTY)
PluginInfoStruct pluginInfo = {1, 500, {'F', 'L', 'T', 'Y'}, "Faulty Pattern", FF_SOURCE};
char description[] = "Test pattern that breaks the FFGL host rules on purpose";
#elif defined(TEST_PLUGIN_SDK_FAULTS)
PluginInfoStruct pluginInfo = {1, 500, {'S', 'D', 'K', '1'}, "SDK Faults", FF_SOURCE};
char description[] = "Test pattern with the faults of the SDK's samples";
#elif defined(TEST_PLUGIN_SDK_COLOUR)
PluginInfoStruct pluginInfo = {1, 0, {'S', 'D', 'K', 'C'}, "SDK Colour", FF_SOURCE};
char description[] = "FFGL 1.0 test pattern that leaves its colour current, as the SDK's sample";
#elif defined(TEST_PLUGIN_INPUT_FILTER)
PluginInfoStruct pluginInfo = {1, 500, {'F', 'I', 'L', 'T'}, "Filter Effect", FF_EFFECT};
char description[] = "Test effect that changes its input texture's filter";
#elif defined(TEST_PLUGIN_EFFECT)
PluginInfoStruct pluginInfo = {1, 500, {'T', 'S', 'T', 'E'}, "Test Effect", FF_EFFECT};
char description[] = "Test effect that tints its input frame";
#elif defined(TEST_PLUGIN_CLEARED_ERROR)
PluginInfoStruct pluginInfo = {1, 500, {'C', 'E', 'R', '1'}, "Cleared Error", FF_SOURCE};
char description[] = "Test pattern whose frames raise a GL error and clear it";
#elif defined(TEST_PLUGIN_LEAK)
PluginInfoStruct pluginInfo = {1, 500, {'L', 'E', 'A', 'K'}, "Leaky Pattern", FF_SOURCE};
char description[] = "Test pattern whose instances leave a texture and a buffer behind";
#elif defined(TEST_PLUGIN_FIRST_FRAME_RESET)
PluginInfoStruct pluginInfo = {1, 500, {'F', 'R', 'G', 'T'}, "Forgetful", FF_SOURCE};
char description[] = "Test pattern whose first frame sets a parameter back to its default";
#elif defined(TEST_PLUGIN_LEFT_THREAD)
PluginInfoStruct pluginInfo = {1, 500, {'T', 'H', 'R', 'D'}, "Left Thread", FF_SOURCE};
char description[] = "Test pattern that leaves a thread running after its unload";
#else
PluginInfoStruct pluginInfo = {1, 500, {'T', 'S', 'T', 'P'}, "Test Pattern", FF_SOURCE};
char description[] = "Test pattern whose colours follow its parameters";
#endif
char about[] = "ffgl-host test plugin";
PluginExtendedInfoStruct extendedInfo = {1, 0, description, about, 0, nullptr};

struct Instance {
  int width = 0;   // viewport width given at instantiation, pixels
  int height = 0;  // viewport height given at instantiation, pixels
  float values[PARAMETER_COUNT] = {};
  char label[kLabelCapacity] = {};
  char display[32] = {};
  double time = 0.0;  // host time in seconds
#if defined(TEST_PLUGIN_FAULTY)
  GLuint texture = 0;
#endif
  bool drawn = false;  // a frame has been drawn
};

std::set<Instance*> instances;  // live instances; any other ID is refused

FFMixed fail() { return ffNumber(FF_FAIL); }
FFMixed success() { return ffNumber(FF_SUCCESS); }

Instance* lookUp(FFInstanceID id) {
  auto found = instances.find(static_cast<Instance*>(id));
  return found == instances.end() ? nullptr : *found;
}

float clamp01(float value) {
  if (!(value >= 0.0f)) return 0.0f;  // NaN too
  return value > 1.0f ? 1.0f : value;
}

void setLabel(Instance& instance, const char* text) {
  std::strncpy(instance.label, text, kLabelCapacity - 1);
  instance.label[kLabelCapacity - 1] = '\0';
}

FFMixed setParameter(Instance& instance, const SetParameterStruct* record) {
#if !defined(TEST_PLUGIN_FAULTY)
  if (!record) return fail();
#endif
  const FFUInt32 index = record->ParameterNumber;
  if (index >= PARAMETER_COUNT) return fail();
  if (kParameters[index].type == FF_TYPE_TEXT) {
    const char* text = static_cast<const char*>(record->NewParameterValue.PointerValue);
    if (!text) return fail();
    setLabel(instance, text);
    return success();
  }
  float value = ffBitsToFloat(record->NewParameterValue.UIntValue);
#if defined(TEST_PLUGIN_FAULTY)
  value = std::round(value * 10.0f) / 10.0f;
#endif
  instance.values[index] = value;
  return success();
}

FFMixed getParameter(Instance& instance, FFUInt32 index) {
#if defined(TEST_PLUGIN_SDK_FAULTS)
  if (index >= PARAMETER_COUNT) return ffNumber(0);
#endif
  if (index >= PARAMETER_COUNT) return fail();
  if (kParameters[index].type == FF_TYPE_TEXT) return ffPointer(instance.label);
  return ffNumber(ffFloatToBits(instance.values[index]));
}

FFMixed parameterDisplay(Instance& instance, FFUInt32 index) {
  if (index >= PARAMETER_COUNT) return fail();
  const float value = instance.values[index];
  switch (kParameters[index].type) {
    case FF_TYPE_TEXT:
      return ffPointer(instance.label);
    case FF_TYPE_BOOLEAN:
      std::snprintf(instance.display, sizeof instance.display, "%s", value != 0.0f ? "on" : "off");
      break;
    case FF_TYPE_EVENT:
      std::snprintf(instance.display, sizeof instance.display, "%s",
                    value != 0.0f ? "pressed" : "idle");
      break;
    default:
      std::snprintf(instance.display, sizeof instance.display, "%.2f", value);
  }
  return ffPointer(instance.display);
}

void fillRectangle(float x0, float y0, float x1, float y1) {
  glBegin(GL_QUADS);
  glVertex2f(x0, y0);
  glVertex2f(x1, y0);
  glVertex2f(x1, y1);
  glVertex2f(x0, y1);
  glEnd();
}

// Draws the input frame over the viewport, tinted by the colour.
void drawInput(const Instance& instance, const FFGLTextureStruct& input, const float* colour) {
  const float s = input.HardwareWidth ? static_cast<float>(input.Width) / input.HardwareWidth : 1;
  const float t =
      input.HardwareHeight ? static_cast<float>(input.Height) / input.HardwareHeight : 1;
  const float w = static_cast<float>(instance.width);
  const float h = static_cast<float>(instance.height);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, input.Handle);
#if defined(TEST_PLUGIN_INPUT_FILTER)
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);  // the host's, never put back
#endif
  glColor3f(colour[0], colour[1], colour[2]);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  glTexCoord2f(s, 0);
  glVertex2f(w, 0);
  glTexCoord2f(s, t);
  glVertex2f(w, h);
  glTexCoord2f(0, t);
  glVertex2f(0, h);
  glEnd();
  glDisable(GL_TEXTURE_2D);
}

// Clears the viewport to the colour. glClear ignores the viewport, so the scissor test clips it
// there, and the host's picture around an offset viewport stays; the scissor state goes back.
void clearViewport(const float* colour) {
  GLint viewport[4] = {}, scissorBox[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
  glClearColor(colour[0], colour[1], colour[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
}

// Draws the pattern in pixel coordinates, origin at the bottom-left corner, over the input frame
// when there is one.
void drawPattern(const Instance& instance, const FFGLTextureStruct* input) {
  const float w = static_cast<float>(instance.width);
  const float h = static_cast<float>(instance.height);
  float colour[3] = {clamp01(instance.values[RED]), clamp01(instance.values[GREEN]),
                     clamp01(instance.values[BLUE])};
  if (instance.values[INVERT] != 0.0f)
    for (float& c : colour) c = 1.0f - c;
  if (instance.values[FLASH] != 0.0f)
    for (float& c : colour) c = 1.0f;
  if (input)
    drawInput(instance, *input, colour);
  else
    clearViewport(colour);

  const float barWidth = w * static_cast<float>(std::strlen(instance.label)) / 16.0f;
  glColor3f(1.0f - colour[0], 1.0f - colour[1], 1.0f - colour[2]);
  fillRectangle((w - barWidth) / 2, 0.4f * h, (w + barWidth) / 2, 0.6f * h);

  const float side = 0.1f * h;
  const double phase = instance.time / 2.0 - std::floor(instance.time / 2.0);
  const float x = static_cast<float>(phase) * (w - side);
  glColor3f(1.0f, 1.0f, 0.0f);
  fillRectangle(x, 0.05f * h, x + side, 0.05f * h + side);
}

FFMixed processOpenGL(Instance& instance, const ProcessOpenGLStruct* frame) {
  if (!frame) return fail();
#if defined(TEST_PLUGIN_FIRST_FRAME_RESET)
  if (!instance.drawn) instance.values[BLUE] = kParameters[BLUE].defaultValue;
#endif
  instance.drawn = true;
  const FFGLTextureStruct* input = nullptr;
#if defined(TEST_PLUGIN_EFFECT)
  if (frame->numInputTextures < 1 || !frame->inputTextures || !frame->inputTextures[0])
    return fail();
  input = frame->inputTextures[0];
#endif
#if defined(TEST_PLUGIN_FAULTY)
  if (instance.values[CRASH] != 0.0f) {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  }
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, instance.width, 0, instance.height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  drawPattern(instance, input);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glEnable(GL_DEPTH_TEST);
  glBindTexture(GL_TEXTURE_2D, instance.texture);
  glEnableClientState(GL_VERTEX_ARRAY);
  glMatrixMode(GL_PROJECTION);
  glViewport(0, 0, instance.width / 2 + 1, instance.height / 2 + 1);
  glEnable(0xFFFF);  // not a capability: leaves GL_INVALID_ENUM
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
#else
  // The host gives us the default state apart from its framebuffer and viewport; everything
  // changed here is put back before returning.
  GLint matrixMode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, instance.width, 0, instance.height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  drawPattern(instance, input);
#if defined(TEST_PLUGIN_CLEARED_ERROR)
  glEnable(0xFFFF);  // not a capability: GL_INVALID_ENUM, cleared before the host can see it
  while (glGetError() != GL_NO_ERROR) {
  }
#endif
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(static_cast<GLenum>(matrixMode));
  glPopAttrib();
#if defined(TEST_PLUGIN_SDK_COLOUR)
  glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
#endif
  glBindFramebuffer(GL_FRAMEBUFFER, frame->HostFBO);
#endif
  return success();
}

FFMixed instantiate(const FFGLViewportStruct* viewport) {
  if (!viewport) return fail();
#if !defined(TEST_PLUGIN_FAULTY)
  if (viewport->width == 0 || viewport->height == 0) return fail();
#endif
  Instance* instance = new (std::nothrow) Instance;
  if (!instance) return fail();
  instance->width = static_cast<int>(viewport->width);
  instance->height = static_cast<int>(viewport->height);
  for (FFUInt32 i = 0; i < PARAMETER_COUNT; ++i) instance->values[i] = kParameters[i].defaultValue;
  setLabel(*instance, kDefaultLabel);
#if defined(TEST_PLUGIN_FAULTY)
  glGenTextures(1, &instance->texture);
#endif
#if defined(TEST_PLUGIN_LEAK)
  // Made, and bound once so that they exist, but kept nowhere: never deleted.
  GLuint texture = 0, buffer = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
#endif
  instances.insert(instance);
  return ffPointer(instance);
}

FFMixed deinstantiate(Instance* instance) {
#if defined(TEST_PLUGIN_FAULTY)
  glDeleteTextures(1, &instance->texture);
#endif
  instances.erase(instance);
  delete instance;
  return success();
}

FFMixed capability(FFUInt32 code) {
  switch (code) {
    case FF_CAP_PROCESSOPENGL:
    case FF_CAP_SETTIME:
      return ffNumber(FF_TRUE);
#if defined(TEST_PLUGIN_EFFECT)
    case FF_CAP_MINIMUMINPUTFRAMES:
    case FF_CAP_MAXIMUMINPUTFRAMES:
      return ffNumber(1);
#endif
    default:  // no CPU frames, no inputs
      return ffNumber(FF_FALSE);
  }
}

FFMixed parameterDefault(FFUInt32 index) {
  if (index >= PARAMETER_COUNT) return fail();
  if (kParameters[index].type == FF_TYPE_TEXT) return ffPointer(kDefaultLabel);
  return ffNumber(ffFloatToBits(kParameters[index].defaultValue));
}

FFMixed parameterType(FFUInt32 index) {
  if (index >= PARAMETER_COUNT) {
#if defined(TEST_PLUGIN_FAULTY)
    FFMixed stale;
    stale.PointerValue = reinterpret_cast<void*>(~uintptr_t{0} << 16);
    stale.UIntValue = FF_FAIL;
    return stale;
#else
    return fail();
#endif
  }
  return ffNumber(kParameters[index].type);
}

// Answers the codes that need an instance; the instance is known to be live.
FFMixed instanceCall(FFUInt32 code, FFMixed input, Instance& instance) {
  switch (code) {
    case FF_GETPARAMETERDISPLAY:
      return parameterDisplay(instance, input.UIntValue);
    case FF_SETPARAMETER:
      return setParameter(instance, static_cast<const SetParameterStruct*>(input.PointerValue));
    case FF_GETPARAMETER:
      return getParameter(instance, input.UIntValue);
    case FF_GETINPUTSTATUS:
#if defined(TEST_PLUGIN_EFFECT)
      if (input.UIntValue == 0) return ffNumber(1);  // in use
#endif
#if defined(TEST_PLUGIN_FAULTY)
      if (std::getenv("FFGL_FAULTY_HANG"))
        for (;;) sleep(1);
#endif
      return fail();  // no inputs
    case FF_PROCESSOPENGL:
      return processOpenGL(instance, static_cast<const ProcessOpenGLStruct*>(input.PointerValue));
    case FF_DEINSTANTIATEGL:
      return deinstantiate(&instance);
    case FF_SETTIME: {
      const double* time = static_cast<const double*>(input.PointerValue);
      if (!time) return fail();
      instance.time = *time;
      return success();
    }
    default:
      return fail();
  }
}

// The SDK samples read the record of these codes before anything else; a null one crashes.
void readRecordFirst(FFUInt32 code, FFMixed input) {
#if defined(TEST_PLUGIN_SDK_FAULTS)
  switch (code) {
    case FF_INSTANTIATEGL:
    case FF_SETPARAMETER:
    case FF_PROCESSOPENGL:
    case FF_SETTIME:
    case FF_PROCESSFRAME:
    case FF_PROCESSFRAMECOPY:
      (void)*static_cast<const volatile char*>(input.PointerValue);
      break;
    default:
      break;
  }
#else
  (void)code;
  (void)input;
#endif
}

#if defined(TEST_PLUGIN_LEFT_THREAD)
// A worker that waits for work that never comes, started by FF_INITIALISE and never told to end.
#if defined(_WIN32)
// The thread runs the system's Sleep itself, no code of the module's, so that it sleeps on after
// the unload without running into code that is gone: the process keeps it, and nothing else.
void startWorker() {
  const auto sleepForever = reinterpret_cast<LPTHREAD_START_ROUTINE>(
      reinterpret_cast<void (*)()>(&Sleep));  // Sleep(DWORD) takes the thread's one argument
  void* const forever = reinterpret_cast<void*>(static_cast<uintptr_t>(INFINITE));
  const HANDLE thread = CreateThread(nullptr, 0, sleepForever, forever, 0, nullptr);
  if (thread) CloseHandle(thread);
}
#else
void* idleWorker(void*) {
  for (;;) sleep(3600);
}
void startWorker() {
  pthread_t thread;
  if (pthread_create(&thread, nullptr, idleWorker, nullptr) != 0) return;
  pthread_setname_np(thread, "idle worker");
  pthread_detach(thread);
}
#endif
#endif

FFMixed dispatch(FFUInt32 code, FFMixed input, FFInstanceID id) {
  readRecordFirst(code, input);
  switch (code) {
    case FF_GETINFO:
      return ffPointer(&pluginInfo);
    case FF_INITIALISE:
#if defined(TEST_PLUGIN_LEFT_THREAD)
      startWorker();
#endif
      return success();  // nothing is shared between instances
    case FF_DEINITIALISE:
      return success();
    case FF_GETNUMPARAMETERS:
      return ffNumber(PARAMETER_COUNT);
    case FF_GETPARAMETERNAME:
      return input.UIntValue < PARAMETER_COUNT ? ffPointer(kParameters[input.UIntValue].name)
                                               : ffPointer(nullptr);
    case FF_GETPARAMETERDEFAULT:
      return parameterDefault(input.UIntValue);
    case FF_GETPARAMETERTYPE:
      return parameterType(input.UIntValue);
    case FF_GETPLUGINCAPS:
      return capability(input.UIntValue);
    case FF_GETEXTENDEDINFO:
      return ffPointer(&extendedInfo);
    case FF_INSTANTIATEGL:
      return instantiate(static_cast<const FFGLViewportStruct*>(input.PointerValue));
    case FF_GETPARAMETERDISPLAY:
    case FF_SETPARAMETER:
    case FF_GETPARAMETER:
    case FF_GETINPUTSTATUS:
    case FF_PROCESSOPENGL:
    case FF_DEINSTANTIATEGL:
    case FF_SETTIME: {
      Instance* instance = lookUp(id);
      return instance ? instanceCall(code, input, *instance) : fail();
    }
    case FF_PROCESSFRAME:
    case FF_INSTANTIATE:
    case FF_DEINSTANTIATE:
    case FF_PROCESSFRAMECOPY:
      return fail();  // OpenGL only
    default:
#if defined(TEST_PLUGIN_FAULTY)
      return success();
#else
      return fail();
#endif
  }
}

}  // namespace

// The module's one entry point: every host call arrives here.
extern "C" FF_EXPORT FFMixed FF_CALL plugMain(FFUInt32 functionCode, FFMixed inputValue,
                                              FFInstanceID instanceID) {
  try {
    return dispatch(functionCode, inputValue, instanceID);
  } catch (...) {
    return fail();
  }
}
