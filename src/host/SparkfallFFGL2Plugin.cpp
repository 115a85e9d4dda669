// The FFGL 2.1 module's identity, thumbnail and the factory that builds a show instance drawn in
// an OpenGL 4.1 core-profile context, registered with the FFGL 2 plugin kit when the module
// loads. Its own ID, so a host that loads both modules sees two plugins.
#include <memory>

#include "host/SparkfallIdentity.h"
#include "host/ThumbnailPixels.h"
#include "host/ofFFGL2Plugin.h"
#include "platform/ffgl2/FFGL2PluginInfo.h"
#include "scene/App.h"
#include "scene/core/CoreRenderer.h"

namespace {

FFResult makeInstance(ffgl2::CFFGLPlugin** instance) {
  if (!instance) return FF_FAIL;
  try {
    auto app = std::make_unique<App>(std::make_unique<CoreRenderer>());
    app->declareBeat();
    app->declareAudio();
    app->spareLitBursts();
    app->declareOutput();
    *instance = new ofFFGL2Plugin(std::move(app));
    return FF_SUCCESS;
  } catch (...) {
    *instance = nullptr;
    return FF_FAIL;
  }
}

const ffgl2::CFFGLPluginInfo pluginInfo(makeInstance, "SKY2", kSparkfallName, 2, 1, 1, 0, FF_SOURCE,
                                        kSparkfallDescription, kSparkfallAbout, kSparkfallName,
                                        ffgl2::Thumbnail{THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT,
                                                         thumbnailPixels});

}  // namespace
