// A minimal FFGL 1.5 source plugin that fills the host's framebuffer with one colour. It stands in
// for the real module when testing the Windows tools (plugin-dump, win-render) and the module
// build rules, and uses nothing but FFGL and OpenGL 1.1.
#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif
#include <GL/gl.h>

#include <cstdio>
#include <new>

#include "platform/ffgl/FFGL.h"

namespace {

// Sizes the table below and the two arrays in Instance. Valid indices are 0 to 2, and the calls
// that take an index refuse 3 and above.
constexpr FFUInt32 PARAM_COUNT = 3;

// The host-visible parameter table.
struct ParamDef {
  char name[FF_PARAM_NAME_LENGTH];
  FFUInt32 type;
  float defaultValue;
};
// The position in this table is the parameter's index for the host. processOpenGL reads the values
// by the same positions, so reordering rows changes what is drawn.
const ParamDef params[PARAM_COUNT] = {
    {"red", FF_TYPE_STANDARD, 0.25f},
    {"green", FF_TYPE_STANDARD, 1.0f / 3.0f},
    {"fill", FF_TYPE_BOOLEAN, 1.0f},
};

PluginInfoStruct info = {1, 500, {'W', 'S', 'T', 'D'}, "Stand-in fill", FF_SOURCE};
char description[] = "Fills the frame with one colour";
char about[] = "Test plugin";
PluginExtendedInfoStruct extendedInfo = {1, 2, description, about, 0, nullptr};

bool initialised = false;

// Made by FF_INSTANTIATEGL and deleted by FF_DEINSTANTIATEGL. Its address is the instance ID the
// host passes back in between.
struct Instance {
  float values[PARAM_COUNT];
  // One buffer for each parameter, so a text handed to the host stays valid after the call, until
  // that parameter is asked for again or the instance goes.
  char display[PARAM_COUNT][16];
  FFGLViewportStruct viewport;
};

FFMixed fail() { return ffNumber(FF_FAIL); }

// Draws by clearing, which the GL viewport does not limit. With the default values the colour is
// 0.25, 0.333, 0.75, and with the third value at zero it is opaque black.
FFMixed processOpenGL(Instance* instance, const ProcessOpenGLStruct* frame) {
  if (!frame) return fail();
  // The clear colour is the only state changed, and it goes back to its default before returning.
  if (instance->values[2] != 0.0f)
    glClearColor(instance->values[0], instance->values[1], 0.75f, 1.0f);
  else
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  return ffNumber(FF_SUCCESS);
}

// plugMain has already turned away a null instance, so the cases use it unchecked.
FFMixed instanceCall(FFUInt32 code, FFMixed input, Instance* instance) {
  switch (code) {
    case FF_GETPARAMETERDISPLAY: {
      if (input.UIntValue >= PARAM_COUNT) return ffPointer(nullptr);
      char* text = instance->display[input.UIntValue];
      // Two decimals, cut to the 16-byte buffer if need be: the default green of 1/3 reads "0.33".
      std::snprintf(text, sizeof instance->display[0], "%.2f", instance->values[input.UIntValue]);
      return ffPointer(text);
    }
    case FF_SETPARAMETER: {
      auto* set = static_cast<const SetParameterStruct*>(input.PointerValue);
      if (!set || set->ParameterNumber >= PARAM_COUNT) return fail();
      // Floats travel as their bit pattern in the integer member, and FF_GETPARAMETER turns them
      // back the same way. The value is stored without clamping.
      instance->values[set->ParameterNumber] = ffBitsToFloat(set->NewParameterValue.UIntValue);
      return ffNumber(FF_SUCCESS);
    }
    case FF_GETPARAMETER:
      if (input.UIntValue >= PARAM_COUNT) return fail();
      return ffNumber(ffFloatToBits(instance->values[input.UIntValue]));
    case FF_PROCESSOPENGL:
      return processOpenGL(instance, static_cast<const ProcessOpenGLStruct*>(input.PointerValue));
    case FF_SETTIME:
      // The time itself is not kept; the answer depends on whether an address was given.
      return ffNumber(input.PointerValue ? FF_SUCCESS : FF_FAIL);
    case FF_DEINSTANTIATEGL:
      delete instance;
      return ffNumber(FF_SUCCESS);
    default:
      return fail();
  }
}

}  // namespace

// The module's only export, the FFGL 1.5 entry point.
extern "C" FF_EXPORT FFMixed FF_CALL plugMain(FFUInt32 functionCode, FFMixed inputValue,
                                              FFInstanceID instanceID) {
  switch (functionCode) {
    case FF_GETINFO:
      return ffPointer(&info);
    case FF_GETEXTENDEDINFO:
      return ffPointer(&extendedInfo);
    case FF_INITIALISE:
      initialised = true;
      return ffNumber(FF_SUCCESS);
    case FF_DEINITIALISE:
      initialised = false;
      return ffNumber(FF_SUCCESS);
    case FF_GETNUMPARAMETERS:
      return ffNumber(PARAM_COUNT);
    case FF_GETPARAMETERNAME:
      return ffPointer(inputValue.UIntValue < PARAM_COUNT ? params[inputValue.UIntValue].name
                                                          : nullptr);
    case FF_GETPARAMETERDEFAULT:
      if (inputValue.UIntValue >= PARAM_COUNT) return fail();
      return ffNumber(ffFloatToBits(params[inputValue.UIntValue].defaultValue));
    case FF_GETPARAMETERTYPE:
      if (inputValue.UIntValue >= PARAM_COUNT) return fail();
      return ffNumber(params[inputValue.UIntValue].type);
    case FF_GETPLUGINCAPS:
      return ffNumber(inputValue.UIntValue == FF_CAP_PROCESSOPENGL ? FF_TRUE : FF_FALSE);
    case FF_INSTANTIATEGL: {
      auto* viewport = static_cast<const FFGLViewportStruct*>(inputValue.PointerValue);
      if (!viewport) return fail();
      // The nothrow form turns a failed allocation into FF_FAIL, so no exception leaves through
      // the C entry point. The braces zero the display texts and values before the defaults go in.
      auto* instance = new (std::nothrow) Instance{};
      if (!instance) return fail();
      for (FFUInt32 i = 0; i < PARAM_COUNT; ++i) instance->values[i] = params[i].defaultValue;
      instance->viewport = *viewport;
      return ffPointer(instance);
    }
    // The codes above work without an instance. The rest need one, so a null ID fails here, before
    // the cast result is used.
    default:
      if (!instanceID) return fail();
      return instanceCall(functionCode, inputValue, static_cast<Instance*>(instanceID));
  }
}
