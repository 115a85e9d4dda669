// The update paths this machine runs, for the tests that must hold on every one of them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "particles/UpdatePath.h"

// Every available path, the scalar reference first.
inline std::vector<UpdatePath> availableUpdatePaths() {
  std::vector<UpdatePath> paths;
  for (UpdatePath path : {UpdatePath::SCALAR, UpdatePath::SSE2, UpdatePath::AVX2}) {
    if (isUpdatePathAvailable(path)) paths.push_back(path);
  }
  return paths;
}

// Every available path but the scalar one.
inline std::vector<UpdatePath> availableBlockPaths() {
  std::vector<UpdatePath> paths = availableUpdatePaths();
  paths.erase(paths.begin());
  return paths;
}

// Names a parameterised test after its path: ".../avx2".
inline std::string updatePathTestName(const testing::TestParamInfo<UpdatePath>& info) {
  return updatePathName(info.param);
}
