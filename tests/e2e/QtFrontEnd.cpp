#include "Session.h"

#include <sstream>

namespace e2e {

namespace {

class TQtFrontEnd final : public TFrontEnd {
public:
    explicit TQtFrontEnd(std::vector<std::string> Launcher = {}, std::string Program = ROTATE3D_PROGRAM)
        : Launcher_(std::move(Launcher)), Program_(std::move(Program)) {}
    std::string Name() const override { return "rotate3d"; }
    // The dpi is the X server's (Xft.dpi), which Qt reads.
    void Start(TChild& App, const std::string& Display, const std::string& LogPath, double Scale, int) const override {
        std::vector<std::string> Env{"DISPLAY=" + Display, "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=",
                                     "LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"};
        if (Scale != 1) {
            std::ostringstream Factor;  // 1.25, 2: as a user writes it
            Factor << Scale;
            Env.push_back("QT_SCALE_FACTOR=" + Factor.str());
        }
        // The launcher (unshare, say) goes before the emulator of a cross build.
        std::vector<std::string> Argv = Launcher_;
        for (std::string& Word : UnderEmulator({Program_})) Argv.push_back(std::move(Word));
        App.Start(Argv, Env, LogPath);
    }

private:
    std::vector<std::string> Launcher_;
    std::string Program_;
};

}  // namespace

const TFrontEnd& QtFrontEnd() {
    static const TQtFrontEnd Front;
    return Front;
}

std::string QtProgram() { return ROTATE3D_PROGRAM; }

std::unique_ptr<TFrontEnd> LaunchedQtFrontEnd(std::vector<std::string> Launcher, std::string Program) {
    return std::make_unique<TQtFrontEnd>(std::move(Launcher), Program.empty() ? QtProgram() : std::move(Program));
}

}  // namespace e2e
