// Qt's case mapping, which the application title lowers its letters by.
#pragma once

#include <string>
#include <string_view>

namespace rotate3d {

// Every letter of the UTF-8 text in lower case, by QString::toLower.
std::string LowerCase(std::string_view Utf8);

}  // namespace rotate3d
