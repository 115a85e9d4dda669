// The FFGL 1.5 module's identity and the factory that builds a show instance drawn with
// fixed-function OpenGL, registered with the plugin kit when the module loads.
#include <memory>

#include "host/SparkfallIdentity.h"
#include "host/ofFFGLPlugin.h"
#include "platform/ffgl/FFGLPluginInfo.h"
#include "scene/App.h"
#include "scene/fixed/FixedRenderer.h"

namespace {

FFResult makeInstance(CFreeFrameGLPlugin** instance) {
  if (!instance) return FF_FAIL;
  try {
    *instance = new ofFFGLPlugin(std::make_unique<App>(std::make_unique<FixedRenderer>()), 0, 0);
    return FF_SUCCESS;
  } catch (...) {
    *instance = nullptr;
    return FF_FAIL;
  }
}

const CFFGLPluginInfo pluginInfo(makeInstance, "SKYB", kSparkfallName, 1, 500, 1, 0, FF_SOURCE,
                                 kSparkfallDescription, kSparkfallAbout, 0, nullptr);

}  // namespace
