// The Qt back buffer that records where it changed: a screen brought up to
// date only there shows what the buffer holds, and the buffer holds what an
// untracked one would after the same drawing. The record itself is the
// window logic's (tests/window/tracking_canvas_test.cpp); here it is wired to
// the QImage.
#include <gtest/gtest.h>

#include <utility>

#include "TrackedBitmap.h"
#include "TrackingFrames.h"

using namespace rotate3d;

namespace {

constexpr int32_t Size = TrackedSize;

TEST(TrackedBitmap, ScreenUpdatedWhereItChangedShowsTheBufferAfterEveryFrame) {
    TBackBufferChanges Changes;
    TTrackedBitmap Tracked(QImage(Size, Size, QImage::Format_RGB32), Changes);
    QImage PlainImage(Size, Size, QImage::Format_RGB32);
    PlainImage.fill(Qt::white);
    TQtCanvas Plain(PlainImage);
    ASSERT_EQ(Changes.Image, &Tracked.Image());
    QImage Screen(Size, Size, QImage::Format_RGB32);
    Screen.fill(Qt::red);
    for (const TFrame& F : TrackedFrames()) {
        F.Draw(Tracked.Canvas());
        F.Draw(Plain);
        const QRect Changed = ToQRect(std::exchange(Changes.Changed, TRect{}));
        for (int Y = Changed.top(); Y <= Changed.bottom(); ++Y)
            for (int X = Changed.left(); X <= Changed.right(); ++X) Screen.setPixel(X, Y, Tracked.Image().pixel(X, Y));
        EXPECT_EQ(Tracked.Image(), PlainImage) << F.Name;
        EXPECT_EQ(Screen, Tracked.Image()) << F.Name;
        EXPECT_LE(Changed.width() * Changed.height(), Size * Size) << F.Name;
    }
}

TEST(TrackedBitmap, ForgetsTheImageWhenDestroyed) {
    TBackBufferChanges Changes;
    {
        TTrackedBitmap Bitmap(QImage(Size, Size, QImage::Format_RGB32), Changes);
        EXPECT_EQ(ToQRect(Changes.Changed), QRect(0, 0, Size, Size));
    }
    EXPECT_EQ(Changes.Image, nullptr);
}

TEST(TrackedBitmap, AnEmptyAreaIsANullRect) {
    EXPECT_TRUE(ToQRect({}).isNull());
    EXPECT_TRUE(ToQRect({5, 5, 5, 9}).isEmpty());
    EXPECT_EQ(ToQRect({1, 2, 4, 8}), QRect(1, 2, 3, 6));
}

}  // namespace
