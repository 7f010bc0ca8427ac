// The Windows program under Wine, in the prefix the test run made for it.
#pragma once

#include "Session.h"

namespace e2e {

const TFrontEnd& Win32FrontEnd();

}  // namespace e2e
