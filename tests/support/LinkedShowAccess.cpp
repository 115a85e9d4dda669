#include "support/LinkedShowAccess.h"

#include <stdexcept>

#include "bridge/ofFFGLWindow.h"
#include "host/ofFFGLPlugin.h"
#include "scene/App.h"

namespace linked_show {

ofFFGLPlugin& pluginOf(FFInstanceID instance) {
  if (!instance) throw std::invalid_argument("no instance");
  // The show's factory builds every instance as an ofFFGLPlugin over an App.
  return *static_cast<ofFFGLPlugin*>(static_cast<CFreeFrameGLPlugin*>(instance));
}

App& appOf(FFInstanceID instance) { return static_cast<App&>(pluginOf(instance).getApp()); }

ofFFGLWindow& windowOf(FFInstanceID instance) {
  ofFFGLWindow* window = pluginOf(instance).getWindow();
  if (!window) throw std::logic_error("the instance has not started GL");
  return *window;
}

}  // namespace linked_show
