/*
 * Turns an FFGL 2 instance handle into the plugin, App and window behind it, each lookup going
 * through pluginOf and its null check, and feeds a spectrum to an instance one element at a time.
 */
#include "support/LinkedFFGL2ShowAccess.h"

#include <stdexcept>

#include "bridge/ofFFGLWindow.h"
#include "host/ofFFGL2Plugin.h"
#include "platform/ffgl2/FFGL2Entry.h"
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

// A refused write ends the loop, so the bins before it stay written and the later ones are not
// sent. An empty `bins` makes no call and answers true.
bool writeSpectrum(FFInstanceID instance, FFUInt32 parameter, const std::vector<float>& bins) {
  for (size_t k = 0; k < bins.size(); ++k) {
    SetParameterElementValueStruct record{parameter, static_cast<FFUInt32>(k),
                                          ffNumber(ffFloatToBits(bins[k]))};
    if (ffgl2::plugMain(FF_SET_PARAMETER_ELEMENT_VALUE, ffPointer(&record), instance).UIntValue !=
        FF_SUCCESS)
      return false;
  }
  return true;
}

}  // namespace linked_ffgl2_show
