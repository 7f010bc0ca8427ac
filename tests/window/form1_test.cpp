#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <vector>

#include "Hatch.h"
#include "RasterFakeHost.h"

namespace rotate3d {

inline void PrintTo(const TColor& C, std::ostream* Os) {
    *Os << "(" << int(C.R) << "," << int(C.G) << "," << int(C.B) << ")";
}

}  // namespace rotate3d

using namespace rotate3d;
using iRotate::TRect;

namespace {

constexpr TColor White = clWhite, Black = clBlack, Blue = clBlue;

class Form1Test : public testing::Test {
protected:
    Form1Test() { Form.FormCreate(); }
    ~Form1Test() override { Form.FormDestroy(); }

    const TRasterBitmap& Image() const { return static_cast<const TTrackedRasterBitmap*>(Form.Bitmap())->Raster(); }
    TColor Pixel(int X, int Y) const { return Image().Pixel(X, Y); }

    // Counts the pixels of the buffer in Colour within [L, R) x [T, B).
    int Count(TColor Colour, int L, int T, int R, int B) const {
        int N = 0;
        for (int Y = std::max(T, 0); Y < std::min(B, Image().Height()); ++Y)
            for (int X = std::max(L, 0); X < std::min(R, Image().Width()); ++X) N += Pixel(X, Y) == Colour;
        return N;
    }
    int CountAll(TColor Colour) const { return Count(Colour, 0, 0, Area.Width, Area.Height); }

    // Where the layout puts Control on the screen, right and bottom excluded.
    TRect OnScreen(TControl Control) const {
        const TBounds B = BoundsOf(Control);
        const TPoint O = Host.Origin;
        return {O.X + B.Left, O.Y + B.Top, O.X + B.Left + B.Width, O.Y + B.Top + B.Height};
    }

    void Select(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
        Form.PaintBox1MouseDown(X1, Y1);
        Form.PaintBox1MouseMove(X2, Y2);
        Form.PaintBox1MouseUp(X2, Y2);
    }

    // A whole rotation drag in a panel, from (10, 10) by (DX, DY).
    void Turn(TControl Panel, int32_t DX, int32_t DY) {
        Form.Panel1MouseDown(Panel, 10, 10);
        Form.Panel1MouseMove(Panel, 10 + DX, 10 + DY);
        Form.Panel1MouseUp(Panel, 10 + DX, 10 + DY);
    }

    // The rotated picture: the frame at the geometry's bounds is blue all
    // round, everything outside it (but for vertices rounded one pixel out)
    // is white, and the polygon's middle is blue. Seen edge-on, the frame
    // has no area and the polygon is its black outline along one line.
    void ExpectRotatedPicture(int32_t AX, int32_t AY, int32_t AZ, int32_t Distance) {
        const TRect B = iRotate::RotatedRectBoundsDeg(Form.Rect(), AX, AY, AZ, Distance);
        if (B.Top == B.Bottom) {
            EXPECT_EQ(CountAll(Blue), 0);
            EXPECT_EQ(Count(Black, B.Left - 1, B.Top - 1, B.Right + 1, B.Top + 1), B.Right - B.Left + 1);
            EXPECT_EQ(CountAll(White) + CountAll(Black), AreaPixels);
            return;
        }
        for (int X = B.Left; X < B.Right; ++X) {
            EXPECT_EQ(Pixel(X, B.Top), Blue) << X;
            EXPECT_EQ(Pixel(X, B.Bottom - 1), Blue) << X;
        }
        for (int Y = B.Top; Y < B.Bottom; ++Y) {
            EXPECT_EQ(Pixel(B.Left, Y), Blue) << Y;
            EXPECT_EQ(Pixel(B.Right - 1, Y), Blue) << Y;
        }
        const int Inside = (B.Right - B.Left + 2) * (B.Bottom - B.Top + 2);
        EXPECT_EQ(Count(White, B.Left - 1, B.Top - 1, B.Right + 1, B.Bottom + 1) + AreaPixels - Inside,
                  CountAll(White));
        EXPECT_EQ(Pixel((B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2), Blue);
        EXPECT_GT(Count(Black, B.Left - 1, B.Top - 1, B.Right + 1, B.Bottom + 1), 0) << "the pen outline";
    }

    // The drawing area, as the design layout has it.
    const TBounds Area = BoundsOf(TControl::PaintBox1);
    const int AreaPixels = Area.Width * Area.Height;
    TRasterFakeHost Host;
    TForm1 Form{Host};
};

TEST_F(Form1Test, StartsWhiteWithTheInitialState) {
    EXPECT_EQ(Host.Caption, "rotate3d");
    ASSERT_NE(Form.Bitmap(), nullptr);
    EXPECT_EQ(Image().Width(), Area.Width);
    EXPECT_EQ(Image().Height(), Area.Height);
    EXPECT_EQ(CountAll(White), AreaPixels);
    EXPECT_FALSE(Form.Dragging());
    EXPECT_FALSE(Form.Rotating());
    EXPECT_EQ(Form.Rect(), (TRect{0, 0, 1, 1}));
    EXPECT_EQ(Form.AngleX() | Form.AngleY() | Form.AngleZ(), 0);
    EXPECT_EQ(Host.Repaints, 0);
}

TEST_F(Form1Test, PaintCopiesTheWholeBuffer) {
    Form.PaintBox1Paint();
    EXPECT_EQ(Host.Blits, 1);
    ASSERT_TRUE(Host.LastBlit.has_value());
    EXPECT_EQ(Host.LastBlit->Width, Area.Width);
    EXPECT_EQ(Host.LastBlit->Height, Area.Height);
    EXPECT_EQ(Host.LastBlit->Source, Form.Bitmap());
}

TEST_F(Form1Test, FormDestroyFreesTheBuffer) {
    Form.FormDestroy();
    EXPECT_EQ(Form.Bitmap(), nullptr);
}

// ---- Rectangle selection ----------------------------------------------------

TEST_F(Form1Test, PressOnlyRepaints) {
    Form.PaintBox1MouseDown(30, 40);
    EXPECT_TRUE(Form.Dragging());
    EXPECT_EQ(Form.DragStart(), (TPoint{30, 40}));
    EXPECT_EQ(Host.Repaints, 1);
    EXPECT_EQ(CountAll(White), AreaPixels);
}

TEST_F(Form1Test, MovesWithoutADragDrawNothing) {
    Form.PaintBox1MouseMove(100, 100);
    EXPECT_EQ(Host.Repaints, 0);
    EXPECT_EQ(CountAll(White), AreaPixels);
}

TEST_F(Form1Test, RubberBandIsAHatchedRectangle) {
    Form.PaintBox1MouseDown(20, 30);
    Form.PaintBox1MouseMove(120, 90);
    EXPECT_EQ(Host.Repaints, 2);
    // Outline along Left..Right-1, Top..Bottom-1.
    for (int X = 20; X < 120; ++X) {
        EXPECT_EQ(Pixel(X, 30), Black);
        EXPECT_EQ(Pixel(X, 89), Black);
    }
    for (int Y = 30; Y < 90; ++Y) {
        EXPECT_EQ(Pixel(20, Y), Black);
        EXPECT_EQ(Pixel(119, Y), Black);
    }
    // The hatch paints its lines only: inside there is black and white.
    const int Inside = 98 * 58;
    const int Lines = Count(Black, 21, 31, 119, 89);
    EXPECT_GT(Lines, Inside / 10);
    EXPECT_LT(Lines, Inside / 2);
    EXPECT_EQ(Count(Black, 21, 31, 119, 89) + Count(White, 21, 31, 119, 89), Inside);
    // Its lines run diagonally, both ways.
    EXPECT_EQ(DiagonalCrossHatchFault([&](int X, int Y) { return Pixel(X, Y) == Black; }, 21, 31, 119, 89), "");
    // Nothing outside it.
    EXPECT_EQ(CountAll(Black), Count(Black, 20, 30, 120, 90));
}

TEST_F(Form1Test, EachMoveWipesTheLastBand) {
    Form.PaintBox1MouseDown(20, 30);
    Form.PaintBox1MouseMove(200, 200);
    Form.PaintBox1MouseMove(60, 50);
    EXPECT_EQ(CountAll(Black), Count(Black, 20, 30, 60, 50));
}

TEST_F(Form1Test, ReleaseSelectsThePlainOutline) {
    Turn(TControl::Panel1, 10, 5);
    Form.PaintBox1MouseDown(20, 30);
    Form.PaintBox1MouseUp(120, 90);
    EXPECT_FALSE(Form.Dragging());
    EXPECT_EQ(Form.Rect(), (TRect{20, 30, 120, 90}));
    EXPECT_EQ(Form.AngleX() | Form.AngleY() | Form.AngleZ(), 0);
    EXPECT_EQ(CountAll(Black), 2 * 100 + 2 * 58);
    EXPECT_EQ(Count(White, 21, 31, 119, 89), 98 * 58);
}

TEST_F(Form1Test, ADragUpAndLeftIsKeptAsDragged) {
    Select(120, 90, 20, 30);
    EXPECT_EQ(Form.Rect(), (TRect{120, 90, 20, 30}));
    EXPECT_EQ(CountAll(Black), 2 * 100 + 2 * 58);
}

TEST_F(Form1Test, ReleaseOutsideTheAreaKeepsItsPosition) {
    Form.PaintBox1MouseDown(250, 260);
    Form.PaintBox1MouseUp(-40, 400);
    EXPECT_EQ(Form.Rect(), (TRect{250, 260, -40, 400}));
    EXPECT_EQ(Pixel(0, 260), Black);
    EXPECT_EQ(Pixel(249, 288), Black);  // the right edge at 249, the bottom beyond the area
}

TEST_F(Form1Test, AClickGivesAnEmptyRectangleThatTurnsToAPoint) {
    Form.PaintBox1MouseDown(70, 80);
    Form.PaintBox1MouseUp(70, 80);
    EXPECT_EQ(Form.Rect(), (TRect{70, 80, 70, 80}));
    // Every vertex lands on the click point: the polygon and its frame have
    // no area, and nothing shows but white.
    EXPECT_NO_THROW(Turn(TControl::Panel1, 15, 7));
    EXPECT_EQ(iRotate::RotatedRectBoundsDeg(Form.Rect(), 45, 21, 0, -500), (TRect{70, 80, 70, 80}));
    EXPECT_EQ(CountAll(Blue), 0);
    EXPECT_EQ(CountAll(White) + Count(Black, 69, 79, 72, 82), AreaPixels);
}

// ---- Rotation panels --------------------------------------------------------

TEST_F(Form1Test, PanelPressConfinesTheCursorToThePanel) {
    Form.Panel1MouseDown(TControl::Panel2, 5, 6);
    EXPECT_TRUE(Form.Rotating());
    EXPECT_EQ(Form.RotateStart(), (TPoint{5, 6}));
    EXPECT_EQ(Host.Clip, OnScreen(TControl::Panel2));
    EXPECT_EQ(Form.ClientScreenRect(TControl::Panel1), OnScreen(TControl::Panel1));
    Form.Panel1MouseUp(TControl::Panel2, 5, 6);
    EXPECT_FALSE(Form.Rotating());
    EXPECT_EQ(Host.Clip, std::nullopt);
}

TEST_F(Form1Test, AMoveDrawsTheTurnButStoresNothing) {
    Select(40, 60, 250, 230);
    Form.Panel1MouseDown(TControl::Panel1, 10, 10);
    const int Repaints = Host.Repaints;
    Form.Panel1MouseMove(TControl::Panel1, 50, 20);
    EXPECT_EQ(Host.Repaints, Repaints + 1);
    EXPECT_EQ(Form.AngleX(), 0);
    ExpectRotatedPicture(120, 30, 0, -500);
}

// Before a press, and from a sender that is no panel, a move turns nothing.
TEST_F(Form1Test, MovesThatDoNotTurnDrawNothing) {
    Select(40, 60, 250, 230);
    const int Repaints = Host.Repaints;
    Form.Panel1MouseMove(TControl::Panel1, 50, 20);
    EXPECT_EQ(Host.Repaints, Repaints);
    Form.Panel1MouseDown(TControl::Panel1, 10, 10);
    Form.Panel1MouseMove(TControl::PaintBox1, 50, 20);
    EXPECT_EQ(Host.Repaints, Repaints);
}

TEST_F(Form1Test, ReleaseFoldsTheTurnWithoutRedrawing) {
    Select(40, 60, 250, 230);
    Form.Panel1MouseDown(TControl::Panel1, 10, 10);
    Form.Panel1MouseMove(TControl::Panel1, 50, 20);
    const std::vector<uint8_t> Before = Image().Bytes();
    const int Repaints = Host.Repaints;
    Form.Panel1MouseUp(TControl::Panel1, 60, 25);  // the release point counts, not the last move
    EXPECT_EQ(Host.Repaints, Repaints);
    EXPECT_TRUE(Image().Bytes() == Before);
    EXPECT_EQ(Form.AngleX(), 150);
    EXPECT_EQ(Form.AngleY(), 45);
    EXPECT_EQ(Form.AngleZ(), 0);
}

struct FoldCase {
    const char* Name;
    TControl Panel;
    std::vector<std::pair<int32_t, int32_t>> Drags;  // offsets of whole drags before the last one
    std::pair<int32_t, int32_t> Last;
    std::array<int32_t, 3> Shown;   // the angles the last drag's move draws
    std::array<int32_t, 3> Stored;  // after its release
};

class Folding : public Form1Test, public testing::WithParamInterface<FoldCase> {};

TEST_P(Folding, AddsThreeDegreesAPixelReducedBy360KeepingTheSign) {
    const FoldCase& C = GetParam();
    Select(40, 60, 250, 230);
    for (const auto& [DX, DY] : C.Drags) Turn(C.Panel, DX, DY);
    Form.Panel1MouseDown(C.Panel, 10, 10);
    Form.Panel1MouseMove(C.Panel, 10 + C.Last.first, 10 + C.Last.second);
    ExpectRotatedPicture(C.Shown[0], C.Shown[1], C.Shown[2], -500);
    Form.Panel1MouseUp(C.Panel, 10 + C.Last.first, 10 + C.Last.second);
    EXPECT_EQ((std::array<int32_t, 3>{Form.AngleX(), Form.AngleY(), Form.AngleZ()}), C.Stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Folding,
    testing::Values(FoldCase{"FortyRight", TControl::Panel1, {}, {40, 0}, {120, 0, 0}, {120, 0, 0}},
                    FoldCase{"PastAFullTurn", TControl::Panel1, {{40, 0}}, {100, 0}, {60, 0, 0}, {60, 0, 0}},
                    FoldCase{"LeftStaysNegative", TControl::Panel1, {}, {-110, 0}, {-330, 0, 0}, {-330, 0, 0}},
                    FoldCase{"FurtherLeft", TControl::Panel1, {{-110, 0}}, {-40, 0}, {-90, 0, 0}, {-90, 0, 0}},
                    FoldCase{"XYVerticalTurnsAboutY", TControl::Panel1, {}, {0, 25}, {0, 75, 0}, {0, 75, 0}},
                    FoldCase{"XZVerticalTurnsAboutZ", TControl::Panel2, {}, {0, -25}, {0, 0, -75}, {0, 0, -75}},
                    FoldCase{
                        "PanelsShareTheStoredAngles", TControl::Panel2, {{0, 10}}, {20, 0}, {60, 0, 30}, {60, 0, 30}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Form1Test, HorizontalDragsLookAlikeInBothPanels) {
    Select(40, 60, 250, 230);
    Form.Panel1MouseDown(TControl::Panel1, 10, 10);
    Form.Panel1MouseMove(TControl::Panel1, 37, 10);
    const std::vector<uint8_t> XY = Image().Bytes();
    Form.Panel1MouseUp(TControl::Panel1, 10, 10);
    Form.Panel1MouseDown(TControl::Panel2, 10, 10);
    Form.Panel1MouseMove(TControl::Panel2, 37, 10);
    EXPECT_TRUE(Image().Bytes() == XY);
}

// The vertical offset runs from the start's Y, in either panel, while held
// and at the release: a start where X and Y differ tells them apart.
TEST_F(Form1Test, VerticalOffsetsRunFromTheStartsY) {
    Select(40, 60, 250, 230);
    Form.Panel1MouseDown(TControl::Panel2, 10, 40);
    Form.Panel1MouseMove(TControl::Panel2, 10, 50);
    ExpectRotatedPicture(0, 0, 30, -500);
    Form.Panel1MouseUp(TControl::Panel2, 10, 50);
    EXPECT_EQ(Form.AngleY(), 0);
    EXPECT_EQ(Form.AngleZ(), 30);
    Form.Panel1MouseDown(TControl::Panel1, 10, 40);
    Form.Panel1MouseMove(TControl::Panel1, 10, 50);
    ExpectRotatedPicture(0, 30, 30, -500);
    Form.Panel1MouseUp(TControl::Panel1, 10, 50);
    EXPECT_EQ(Form.AngleY(), 30);
    EXPECT_EQ(Form.AngleZ(), 30);
}

TEST_F(Form1Test, AReleaseWithoutAPressFoldsFromTheLastStart) {
    Select(40, 60, 250, 230);
    Turn(TControl::Panel1, 10, 0);  // start (10, 10), stored 30
    Form.Panel1MouseUp(TControl::Panel2, 20, 30);
    EXPECT_EQ(Form.AngleX(), 60);
    EXPECT_EQ(Form.AngleZ(), 60);
    EXPECT_EQ(Host.Clip, std::nullopt);
}

TEST_F(Form1Test, ANewRectangleStartsTheAnglesAgain) {
    Select(40, 60, 250, 230);
    Turn(TControl::Panel1, 20, 20);
    Turn(TControl::Panel2, 0, 10);
    Host.Position = 300;
    Select(10, 10, 100, 100);
    EXPECT_EQ(Form.AngleX() | Form.AngleY() | Form.AngleZ(), 0);
    EXPECT_EQ(CountAll(Blue), 0);
    EXPECT_EQ(Host.Position, 300);
}

// ---- Distance slider --------------------------------------------------------

TEST_F(Form1Test, SliderRedrawsWithTheStoredAnglesAndNewDistance) {
    Select(40, 60, 250, 230);
    Turn(TControl::Panel1, 20, 10);
    Host.Position = -300;
    Form.TrackBar1Change();
    ExpectRotatedPicture(60, 30, 0, -300);
}

TEST_F(Form1Test, SliderDuringADragShowsTheStoredAngles) {
    Select(40, 60, 250, 230);
    Form.Panel1MouseDown(TControl::Panel1, 10, 10);
    Form.Panel1MouseMove(TControl::Panel1, 40, 10);
    Host.Position = -499;
    Form.TrackBar1Change();
    ExpectRotatedPicture(0, 0, 0, -499);
    EXPECT_TRUE(Form.Rotating());
}

TEST_F(Form1Test, SliderBeforeAnySelectionDrawsTheInitialRectangle) {
    Form.TrackBar1Change();
    // (0, 0, 1, 1): a one-pixel polygon and frame in the top-left corner.
    EXPECT_EQ(Pixel(0, 0), Blue);
    EXPECT_EQ(CountAll(White), AreaPixels - Count(Blue, 0, 0, 2, 2) - Count(Black, 0, 0, 2, 2));
    EXPECT_LE(Count(White, 0, 0, 2, 2), 3);
}

// ---- Errors -----------------------------------------------------------------

// The error stops the redraw after the clear: white, and no repaint.
TEST_F(Form1Test, DistanceZeroWithALiftedCornerFailsAfterTheClear) {
    Select(40, 60, 250, 230);
    Host.Position = 0;
    Form.Panel1MouseDown(TControl::Panel1, 10, 10);
    const int Repaints = Host.Repaints;
    EXPECT_THROW(Form.Panel1MouseMove(TControl::Panel1, 30, 10), iRotate::EZeroDivide);
    EXPECT_EQ(CountAll(White), AreaPixels);
    EXPECT_EQ(Host.Repaints, Repaints);
    // The drag goes on: the state and the confinement are as they were.
    EXPECT_TRUE(Form.Rotating());
    EXPECT_EQ(Host.Clip, Form.ClientScreenRect(TControl::Panel1));
    EXPECT_EQ(Form.AngleX(), 0);
    // A flat turn about Z alone leaves every corner on the plane: no error.
    EXPECT_NO_THROW(Form.Panel1MouseMove(TControl::Panel1, 10, 10));
}

TEST_F(Form1Test, SliderAtZeroWithAStoredTurnFailsEveryTime) {
    Select(40, 60, 250, 230);
    Turn(TControl::Panel1, 20, 0);
    Host.Position = 0;
    const int Repaints = Host.Repaints;
    for (int I = 0; I < 2; ++I) {
        try {
            Form.TrackBar1Change();
            FAIL() << "no error";
        } catch (const iRotate::EError& E) {
            EXPECT_STREQ(E.what(), "Floating point division by zero");
        }
    }
    EXPECT_EQ(CountAll(White), AreaPixels);
    EXPECT_EQ(Host.Repaints, Repaints);
}

TEST_F(Form1Test, ACornerInTheEyePlaneAtXZeroIsInvalid) {
    // A quarter turn about X lifts the bottom corners to Z = 50; the eye
    // plane at distance -50 puts them in it, the left one at X = 0.
    Select(0, 0, 100, 100);
    Host.Position = -50;
    Form.Panel1MouseDown(TControl::Panel1, 0, 0);
    EXPECT_THROW(Form.Panel1MouseMove(TControl::Panel1, 30, 0), iRotate::EInvalidOp);
}

struct OverflowCase {
    const char* Name;
    TPoint Start;
    TPoint Release;
};

class HugeOffsets : public Form1Test, public testing::WithParamInterface<OverflowCase> {};

TEST_P(HugeOffsets, OverflowTheIntegers) {
    const OverflowCase& C = GetParam();
    Form.Panel1MouseDown(TControl::Panel1, C.Start.X, C.Start.Y);
    EXPECT_THROW(Form.Panel1MouseMove(TControl::Panel1, C.Release.X, C.Release.Y), iRotate::EIntOverflow);
    EXPECT_THROW(Form.Panel1MouseUp(TControl::Panel1, C.Release.X, C.Release.Y), iRotate::EIntOverflow);
    // The release stopped before freeing the cursor, and stored no angle.
    EXPECT_TRUE(Form.Rotating());
    EXPECT_TRUE(Host.Clip.has_value());
    EXPECT_EQ(Form.AngleX(), 0);
    EXPECT_EQ(Form.AngleY(), 0);
}

constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();

INSTANTIATE_TEST_SUITE_P(Cases, HugeOffsets,
                         testing::Values(OverflowCase{"OffsetItself", {-10, 0}, {Max32, 0}},
                                         OverflowCase{"ThreeTimesTheOffset", {0, 0}, {800000000, 0}},
                                         OverflowCase{"Vertical", {0, 0}, {0, -800000000}},
                                         // the turn about X fits, the one about Y does not
                                         OverflowCase{
                                             "VerticalAfterAFittingHorizontal", {0, 0}, {100000000, 800000000}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
