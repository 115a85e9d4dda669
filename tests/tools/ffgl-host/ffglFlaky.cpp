// An FFGL 1.5 plugin whose answers change from process to process, as a flaky plugin's do: when
// the environment names a file in FFGL_FLAKY_COUNT, its first FF_INITIALISE in a process adds a
// byte to that file, and in each process that makes the count even it answers unknown function
// codes with FF_SUCCESS instead of FF_FAIL. It takes the handshake and refuses everything else.
#include <cstdio>
#include <cstdlib>

#include "platform/ffgl/FFGL.h"

namespace {

PluginInfoStruct info = {1, 500, {'F', 'L', 'K', 'Y'}, "Flaky", FF_SOURCE};
bool counted = false;
bool flaking = false;

// The count of this process's start, added to the file; 0 without one.
long countedStart() {
  const char* path = std::getenv("FFGL_FLAKY_COUNT");
  if (!path) return 0;
  FILE* file = std::fopen(path, "ab");
  if (!file) return 0;
  std::fputc('x', file);
  // Where an appending file stands before a seek is the C runtime's own (Windows' says 0).
  std::fflush(file);
  std::fseek(file, 0, SEEK_END);
  const long count = std::ftell(file);
  std::fclose(file);
  return count;
}

bool isKnown(FFUInt32 code) { return code <= FF_DEINSTANTIATEGL; }

}  // namespace

extern "C" FF_EXPORT FFMixed FF_CALL plugMain(FFUInt32 functionCode, FFMixed, FFInstanceID) {
  switch (functionCode) {
    case FF_GETINFO:
      return ffPointer(&info);
    case FF_INITIALISE:
      if (!counted) flaking = countedStart() % 2 == 0;
      counted = true;
      return ffNumber(FF_SUCCESS);
    case FF_DEINITIALISE:
      return ffNumber(FF_SUCCESS);
    default:
      return ffNumber(flaking && !isKnown(functionCode) ? FF_SUCCESS : FF_FAIL);
  }
}
