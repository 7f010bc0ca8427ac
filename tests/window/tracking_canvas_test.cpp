// The record of where a back buffer changed, over the raster canvas: a
// screen brought up to date only there shows what the buffer holds, and the
// buffer holds what an untracked one would after the same drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "TrackedRasterBitmap.h"
#include "TrackingFrames.h"

using namespace rotate3d;

namespace {

// Each test owns a rectangle and hands it by reference to a tracked bitmap, whose canvas widens it
// as drawing goes on. Nothing but the test empties it, so a test resets it just before the drawing
// it wants to measure.
constexpr int32_t Size = TrackedSize;

std::string Str(const TRect& R) {
    return "(" + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
           std::to_string(R.Bottom) + ")";
}

// Edges may touch, as right and bottom are exclusive. An empty Inner fits anywhere, so a frame
// that changes nothing passes.
bool Contains(const TRect& Outer, const TRect& Inner) {
    return IsEmpty(Inner) || (Outer.Left <= Inner.Left && Outer.Top <= Inner.Top && Inner.Right <= Outer.Right &&
                              Inner.Bottom <= Outer.Bottom);
}

// Without the empty check, {9, 9, 1, 1} would multiply two negative sides into an area of 64.
int64_t AreaOf(const TRect& R) { return IsEmpty(R) ? 0 : int64_t(R.Right - R.Left) * (R.Bottom - R.Top); }

TEST(TrackingCanvas, ScreenUpdatedWhereItChangedShowsTheBufferAfterEveryFrame) {
    TRect Changed{};
    TTrackedRasterBitmap Tracked(Size, Size, Changed);
    TRasterBitmap Plain(Size, Size);
    // The grey filler stands for a stale screen: bytes the record fails to cover keep 0x80 and
    // show up in the comparison.
    std::vector<uint8_t> Screen(Tracked.Raster().Bytes().size(), 0x80);
    for (const TFrame& F : TrackedFrames()) {
        F.Draw(Tracked.Canvas());
        F.Draw(Plain.Canvas());
        // Taking the record and emptying it limits C to this frame. Left to accumulate, it would
        // stay at the whole buffer it starts with, and the copy would hide any missed change.
        const TRect C = std::exchange(Changed, TRect{});
        for (int32_t Y = C.Top; Y < C.Bottom; ++Y) {
            // Rows are Size pixels of four bytes without padding, so Left 3 in row 2 starts at
            // byte (2 * Size + 3) * 4.
            const auto Offset = static_cast<size_t>(Y * Size + C.Left) * 4;
            std::memcpy(Screen.data() + Offset, Tracked.Raster().Bytes().data() + Offset,
                        static_cast<size_t>(C.Right - C.Left) * 4);
        }
        EXPECT_TRUE(Tracked.Raster().Bytes() == Plain.Bytes()) << F.Name;
        EXPECT_TRUE(Screen == Tracked.Raster().Bytes()) << F.Name << ", changed " << Str(C);
        EXPECT_TRUE(Contains({0, 0, Size, Size}, C)) << F.Name << ", changed " << Str(C);
    }
}

// The union of the last and the new bounds, and the outline's pixel around them.
TEST(TrackingCanvas, AStepOfATurnChangesOnlyAroundBothBounds) {
    TRect Changed{};
    TTrackedRasterBitmap Bitmap(Size, Size, Changed);
    TurnFrame("", 30, 0, 0, -500).Draw(Bitmap.Canvas());
    Changed = {};
    TurnFrame("", 33, 0, 0, -500).Draw(Bitmap.Canvas());
    TRect Around{};
    for (const int Angle : {30, 33}) {
        const TRect B = iRotate::RotatedRectBoundsDeg({40, 60, 250, 230}, Angle, 0, 0, -500);
        // Bounds from 10 to 20 become 9 to 22, right exclusive, which admits pixels 9 to 21: one
        // beyond the bounds on either side.
        Around = Union(Around, {B.Left - 1, B.Top - 1, B.Right + 2, B.Bottom + 2});
    }
    EXPECT_TRUE(Contains(Around, Changed)) << "changed " << Str(Changed);
    // Rules out a record that falls back to the whole buffer.
    EXPECT_LT(AreaOf(Changed), Size * Size / 2);
}

TEST(TrackingCanvas, TheWholeBufferCountsAsChangedToBeginWith) {
    TRect Changed{3, 4, 5, 6};
    // Unequal sides would expose a swapped width and height.
    const TTrackedRasterBitmap Bitmap(Size, 100, Changed);
    EXPECT_EQ(Changed, (TRect{0, 0, Size, 100}));
}

// A second clear in the same colour fills only what was drawn since the first.
TEST(TrackingCanvas, AClearAfterAClearChangesNothing) {
    TRect Changed{};
    TTrackedRasterBitmap Bitmap(Size, Size, Changed);
    TurnFrame("", 30, 0, 0, -500).Draw(Bitmap.Canvas());
    Bitmap.Canvas().Brush = {clWhite, TBrushStyle::bsSolid};
    Bitmap.Canvas().FillRect({0, 0, Size, Size});
    Changed = {};
    // Overhanging by 5 on every side, this must still count as the same clear.
    Bitmap.Canvas().FillRect({-5, -5, Size + 5, Size + 5});
    EXPECT_TRUE(IsEmpty(Changed)) << Str(Changed);
}

struct TUnionCase {
    const char* Name;
    TRect A, B, Want;
};

class Unions : public testing::TestWithParam<TUnionCase> {};

TEST_P(Unions, HoldBothAndIgnoreAnEmptyArea) {
    const TUnionCase& C = GetParam();
    EXPECT_EQ(Union(C.A, C.B), C.Want);
    EXPECT_EQ(Union(C.B, C.A), C.Want);
}

// Plain minima and maxima would stretch the zero-width case to {5, -50, 100, 90}. Names become
// test name suffixes, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases, Unions,
                         testing::Values(TUnionCase{"Apart", {0, 0, 2, 2}, {5, 6, 7, 8}, {0, 0, 7, 8}},
                                         TUnionCase{"Inside", {0, 0, 9, 9}, {2, 2, 3, 3}, {0, 0, 9, 9}},
                                         TUnionCase{"WithNothing", {}, {5, 6, 7, 8}, {5, 6, 7, 8}},
                                         // no pixel, wherever it lies
                                         TUnionCase{
                                             "WithAZeroWidthFarOff", {100, -50, 100, 90}, {5, 6, 7, 8}, {5, 6, 7, 8}},
                                         TUnionCase{"WithAnInvertedOne", {9, 9, 1, 1}, {5, 6, 7, 8}, {5, 6, 7, 8}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
