#include "support/LinkedFFGL2ShowAccess.h"

#include <stdexcept>

#include "bridge/ofFFGLWindow.h"
#include "host/ofFFGL2Plugin.h"
#include "scene/App.h"

namespace linked_ffgl2_show {

ofFFGL2Plugin& pluginOf(FFInstanceID instance) {
  if (!instance) throw std::invalid_argument("no instance");
  // The FFGL 2 factory builds every instance as an ofFFGL2Plugin over an App.
  return *static_cast<ofFFGL2Plugin*>(static_cast<ffgl2::CFFGLPlugin*>(instance));
}

App& appOf(FFInstanceID instance) { return static_cast<App&>(pluginOf(instance).getApp()); }

ofFFGLWindow& windowOf(FFInstanceID instance) {
  ofFFGLWindow* window = pluginOf(instance).getWindow();
  if (!window) throw std::logic_error("the instance has not started GL");
  return *window;
}

}  // namespace linked_ffgl2_show
