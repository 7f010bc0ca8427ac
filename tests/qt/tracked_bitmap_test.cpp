// The back buffer that records where it changed: a screen brought up to date
// only there shows what the buffer holds, and the buffer holds what an
// untracked one would after the same drawing.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "TrackedBitmap.h"

using namespace rotate3d;

namespace {

// Plays the same drawings on a TTrackedBitmap's canvas and on a plain TQtCanvas, and copies just
// the recorded rectangle to a simulated screen, so a change left unrecorded shows as a difference.
// The bitmap and the test share TBackBufferChanges: the bitmap reports its image and the changed
// rectangle there, and the test reads the rectangle and empties it.
constexpr int32_t Size = 289;
constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();

// Draw takes the base canvas, so one closure can run on both the tracked and the plain buffer.
struct TFrame {
    const char* Name;
    std::function<void(TCanvas&)> Draw;
};

// As the window's redraw of a turn: the clear, the polygon, its bounds' frame.
TFrame Turn(const char* Name, int AX, int AY, int AZ, int Distance, TRect R = {40, 60, 250, 230}) {
    // Captures by value, since the closure runs after Turn has returned and its parameters are
    // gone.
    return {Name, [=](TCanvas& C) {
                C.Brush = {clWhite, TBrushStyle::bsSolid};
                C.FillRect({0, 0, Size, Size});
                C.Brush.Color = clBlue;
                // The inner call draws the polygon first and returns its bounds, which are then
                // framed with the same blue brush.
                C.FrameRect(iRotate::DrawRotatedRectAndBounds(C, R, iRotate::dmPolygon, AX, AY, AZ, Distance));
            }};
}

// As the window's rubber band: the clear and a cross-hatched rectangle.
TFrame Band(const char* Name, TRect R) {
    return {Name, [=](TCanvas& C) {
                C.Brush = {clWhite, TBrushStyle::bsSolid};
                C.FillRect({0, 0, Size, Size});
                C.Brush = {clBlack, TBrushStyle::bsDiagCross};
                C.Rectangle(R);
            }};
}

TEST(TrackedBitmap, ScreenUpdatedWhereItChangedShowsTheBufferAfterEveryFrame) {
    // The order matters: each frame draws over what the one before it left, on the buffers and on
    // the screen.
    const std::vector<TFrame> Frames{
        Band("rubber band", {40, 60, 250, 230}),
        Band("rubber band drawn up and left", {250, 230, 12, 3}),
        Turn("unturned", 0, 0, 0, -500),
        Turn("a step", 3, 0, 0, -500),
        Turn("edge-on", 90, 0, 0, -500),
        Turn("a jump about Y", 90, 123, 0, -500),
        Turn("about Z", 0, 0, 45, -1000),
        Turn("eye close", 20, 30, 0, -150),
        Turn("beyond the buffer", 0, 0, 0, -500, {-Max32, -Max32, Max32, Max32}),
        Turn("a click", 10, 10, 0, -500, {100, 100, 100, 100}),
        Turn("at the corner", 0, 0, 180, -500, {0, 0, 5, 5}),
        // Qt's pen paints a pixel past the lowest and the rightmost vertex here.
        Turn("the pen a pixel past the far corners", 79, -225, 268, 826, {222, 222, 250, 101}),
        {"a fill of part in another colour",
         [](TCanvas& C) {
             C.Brush = {clBlue, TBrushStyle::bsSolid};
             // Reaches past the right and bottom edges; on the buffer it covers columns 10 to 288
             // and rows 280 to 288.
             C.FillRect({10, 280, 400, 300});
         }},
        {"a polyline",
         [](TCanvas& C) {
             C.Polyline({{-5, 3}, {288, 288}, {140, 0}});
         }},
        {"the whole in another colour",
         [](TCanvas& C) {
             C.Brush = {clBlack, TBrushStyle::bsSolid};
             C.FillRect({-10, -10, 300, 300});
         }},
        Turn("white again", 33, 0, 0, -500),
        {"the whole cross-hatched",
         [](TCanvas& C) {
             C.Brush = {clBlue, TBrushStyle::bsDiagCross};
             C.FillRect({0, 0, Size, Size});
         }},
        Turn("after the hatch", 34, 0, 0, -500),
        Turn("the next step", 37, 0, 0, -500),
    };
    TBackBufferChanges Changes;
    TTrackedBitmap Tracked(QImage(Size, Size, QImage::Format_RGB32), Changes);
    QImage PlainImage(Size, Size, QImage::Format_RGB32);
    // A QImage made from a size alone has undefined pixels. The first frame's full white clear
    // brings both buffers to the same state.
    PlainImage.fill(Qt::white);
    TQtCanvas Plain(PlainImage);
    ASSERT_EQ(Changes.Image, &Tracked.Image());
    QImage Screen(Size, Size, QImage::Format_RGB32);
    // No frame paints red, so a pixel that was never copied stands out.
    Screen.fill(Qt::red);
    for (const TFrame& F : Frames) {
        F.Draw(Tracked.Canvas());
        F.Draw(Plain);
        // Taken and emptied in one step, so the next pass sees only its own frame's changes. The
        // first pass also holds the whole image, marked at construction.
        const QRect Changed = std::exchange(Changes.Changed, QRect());
        // QRect's bottom and right are inclusive, hence <=. An empty QRect() has bottom -1, so a
        // frame without changes copies nothing.
        for (int Y = Changed.top(); Y <= Changed.bottom(); ++Y)
            for (int X = Changed.left(); X <= Changed.right(); ++X) Screen.setPixel(X, Y, Tracked.Image().pixel(X, Y));
        EXPECT_EQ(Tracked.Image(), PlainImage) << F.Name;
        EXPECT_EQ(Screen, Tracked.Image()) << F.Name;
        EXPECT_LE(Changed.width() * Changed.height(), Size * Size) << F.Name;
    }
}

// The union of the last and the new bounds, and the outline's pixel around them.
TEST(TrackedBitmap, AStepOfATurnChangesOnlyAroundBothBounds) {
    TBackBufferChanges Changes;
    TTrackedBitmap Bitmap(QImage(Size, Size, QImage::Format_RGB32), Changes);
    Turn("", 30, 0, 0, -500).Draw(Bitmap.Canvas());
    // Drops the mark of the whole new image together with the first turn; otherwise the second
    // turn could not be measured alone.
    Changes.Changed = QRect();
    Turn("", 33, 0, 0, -500).Draw(Bitmap.Canvas());
    QRect Around;
    for (const int Angle : {30, 33}) {
        const TRect B = iRotate::RotatedRectBoundsDeg({40, 60, 250, 230}, Angle, 0, 0, -500);
        // A QRect built from two points includes both, so Right and Bottom count as covered before
        // the extra pixel is added: bounds from 10 to 30 give 9 to 31.
        Around |= QRect(QPoint(B.Left, B.Top), QPoint(B.Right, B.Bottom)).adjusted(-1, -1, 1, 1);
    }
    EXPECT_TRUE(Around.contains(Changes.Changed)) << "changed " << Changes.Changed.x() << "," << Changes.Changed.y()
                                                  << " " << Changes.Changed.width() << "x" << Changes.Changed.height();
    // Guards against marking far too much: the limit is 41760 of the 83521 pixels.
    EXPECT_LT(Changes.Changed.width() * Changes.Changed.height(), Size * Size / 2);
}

TEST(TrackedBitmap, ForgetsTheImageWhenDestroyed) {
    TBackBufferChanges Changes;
    {
        TTrackedBitmap Bitmap(QImage(Size, Size, QImage::Format_RGB32), Changes);
        // A new buffer counts as changed everywhere, since no screen has shown it yet.
        EXPECT_EQ(Changes.Changed, QRect(0, 0, Size, Size));
    }
    // Changes outlives the bitmap, so a pointer left in it would dangle.
    EXPECT_EQ(Changes.Image, nullptr);
}

}  // namespace
