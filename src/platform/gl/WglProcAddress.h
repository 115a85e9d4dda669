// Windows only: an OpenGL entry point from wglGetProcAddress, for the context current now.
#pragma once

#include <windows.h>

namespace glwin {

// wglGetProcAddress answers per context; some drivers return small integers instead of null.
template <typename Proc>
Proc procAddress(const char* name) {
  PROC address = wglGetProcAddress(name);
  const INT_PTR value = reinterpret_cast<INT_PTR>(address);
  if (value >= -1 && value <= 3) return nullptr;
  return reinterpret_cast<Proc>(reinterpret_cast<void*>(address));
}

}  // namespace glwin
