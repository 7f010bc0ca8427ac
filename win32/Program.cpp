#include "Program.h"

#include <commctrl.h>

#include <exception>

#include "Application.h"
#include "FloatingPoint.h"
#include "MainWindow.h"
#include "WideText.h"

namespace rotate3d {

int RunProgram(HINSTANCE Instance, int CmdShow) {
    SetUpFloatingPoint();
    const INITCOMMONCONTROLSEX Controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&Controls);
    try {
        TMainWindow Form1(Instance);
        ShowWindow(Form1.Handle(), CmdShow);
        UpdateWindow(Form1.Handle());
        MSG Message;
        BOOL Got;
        while ((Got = GetMessageW(&Message, nullptr, 0, 0)) > 0) {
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
