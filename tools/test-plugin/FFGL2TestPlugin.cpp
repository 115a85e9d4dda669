// A small FFGL 2.1 source plugin for testing hosts, drawn in an OpenGL 4.1 core-profile context.
// It clears the frame to the colour of its "red", "green" and "blue" parameters (0..255; inverted
// while "invert" is on, white on a frame where "flash" is 1), draws a centred bar in the
// complementary colour as wide as "bar width" says (0..100 % of the frame), a yellow square near
// the bottom edge that crosses the frame every two seconds of host time (FF_SETTIME), and, once
// the host has sent a tempo (FF_SET_BEATINFO), a cyan square near the top edge at the bar's
// phase. Its parameters come in two groups, "Colour" and "Pattern", with capitalised display
// names; its thumbnail is an 8 x 6 grey picture with a red, a green, a blue and a white corner
// (top-left, top-right, bottom-left, bottom-right).
//
// Built with TEST_PLUGIN_EFFECT it becomes "Test Effect 2": an effect that needs one input frame
// and draws it over the whole viewport, tinted by "red", "green" and "blue", instead of the clear
// (reading only its Width/HardwareWidth by Height/HardwareHeight part); a frame without an input
// answers FF_FAIL.
//
// Built with TEST_PLUGIN_FAULTY it becomes "Faulty Test 2": the same drawing, but a frame
// leaves its program in use, its vertex buffer bound to GL_ARRAY_BUFFER and blending on, and the
// group and display-name copies (FF_GET_PARAM_GROUP, FF_GET_PARAM_DISPLAY_NAME) write the whole
// text and a terminator whatever maxToWrite allows.
//
// Built with TEST_PLUGIN_AUDIO it becomes "Audio Test 2": the same drawing with a seventh
// parameter, "audio", a buffer of kAudioBins FFT bins (group "Audio"), whose bins the host writes
// with FF_SET_PARAMETER_ELEMENT_VALUE and reads back with FF_GET_PARAMETER_ELEMENT_VALUE. When the
// environment names a file in FFGL_TEST_RECORD, every frame appends one line there of what the
// host has sent: "frame TIME RATE WRITES BIN0 BIN1 ...", the host time and the bins as C hex
// floats (exact), the last sample rate (0 before any) and the bin writes since the last frame.
// Built with both, it becomes "Faulty Audio 2", whose buffer also breaks the rules: writes past
// the bin count answer FF_SUCCESS (and write nothing), every bin reads back as the first one, and
// FF_GETPARAMETER on the buffer answers 1.0 instead of 0.
// Built with one of these, it becomes a plugin with one planted fault, for the check that finds it:
// - TEST_PLUGIN_CLEARED_ERROR ("Cleared Error 2"): a frame raises GL_INVALID_ENUM in its middle and
//   clears it with glGetError before it returns, so that only the debug output sees it;
// - TEST_PLUGIN_GLOBAL_INSTANCE ("Global State 2"): the instance whose values every frame draws is
//   kept in a global, set by the first instantiation, as a plugin written for one instance a
//   process keeps it: a second instance, on another thread, draws the first one's picture;
// - TEST_PLUGIN_OUTSIDE_VIEWPORT ("Outside View 2"): a frame clears the whole framebuffer instead
//   of the viewport, as glClear alone does;
// - TEST_PLUGIN_STUTTER ("Stutter 2"): every tenth frame sleeps 30 ms;
// - TEST_PLUGIN_WHOLE_TEXTURE, with TEST_PLUGIN_EFFECT ("Whole Texture 2"): the effect samples its
//   input's whole texture, where the frame may fill only part of it.
// Built with TEST_PLUGIN_SDK_FAULTS it becomes "SDK Faults 2", with the faults found in the
// samples of the FFGL 2 SDK, which only a faulty host's calls bring out: FF_RESIZE,
// FF_SET_BEATINFO, FF_SET_HOSTINFO, FF_GET_PARAM_DISPLAY_NAME, FF_GET_RANGE and
// FF_GET_PARAM_GROUP read their record without looking at its address (a null record crashes);
// FF_GET_RANGE, FF_GET_PARAM_GROUP and FF_GETPARAMETER past the last index answer 0
// (FF_SUCCESS, or a value of 0) instead of FF_FAIL; a group or display-name copy into a null
// buffer answers FF_SUCCESS.
// Built with TEST_PLUGIN_EVENTS it becomes "Events Test 2", after the FFGL 2 SDK's Events
// Example: a first parameter "randomize" (an event, group "Random") whose press sets "red",
// "green" and "blue" to new values, renames "bar width" to "Bar width (random)" and gives a last
// parameter, the option "mode" (plain 0, striped 1, checked 2; group "Pattern"), a fourth element
// "random" (3), which it chooses; each change is announced through FF_GET_PARAMETER_EVENTS with
// its flag, and the instance answers its own display names and elements. With
// TEST_PLUGIN_UNANNOUNCED as well it becomes "Unannounced 2", whose press leaves the change of
// "green" unannounced and sets "mode" to 7, which is none of its elements.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>

#include "headless/HostGL.h"
#include "platform/ffgl2/FFGL2.h"

#if defined(TEST_PLUGIN_STUTTER) && !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

enum ParameterIndex : FFUInt32 {
#if defined(TEST_PLUGIN_EVENTS)
  RANDOMIZE,
#endif
  RED,
  GREEN,
  BLUE,
  INVERT,
  FLASH,
  BAR_WIDTH,
#if defined(TEST_PLUGIN_AUDIO)
  AUDIO,
#endif
#if defined(TEST_PLUGIN_EVENTS)
  MODE,
#endif
  PARAMETER_COUNT
};

constexpr FFUInt32 kAudioBins = 512;

struct ParameterDefinition {
  const char* name;
  FFUInt32 type;
  float defaultValue;  // actual value
  RangeStruct range;
  const char* group;
  const char* displayName;
  const char* unit;  // written after the number in the display text
};

const ParameterDefinition kParameters[PARAMETER_COUNT] = {
#if defined(TEST_PLUGIN_EVENTS)
    {"randomize", FF_TYPE_EVENT, 0.0f, {0.0f, 1.0f}, "Random", "Randomize", ""},
#endif
    {"red", FF_TYPE_STANDARD, 191.0f, {0.0f, 255.0f}, "Colour", "Red", ""},
    {"green", FF_TYPE_STANDARD, 64.0f, {0.0f, 255.0f}, "Colour", "Green", ""},
    {"blue", FF_TYPE_STANDARD, 128.0f, {0.0f, 255.0f}, "Colour", "Blue", ""},
    {"invert", FF_TYPE_BOOLEAN, 0.0f, {0.0f, 1.0f}, "Colour", "Invert", ""},
    {"flash", FF_TYPE_EVENT, 0.0f, {0.0f, 1.0f}, "Pattern", "Flash", ""},
    {"bar width", FF_TYPE_STANDARD, 25.0f, {0.0f, 100.0f}, "Pattern", "Bar width", " %"},
#if defined(TEST_PLUGIN_AUDIO)
    {"audio", FF_TYPE_BUFFER, 0.0f, {0.0f, 1.0f}, "Audio", "Audio", ""},
#endif
#if defined(TEST_PLUGIN_EVENTS)
    {"mode", FF_TYPE_OPTION, 0.0f, {0.0f, 3.0f}, "Pattern", "Mode", ""},
#endif
};

// The option's elements: the first three are declared, a press of "randomize" adds the fourth
// to its instance.
const char* const kModeNames[] = {"plain", "striped", "checked", "random"};
constexpr FFUInt32 kDeclaredModes = 3;

#if defined(TEST_PLUGIN_AUDIO) && defined(TEST_PLUGIN_FAULTY)
PluginInfoStruct pluginInfo = {2, 1, {'F', 'A', 'U', '2'}, "Faulty Audio 2", FF_SOURCE};
char description[] = "FFGL 2 audio test pattern whose buffer breaks the host rules on purpose";
#elif defined(TEST_PLUGIN_AUDIO)
PluginInfoStruct pluginInfo = {2, 1, {'A', 'U', 'D', '2'}, "Audio Test 2", FF_SOURCE};
char description[] = "FFGL 2 test pattern that records the audio its host feeds it";
#elif defined(TEST_PLUGIN_FAULTY)
PluginInfoStruct pluginInfo = {2, 1, {'F', 'L', 'T', '2'}, "Faulty Test 2", FF_SOURCE};
char description[] = "FFGL 2 test pattern that breaks the host rules on purpose";
#elif defined(TEST_PLUGIN_SDK_FAULTS)
PluginInfoStruct pluginInfo = {2, 1, {'S', 'D', 'K', '2'}, "SDK Faults 2", FF_SOURCE};
char description[] = "FFGL 2 test pattern with the faults of the SDK's samples";
#elif defined(TEST_PLUGIN_EVENTS) && defined(TEST_PLUGIN_UNANNOUNCED)
PluginInfoStruct pluginInfo = {2, 1, {'U', 'N', 'A', '2'}, "Unannounced 2", FF_SOURCE};
char description[] = "FFGL 2 test pattern whose randomize leaves a change unannounced";
#elif defined(TEST_PLUGIN_EVENTS)
PluginInfoStruct pluginInfo = {2, 1, {'E', 'V', 'T', '2'}, "Events Test 2", FF_SOURCE};
char description[] = "FFGL 2 test pattern whose randomize announces what it changes";
#elif defined(TEST_PLUGIN_CLEARED_ERROR)
PluginInfoStruct pluginInfo = {2, 1, {'C', 'E', 'R', '2'}, "Cleared Error 2", FF_SOURCE};
char description[] = "FFGL 2 test pattern whose frames raise a GL error and clear it";
#elif defined(TEST_PLUGIN_GLOBAL_INSTANCE)
PluginInfoStruct pluginInfo = {2, 1, {'G', 'L', 'B', '2'}, "Global State 2", FF_SOURCE};
char description[] = "FFGL 2 test pattern that keeps the instance it draws in a global";
#elif defined(TEST_PLUGIN_OUTSIDE_VIEWPORT)
PluginInfoStruct pluginInfo = {2, 1, {'O', 'U', 'T', '2'}, "Outside View 2", FF_SOURCE};
char description[] = "FFGL 2 test pattern that clears the whole framebuffer";
#elif defined(TEST_PLUGIN_STUTTER)
PluginInfoStruct pluginInfo = {2, 1, {'S', 'T', 'U', '2'}, "Stutter 2", FF_SOURCE};
char description[] = "FFGL 2 test pattern whose every tenth frame sleeps 30 ms";
#elif defined(TEST_PLUGIN_WHOLE_TEXTURE)
PluginInfoStruct pluginInfo = {2, 1, {'W', 'H', 'T', '2'}, "Whole Texture 2", FF_EFFECT};
char description[] = "FFGL 2 test effect that samples its input's whole texture";
#elif defined(TEST_PLUGIN_EFFECT)
PluginInfoStruct pluginInfo = {2, 1, {'T', 'S', 'E', '2'}, "Test Effect 2", FF_EFFECT};
char description[] = "FFGL 2 test effect that tints its input frame";
#else
PluginInfoStruct pluginInfo = {2, 1, {'T', 'S', 'T', '2'}, "Test Pattern 2", FF_SOURCE};
char description[] = "FFGL 2 test pattern whose colours follow its parameters";
#endif
char about[] = "ffgl-host test plugin";
PluginExtendedInfoStruct extendedInfo = {1, 0, description, about, 0, nullptr};
char shortName[] = "Pattern 2";

constexpr FFUInt32 kThumbnailWidth = 8;
constexpr FFUInt32 kThumbnailHeight = 6;

// 0xRRGGBBAA, rows from the top.
FFUInt32 thumbnailPixel(FFUInt32 x, FFUInt32 y) {
  const bool right = x == kThumbnailWidth - 1, bottom = y == kThumbnailHeight - 1;
  if (x == 0 && y == 0) return 0xFF0000FFu;
  if (right && y == 0) return 0x00FF00FFu;
  if (x == 0 && bottom) return 0x0000FFFFu;
  if (right && bottom) return 0xFFFFFFFFu;
  return 0x808080FFu;
}

// A unit square drawn into a rectangle of normalised device coordinates in one colour, or, with
// `textured`, in the input frame's used part tinted by the colour.
const char* const kVertexShader =
    "#version 410 core\n"
    "layout(location = 0) in vec2 corner;\n"
    "uniform vec4 rectangle;\n"
    "out vec2 place;\n"
    "void main() {\n"
    "  place = corner;\n"
    "  gl_Position = vec4(mix(rectangle.xy, rectangle.zw, corner), 0.0, 1.0);\n"
    "}\n";
const char* const kFragmentShader =
    "#version 410 core\n"
    "uniform vec3 colour;\n"
    "uniform bool textured;\n"
    "uniform sampler2D inputFrame;\n"
    "uniform vec2 usedPart;\n"
    "in vec2 place;\n"
    "out vec4 fragment;\n"
    "void main() {\n"
    "  vec4 tint = vec4(colour, 1.0);\n"
    "  fragment = textured ? tint * texture(inputFrame, place * usedPart) : tint;\n"
    "}\n";

struct Instance {
  int width = 0;   // output size, pixels
  int height = 0;  // output size, pixels
  float values[PARAMETER_COUNT] = {};
  char display[32] = {};
  double time = 0.0;      // host time in seconds
  bool hasBeat = false;   // a tempo has arrived
  float barPhase = 0.0f;  // its position within the bar, 0..1
  GLuint program = 0;
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLint rectangleLocation = -1;
  GLint colourLocation = -1;
  GLint texturedLocation = -1;
  GLint usedPartLocation = -1;
  float bins[kAudioBins] = {};             // the FFT buffer as the host last wrote it
  FFUInt32 sampleRate = 0;                 // Hz, 0 before the host sent one
  long binWrites = 0;                      // since the last frame
  FILE* record = nullptr;                  // FFGL_TEST_RECORD, when given
  FFUInt64 pending[PARAMETER_COUNT] = {};  // events raised and not yet read: flags by parameter
  bool renamed = false;                    // a press renamed "bar width"
  FFUInt32 modes = 0;                      // the option's elements on this instance; 0 declared
  long frames = 0;                         // drawn so far
};

std::set<Instance*> instances;  // live instances; any other ID is refused
#if defined(TEST_PLUGIN_GLOBAL_INSTANCE)
const Instance* current = nullptr;  // the instance whose values every frame draws: the first made
#endif

FFMixed fail() { return ffNumber(FF_FAIL); }
FFMixed success() { return ffNumber(FF_SUCCESS); }

// What an index past the last parameter gets: FF_FAIL, or the SDK samples' 0.
FFMixed pastTheLast() {
#if defined(TEST_PLUGIN_SDK_FAULTS)
  return ffNumber(0);
#else
  return fail();
#endif
}

// The SDK samples read a record before anything else; a null one crashes there.
void readFirst(const void* record) {
#if defined(TEST_PLUGIN_SDK_FAULTS)
  (void)*static_cast<const volatile char*>(record);
#else
  (void)record;
#endif
}

Instance* lookUp(FFInstanceID id) {
  auto found = instances.find(static_cast<Instance*>(id));
  return found == instances.end() ? nullptr : *found;
}

float clamp(float value, RangeStruct range) {
  if (!(value >= range.min)) return range.min;  // NaN too
  return value > range.max ? range.max : value;
}

// ---- GL resources ----------------------------------------------------------------------------

GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) return shader;
  glDeleteShader(shader);
  return 0;
}

bool makeProgram(Instance& instance) {
  const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  GLint linked = GL_FALSE;
  if (vertex && fragment) {
    instance.program = glCreateProgram();
    glAttachShader(instance.program, vertex);
    glAttachShader(instance.program, fragment);
    glLinkProgram(instance.program);
    glGetProgramiv(instance.program, GL_LINK_STATUS, &linked);
    glDetachShader(instance.program, vertex);
    glDetachShader(instance.program, fragment);
  }
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  if (!linked) return false;
  instance.rectangleLocation = glGetUniformLocation(instance.program, "rectangle");
  instance.colourLocation = glGetUniformLocation(instance.program, "colour");
  instance.texturedLocation = glGetUniformLocation(instance.program, "textured");
  instance.usedPartLocation = glGetUniformLocation(instance.program, "usedPart");
  return true;
}

void makeSquare(Instance& instance) {
  static const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
  glGenVertexArrays(1, &instance.vertexArray);
  glGenBuffers(1, &instance.vertexBuffer);
  glBindVertexArray(instance.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, instance.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void freeGL(Instance& instance) {
  glDeleteProgram(instance.program);
  glDeleteVertexArrays(1, &instance.vertexArray);
  glDeleteBuffers(1, &instance.vertexBuffer);
}

// ---- drawing ---------------------------------------------------------------------------------

#if defined(TEST_PLUGIN_STUTTER)
void sleepMilliseconds(int milliseconds) {
#if defined(_WIN32)
  Sleep(static_cast<DWORD>(milliseconds));
#else
  usleep(static_cast<useconds_t>(milliseconds) * 1000);
#endif
}
#endif

// A rectangle in pixels of the output, origin at the bottom-left corner.
void fillRectangle(const Instance& instance, float x0, float y0, float x1, float y1,
                   const float* colour) {
  const float w = static_cast<float>(instance.width), h = static_cast<float>(instance.height);
  glUniform4f(instance.rectangleLocation, 2 * x0 / w - 1, 2 * y0 / h - 1, 2 * x1 / w - 1,
              2 * y1 / h - 1);
  glUniform3f(instance.colourLocation, colour[0], colour[1], colour[2]);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Clears the viewport to the colour. glClear ignores the viewport, so the scissor test clips it
// there, and the host's picture around an offset viewport stays; the scissor state goes back.
void clearViewport(const float* colour) {
  glClearColor(colour[0], colour[1], colour[2], 1.0f);
#if defined(TEST_PLUGIN_OUTSIDE_VIEWPORT)
  glClear(GL_COLOR_BUFFER_BIT);
#else
  GLint viewport[4] = {}, scissorBox[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
#endif
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

// The values a frame draws: the instance's own, or those of the one kept in the global.
const float* shownValues(const Instance& instance) {
#if defined(TEST_PLUGIN_GLOBAL_INSTANCE)
  if (current) return current->values;
#endif
  return instance.values;
}

// The input frame over the whole viewport, tinted by the colour; sampler unit 0 is the program's
// default, and the texture is unbound after.
void drawInput(const Instance& instance, const FFGLTextureStruct& input, const float* colour) {
#if defined(TEST_PLUGIN_WHOLE_TEXTURE)
  const float s = 1, t = 1;
#else
  const float s = input.HardwareWidth ? static_cast<float>(input.Width) / input.HardwareWidth : 1;
  const float t =
      input.HardwareHeight ? static_cast<float>(input.Height) / input.HardwareHeight : 1;
#endif
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, input.Handle);
  glUniform1i(instance.texturedLocation, 1);
  glUniform2f(instance.usedPartLocation, s, t);
  fillRectangle(instance, 0, 0, static_cast<float>(instance.width),
                static_cast<float>(instance.height), colour);
  glUniform1i(instance.texturedLocation, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Draws the pattern, over the input frame when there is one.
void drawPattern(const Instance& instance, const FFGLTextureStruct* input) {
  const float w = static_cast<float>(instance.width), h = static_cast<float>(instance.height);
  const float* values = shownValues(instance);
  float colour[3];
  for (int c = 0; c < 3; ++c) colour[c] = clamp(values[RED + c], {0, 255}) / 255.0f;
  if (values[INVERT] != 0.0f)
    for (float& c : colour) c = 1.0f - c;
  if (values[FLASH] != 0.0f)
    for (float& c : colour) c = 1.0f;
  if (!input) clearViewport(colour);

  glUseProgram(instance.program);
  glBindVertexArray(instance.vertexArray);
  if (input) drawInput(instance, *input, colour);
  const float bar[3] = {1.0f - colour[0], 1.0f - colour[1], 1.0f - colour[2]};
  const float barWidth = w * clamp(values[BAR_WIDTH], {0, 100}) / 100.0f;
  fillRectangle(instance, (w - barWidth) / 2, 0.4f * h, (w + barWidth) / 2, 0.6f * h, bar);

  const float side = 0.1f * h;
  const double phase = instance.time / 2.0 - std::floor(instance.time / 2.0);
  const float x = static_cast<float>(phase) * (w - side);
  const float yellow[3] = {1.0f, 1.0f, 0.0f};
  fillRectangle(instance, x, 0.05f * h, x + side, 0.05f * h + side, yellow);
  if (instance.hasBeat) {
    const float beatX = instance.barPhase * (w - side);
    const float cyan[3] = {0.0f, 1.0f, 1.0f};
    fillRectangle(instance, beatX, 0.95f * h - side, beatX + side, 0.95f * h, cyan);
  }
}

// One line of what the host sent before this frame; see the head of the file.
void recordFrame(Instance& instance) {
  if (!instance.record) return;
  std::fprintf(instance.record, "frame %a %u %ld", instance.time, instance.sampleRate,
               instance.binWrites);
  for (float bin : instance.bins) std::fprintf(instance.record, " %a", static_cast<double>(bin));
  std::fputc('\n', instance.record);
  std::fflush(instance.record);
  instance.binWrites = 0;
}

FFMixed processOpenGL(Instance& instance, const ProcessOpenGLStruct* frame) {
  if (!frame) return fail();
  const FFGLTextureStruct* input = nullptr;
#if defined(TEST_PLUGIN_EFFECT)
  if (frame->numInputTextures < 1 || !frame->inputTextures || !frame->inputTextures[0])
    return fail();
  input = frame->inputTextures[0];
#endif
  recordFrame(instance);
  drawPattern(instance, input);
#if defined(TEST_PLUGIN_CLEARED_ERROR)
  glEnable(0xFFFF);  // not a capability: GL_INVALID_ENUM, cleared before the host can see it
  while (glGetError() != GL_NO_ERROR) {
  }
#endif
#if defined(TEST_PLUGIN_STUTTER)
  if (++instance.frames % 10 == 0) sleepMilliseconds(30);
#endif
#if defined(TEST_PLUGIN_FAULTY)
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, instance.vertexBuffer);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
#else
  // Nothing of the host's state can be pushed in a core context: what the frame bound is unbound.
  glBindVertexArray(0);
  glUseProgram(0);
#endif
  glBindFramebuffer(GL_FRAMEBUFFER, frame->HostFBO);
  return success();
}

// ---- parameters ------------------------------------------------------------------------------

#if defined(TEST_PLUGIN_EVENTS)
// What a press of "randomize" does, each change announced as the host is to re-read it.
void randomize(Instance& instance) {
  for (FFUInt32 c = RED; c <= BLUE; ++c) {
    instance.values[c] = std::fmod(instance.values[c] + 97.0f * static_cast<float>(c), 255.0f);
#if defined(TEST_PLUGIN_UNANNOUNCED)
    if (c == GREEN) continue;
#endif
    instance.pending[c] |= FF_EVENT_FLAG_VALUE;
  }
  instance.renamed = true;
  instance.pending[BAR_WIDTH] |= FF_EVENT_FLAG_DISPLAY_NAME;
  instance.modes = 4;
#if defined(TEST_PLUGIN_UNANNOUNCED)
  instance.values[MODE] = 7.0f;
#else
  instance.values[MODE] = 3.0f;
#endif
  instance.pending[MODE] |= FF_EVENT_FLAG_ELEMENTS | FF_EVENT_FLAG_VALUE;
}
#endif

FFMixed setParameter(Instance& instance, const SetParameterStruct* record) {
  if (!record) return fail();
  const FFUInt32 index = record->ParameterNumber;
  if (index >= PARAMETER_COUNT || kParameters[index].type == FF_TYPE_BUFFER) return fail();
  const float value = ffBitsToFloat(record->NewParameterValue.UIntValue);
  if (std::isnan(value)) return fail();
  const float previous = instance.values[index];
  instance.values[index] = clamp(value, kParameters[index].range);
#if defined(TEST_PLUGIN_EVENTS)
  if (index == RANDOMIZE && previous == 0.0f && instance.values[index] != 0.0f)
    randomize(instance);  // on the rising edge, as a button's press
#else
  (void)previous;
#endif
  return success();
}

// The pending events, as the host asks for them: their number with a null list, else as many
// entries as there is room for, which are then cleared.
FFMixed parameterEvents(Instance& instance, GetParamEventsStruct* request) {
  if (!request) return fail();
  FFUInt32 written = 0;
  for (FFUInt32 index = 0; index < PARAMETER_COUNT; ++index) {
    if (!instance.pending[index]) continue;
    if (request->events) {
      if (written == request->numEvents) break;
      request->events[written] = {index, instance.pending[index]};
      instance.pending[index] = 0;
    }
    ++written;
  }
  request->numEvents = written;
  return success();
}

FFUInt32 modeCount(const Instance* instance) {
#if defined(TEST_PLUGIN_EVENTS)
  if (instance && instance->modes) return instance->modes;
#else
  (void)instance;
#endif
  return kDeclaredModes;
}

const char* displayNameOf(const Instance& instance, FFUInt32 index) {
#if defined(TEST_PLUGIN_EVENTS)
  if (index == BAR_WIDTH && instance.renamed) return "Bar width (random)";
#else
  (void)instance;
#endif
  return kParameters[index].displayName;
}

FFMixed parameterDisplay(Instance& instance, FFUInt32 index) {
  if (index >= PARAMETER_COUNT) return fail();
  const float value = instance.values[index];
  if (kParameters[index].type == FF_TYPE_BUFFER) return ffPointer("");
  if (kParameters[index].type == FF_TYPE_STANDARD)
    std::snprintf(instance.display, sizeof instance.display, "%.0f%s", value,
                  kParameters[index].unit);
  else if (kParameters[index].type == FF_TYPE_OPTION)
    std::snprintf(instance.display, sizeof instance.display, "%s",
                  value >= 0.0f && value < static_cast<float>(modeCount(&instance))
                      ? kModeNames[static_cast<int>(value)]
                      : "none");
  else
    std::snprintf(instance.display, sizeof instance.display, "%s", value != 0.0f ? "on" : "off");
  return ffPointer(instance.display);
}

// Copies a text into the host's buffer, at most maxToWrite bytes and no terminator beyond them.
FFMixed copyString(const char* text, const GetStringStruct* request) {
#if defined(TEST_PLUGIN_SDK_FAULTS)
  if (!request->stringBuffer.address) return success();
#endif
  if (!request || !request->stringBuffer.address || request->stringBuffer.maxToWrite == 0)
    return fail();
#if defined(TEST_PLUGIN_FAULTY)
  std::strcpy(request->stringBuffer.address, text);
#else
  std::strncpy(request->stringBuffer.address, text, request->stringBuffer.maxToWrite);
#endif
  return success();
}

bool isBin(FFUInt32 parameter, FFUInt32 element) {
  return parameter < PARAMETER_COUNT && kParameters[parameter].type == FF_TYPE_BUFFER &&
         element < kAudioBins;
}

FFMixed setBin(Instance& instance, const SetParameterElementValueStruct* record) {
#if defined(TEST_PLUGIN_FAULTY)
  if (record && isBin(record->ParameterNumber, 0) && record->ElementNumber >= kAudioBins)
    return success();
#endif
  if (!record || !isBin(record->ParameterNumber, record->ElementNumber)) return fail();
  instance.bins[record->ElementNumber] = ffBitsToFloat(record->NewParameterValue.UIntValue);
  ++instance.binWrites;
  return success();
}

FFMixed bin(const Instance& instance, const GetParameterElementValueStruct* request) {
  if (!request || !isBin(request->ParameterNumber, request->ElementNumber)) return fail();
#if defined(TEST_PLUGIN_FAULTY)
  return ffNumber(ffFloatToBits(instance.bins[0]));
#else
  return ffNumber(ffFloatToBits(instance.bins[request->ElementNumber]));
#endif
}

FFMixed range(GetRangeStruct* request) {
  readFirst(request);
  if (!request) return fail();
  if (request->parameterNumber >= PARAMETER_COUNT) return pastTheLast();
  request->range = kParameters[request->parameterNumber].range;
  return success();
}

FFMixed thumbnail(GetThumbnailStruct* request) {
  if (!request) return fail();
  if (request->rgbaPixelBuffer) {
    auto* pixels = static_cast<FFUInt32*>(request->rgbaPixelBuffer);
    for (FFUInt32 y = 0; y < kThumbnailHeight; ++y)
      for (FFUInt32 x = 0; x < kThumbnailWidth; ++x)
        pixels[y * kThumbnailWidth + x] = thumbnailPixel(x, y);
  }
  request->width = kThumbnailWidth;
  request->height = kThumbnailHeight;
  return success();
}

// ---- instances -------------------------------------------------------------------------------

FFMixed instantiate(const FFGLViewportStruct* viewport) {
  if (!viewport || viewport->width == 0 || viewport->height == 0) return fail();
  Instance* instance = new (std::nothrow) Instance;
  if (!instance) return fail();
  instance->width = static_cast<int>(viewport->width);
  instance->height = static_cast<int>(viewport->height);
  for (FFUInt32 i = 0; i < PARAMETER_COUNT; ++i) instance->values[i] = kParameters[i].defaultValue;
  if (!makeProgram(*instance)) {
    freeGL(*instance);
    delete instance;
    return fail();
  }
  makeSquare(*instance);
  if (const char* path = std::getenv("FFGL_TEST_RECORD")) instance->record = std::fopen(path, "a");
  instances.insert(instance);
#if defined(TEST_PLUGIN_GLOBAL_INSTANCE)
  if (!current) current = instance;
#endif
  return ffPointer(instance);
}

FFMixed deinstantiate(Instance* instance) {
  freeGL(*instance);
  if (instance->record) std::fclose(instance->record);
  instances.erase(instance);
#if defined(TEST_PLUGIN_GLOBAL_INSTANCE)
  if (current == instance) current = nullptr;
#endif
  delete instance;
  return success();
}

FFMixed resize(Instance& instance, const FFGLViewportStruct* viewport) {
  readFirst(viewport);
  if (!viewport || viewport->width == 0 || viewport->height == 0) return fail();
  instance.width = static_cast<int>(viewport->width);
  instance.height = static_cast<int>(viewport->height);
  return success();
}

FFMixed setBeat(Instance& instance, const SetBeatinfoStruct* beat) {
  readFirst(beat);
  if (!beat || !(beat->barPhase >= 0.0f && beat->barPhase <= 1.0f)) return fail();
  instance.hasBeat = true;
  instance.barPhase = beat->barPhase;
  return success();
}

// Answers the codes that need an instance; the instance is known to be live.
FFMixed instanceCall(FFUInt32 code, FFMixed input, Instance& instance) {
  void* record = input.PointerValue;
  switch (code) {
    case FF_GETPARAMETERDISPLAY:
      return parameterDisplay(instance, input.UIntValue);
    case FF_SETPARAMETER:
      return setParameter(instance, static_cast<const SetParameterStruct*>(record));
    case FF_GETPARAMETER:
      if (input.UIntValue >= PARAMETER_COUNT) return pastTheLast();
#if defined(TEST_PLUGIN_FAULTY)
      if (kParameters[input.UIntValue].type == FF_TYPE_BUFFER) return ffNumber(ffFloatToBits(1.0f));
#else
      if (kParameters[input.UIntValue].type == FF_TYPE_BUFFER) return ffNumber(0);
#endif
      return ffNumber(ffFloatToBits(instance.values[input.UIntValue]));
    case FF_PROCESSOPENGL:
      return processOpenGL(instance, static_cast<const ProcessOpenGLStruct*>(record));
    case FF_DEINSTANTIATEGL:
      return deinstantiate(&instance);
    case FF_SETTIME:
      if (!record) return fail();
      instance.time = *static_cast<const double*>(record);
      return success();
    case FF_CONNECT:
    case FF_DISCONNECT:
      return success();
    case FF_RESIZE:
      return resize(instance, static_cast<const FFGLViewportStruct*>(record));
    case FF_SET_BEATINFO:
      return setBeat(instance, static_cast<const SetBeatinfoStruct*>(record));
    case FF_SET_HOSTINFO:
      readFirst(record);
      return record ? success() : fail();
    case FF_SET_SAMPLERATE:
      instance.sampleRate = input.UIntValue;
      return success();
    case FF_SET_PARAMETER_ELEMENT_VALUE:
      return setBin(instance, static_cast<const SetParameterElementValueStruct*>(record));
    case FF_GET_PARAMETER_ELEMENT_VALUE:
      return bin(instance, static_cast<const GetParameterElementValueStruct*>(record));
    case FF_GET_PARAMETER_EVENTS:
      return parameterEvents(instance, static_cast<GetParamEventsStruct*>(record));
#if defined(TEST_PLUGIN_EFFECT)
    case FF_GETINPUTSTATUS:
      return input.UIntValue == 0 ? ffNumber(FF_INPUT_INUSE) : fail();
#endif
    case FF_GET_PARAM_DISPLAY_NAME: {
      const auto* request = static_cast<const GetStringStruct*>(record);
      readFirst(request);
      if (!request || request->parameterNumber >= PARAMETER_COUNT) return fail();
      return copyString(displayNameOf(instance, request->parameterNumber), request);
    }
    default:
      return fail();  // no inputs, no buffer elements, no capabilities to enable
  }
}

bool isInstanceCall(FFUInt32 code) {
  switch (code) {
    case FF_GETPARAMETERDISPLAY:
    case FF_SETPARAMETER:
    case FF_GETPARAMETER:
    case FF_GETINPUTSTATUS:
    case FF_PROCESSOPENGL:
    case FF_DEINSTANTIATEGL:
    case FF_SETTIME:
    case FF_CONNECT:
    case FF_DISCONNECT:
    case FF_RESIZE:
    case FF_SET_PARAMETER_ELEMENT_VALUE:
    case FF_GET_PARAMETER_ELEMENT_VALUE:
    case FF_SET_BEATINFO:
    case FF_SET_HOSTINFO:
    case FF_SET_SAMPLERATE:
    case FF_GET_PARAMETER_EVENTS:
    case FF_ENABLE_PLUGIN_CAP:
    case FF_GET_PARAM_DISPLAY_NAME:
      return true;
    default:
      return false;
  }
}

FFMixed capability(FFUInt32 code) {
#if defined(TEST_PLUGIN_EFFECT)
  if (code == FF_CAP_MINIMUMINPUTFRAMES || code == FF_CAP_MAXIMUMINPUTFRAMES) return ffNumber(1);
#endif
  return ffNumber(code == FF_CAP_SETTIME ? FF_TRUE : FF_FALSE);  // no inputs, bottom-left
}

// Answers for a parameter index that needs no instance.
FFMixed parameterQuery(FFUInt32 code, FFMixed input) {
  const FFUInt32 index = input.UIntValue;
  if (code == FF_GET_RANGE) return range(static_cast<GetRangeStruct*>(input.PointerValue));
  if (code == FF_GET_PARAM_GROUP) {
    const auto* request = static_cast<const GetStringStruct*>(input.PointerValue);
    readFirst(request);
    if (!request) return fail();
    if (request->parameterNumber >= PARAMETER_COUNT) return pastTheLast();
    return copyString(kParameters[request->parameterNumber].group, request);
  }
  if (index >= PARAMETER_COUNT) return code == FF_GETPARAMETERNAME ? ffPointer(nullptr) : fail();
  const ParameterDefinition& parameter = kParameters[index];
  switch (code) {
    case FF_GETPARAMETERNAME:
      return ffPointer(parameter.name);
    case FF_GETPARAMETERDEFAULT:
      return ffNumber(ffFloatToBits(parameter.defaultValue));
    case FF_GETPARAMETERTYPE:
      return ffNumber(parameter.type);
    case FF_GET_NUM_PARAMETER_ELEMENTS:
      if (parameter.type == FF_TYPE_BUFFER) return ffNumber(kAudioBins);
      return ffNumber(parameter.type == FF_TYPE_STANDARD ? 1 : 0);
    case FF_GET_PARAMETER_USAGE:
      return ffNumber(parameter.type == FF_TYPE_BUFFER ? FF_USAGE_FFT : FF_USAGE_STANDARD);
    case FF_GET_PRAMETER_VISIBILITY:
      return ffNumber(FF_TRUE);
    default:  // usage, file extensions and separators
      return ffNumber(0);
  }
}

bool isParameterQuery(FFUInt32 code) {
  switch (code) {
    case FF_GETPARAMETERNAME:
    case FF_GETPARAMETERDEFAULT:
    case FF_GETPARAMETERTYPE:
    case FF_GET_NUM_PARAMETER_ELEMENTS:
    case FF_GET_PARAMETER_USAGE:
    case FF_GET_RANGE:
    case FF_GET_NUM_FILE_PARAMETER_EXTENSIONS:
    case FF_GET_PRAMETER_VISIBILITY:
    case FF_GET_NUM_ELEMENT_SEPARATORS:
    case FF_GET_PARAM_GROUP:
      return true;
    default:
      return false;
  }
}

// The option's elements, asked of the plugin (the declared ones) or of an instance (its own);
// false for any other question.
bool optionElements(FFUInt32 code, FFMixed input, const Instance* instance, FFMixed& answer) {
#if defined(TEST_PLUGIN_EVENTS)
  const FFUInt32 count = modeCount(instance);
  if (code == FF_GET_NUM_PARAMETER_ELEMENTS && input.UIntValue == MODE) {
    answer = ffNumber(count);
    return true;
  }
  if (code != FF_GET_PARAMETER_ELEMENT_NAME && code != FF_GET_PARAMETER_ELEMENT_VALUE) return false;
  const auto* request = static_cast<const GetParameterElementValueStruct*>(input.PointerValue);
  if (!request || request->ParameterNumber != MODE) return false;
  const FFUInt32 element = request->ElementNumber;
  if (code == FF_GET_PARAMETER_ELEMENT_NAME)
    answer = ffPointer(element < count ? kModeNames[element] : nullptr);
  else
    answer = element < count ? ffNumber(ffFloatToBits(static_cast<float>(element))) : fail();
  return true;
#else
  (void)code, (void)input, (void)instance, (void)answer;
  return false;
#endif
}

FFMixed dispatch(FFUInt32 code, FFMixed input, FFInstanceID id) {
  FFMixed elements;
  if (optionElements(code, input, lookUp(id), elements)) return elements;
  if (isInstanceCall(code)) {
    Instance* instance = lookUp(id);
    return instance ? instanceCall(code, input, *instance) : fail();
  }
  if (isParameterQuery(code)) return parameterQuery(code, input);
  switch (code) {
    case FF_GETINFO:
      return ffPointer(&pluginInfo);
    case FF_INITIALISE_V2:
    case FF_DEINITIALISE:
      return success();  // nothing is shared between instances
    case FF_GETNUMPARAMETERS:
      return ffNumber(PARAMETER_COUNT);
    case FF_GETPLUGINCAPS:
      return capability(input.UIntValue);
    case FF_GETEXTENDEDINFO:
      return ffPointer(&extendedInfo);
    case FF_GET_PLUGIN_SHORT_NAME:
      return ffPointer(shortName);
    case FF_GET_THUMBNAIL:
      return thumbnail(static_cast<GetThumbnailStruct*>(input.PointerValue));
    case FF_INSTANTIATEGL:
      return instantiate(static_cast<const FFGLViewportStruct*>(input.PointerValue));
    default:  // FF_INITIALISE (an FFGL 1.x host's handshake), the CPU codes, unknown codes
      return fail();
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
