// The program's start-up: the application, its one window, the message loop.
#pragma once

#include <windows.h>

namespace rotate3d {

// Returns the program's exit status.
int RunProgram(HINSTANCE Instance, int CmdShow);

}  // namespace rotate3d
