// Which of a plugin's buffer parameters a host feeds with a track's spectrum: FFT buffers of a
// bin count a host can send.
#pragma once

#include "plugin/ParameterTable.h"

namespace ffglhost {

// The most bins fed: a buffer that asks for more (or for none) is left alone.
constexpr FFUInt32 kMostFedBins = 1u << 16;

// Whether a parameter is an FFT buffer that --audio feeds.
bool isFedBuffer(const ParameterInfo& parameter);

}  // namespace ffglhost
