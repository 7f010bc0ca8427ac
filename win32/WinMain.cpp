// rotate3d.exe's entry point.
#include <windows.h>

#include "Program.h"

// Passes RunProgram's result to Windows as the process's exit status.
int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, PWSTR, int CmdShow) {
    return rotate3d::RunProgram(Instance, CmdShow);
}
