// The Windows program under Wine, in the prefix the test run made for it.
#pragma once

#include "Session.h"

namespace e2e {

const TFrontEnd& Win32FrontEnd();

// The environment every Windows program here runs in under Wine, in the
// prefix whose screen is at Dpi; its message boxes' texts go to its output.
std::vector<std::string> WineEnvironment(int Dpi = 96);

}  // namespace e2e
