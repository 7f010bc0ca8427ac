// The scenarios every front end shares, against the Windows program under Wine.
#include "Session.h"
#include "Win32FrontEnd.h"

namespace e2e {

const TFrontEnd& FrontEnd() { return Win32FrontEnd(); }

}  // namespace e2e
