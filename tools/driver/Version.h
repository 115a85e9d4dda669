// A version of the FFGL standard as an info record writes it: 1.500 is major 1, minor 500; 2.1
// is major 2, minor 1.
#pragma once

#include "platform/ffgl/FFGL.h"

namespace driver {

struct Version {
  FFUInt32 major;
  FFUInt32 minor;  // as the info record's APIMinorVersion: 500 for 1.5, 1 for 2.1
};

constexpr bool operator<(Version a, Version b) {
  return a.major < b.major || (a.major == b.major && a.minor < b.minor);
}
constexpr bool operator<=(Version a, Version b) { return !(b < a); }

constexpr Version kFFGL15{1, 500};  // the oldest standard this host side speaks
constexpr Version kFFGL16{1, 600};  // the elements, resize and short name
constexpr Version kFFGL20{2, 0};    // the second generation
constexpr Version kFFGL21{2, 1};    // the version FFGL 2 hosts and plugins report

}  // namespace driver
