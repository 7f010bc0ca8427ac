// The raster back buffer: what each canvas operation leaves in its bytes,
// for shapes on the picture and for coordinates anywhere in the 32-bit range.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Hatch.h"
#include "PixelRows.h"
#include "RasterCanvas.h"

using namespace rotate3d;

namespace {

constexpr int32_t Size = 289;
// Max - Min is 2^32 - 1, which does not fit in 32 bits, so shapes between these two fail if widths
// or differences are taken in int32_t.
constexpr int32_t Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Max = std::numeric_limits<int32_t>::max();

TEST(RasterBitmap, StartsWhiteAndOpaqueFourBytesAPixelInRgbaOrder) {
    TRasterBitmap Bitmap(3, 2);
    EXPECT_EQ(Bitmap.Bytes(), std::vector<uint8_t>(size_t{24}, 0xFF));  // 3 x 2 pixels of 4 bytes
    Bitmap.Canvas().Brush = {{10, 20, 30}, TBrushStyle::bsSolid};
    // Right and bottom are exclusive, so this is the single pixel (2, 1). Its bytes start at (1 *
    // 3 + 2) * 4 = 20, the last four of the 24.
    Bitmap.Canvas().FillRect({2, 1, 3, 2});
    const std::vector<uint8_t> Last(Bitmap.Bytes().end() - 4, Bitmap.Bytes().end());
    EXPECT_EQ(Last, (std::vector<uint8_t>{10, 20, 30, 255}));
    EXPECT_EQ(CountPixels(Bitmap, clWhite), 5);
}

// Another's pixels, blue first and rows padded: the padding is never written.
TEST(RasterCanvas, DrawsOnPixelsInBgraOrderWithGapsBetweenRows) {
    // Each row has 2 pixels of 4 bytes and then 4 bytes of padding. The 0x11 filling marks bytes
    // that nobody wrote.
    std::vector<uint8_t> Bits(size_t{24}, 0x11);  // two rows of 12 bytes
    TRasterCanvas Canvas({Bits.data(), 2, 2, 12, TByteOrder::BGRA});
    Canvas.Brush = {{10, 20, 30}, TBrushStyle::bsSolid};
    // The area is cut to the 2 x 2 pixels by the canvas's width and height, not by the row length,
    // which would let it run into the padding.
    Canvas.FillRect({Min, Min, Max, Max});
    // The brush's 10, 20, 30 appear as 30, 20, 10 with an alpha of 255, followed by the untouched
    // padding.
    const std::vector<uint8_t> Row{30, 20, 10, 255, 30, 20, 10, 255, 0x11, 0x11, 0x11, 0x11};
    EXPECT_EQ(std::vector<uint8_t>(Bits.begin(), Bits.begin() + 12), Row);
    EXPECT_EQ(std::vector<uint8_t>(Bits.begin() + 12, Bits.end()), Row);
}

// One drawing on a fresh white picture and the pixels it must leave in a small window of it.
struct TPictureCase {
    const char* Name;
    std::function<void(TCanvas&)> Draw;
    TRect Window;  // the part shown
    // One line for each pixel row, each ended by a newline: '.' is white, 'b' blue and '#' black.
    const char* Rows;
};

class Pictures : public testing::TestWithParam<TPictureCase> {};

// Every case draws on its own bitmap, so no case depends on another. The picture is far larger
// than the windows, and what is drawn outside a window is not compared here.
TEST_P(Pictures, HoldWhatEachOperationDraws) {
    const TPictureCase& C = GetParam();
    TRasterBitmap Bitmap(Size, Size);
    C.Draw(Bitmap.Canvas());
    EXPECT_EQ(PixelRows(Bitmap, C.Window.Left, C.Window.Top, C.Window.Right, C.Window.Bottom), C.Rows);
}

// Puts the brush in place before the drawing runs. Both arguments are captured by value because
// the returned function is stored in a test case and called long after the temporaries passed in
// here are gone.
std::function<void(TCanvas&)> With(TBrush Brush, const std::function<void(TCanvas&)>& Draw) {
    return [=](TCanvas& C) {
        C.Brush = Brush;
        Draw(C);
    };
}

// The cases set only the brush; the black outlines of Rectangle, Polygon and Polyline come from
// the canvas's initial state.
constexpr TBrush Blue{clBlue, TBrushStyle::bsSolid}, BlackHatch{clBlack, TBrushStyle::bsDiagCross};

INSTANTIATE_TEST_SUITE_P(
    Cases, Pictures,
    testing::Values(
        TPictureCase{"FillRectFillsLeftToRightLessOne",
                     With(Blue,
                          [](TCanvas& C) {
                              C.FillRect({1, 1, 4, 3});
                          }),
                     {0, 0, 5, 4},
                     ".....\n.bbb.\n.bbb.\n.....\n"},
        TPictureCase{"FrameRectIsTheBorderInTheBrushColour",
                     With(Blue,
                          [](TCanvas& C) {
                              // The border takes columns 1 to 4 and rows 1 to 3. It is blue, where
                              // Rectangle's outline is black, and the inside stays white.
                              C.FrameRect({1, 1, 5, 4});
                          }),
                     {0, 0, 6, 5},
                     "......\n.bbbb.\n.b..b.\n.bbbb.\n......\n"},
        TPictureCase{"FrameRectOfAnInvertedAreaDrawsNothing",
                     With(Blue,
                          [](TCanvas& C) {
                              // Unlike Rectangle in the next case, FrameRect does not swap its
                              // corners, so a right edge left of the left edge means an empty
                              // area.
                              C.FrameRect({5, 4, 1, 1});
                          }),
                     {0, 0, 6, 5},
                     "......\n......\n......\n......\n......\n"},
        TPictureCase{"RectangleTakesItsCornersInEitherOrder",
                     With(Blue,
                          [](TCanvas& C) {
                              // Swapped, this is {1, 1, 5, 4}: the outline takes columns 1 to 4
                              // and rows 1 to 3, which leaves two pixels to fill.
                              C.Rectangle({5, 4, 1, 1});
                          }),
                     {0, 0, 6, 5},
                     "......\n.####.\n.#bb#.\n.####.\n......\n"},
        TPictureCase{"RectangleWithNoWidthDrawsNothing",
                     With(Blue,
                          [](TCanvas& C) {
                              // Left and right are both 2, so there is no column to draw on, and
                              // the height of 3 must not leave a vertical line.
                              C.Rectangle({2, 1, 2, 4});
                          }),
                     {0, 0, 4, 5},
                     "....\n....\n....\n....\n....\n"},
        // Qt's Qt::DiagCrossPattern, from the picture's origin wherever the area lies.
        TPictureCase{"TheHatchIsBothDiagonalsOfEachTile",
                     With(BlackHatch,
                          [](TCanvas& C) {
                              // The tile is 8 x 8, black where X equals Y or X + Y is 7: row 2 has
                              // columns 2 and 5.
                              C.FillRect({0, 0, 8, 8});
                          }),
                     {0, 0, 8, 8},
                     "#......#\n.#....#.\n..#..#..\n...##...\n...##...\n..#..#..\n.#....#.\n#......#\n"},
        TPictureCase{"TheHatchKeepsToThePicturesOrigin",
                     With(BlackHatch,
                          [](TCanvas& C) {
                              // The window starts inside a tile, at column 3 of row 2. Black on
                              // that row lies at picture columns 5 and 10 (10 mod 8 = 2), shown at
                              // places 2 and 7.
                              C.FillRect({3, 2, 11, 10});
                          }),
                     {3, 2, 11, 10},
                     "..#....#\n##......\n##......\n..#....#\n...#..#.\n....##..\n....##..\n...#..#.\n"},
        TPictureCase{"TheBandsHatchLeavesWhatLiesBetweenItsLines",
                     [](TCanvas& C) {
                         // The blue goes down first so that the gaps in the hatch can be told from
                         // a white filling: they must stay blue.
                         C.Brush = Blue;
                         C.FillRect({0, 0, 10, 10});
                         C.Brush = BlackHatch;
                         C.Rectangle({0, 0, 10, 10});
                     },
                     {0, 0, 10, 10},
                     "##########\n##bbbb#bb#\n#b#bb#bbb#\n#bb##bbbb#\n#bb##bbbb#\n#b#bb#bbb#\n##bbbb#bb#\n#bbbbbb###\n"
                     "#bbbbbb###\n##########\n"},
        TPictureCase{"APolygonIsFilledWherePixelCentresLieInsideThenOutlined",
                     With(Blue,
                          [](TCanvas& C) {
                              // The outline runs through the given points themselves, so column 4
                              // and row 4 are drawn. A Rectangle with 4 as its right and bottom
                              // would stop at 3.
                              C.Polygon({{1, 1}, {4, 1}, {4, 4}, {1, 4}});
                          }),
                     {0, 0, 6, 6},
                     "......\n.####.\n.#bb#.\n.#bb#.\n.####.\n......\n"},
        // A square inside another, both the same way round: the inner one is a hole.
        TPictureCase{
            "APolygonFillsEvenOdd",
            With(Blue,
                 [](TCanvas& C) {
                     // This is a single list of points: round the outer square, over to (2, 2),
                     // round the inner one, and back to the start by the closing edge. The link is
                     // walked both ways, so it does not affect the filling, but it is outlined,
                     // which makes pixel (1, 1) black.
                     C.Polygon({{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}, {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}});
                 }),
            {0, 0, 9, 9},
            "#########\n##bbbbbb#\n#b#####b#\n#b#...#b#\n#b#...#b#\n#b#...#b#\n#b#####b#\n#bbbbbbb#\n"
            "#########\n"},
        TPictureCase{"APolylineHasOnePixelOnEachStepAlongItsLongerAxis",
                     With(Blue,
                          [](TCanvas& C) {
                              // Six pixels for columns 0 to 5, both ends included. The row is 2 *
                              // X / 5 rounded down: 0, 0, 0, 1, 1, 2.
                              C.Polyline({{0, 0}, {5, 2}});
                          }),
                     {0, 0, 7, 4},
                     "###....\n...##..\n.....#.\n.......\n"},
        TPictureCase{"APolygonOfOnePointIsItsPixel",
                     With(Blue,
                          [](TCanvas& C) {
                              C.Polygon({{2, 1}});
                          }),
                     {0, 0, 4, 3},
                     "....\n..#.\n....\n"},
        TPictureCase{"NoPointsDrawNothing",
                     With(Blue,
                          [](TCanvas& C) {
                              // With no points there is no first point to start or close from, so
                              // both calls must return before reading one.
                              C.Polygon({});
                              C.Polyline({});
                          }),
                     {0, 0, 3, 2},
                     "...\n...\n"},
        // Products of these differences need more than 64 bits.
        TPictureCase{"AnEdgeAcrossThe32BitRange",
                     With(Blue,
                          [](TCanvas& C) {
                              // The long edge is the line X = Y, so the window shows black on the
                              // diagonal and blue to its left, exactly, with no rounding drift
                              // despite the distant ends.
                              C.Polygon({{Min, Min}, {Max, Max}, {Min, Max}});
                          }),
                     {0, 0, 6, 5},
                     "#.....\nb#....\nbb#...\nbbb#..\nbbbb#.\n"},
        TPictureCase{"PolylinesFromEndToEndOfTheRange",
                     [](TCanvas& C) {
                         // Each line is 2^32 - 1 steps long but has at most 289 pixels on the
                         // picture. The second runs from Max to Min, so the direction must not
                         // matter either.
                         C.Polyline({{Min, 2}, {Max, 2}});
                         C.Polyline({{3, Max}, {3, Min}});
                     },
                     {0, 0, 6, 5},
                     "...#..\n...#..\n######\n...#..\n...#..\n"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Counts over the whole picture, for shapes too large to write out as rows.
struct TCountCase {
    const char* Name;
    std::function<void(TCanvas&)> Draw;
    int Blue;
    int Black;
};

class Counts : public testing::TestWithParam<TCountCase> {};

TEST_P(Counts, ComeFromWhatLiesOnThePicture) {
    const TCountCase& C = GetParam();
    TRasterBitmap Bitmap(Size, Size);
    C.Draw(Bitmap.Canvas());
    EXPECT_EQ(CountPixels(Bitmap, clBlue), C.Blue);
    EXPECT_EQ(CountPixels(Bitmap, clBlack), C.Black);
    // White must account for all the rest of the 289 * 289 = 83521 pixels, so a pixel of some
    // fourth colour fails the case.
    EXPECT_EQ(CountPixels(Bitmap, clWhite), Size * Size - C.Blue - C.Black);
}

INSTANTIATE_TEST_SUITE_P(Cases, Counts,
                         testing::Values(TCountCase{"FillRectOverTheWholeRange",
                                                    With(Blue,
                                                         [](TCanvas& C) {
                                                             C.FillRect({Min, Min, Max, Max});
                                                         }),
                                                    Size* Size, 0},
                                         TCountCase{"RectangleWithItsOutlineOffThePicture",
                                                    With(Blue,
                                                         [](TCanvas& C) {
                                                             // The corners are swapped first. The outline then
                                                             // lies at the ends of the range, so the picture is
                                                             // all filling and has no black.
                                                             C.Rectangle({Max, Max, Min, Min});
                                                         }),
                                                    Size* Size, 0},
                                         TCountCase{"FrameRectOffThePicture",
                                                    With(Blue,
                                                         [](TCanvas& C) {
                                                             // Only the border is drawn, and it is far off; blue
                                                             // here would mean that the inside was filled or the
                                                             // border pulled in to the picture's edge.
                                                             C.FrameRect({Min, Min, Max, Max});
                                                         }),
                                                    0, 0},
                                         TCountCase{"FrameRectJustAroundThePicture",
                                                    With(Blue,
                                                         [](TCanvas& C) {
                                                             // The border falls on column and row -1 and on 289,
                                                             // each one beyond the pixels 0 to 288. An error of
                                                             // one, or clipping before the border is worked out,
                                                             // would show as blue.
                                                             C.FrameRect({-1, -1, Size + 1, Size + 1});
                                                         }),
                                                    0, 0},
                                         TCountCase{"FrameRectOfThePicture",
                                                    With(Blue,
                                                         [](TCanvas& C) {
                                                             // Four sides of 289 pixels share their four corners:
                                                             // 4 * 289 - 4 = 1152.
                                                             C.FrameRect({0, 0, Size, Size});
                                                         }),
                                                    4 * Size - 4, 0},
                                         TCountCase{
                                             "APolygonCoveringThePictureFromTheExtremes",
                                             With(Blue,
                                                  [](TCanvas& C) {
                                                      // The left and right edges both lie off the picture,
                                                      // yet they must still count for the filling, or the
                                                      // rows between them would stay white.
                                                      C.Polygon({{Min, Min}, {Max, Min}, {Max, Max}, {Min, Max}});
                                                  }),
                                             Size* Size, 0},
                                         TCountCase{"APolygonWhollyOffThePicture",
                                                    With(Blue,
                                                         [](TCanvas& C) {
                                                             // The right edge is at column -1, just left of the
                                                             // picture, so neither its outline nor its filling
                                                             // may reach column 0.
                                                             C.Polygon({{Min, Min}, {-1, Min}, {-1, Max}, {Min, Max}});
                                                         }),
                                                    0, 0}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(RasterCanvas, TheRubberBandsHatchRunsDiagonallyBothWays) {
    TRasterBitmap Bitmap(Size, Size);
    Bitmap.Canvas().Brush = BlackHatch;
    Bitmap.Canvas().Rectangle({20, 30, 120, 90});
    // The black outline lies on columns 20 and 119 and rows 30 and 89. The area checked starts at
    // (21, 31) so that the outline is not taken for hatch.
    EXPECT_EQ(DiagonalCrossHatchFault([&](int X, int Y) { return Bitmap.Pixel(X, Y) == clBlack; }, 21, 31, 119, 89),
              "");
}

}  // namespace
