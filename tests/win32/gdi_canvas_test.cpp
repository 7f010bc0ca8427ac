// The back buffer on a DIB section: what each canvas operation leaves in
// its pixels, read straight from the section's memory.
#include <gtest/gtest.h>

#include <limits>
#include <new>
#include <string>

#include "GdiBitmap.h"
#include "Hatch.h"
#include "PixelRows.h"

using namespace rotate3d;

namespace {

constexpr int32_t Size = 289;
constexpr int32_t Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Max = std::numeric_limits<int32_t>::max();

class GdiCanvasTest : public testing::Test {
protected:
    TGdiBitmap Bitmap{Size, Size};
    TCanvas& Canvas = Bitmap.Canvas();

    void Fill(TColor C) {
        Canvas.Brush = {C, TBrushStyle::bsSolid};
        Canvas.FillRect({0, 0, Size, Size});
    }
};

TEST_F(GdiCanvasTest, StartsWhiteAt24BitsPerPixel) {
    DIBSECTION Section{};
    ASSERT_EQ(GetObjectW(Bitmap.Handle(), sizeof(Section), &Section), static_cast<int>(sizeof(Section)));
    EXPECT_EQ(Section.dsBm.bmBitsPixel, 24);
    EXPECT_EQ(Section.dsBm.bmWidth, Size);
    EXPECT_EQ(Section.dsBm.bmHeight, Size);
    EXPECT_EQ(CountPixels(Bitmap, clWhite), Size * Size);
}

// The canvas reads the brush on every call: a GDI brush made for an earlier
// colour must not linger.
TEST_F(GdiCanvasTest, FillRectFillsTheAreaWithTheCurrentBrush) {
    Canvas.Brush = {clBlue, TBrushStyle::bsSolid};
    Canvas.FillRect({1, 1, 4, 3});
    Canvas.Brush = {clBlack, TBrushStyle::bsSolid};
    Canvas.FillRect({2, 3, 3, 4});
    EXPECT_EQ(PixelRows(Bitmap, 0, 0, 5, 5),
              ".....\n"
              ".bbb.\n"
              ".bbb.\n"
              "..#..\n"
              ".....\n");
}

TEST_F(GdiCanvasTest, FillRectBeyondThePictureFillsWhatLiesOnIt) {
    Canvas.Brush = {clBlue, TBrushStyle::bsSolid};
    Canvas.FillRect({Min, Min, Max, Max});
    EXPECT_EQ(CountPixels(Bitmap, clBlue), Size * Size);
    Fill(clWhite);
    Canvas.Brush = {clBlue, TBrushStyle::bsSolid};
    Canvas.FillRect({Size - 2, -5, Max, 2});
    EXPECT_EQ(PixelRows(Bitmap, Size - 3, 0, Size, 3),
              ".bb\n"
              ".bb\n"
              "...\n");
}

struct RectangleCase {
    const char* Name;
    TRect R;
    const char* Rows;  // of the top-left 7 x 6 pixels
};

class GdiRectangle : public GdiCanvasTest, public testing::WithParamInterface<RectangleCase> {};

// A blue brush shows the inside apart from the black pen's outline.
TEST_P(GdiRectangle, OutlinesWithThePenAndFillsWithTheBrush) {
    Canvas.Brush = {clBlue, TBrushStyle::bsSolid};
    Canvas.Rectangle(GetParam().R);
    EXPECT_EQ(PixelRows(Bitmap, 0, 0, 7, 6), GetParam().Rows);
}

INSTANTIATE_TEST_SUITE_P(Corners, GdiRectangle,
                         testing::Values(RectangleCase{"AsDragged",
                                                       {1, 1, 6, 5},
                                                       ".......\n"
                                                       ".#####.\n"
                                                       ".#bbb#.\n"
                                                       ".#bbb#.\n"
                                                       ".#####.\n"
                                                       ".......\n"},
                                         // GDI orders the corners itself: a drag up and to the left
                                         // draws the same rectangle.
                                         RectangleCase{"Reversed",
                                                       {6, 5, 1, 1},
                                                       ".......\n"
                                                       ".#####.\n"
                                                       ".#bbb#.\n"
                                                       ".#bbb#.\n"
                                                       ".#####.\n"
                                                       ".......\n"},
                                         RectangleCase{"ReversedInX",
                                                       {6, 1, 1, 5},
                                                       ".......\n"
                                                       ".#####.\n"
                                                       ".#bbb#.\n"
                                                       ".#bbb#.\n"
                                                       ".#####.\n"
                                                       ".......\n"},
                                         // A click without movement: nothing at all.
                                         RectangleCase{"ZeroSize",
                                                       {3, 3, 3, 3},
                                                       ".......\n"
                                                       ".......\n"
                                                       ".......\n"
                                                       ".......\n"
                                                       ".......\n"
                                                       ".......\n"},
                                         // All outline, no inside.
                                         RectangleCase{"TwoPixels",
                                                       {3, 3, 5, 5},
                                                       ".......\n"
                                                       ".......\n"
                                                       ".......\n"
                                                       "...##..\n"
                                                       "...##..\n"
                                                       ".......\n"},
                                         // Released at (-1, -1) after an error report: the outline's
                                         // left and top lie off the picture.
                                         RectangleCase{"ToMinusOne",
                                                       {4, 3, -1, -1},
                                                       "bbb#...\n"
                                                       "bbb#...\n"
                                                       "####...\n"
                                                       ".......\n"
                                                       ".......\n"
                                                       ".......\n"},
                                         RectangleCase{"FromTheEndsOfTheRange",
                                                       {Min, Min, 4, 3},
                                                       "bbb#...\n"
                                                       "bbb#...\n"
                                                       "####...\n"
                                                       ".......\n"
                                                       ".......\n"
                                                       ".......\n"}),
                         [](const testing::TestParamInfo<RectangleCase>& Info) { return Info.param.Name; });

// The rubber band: black hatch lines, and between them what was there before.
TEST_F(GdiCanvasTest, HatchedRectanglePaintsOnlyItsLines) {
    Fill(clBlue);
    Canvas.Brush = {clBlack, TBrushStyle::bsDiagCross};
    Canvas.Rectangle({10, 10, 60, 60});
    int Black = 0, Blue = 0, Other = 0;
    for (int32_t Y = 11; Y < 59; ++Y)
        for (int32_t X = 11; X < 59; ++X) {
            const TColor C = Bitmap.Pixel(X, Y);
            (C == clBlack ? Black : C == clBlue ? Blue : Other) += 1;
        }
    EXPECT_GT(Black, 48 * 48 / 8);
    EXPECT_GT(Blue, 48 * 48 / 2);
    EXPECT_EQ(Other, 0);
    // Its lines run diagonally, both ways.
    const auto IsBlack = [&](int X, int Y) { return Bitmap.Pixel(X, Y) == clBlack; };
    EXPECT_EQ(DiagonalCrossHatchFault(IsBlack, 11, 11, 59, 59), "");
    // The outline is the pen's, whole.
    EXPECT_EQ(PixelRows(Bitmap, 10, 10, 60, 11), std::string(50, '#') + "\n");
    std::string Column;
    for (int I = 0; I < 50; ++I) Column += "#\n";
    EXPECT_EQ(PixelRows(Bitmap, 59, 10, 60, 60), Column);
}

TEST_F(GdiCanvasTest, FrameRectDrawsTheBorderInTheBrushColourOnly) {
    Fill(clBlack);
    Canvas.Brush = {clBlue, TBrushStyle::bsSolid};
    Canvas.FrameRect({1, 1, 6, 5});
    EXPECT_EQ(PixelRows(Bitmap, 0, 0, 7, 6),
              "#######\n"
              "#bbbbb#\n"
              "#b###b#\n"
              "#b###b#\n"
              "#bbbbb#\n"
              "#######\n");
}

struct FrameCase {
    const char* Name;
    TRect R;
    int BluePixels;
};

class GdiFrameRect : public GdiCanvasTest, public testing::WithParamInterface<FrameCase> {};

TEST_P(GdiFrameRect, DrawsOnlyTheEdgesOnThePicture) {
    Canvas.Brush = {clBlue, TBrushStyle::bsSolid};
    Canvas.FrameRect(GetParam().R);
    EXPECT_EQ(CountPixels(Bitmap, clBlue), GetParam().BluePixels);
}

INSTANTIATE_TEST_SUITE_P(Edges, GdiFrameRect,
                         testing::Values(
                             // An edge-on view's bounds: no area, no frame.
                             FrameCase{"ZeroHeight", {10, 20, 50, 20}, 0}, FrameCase{"ZeroWidth", {10, 20, 10, 50}, 0},
                             FrameCase{"Reversed", {50, 50, 10, 10}, 0},
                             // Bounds that run to the ends of the range (a frame of far-off
                             // corners): every edge lies off the picture.
                             FrameCase{"WholeRange", {Min, Min, Max, Max}, 0},
                             // Left and right edges off the picture, top and bottom across it.
                             FrameCase{"WiderThanThePicture", {-5, 10, Size + 5, 20}, 2 * Size},
                             FrameCase{"RightEdgeOnTheLastColumn", {Min, 10, Size, 20}, 2 * (Size - 1) + 10}),
                         [](const testing::TestParamInfo<FrameCase>& Info) { return Info.param.Name; });

TEST_F(GdiCanvasTest, PolygonIsFilledWithTheBrushAndOutlinedWithThePen) {
    Canvas.Brush = {clBlue, TBrushStyle::bsSolid};
    Canvas.Polygon({{10, 10}, {10, 40}, {40, 40}, {40, 10}, {10, 10}});
    // Edge pixels are GDI's own; well inside and well outside are not.
    for (int32_t Y = 12; Y <= 38; ++Y)
        for (int32_t X = 12; X <= 38; ++X) ASSERT_EQ(Bitmap.Pixel(X, Y), clBlue) << X << "," << Y;
    EXPECT_EQ(Bitmap.Pixel(10, 25), clBlack);
    EXPECT_EQ(Bitmap.Pixel(25, 10), clBlack);
    EXPECT_EQ(Bitmap.Pixel(8, 25), clWhite);
    EXPECT_EQ(Bitmap.Pixel(42, 25), clWhite);
    EXPECT_EQ(CountPixels(Bitmap, clBlue) + CountPixels(Bitmap, clBlack) + CountPixels(Bitmap, clWhite), Size * Size);
}

// A collapsed figure (a click turned later) leaves the pen's trace only.
TEST_F(GdiCanvasTest, CollapsedPolygonDrawsNoFill) {
    Canvas.Brush = {clBlue, TBrushStyle::bsSolid};
    Canvas.Polygon({{20, 20}, {20, 20}, {20, 20}, {20, 20}, {20, 20}});
    EXPECT_EQ(CountPixels(Bitmap, clBlue), 0);
    EXPECT_LE(CountPixels(Bitmap, clBlack), 1);
}

// Corners far off the picture, as a steep perspective gives.
TEST_F(GdiCanvasTest, PolygonWithCornersFarOffThePictureDrawsWithoutHarm) {
    Canvas.Brush = {clBlue, TBrushStyle::bsSolid};
    Canvas.Polygon(
        {{-100000000, -100000000}, {-100000000, Max}, {Max, Max}, {Max, -100000000}, {-100000000, -100000000}});
    EXPECT_EQ(CountPixels(Bitmap, clBlue) + CountPixels(Bitmap, clBlack) + CountPixels(Bitmap, clWhite), Size * Size);
}

TEST_F(GdiCanvasTest, PolylineDrawsWithThePenUpToItsLastPoint) {
    Canvas.Brush = {clBlue, TBrushStyle::bsSolid};
    Canvas.Polyline({{1, 1}, {5, 1}});
    Canvas.Polyline({{1, 3}, {1, 3}});
    EXPECT_EQ(PixelRows(Bitmap, 0, 0, 7, 4),
              ".......\n"
              ".####..\n"
              ".......\n"
              ".......\n");
}

}  // namespace

namespace {

// A buffer GDI has no room for (30 GB here) is an error, and what was taken
// for it goes back: more failures than a process may hold GDI objects still
// leave room for the next buffer.
TEST(GdiBitmapCreation, FailsWithBadAllocAndGivesBackWhatItTook) {
    int Thrown = 0;
    for (int I = 0; I < 20000; ++I) {
        try {
            const TGdiBitmap Huge(100000, 100000);
        } catch (const std::bad_alloc&) {
            ++Thrown;
        }
    }
    EXPECT_EQ(Thrown, 20000);
    const TGdiBitmap Next(Size, Size);
    EXPECT_EQ(Next.Pixel(Size - 1, Size - 1), clWhite);
}

}  // namespace
