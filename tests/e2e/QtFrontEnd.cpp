#include "Session.h"

namespace e2e {

namespace {

class TQtFrontEnd final : public TFrontEnd {
public:
    std::string Name() const override { return "rotate3d"; }
    // The dpi is the X server's (Xft.dpi), which Qt reads.
    void Start(TChild& App, const std::string& Display, const std::string& LogPath, int Scale, int) const override {
        std::vector<std::string> Env{"DISPLAY=" + Display, "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=",
                                     "LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0"};
        if (Scale != 1) Env.push_back("QT_SCALE_FACTOR=" + std::to_string(Scale));
        App.Start(UnderEmulator({ROTATE3D_PROGRAM}), Env, LogPath);
    }
};

}  // namespace

const TFrontEnd& QtFrontEnd() {
    static const TQtFrontEnd Front;
    return Front;
}

}  // namespace e2e
