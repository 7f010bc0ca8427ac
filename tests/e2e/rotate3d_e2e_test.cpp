// What only the Qt program does: a scaled screen, the move Qt hands on once
// more after an error box, the place X reports for a release under the box,
// the slider's own thumb. The scenarios every front end shares are in
// Scenarios.cpp.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Session.h"

namespace e2e {

const TFrontEnd& FrontEnd() { return QtFrontEnd(); }

namespace {

using iRotate::TPoint;
using iRotate::TRect;
using rotate3d::TControl;

// ---- A high-DPI screen ------------------------------------------------------------

// Qt scaled by 2 (on a screen large enough for the doubled window), as on a
// Wayland output of scale 2: the window is twice its size in Qt's pixels, but
// the program draws and is driven in device pixels. The font is 24 of them
// high, the layout scaled by it; the picture is the back buffer pixel for
// pixel, the input lands on its pixels and the confinement covers the
// panel's client area.
class Scaled : public Rotate3d {
protected:
    void SetUp() override {
        Scale_ = 2;
        Rotate3d::SetUp();
    }
};

TEST_F(Scaled, WindowAtTwiceTheSize) {
    EXPECT_EQ(Window_.Width, 2 * rotate3d::FormBounds.Width);
    EXPECT_EQ(Window_.Height, 2 * rotate3d::FormBounds.Height);
}

TEST_F(Scaled, RectangleAndTurnDrawnPixelForPixel) {
    const TRect R{50, 60, 230, 210};
    SelectRect(R);
    Drag(TControl::Panel2, {50, 50}, {62, 57});
    ASSERT_TRUE(WaitForTurn("turned", {R, 36, 0, 21}));
}

TEST_F(Scaled, ConfinementCoversThePanel) {
    const TRect Panel = ScreenRect(TControl::Panel2);
    MoveTo(TControl::Panel2, {60, 60});
    Xdo_->Down(1);
    ASSERT_TRUE(PointerConfinedTo(Panel));
    Xdo_->MoveTo(2559, 2047);
    TPointerPos P = Xdo_->Pointer();
    EXPECT_TRUE(P.X == Panel.Right - 1 && P.Y == Panel.Bottom - 1) << "(" << P.X << ", " << P.Y << ")";
    Xdo_->MoveBy(-3000, -3000);
    P = Xdo_->Pointer();
    EXPECT_TRUE(P.X == Panel.Left && P.Y == Panel.Top) << "(" << P.X << ", " << P.Y << ")";
    Xdo_->Up(1);
    ASSERT_TRUE(PointerReaches(2, 2)) << "still confined after the release";
}

// ---- A fractional scale -----------------------------------------------------------

// QT_SCALE_FACTOR between whole numbers: Qt's pixel edges fall between the
// device's, and the layout is in device pixels for a dpi of 96 times the
// factor. Pushed far beyond each edge with the button held, the pointer stops
// on the panel's outermost pixel row or column as drawn, never one beyond or
// short of it, and it is free again after the release.
struct TScaleCase {
    const char* Name;
    double Factor;
};

class FractionalScale : public Rotate3d, public ::testing::WithParamInterface<TScaleCase> {
protected:
    void SetUp() override {
        Scale_ = GetParam().Factor;
        Rotate3d::SetUp();
    }
};

TEST_P(FractionalScale, PanelDragStopsThePointerOnThePanelsOutermostPixels) {
    const TShot Shot = Screenshot(Server_->Display(), Dir_ + "/panels.png", Window_.X, Window_.Y, Window_.Width,
                                  Window_.Height);
    ASSERT_TRUE(Shot.Valid());
    // The form's own colour, where no control is.
    const unsigned Form = Shot.At(Window_.X + Window_.Width - 1, Window_.Y + Window_.Height - 1);
    for (const TControl Panel : {TControl::Panel1, TControl::Panel2}) {
        SCOPED_TRACE(rotate3d::PanelCaption(Panel));
        const TRect Drawn = ScreenRect(Panel);
        const TPointerPos Middle{(Drawn.Left + Drawn.Right) / 2, (Drawn.Top + Drawn.Bottom) / 2};
        // The panel's frame is its outermost pixels, the form's colour just beyond them.
        for (const auto& [Inside, Beyond] :
             {std::pair<TPointerPos, TPointerPos>{{Drawn.Left, Middle.Y}, {Drawn.Left - 1, Middle.Y}},
              {{Drawn.Right - 1, Middle.Y}, {Drawn.Right, Middle.Y}},
              {{Middle.X, Drawn.Top}, {Middle.X, Drawn.Top - 1}},
              {{Middle.X, Drawn.Bottom - 1}, {Middle.X, Drawn.Bottom}}}) {
            EXPECT_NE(Shot.At(Inside.X, Inside.Y), Form)
                << "no frame at (" << Inside.X << ", " << Inside.Y << "); " << Dir_ << "/panels.png";
            EXPECT_EQ(Shot.At(Beyond.X, Beyond.Y), Form)
                << "drawn at (" << Beyond.X << ", " << Beyond.Y << "); " << Dir_ << "/panels.png";
        }
        struct TPush {
            const char* Edge;
            int DX, DY;
            TPointerPos Stop;
        };
        const TPush Pushes[] = {{"left", -3000, 0, {Drawn.Left, Middle.Y}},
                                {"right", 3000, 0, {Drawn.Right - 1, Middle.Y}},
                                {"top", 0, -3000, {Middle.X, Drawn.Top}},
                                {"bottom", 0, 3000, {Middle.X, Drawn.Bottom - 1}}};
        Xdo_->MoveTo(Middle.X, Middle.Y);
        Xdo_->Down(1);
        if (!PointerConfinedTo(Drawn)) {
            const TPointerPos P = Xdo_->Pointer();
            FAIL() << "pushed to (2, 2) the pointer is at (" << P.X << ", " << P.Y << "), out of the panel drawn at "
                   << Drawn.Left << ".." << Drawn.Right - 1 << " x " << Drawn.Top << ".." << Drawn.Bottom - 1;
        }
        for (const TPush& Push : Pushes) {
            Xdo_->MoveTo(Middle.X, Middle.Y);
            Xdo_->MoveBy(Push.DX, Push.DY);
            const TPointerPos P = Xdo_->Pointer();
            EXPECT_TRUE(P.X == Push.Stop.X && P.Y == Push.Stop.Y)
                << Push.Edge << ": at (" << P.X << ", " << P.Y << "), want (" << Push.Stop.X << ", " << Push.Stop.Y
                << ") of the panel drawn at " << Drawn.Left << ".." << Drawn.Right - 1 << " x " << Drawn.Top << ".."
                << Drawn.Bottom - 1;
        }
        Xdo_->Up(1);
        ASSERT_TRUE(PointerReaches(2, 2)) << "still confined after the release";
    }
}

INSTANTIATE_TEST_SUITE_P(Factors, FractionalScale,
                         ::testing::Values(TScaleCase{"OneAndAQuarter", 1.25}, TScaleCase{"OneAndAHalf", 1.5},
                                           TScaleCase{"OneAndThreeQuarters", 1.75}, TScaleCase{"Two", 2}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---- Screens that say odd things about their dpi --------------------------------

// Xft.dpi as a user may have set it by mistake. A value beyond what a screen
// can have is taken to the nearer end of the range, and the program says so
// once; one that is no positive number means no setting, 96. A screen large
// enough for the window at the top of the range.
struct TDpiCase {
    const char* Name;
    const char* XftDpi;
    int Used;     // the dpi the window is laid out at
    double Said;  // the value the program says it took in, 0 where it says nothing
};

class OddDpi : public Rotate3d, public ::testing::WithParamInterface<TDpiCase> {
protected:
    void SetUp() override {
        ServerScreen_ = "4608x3328x24";
        XftDpi_ = GetParam().XftDpi;
        Rotate3d::SetUp();
    }
};

TEST_P(OddDpi, IsTakenIntoTheRangeAndSaidOnce) {
    const TDpiCase& C = GetParam();
    EXPECT_EQ(TextHeight_, rotate3d::ScaledFontHeight(rotate3d::DesignFontHeight, C.Used))
        << "the font measures for another dpi";
    const std::string Log = this->Log();
    const std::string Message = rotate3d::DpiTakenInMessage(C.Said, C.Used) + "\n";
    const size_t First = Log.find(Message);
    if (C.Said > 0) {
        EXPECT_NE(First, std::string::npos) << Log;
        EXPECT_EQ(Log.find(Message, First + 1), std::string::npos) << "said more than once:\n" << Log;
    } else {
        EXPECT_EQ(Log.find("dpi"), std::string::npos) << Log;
    }
    const TRect R{Bounds(TControl::PaintBox1).Width / 6, 20, Bounds(TControl::PaintBox1).Width / 2, 60};
    SelectRect(R);
    Drag(TControl::Panel1, {10, 10}, {12, 11});
    ASSERT_TRUE(WaitForTurn("turned", {R, 6, 3, 0}));
}

INSTANTIATE_TEST_SUITE_P(Values, OddDpi,
                         ::testing::Values(TDpiCase{"Huge", "100000", 960, 100000},
                                           TDpiCase{"JustOver", "961", 960, 961}, TDpiCase{"AtTheTop", "960", 960, 0},
                                           TDpiCase{"AtTheBottom", "24", 24, 0}, TDpiCase{"JustUnder", "23", 24, 23},
                                           TDpiCase{"One", "1", 24, 1}, TDpiCase{"Zero", "0", 96, 0},
                                           TDpiCase{"Negative", "-144", 96, 0}, TDpiCase{"NotANumber", "large", 96, 0}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---- A server without MIT-SHM ------------------------------------------------------

// The drawing area then goes through Qt's own repaint; asking for the missing
// extension would have closed the program's connection.
class WithoutSharedMemory : public Rotate3d {
protected:
    void SetUp() override {
        ServerOptions_ = {"-extension", "MIT-SHM"};
        Rotate3d::SetUp();
    }
};

TEST_F(WithoutSharedMemory, RectangleAndTurnDrawnPixelForPixel) {
    const TRect R{50, 60, 230, 210};
    SelectRect(R);
    Drag(TControl::Panel1, {50, 50}, {62, 57});
    ASSERT_TRUE(WaitForTurn("turned", {R, 36, 21, 0}));
}

// ---- Apart from the server's IPC namespace -------------------------------------

// A program in a container with the host's X socket but not its IPC
// namespace: a segment id names another segment, or none, on the server's
// side, so the back buffer goes by a file descriptor, which names the same
// memory in both. Each side first makes segments of its own (System V ids
// start at 0 in a new namespace), so that the ids the program could make
// name other memory where the server is.
struct TIpcCase {
    const char* Name;
    int ServerSegments, ServerSize;    // made in the server's namespace before it starts
    int ProgramSegments, ProgramSize;  // in the program's before it starts
};

// Runs the rest of the command line in a new IPC namespace holding Count
// segments of Size bytes, all zero.
std::vector<std::string> InIpcNamespaceWith(int Count, int Size) {
    std::vector<std::string> Launcher{"unshare", "-i"};
    // Without root a user namespace of its own lets it make the IPC one.
    if (geteuid() != 0) Launcher.insert(Launcher.begin() + 1, "-r");
    const std::string Make = "for i in $(seq " + std::to_string(Count) + "); do ipcmk -M " + std::to_string(Size) +
                             " -p 0600 >/dev/null || exit 125; done; exec \"$@\"";
    Launcher.insert(Launcher.end(), {"sh", "-c", Make, "sh"});
    return Launcher;
}

class ApartFromTheServersIpc : public ::testing::TestWithParam<TIpcCase>, protected TSession {
protected:
    void SetUp() override {
        const TIpcCase& C = GetParam();
        ServerLauncher_ = InIpcNamespaceWith(C.ServerSegments, C.ServerSize);
        Launched_ = LaunchedQtFrontEnd(InIpcNamespaceWith(C.ProgramSegments, C.ProgramSize));
        Begin(*Launched_, TestDir());
    }
    void TearDown() override { End(HasFailure()); }

    std::unique_ptr<TFrontEnd> Launched_;
};

TEST_P(ApartFromTheServersIpc, RectangleAndTurnDrawnPixelForPixel) {
    const TRect R{50, 60, 230, 210};
    SelectRect(R);
    Drag(TControl::Panel1, {50, 50}, {62, 57});
    ASSERT_TRUE(WaitForTurn("turned", {R, 36, 21, 0}));
    Drag(TControl::Panel2, {50, 50}, {45, 53});
    ASSERT_TRUE(WaitForTurn("turned_again", {R, 21, 21, 9}));
}

INSTANTIATE_TEST_SUITE_P(Namespaces, ApartFromTheServersIpc,
                         ::testing::Values(
                             // The program's first id names a larger segment there: its bytes would show.
                             TIpcCase{"ServerHoldsALargerSegmentAtTheProgramsId", 8, 1 << 20, 0, 0},
                             // A smaller one: every put of the picture would fail, the area stay white.
                             TIpcCase{"ServerHoldsASmallerSegmentAtTheProgramsId", 8, 4096, 0, 0},
                             // The other way round: the program's namespace is the fuller one, its
                             // id the ninth, which the server's holds too.
                             TIpcCase{"ProgramsIdsRunAheadIntoTheServersSegments", 16, 1 << 20, 8, 4096}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---- Names the caption rule leaves nothing of, or that do not decode ------------

// The program copied under another name. The caption is the name less the
// part from its last ".", the error box's title the part before its first;
// where that is empty the window manager is given no name, not Qt's
// application name in its place. A name's bytes that do not decode become
// U+FFFD, and the rule applies as to any other.
struct TNameCase {
    const char* Name;
    const char* File;
    const char* Caption;
    const char* Title;
    friend void PrintTo(const TNameCase& C, std::ostream* Os) { *Os << C.Name; }
};

class RenamedProgram : public ::testing::TestWithParam<TNameCase>, protected TSession {
protected:
    void SetUp() override {
        const std::string Dir = TestDir();
        Copy_ = Dir + "/" + GetParam().File;
        std::filesystem::copy_file(QtProgram(), Copy_, std::filesystem::copy_options::overwrite_existing);
        Launched_ = LaunchedQtFrontEnd({}, Copy_);
        Begin(*Launched_, Dir);
    }
    void TearDown() override {
        End(HasFailure());
        std::filesystem::remove(Copy_);
    }

    std::string Copy_;
    std::unique_ptr<TFrontEnd> Launched_;
};

TEST_P(RenamedProgram, CaptionsTheWindowAndTheErrorBoxByTheRule) {
    EXPECT_EQ(Xdo_->Name(Main_), GetParam().Caption);
    // A turn about X, then the distance to 0: the error box.
    SelectRect({40, 190, 240, 270});
    Drag(TControl::Panel1, {60, 60}, {61, 60});
    Keys("Right", 500);
    std::vector<std::string> Up;
    for (const auto Deadline = Clock::now() + WaitTimeout; Up.empty() && Clock::now() < Deadline && App_.Alive();) {
        std::this_thread::sleep_for(50ms);
        Up = Boxes();
    }
    ASSERT_EQ(Up.size(), 1u) << "want the one error box";
    EXPECT_EQ(Xdo_->Name(Up.front()), GetParam().Title);
    ScreenshotAll("error_box");
    ASSERT_TRUE(Answer(Up.front()));
}

INSTANTIATE_TEST_SUITE_P(Names, RenamedProgram,
                         ::testing::Values(TNameCase{"Hidden", ".hidden", "", ""},
                                           TNameCase{"Undecodable", "\xffROT.exe", "\uFFFDROT", "\uFFFDrot"},
                                           TNameCase{"DotsAndCapitals", "A.B.EXE", "A.B", "A"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// ---- The X server gone -------------------------------------------------------------

// The server dies during a panel drag, the pointer confined and the picture
// turning: the program ends at once with status 1 and Qt's word for it, and
// no sanitizer has anything to say of the libraries it leaves as they are.
TEST_F(Rotate3d, ALostServerMidDragEndsTheProgramWithStatusOne) {
    SelectRect({50, 60, 230, 210});
    MoveTo(TControl::Panel1, {50, 50});
    Xdo_->Down(1);
    for (int X = 52; X <= 60; X += 2) MoveTo(TControl::Panel1, {X, 50});
    ASSERT_TRUE(WaitForTurn("turning", {{50, 60, 230, 210}, 30, 0, 0}));
    const auto Killed = Clock::now();
    Server_->Kill();
    while (App_.Alive() && Clock::now() < Killed + WaitTimeout) std::this_thread::sleep_for(5ms);
    const auto Took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Killed);
    EXPECT_EQ(App_.HowItEnded(), "exited with status 1");
    EXPECT_LT(Took, 1s) << Took.count() << " ms to end";
    const std::string Log = this->Log();
    EXPECT_NE(Log.find("The X11 connection broke"), std::string::npos) << Log;
    EXPECT_EQ(Log.find("Sanitizer"), std::string::npos) << Log;
    std::cout << "ended " << Took.count() << " ms after the server\n";
}

// ---- The failed move handed on again --------------------------------------------

// A press in a panel at distance 0, a move that fails, the release and a move
// off the window, all queued before the box is up: once the box has gone, Qt
// hands the window that failed move again (same time stamp, same place). It
// is no move of the user's; were it turned, the same error would come back
// after every OK, for ever.
TEST_F(Rotate3d, TheFailedMoveHandedOnAgainAfterOkBringsNoBox) {
    Keys("Right", 500);
    ASSERT_TRUE(WaitForTurn("distance0", {{0, 0, 1, 1}, 0, 0, 0, 0}));
    SelectRect({40, 190, 240, 270});
    const TPointerPos P = At(TControl::Panel1, 60, 60);
    const auto S = [](int V) { return std::to_string(V); };
    Xdo_->Do({"mousemove", S(P.X), S(P.Y), "mousedown", "1", "mousemove", S(P.X + 2), S(P.Y - 5), "mouseup", "1",
              "mousemove", "1000", "900"});
    const std::string Box = WaitForBox();
    ASSERT_FALSE(Box.empty()) << "no error box for a turn about X at distance 0";
    ASSERT_TRUE(Answer(Box));
    const std::string Again = WaitForBox(2s);
    EXPECT_TRUE(Again.empty()) << "another box came up after OK, with no move of the user's";
    if (!Again.empty()) ScreenshotAll("box_again");
}

// At distance 0 a drag in XY whose first move fails, its button let go at
// (70, 64) while the box is up.
class ButtonLetGoUnderTheBox : public Rotate3d {
protected:
    const TRect Rect_{40, 190, 240, 270};

    // The box's caption; empty, with the test failed, where none came.
    std::string DragIntoTheBox() {
        Keys("Right", 500);
        EXPECT_TRUE(WaitForTurn("distance0", {{0, 0, 1, 1}, 0, 0, 0, 0}));
        SelectRect(Rect_);
        MoveTo(TControl::Panel1, {60, 60});
        Xdo_->Down(1);
        MoveTo(TControl::Panel1, {65, 60});
        std::string Box = WaitForBox();
        EXPECT_FALSE(Box.empty()) << "no error box for a turn about X at distance 0";
        MoveTo(TControl::Panel1, {70, 64});
        Xdo_->Up(1);
        return Box;
    }
};

// The X server tells where a button went up while the box was up: the drag
// ends there, not where the pointer has gone by OK, nor where a later click
// of the same button let go.
TEST_F(ButtonLetGoUnderTheBox, TheDragEndsWhereTheButtonWentUp) {
    const std::string Box = DragIntoTheBox();
    ASSERT_FALSE(Box.empty());
    // A click on the box's face, away from its button.
    const TGeometry B = Xdo_->Geometry(Box);
    Xdo_->MoveTo(B.X + 4, B.Y + 4);
    Xdo_->Down(1);
    Xdo_->Up(1);
    MoveTo(TControl::Panel1, {90, 80});
    ASSERT_TRUE(Answer(Box));
    ASSERT_TRUE(PointerReaches(2, 2)) << "the pointer is confined again with no button held";
    // 10 pixels right of the press, 4 down: 30 degrees about X and 12 about Y.
    Keys("End");
    ASSERT_TRUE(WaitForTurn("after_ok_end", {Rect_, 30, 12, 0, 1000}));
}

// Each box watches the releases afresh. The first box sees its drag's
// release; the second drag's release is queued with the move that fails, so
// Qt takes it before that box is up and the watch never sees it: that drag
// ends where the pointer is, which is where the button went up, never where
// the first box's release was.
TEST_F(ButtonLetGoUnderTheBox, ASecondBoxsDragEndsWithoutTheFirstBoxsRelease) {
    const std::string First = DragIntoTheBox();
    ASSERT_FALSE(First.empty());
    ASSERT_TRUE(Answer(First));

    const TPointerPos Press = At(TControl::Panel1, 60, 60), Release = At(TControl::Panel1, 62, 55);
    const auto S = [](int V) { return std::to_string(V); };
    Xdo_->Do({"mousemove", S(Press.X), S(Press.Y), "mousedown", "1", "mousemove", S(Release.X), S(Release.Y), "mouseup",
              "1"});
    const std::string Second = WaitForBox();
    ASSERT_FALSE(Second.empty()) << "no error box for the second drag";
    ASSERT_TRUE(Answer(Second));
    ASSERT_TRUE(PointerReaches(2, 2)) << "the pointer is confined again with no button held";
    // 10 right and 4 down, then 2 right and 5 up: 36 degrees about X and -3 about Y.
    Keys("End");
    ASSERT_TRUE(WaitForTurn("after_ok_end", {Rect_, 36, -3, 0, 1000}));
}

// ---- The slider's thumb ------------------------------------------------------------

// Qt's Fusion style draws a thumb 15 pixels long: at the minimum it covers
// the slider's pixels 0..14, at the maximum 106..120.

// A click on the thumb at either end, and a drag of it past the end, leave
// the position as it was and redraw: the rectangle just dragged out, a plain
// outline, then shows as the rotated redraw draws it.
TEST_F(Rotate3d, TheThumbAtEitherEndRedrawsOnAClickAndADragPastTheEnd) {
    const TRect R{60, 70, 200, 190};
    const struct {
        const char* Key;
        int End, Thumb, Outward;
    } Ends[] = {{"Home", -1000, 7, -40}, {"End", 1000, 113, 40}};
    for (const auto& E : Ends) {
        Keys(E.Key);
        SelectRect(R, std::string(E.Key) + "_click_rect");
        MoveTo(TControl::TrackBar1, {E.Thumb, 16});
        Xdo_->Down(1);
        Xdo_->Up(1);
        ASSERT_TRUE(WaitForTurn(std::string(E.Key) + "_click", {R, 0, 0, 0, E.End})) << "no redraw";
        SelectRect(R, std::string(E.Key) + "_drag_rect");
        MoveTo(TControl::TrackBar1, {E.Thumb, 16});
        Xdo_->Down(1);
        MoveTo(TControl::TrackBar1, {E.Thumb + E.Outward, 16});
        Xdo_->Up(1);
        ASSERT_TRUE(WaitForTurn(std::string(E.Key) + "_drag", {R, 0, 0, 0, E.End})) << "no redraw";
    }
}

// At 0 with a turn about X, each click on the thumb (which stays at 0)
// reports the error again.
TEST_F(Rotate3d, AtZeroEachClickOnTheThumbReportsAgain) {
    const TRect R{40, 190, 240, 270};
    SelectRect(R);
    Drag(TControl::Panel1, {60, 60}, {61, 60});
    ASSERT_TRUE(WaitForTurn("turned", {R, 3, 0, 0, -500}));
    Keys("Right", 500);
    for (int Round = 0; Round <= 2; ++Round) {
        if (Round > 0) {
            MoveTo(TControl::TrackBar1, {60, 16});  // the thumb in the middle
            Xdo_->Down(1);
            Xdo_->Up(1);
        }
        const std::string Box = WaitForBox();
        ASSERT_FALSE(Box.empty()) << "no error box at 0, round " << Round;
        ASSERT_TRUE(Answer(Box));
        ASSERT_TRUE(WaitForBox(1s).empty()) << "more than one box, round " << Round;
    }
}

// ---- Under a window manager ------------------------------------------------------

// openbox, a click-to-focus window manager, started once the window is up,
// frames it. A click on the main window beside the error box leaves the
// keyboard focus with the box, and Return answers it.
TEST_F(Rotate3d, UnderAWindowManagerAClickBesideTheBoxLeavesItTheKeyboard) {
    TChild Manager;
    Manager.Start({OPENBOX_PROGRAM}, {"DISPLAY=" + Server_->Display()}, Dir_ + "/openbox.log");
    // Framed: the client area moves into the frame; find the drawing area again.
    const rotate3d::TBounds PaintBox = Bounds(TControl::PaintBox1);
    const auto Deadline = Clock::now() + WaitTimeout;
    bool Framed = false;
    while (!Framed && Clock::now() < Deadline && Manager.Alive()) {
        const TGeometry G = Xdo_->Geometry(Main_);
        if (G.X != Window_.X || G.Y != Window_.Y) {
            const TShot Shot = Screenshot(Server_->Display(), Dir_ + "/framed.png", G.X, G.Y, G.Width, G.Height);
            const std::optional<TGeometry> White = Shot.Valid() ? FindWhiteArea(Shot.Crop(G.X, G.Y, G.Width, G.Height))
                                                                : std::nullopt;
            if (White && White->Width == PaintBox.Width) {
                Window_ = G;
                Client_ = {G.X + White->X - PaintBox.Left, G.Y + White->Y - PaintBox.Top};
                Framed = true;
            }
        }
        if (!Framed) std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(Framed) << "openbox did not frame the window (" << Manager.HowItEnded() << "); " << Dir_;
    ScreenshotAll("framed_all");

    // No picture to wait for: the frame may hide the drawing area's foot.
    Drag(TControl::Panel1, {60, 60}, {61, 60});
    Keys("Right", 500);
    const std::string Box = WaitForBox();
    ASSERT_FALSE(Box.empty()) << "no error box at distance 0";

    const TPointerPos Beside = At(TControl::PaintBox1, 5, 5);
    const TGeometry B = Xdo_->Geometry(Box);
    ASSERT_FALSE(Beside.X >= B.X && Beside.X < B.X + B.Width && Beside.Y >= B.Y && Beside.Y < B.Y + B.Height)
        << "the box covers the drawing area's corner";
    Xdo_->MoveTo(Beside.X, Beside.Y);
    Xdo_->Down(1);
    Xdo_->Up(1);
    std::string Focus;
    const auto Settled = Clock::now() + 2s;
    do {
        std::this_thread::sleep_for(100ms);
        Focus = Xdo_->Do({"getwindowfocus"});
        Focus.erase(Focus.find_last_not_of('\n') + 1);
    } while (Focus != Box && Clock::now() < Settled);
    ScreenshotAll("clicked_beside_the_box");
    EXPECT_EQ(Focus, Box) << "the keyboard focus left the box";

    Xdo_->Key("Return");
    const auto Gone = Clock::now() + WaitTimeout;
    std::vector<std::string> Up = Boxes();
    while (!Up.empty() && Clock::now() < Gone) {
        std::this_thread::sleep_for(50ms);
        Up = Boxes();
    }
    EXPECT_TRUE(Up.empty()) << "Return after the click left the box up";
}

}  // namespace
}  // namespace e2e
