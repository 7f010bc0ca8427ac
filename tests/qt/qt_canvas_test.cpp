// The Qt back buffer writes some opaque fills into the pixels itself; they
// must land exactly where QPainter's own fill of the same area on the image
// would, wherever the area lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <QPainter>

#include "QtCanvas.h"

using namespace rotate3d;
using iRotate::TRect;

namespace {

// Paints each area twice, through TQtCanvas on Image and through QPainter on Expected, and
// compares the two images whole, so a stray pixel outside the area fails as well. Both start
// black, and googletest builds the fixture anew for each test and area. The expected side clips in
// 64 bits before it narrows to int.
constexpr int32_t Min32 = std::numeric_limits<int32_t>::min(), Max32 = std::numeric_limits<int32_t>::max();

struct AreaCase {
    const char* Name;
    TRect R;
};

class OpaqueFills : public testing::TestWithParam<AreaCase> {
protected:
    static constexpr int Size = 289;
    QImage Image{Size, Size, QImage::Format_RGB32};
    // Stays below Image: members are constructed in order of declaration, and the canvas needs an
    // image that already exists.
    TQtCanvas Canvas{Image};
    QImage Expected{Size, Size, QImage::Format_RGB32};

    OpaqueFills() {
        // Black first, so that a white fill shows.
        Canvas.Brush = {clBlack, TBrushStyle::bsSolid};
        Canvas.FillRect({0, 0, Size, Size});
        Expected.fill(Qt::black);
    }

    // QPainter's fill of the part of [L, R) x [T, B) on the image.
    void ExpectFill(int64_t L, int64_t T, int64_t R, int64_t B, QColor Colour) {
        L = std::max<int64_t>(L, 0), T = std::max<int64_t>(T, 0);
        // For {5, Min32, 6, Max32} the clipping leaves columns 5 to 6 and rows 0 to 289, which fit
        // an int again.
        R = std::min<int64_t>(R, Size), B = std::min<int64_t>(B, Size);
        if (L >= R || T >= B) return;
        QPainter(&Expected).fillRect(QRect(int(L), int(T), int(R - L), int(B - T)), Colour);
    }

    void ExpectFrame(const TRect& R, QColor Colour) {
        // Tested before any clipping, so a reversed or empty area expects no frame at all.
        if (R.Left >= R.Right || R.Top >= R.Bottom) return;
        const int64_t L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
        // Four strips one pixel thick, each clipped by itself. For {-1, -1, 290, 290} the top
        // strip is row -1 and the bottom one row 289, so nothing lands on the image.
        ExpectFill(L, T, Rt, T + 1, Colour);
        ExpectFill(L, B - 1, Rt, B, Colour);
        ExpectFill(L, T, L + 1, B, Colour);
        ExpectFill(Rt - 1, T, Rt, B, Colour);
    }
};

TEST_P(OpaqueFills, FillRectInWhiteAndInBlue) {
    const TRect& R = GetParam().R;
    Canvas.Brush = {clWhite, TBrushStyle::bsSolid};
    Canvas.FillRect(R);
    ExpectFill(R.Left, R.Top, R.Right, R.Bottom, Qt::white);
    EXPECT_EQ(Image, Expected);
    Canvas.Brush.Color = clBlue;
    Canvas.FillRect(R);
    ExpectFill(R.Left, R.Top, R.Right, R.Bottom, Qt::blue);
    EXPECT_EQ(Image, Expected);
}

TEST_P(OpaqueFills, FrameRect) {
    const TRect& R = GetParam().R;
    Canvas.Brush = {clBlue, TBrushStyle::bsSolid};
    Canvas.FrameRect(R);
    ExpectFrame(R, Qt::blue);
    EXPECT_EQ(Image, Expected);
}

TEST_P(OpaqueFills, RectangleInWhite) {
    const TRect& R = GetParam().R;
    Canvas.Brush = {clWhite, TBrushStyle::bsSolid};
    Canvas.Rectangle(R);
    // Rectangle is expected to sort its corners, unlike the two fills above: {200, 150, 50, 30}
    // becomes {50, 30, 200, 150}.
    const TRect N{std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
                  std::max(R.Top, R.Bottom)};
    if (N.Left != N.Right && N.Top != N.Bottom) {
        // The inside starts one pixel in from each side. With {10, 20, 11, 200} it would run from
        // column 11 to 10, so only the black outline remains.
        ExpectFill(int64_t(N.Left) + 1, int64_t(N.Top) + 1, int64_t(N.Right) - 1, int64_t(N.Bottom) - 1, Qt::white);
        ExpectFrame(N, Qt::black);
    }
    EXPECT_EQ(Image, Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, OpaqueFills,
    testing::Values(AreaCase{"WholeImage", {0, 0, 289, 289}}, AreaCase{"WholeLinesPartWayDown", {0, 100, 289, 140}},
                    AreaCase{"WholeLinesFromBeyondEveryEdge", {-5, -7, 400, 3}},
                    AreaCase{"NearlyWholeLines", {1, 10, 289, 20}}, AreaCase{"OneColumn", {10, 20, 11, 200}},
                    AreaCase{"TwoColumns", {10, 20, 12, 200}}, AreaCase{"OneColumnOffTheBottom", {288, 280, 289, 1000}},
                    AreaCase{"OneColumnPastTheRight", {289, 0, 290, 289}},
                    AreaCase{"OneColumnLeftOfTheImage", {-1, 0, 0, 289}},
                    AreaCase{"OneColumnOverThe32BitRange", {5, Min32, 6, Max32}},
                    AreaCase{"FrameAroundTheImage", {-1, -1, 290, 290}}, AreaCase{"Reversed", {200, 150, 50, 30}},
                    AreaCase{"Empty", {10, 10, 10, 20}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
