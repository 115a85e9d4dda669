#include "support/ShowModules.h"

#include "platform/ffgl/FFGLEntry.h"
#include "platform/ffgl2/FFGL2Entry.h"
#include "support/LinkedShowAccess.h"
#include "support/LinkedShowAccess2.h"

const ShowModule& ffgl15Show() {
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
                                 &linked_show2::appOf,
                                 &linked_show2::windowOf,
                                 show_parameters::kParameterCount + 1};
  return module;
}
