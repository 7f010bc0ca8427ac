// The program as its Debian package installed it, under the root in
// ROTATE3D_INSTALLED_ROOT (deb_test.sh makes one): started as a desktop
// starts it, from its desktop entry's Exec line, in an X server of its own.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "Session.h"

namespace e2e {

namespace {

std::string Root() {
    const char* Value = std::getenv("ROTATE3D_INSTALLED_ROOT");
    return Value ? Value : "";
}

const std::string Share = "/usr/share";
const std::string EntryPath = Share + "/applications/" ROTATE3D_APP_ID ".desktop";

// The words of the entry's Exec line, field codes (%f, %U, ...) left out: the
// program opens no files. Entries with quoted arguments are not read here.
std::vector<std::string> ExecLine(const std::string& Path) {
    std::ifstream In(Path);
    std::vector<std::string> Words;
    for (std::string Line; std::getline(In, Line);) {
        if (Line.rfind("Exec=", 0) != 0) continue;
        std::istringstream Command(Line.substr(5));
        for (std::string Word; Command >> Word;)
            if (Word[0] != '%') Words.push_back(Word);
        break;
    }
    return Words;
}

// The value of a key of the entry's [Desktop Entry] group; empty where it has none.
std::string EntryValue(const std::string& Path, const std::string& Key) {
    std::ifstream In(Path);
    for (std::string Line; std::getline(In, Line);)
        if (Line.rfind(Key + "=", 0) == 0) return Line.substr(Key.size() + 1);
    return "";
}

// A bare program name looked up in the root's PATH, as a desktop does: an
// emulator in front of it would not search.
std::string InRootPath(const std::string& Program) {
    if (Program.find('/') != std::string::npos) return Program;
    for (const char* Dir : {"/usr/local/bin/", "/usr/bin/", "/bin/"})
        if (std::filesystem::exists(Root() + Dir + Program)) return Dir + Program;
    return Program;
}

class TInstalledFrontEnd final : public TFrontEnd {
public:
    std::string Name() const override { return "rotate3d"; }
    void Start(TChild& App, const std::string& Display, const std::string& LogPath, double, int) const override {
        std::vector<std::string> Exec = ExecLine(Root() + EntryPath);
        ASSERT_FALSE(Exec.empty()) << "no Exec line in " << Root() << EntryPath;
        Exec[0] = InRootPath(Exec[0]);
        std::vector<std::string> Argv{"chroot", Root()};
        for (const std::string& Word : UnderEmulator(Exec)) Argv.push_back(Word);
        App.Start(Argv, {"DISPLAY=" + Display, "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY="}, LogPath);
    }
};

}  // namespace

const TFrontEnd& FrontEnd() {
    static const TInstalledFrontEnd Front;
    return Front;
}

namespace {

// The first picture: the window at its place and size, its client area the
// whole X window (nothing manages it), the white drawing area of 289x289 at
// client (8, 8), and the window's face around it in one colour that is not white.
TEST_F(Rotate3d, InstalledProgramStartsFromItsDesktopEntryWithItsFirstPicture) {
    ASSERT_FALSE(Root().empty()) << "ROTATE3D_INSTALLED_ROOT names no root: run deb_test.sh";
    EXPECT_EQ(Window_.X, rotate3d::FormBounds.Left);
    EXPECT_EQ(Window_.Y, rotate3d::FormBounds.Top);
    EXPECT_EQ(Window_.Width, rotate3d::FormBounds.Width);
    EXPECT_EQ(Window_.Height, rotate3d::FormBounds.Height);
    EXPECT_EQ(Client_.X, Window_.X);
    EXPECT_EQ(Client_.Y, Window_.Y);
    EXPECT_EQ(TextHeight_, rotate3d::DesignFontHeight);
    const rotate3d::TBounds PaintBox = Bounds(rotate3d::TControl::PaintBox1);
    EXPECT_EQ(PaintBox.Left, 8);
    EXPECT_EQ(PaintBox.Top, 8);
    ASSERT_EQ(LastArea_.size(), QSize(289, 289));
    EXPECT_EQ(CheckWhite(LastArea_), "");

    const TShot Shot = Screenshot(Server_->Display(), Dir_ + "/face.png", Window_.X, Window_.Y, Window_.Width,
                                  Window_.Height);
    ASSERT_TRUE(Shot.Valid());
    const unsigned Face = Shot.At(Client_.X, Client_.Y);
    EXPECT_NE(Face, White);
    for (int Y = 0; Y < 8 + 289 + 8; ++Y)
        for (int X : {0, 7, 8 + 289, 8 + 289 + 6})
            ASSERT_EQ(Shot.At(Client_.X + X, Client_.Y + Y), Face) << "the face at client (" << X << ", " << Y << ")";
}

TEST_F(Rotate3d, InstalledProgramOffersTheInstalledIcon) {
    const auto FileOf = [](int Size) {
        const std::string S = std::to_string(Size);
        return Root() + Share + "/icons/hicolor/" + S + "x" + S + "/apps/" ROTATE3D_APP_ID ".png";
    };
    EXPECT_EQ(CheckWindowIcons(WindowIconsOnceOffered(Server_->Display(), Main_), Front_->IconSizes(), FileOf), "");
}

// Docks and task bars that match windows by WM_CLASS tie the window to its
// launcher through the entry's StartupWMClass: the window's class is that.
TEST_F(Rotate3d, InstalledProgramsWindowClassIsTheEntrysStartupWMClass) {
    const std::string Class = EntryValue(Root() + EntryPath, "StartupWMClass");
    EXPECT_EQ(Class, "rotate3d");
    const TRunResult Prop = e2e::Run({"xprop", "-id", Main_, "WM_CLASS"}, Server_->Display());
    ASSERT_EQ(Prop.Status, 0) << Prop.Out;
    EXPECT_EQ(Prop.Out, "WM_CLASS(STRING) = \"rotate3d\", \"" + Class + "\"\n");
}

}  // namespace
}  // namespace e2e
