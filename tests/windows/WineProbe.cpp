// wine-probe: whether a Wine prefix runs this tree's programs. It imports every system DLL that a
// module, tool or test program of ours may import (tests/windows/CMakeLists.txt lists them, and a
// case checks that this program's import table holds each) and calls into each, so that a prefix
// that lacks one (a system32 that lost its kernel32.dll) cannot start it; and it ends on one line
// naming its bitness, which scripts/test-windows.sh waits for, so that nothing else that starts and
// exits 0 passes for it. It needs no X display and no GL context.
// Exit status: 0 when every DLL answered, 1 when one did not (its name on standard error).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// The GL headers follow windows.h, whose calling-convention macros they use.
#include <GL/gl.h>
#include <GL/glu.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The system folder holds kernel32.dll.
bool kernel32Answers() {
  wchar_t path[MAX_PATH];
  const UINT length = GetSystemDirectoryW(path, MAX_PATH);
  if (length == 0 || length + 14 >= MAX_PATH) return false;
  lstrcatW(path, L"\\kernel32.dll");
  return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// The prefix's registry holds the system's key.
bool advapi32Answers() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion", 0,
                    KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

bool user32Answers() { return IsCharAlphaW(L'a') && !IsCharAlphaW(L'1'); }

bool gdi32Answers() { return GetStockObject(BLACK_BRUSH) != nullptr; }

// Any answer will do: the call only has to reach the DLL.
bool winmmAnswers() {
  (void)timeGetTime();
  return true;
}

bool opengl32Answers() { return wglGetCurrentContext() == nullptr; }

bool glu32Answers() { return gluErrorString(GL_OUT_OF_MEMORY) != nullptr; }

// MinGW's C runtime is msvcrt.dll's: strtol is its own.
bool msvcrtAnswers() { return std::strtol("42", nullptr, 10) == 42; }

struct Probe {
  const char* dll;
  bool (*answers)();
};

const Probe kProbes[] = {
    {"kernel32", kernel32Answers}, {"advapi32", advapi32Answers}, {"user32", user32Answers},
    {"gdi32", gdi32Answers},       {"winmm", winmmAnswers},       {"opengl32", opengl32Answers},
    {"glu32", glu32Answers},       {"msvcrt", msvcrtAnswers},
};

}  // namespace

int main() {
  int failed = 0;
  for (const Probe& probe : kProbes) {
    if (!probe.answers()) {
      std::fprintf(stderr, "wine-probe: %s.dll did not answer\n", probe.dll);
      ++failed;
    }
  }
  if (failed != 0) return 1;
  std::printf("wine-probe: %d-bit programs run, %d system DLLs answered\n",
              static_cast<int>(sizeof(void*) * 8),
              static_cast<int>(sizeof kProbes / sizeof *kProbes));
  return 0;
}
