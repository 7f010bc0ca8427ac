// Windows speaks UTF-16; the window logic keeps its texts in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace rotate3d {

std::wstring Widen(std::string_view Utf8);
std::string Narrow(std::wstring_view Utf16);

// Every letter of the UTF-8 text in lower case, by Windows' own case mapping.
std::string LowerCase(std::string_view Utf8);

// The full path of the running executable (GetModuleFileNameW), in UTF-8.
std::string ModulePath();

}  // namespace rotate3d
