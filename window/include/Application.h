// Texts the program derives from its executable's name and its errors.
#pragma once

#include <string>
#include <string_view>

namespace rotate3d {

// The window caption: the file name without its directory and without the
// part from its last "." on ("a.b.exe" gives "a.b").
std::string CaptionFromPath(std::string_view Path);

// A front end's own case mapping: the text with every letter in lower case,
// UTF-8 in and out.
using TLowerCase = std::string (*)(std::string_view Text);

// The application title, which captions the error box: the file name cut at
// its first "." with every letter after the first lowered by LowerCase
// ("DEMO.EXE" gives "Demo").
std::string ApplicationTitle(std::string_view Path, TLowerCase LowerCase);

// The error box's text: the message, with a full stop added when it is not
// empty and its last character sorts after ".".
std::string ErrorReportText(std::string_view Message);

}  // namespace rotate3d
