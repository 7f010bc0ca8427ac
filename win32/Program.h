// The program's start-up: the command line, the application, its one
// window, the message loop.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace rotate3d {

// Returns the program's exit status.
int RunProgram(HINSTANCE Instance, int CmdShow);

// The arguments after the program's name in CommandLine, split as Windows
// splits a command line (CommandLineToArgvW), in UTF-8.
std::vector<std::string> ArgumentsOf(const wchar_t* CommandLine);

}  // namespace rotate3d
