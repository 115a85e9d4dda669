// The GL state a host relies on between its calls into the plugin, read before the first call
// and compared after each: in a compatibility context the framebuffer, viewport, matrix stacks
// and fixed-function switches the FFGL 1.5 standard asks back, in a core-profile context every
// field of FFGL 2's default state (the core set of the GL state snapshot).
#pragma once

#include <memory>
#include <string>

#include "headless/WglContext.h"

namespace winrender {

using wgl::Profile;

class HostStateWatch {
 public:
  // Reads the state now, with the host's framebuffer bound; needs a current context of `profile`.
  explicit HostStateWatch(Profile profile);
  ~HostStateWatch();
  HostStateWatch(const HostStateWatch&) = delete;
  HostStateWatch& operator=(const HostStateWatch&) = delete;

  // What differs now from the state read at construction, the error flag included, as one line
  // that starts with a space; "" when nothing does.
  std::string changes() const;

 private:
  struct Reading;
  Profile profile_;
  std::unique_ptr<Reading> before_;
};

}  // namespace winrender
