#include "Win32FrontEnd.h"

#include <chrono>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

// The tests' own prefix, with its screen at Dpi (LogPixels): the one at 96,
// or one beside it for each other dpi.
std::string PrefixAt(int Dpi) { return Dpi == 96 ? WINE_PREFIX : WINE_PREFIX "-" + std::to_string(Dpi) + "dpi"; }

class TWin32FrontEnd final : public TFrontEnd {
public:
    std::string Name() const override { return "rotate3d.exe"; }

    void Start(TChild& App, const std::string& Display, const std::string& LogPath, double Scale,
               int Dpi) const override {
        EXPECT_EQ(Scale, 1) << "Wine is not scaled here";
        Dpi_ = Dpi;
        std::vector<std::string> Env = WineEnvironment(Dpi);
        Env.push_back("DISPLAY=" + Display);
        App.Start({"wine", ROTATE3D_WIN32_EXE}, Env, LogPath);
    }

    // Wine answers a ping as it reads its X events, which it does once the
    // thread's queue is empty, so the second of two comes after every
    // handler of the input before them has run.
    bool AnswersPings() const override { return true; }

    // Wine lets the X pointer go from the panel's confinement only when its
    // driver gets round to the freed clip, after the box is up; a move that
    // comes before is still the panel's and turns it once OK is pressed. The
    // X server tells the harness nothing of that grab, so it is waited out.
    void BoxShown() const override { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

    // Wine hands window managers the class icon at the system's two sizes,
    // the small icon's and the large one's.
    std::vector<int> IconSizes() const override { return {16, 32}; }

    // One test at a time uses the prefix: its server goes with the test, and
    // with it the services Wine started on that test's display.
    void CleanUp() const override {
        Run({"wineserver", "-k"}, "", WaitTimeout, WineEnvironment(Dpi_));
        Run({"wineserver", "-w"}, "", WaitTimeout, WineEnvironment(Dpi_));
    }

    // Wine draws the frame of an unmanaged window itself and sizes it by its
    // own drag loop: the bottom-right corner dragged out with the mouse.
    void Resize(const TSession& S, int Width, int Height) const override {
        const TGeometry W = S.Xdo_->Geometry(S.Main_);
        S.Xdo_->MoveTo(W.X + W.Width - 1, W.Y + W.Height - 1);
        S.Xdo_->Down(1);
        S.Xdo_->MoveTo(W.X + Width - 1, W.Y + Height - 1);
        S.Xdo_->Up(1);
    }

    // trace:msgbox:MSGBOX_OnInit L"Floating point division by zero."
    std::optional<std::vector<std::string>> BoxMessages(const std::string& Log) const override {
        std::vector<std::string> Said;
        std::istringstream In(Log);
        const std::string Mark = "MSGBOX_OnInit L\"";
        for (std::string Line; std::getline(In, Line);) {
            const size_t At = Line.find(Mark);
            if (At == std::string::npos) continue;
            const std::string Text = Line.substr(At + Mark.size());
            Said.push_back(Text.substr(0, Text.rfind('"')));
        }
        return Said;
    }

private:
    mutable int Dpi_ = 96;  // of the prefix the last program ran in
};

}  // namespace

// The msgbox trace is the one way to read a message box's text from outside.
std::vector<std::string> WineEnvironment(int Dpi) {
    return {"WINEPREFIX=" + PrefixAt(Dpi), "WINEARCH=win32", "WINEDEBUG=-all,trace+msgbox",
            "WINEDLLOVERRIDES=mscoree,mshtml="};
}

const TFrontEnd& Win32FrontEnd() {
    static const TWin32FrontEnd Front;
    return Front;
}

}  // namespace e2e
