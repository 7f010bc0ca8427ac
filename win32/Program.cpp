/*
 * Turns the command line into either one message box or a running main window, and returns the
 * exit status. A command other than Run is answered before COM, the common controls or the window
 * are set up. Otherwise one message loop serves the window until a quit message ends it.
 */
#include "Program.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <exception>

#include "Application.h"
#include "CommandLine.h"
#include "FloatingPoint.h"
#include "MainWindow.h"
#include "WideText.h"

namespace rotate3d {

std::vector<std::string> ArgumentsOf(const wchar_t* CommandLine) {
    int Count = 0;
    LPWSTR* Split = CommandLineToArgvW(CommandLine, &Count);
    std::vector<std::string> Arguments;
    // Index 0 is the program itself: with two arguments Count is 3, and 1 and 2 are kept. A failed
    // split is null and gives an empty list.
    for (int I = 1; Split && I < Count; ++I) Arguments.push_back(Narrow(Split[I]));
    LocalFree(Split);
    return Arguments;
}

int RunProgram(HINSTANCE Instance, int CmdShow) {
    // No console to print to: the answer comes in a box, as errors do.
    const TCommandLine Line = ParseCommandLine(ArgumentsOf(GetCommandLineW()), TConventions::Windows);
    if (Line.Command != TCommand::Run) {
        const TAnswer Answer = AnswerTo(Line, TConventions::Windows);
        MessageBoxW(nullptr, Widen(Answer.Text).c_str(), Widen(ApplicationTitle(ModulePath(), LowerCase)).c_str(),
                    (Answer.IsError ? MB_ICONSTOP : MB_ICONINFORMATION) | MB_OK);
        return Answer.Status;
    }
    SetUpFloatingPoint();
    // COM, for the notes screen readers read (Accessible.h); none is no failure.
    struct TCom {
        // S_FALSE, COM already up on this thread, also counts as success and needs its
        // CoUninitialize. Com stands outside the try block, so it outlives Form1.
        const bool Up = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        ~TCom() {
            if (Up) CoUninitialize();
        }
    } Com;
    // Registers the track bar's class, without which the TMainWindow constructor throws.
    const INITCOMMONCONTROLSEX Controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&Controls);
    try {
        TMainWindow Form1(Instance);
        ShowWindow(Form1.Handle(), CmdShow);
        UpdateWindow(Form1.Handle());
        MSG Message;
        BOOL Got;
        // GetMessageW returns 0 for WM_QUIT but -1 on failure, which a plain truth test would take
        // for a message.
        while ((Got = GetMessageW(&Message, nullptr, 0, 0)) > 0) {
            if (Form1.PreTranslate(Message)) continue;
            TranslateMessage(&Message);
            DispatchMessageW(&Message);
        }
        return Got < 0 ? 1 : static_cast<int>(Message.wParam);
    } catch (const std::exception& Error) {
        // The window could not be made: nothing to go on with.
        MessageBoxW(nullptr, Widen(ErrorReportText(Error.what())).c_str(),
                    Widen(ApplicationTitle(ModulePath(), LowerCase)).c_str(), MB_ICONSTOP | MB_OK);
        return 1;
    }
}

}  // namespace rotate3d
