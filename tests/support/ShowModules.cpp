/*
 * Describes two plugin modules as constant tables of entry point, context profile and accessors,
 * so that a test can run the same steps on either. The one behaviour that needs more than table
 * data is the click on "shoot", which branches on actualValues.
 */
#include "support/ShowModules.h"

#include "platform/ffgl/FFGLEntry.h"
#include "platform/ffgl2/FFGL2Entry.h"
#include "support/LinkedFFGL2ShowAccess.h"
#include "support/LinkedShowAccess.h"

const ShowModule& ffgl15Show() {
  // Built on the first call and kept for the rest of the program, so references to it stay valid.
  static const ShowModule module{"FFGL15",
                                 &ffgl::plugMain,
                                 headless::Profile::Compatibility,
                                 false,
                                 &linked_show::appOf,
                                 &linked_show::windowOf,
                                 show_parameters::kParameterCount};
  return module;
}

const ShowModule& ffgl21Show() {
  static const ShowModule module{"FFGL21",
                                 &ffgl2::plugMain,
                                 headless::Profile::Core41,
                                 true,
                                 &linked_ffgl2_show::appOf,
                                 &linked_ffgl2_show::windowOf,
                                 show_parameters::kParameterCount + 1};
  return module;
}

FFUInt32 ShowModule::shoot(const PluginDriver& driver, FFInstanceID instance) const {
  using show_parameters::kShoot;
  if (!actualValues) {
    // The click flips whatever value the plugin holds now: 0 becomes 1, and anything else becomes
    // 0.
    const float now = driver.getParameter(instance, kShoot);
    return driver.setParameter(instance, kShoot, now == 0.0f ? 1.0f : 0.0f);
  }
  const FFUInt32 press = driver.setParameter(instance, kShoot, 1.0f);
  // The release is sent even when the press failed, and one failure of the two is enough for
  // FF_FAIL.
  const FFUInt32 release = driver.setParameter(instance, kShoot, 0.0f);
  return press == FF_SUCCESS && release == FF_SUCCESS ? FF_SUCCESS : FF_FAIL;
}
