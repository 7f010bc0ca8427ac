// Qt's pixels and the device's: a confinement asked for in device pixels goes
// back to exactly the control's own rectangle in Qt's pixels, and from there to
// the device pixels Qt draws the control on, at every scale; the region on a
// Wayland surface starts at Qt's own decoration.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "DevicePixels.h"
#include "SurfaceRegion.h"

using namespace rotate3d;

namespace iRotate {
static void PrintTo(const TRect& R, std::ostream* Os) {
    *Os << "{" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << "}";
}
}  // namespace iRotate

namespace rotate3d {
static void PrintTo(const TSurfaceRegion& R, std::ostream* Os) {
    *Os << "{" << R.X << ", " << R.Y << ", " << R.Width << "x" << R.Height << "}";
}
}  // namespace rotate3d

namespace {

constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();
constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();

// A control as Qt places it: the window's origin on the screen, the control's
// place in the window and its size, all in Qt's pixels.
struct TPlaced {
    QPoint Window;
    QRect Control;
};

// What the window tells the form the control's rectangle on the screen is:
// its origin as an edge, its client size.
TRect FormRect(const TPlaced& P, qreal Ratio) {
    const TPoint Origin = DeviceCorner(QPointF(P.Window + P.Control.topLeft()), Ratio);
    const TBounds Size = Device(QRect(QPoint(0, 0), P.Control.size()), Ratio);
    return {Origin.X, Origin.Y, Origin.X + Size.Width, Origin.Y + Size.Height};
}

// The scales of the table, and the places: the panels of the design and of a
// scaled layout, at even and odd origins, on windows at odd places too. At
// 1.15 the division that guesses an edge back lands just above a whole
// number (34.5 / 1.15 for the device edge 35, whose edge is 30).
const std::vector<qreal> Scales{1, 1.15, 1.25, 1.5, 1.75, 2, 2.5, 3};
const std::vector<TPlaced> Places{
    {{0, 0}, {305, 8, 121, 121}},      {{0, 0}, {305, 137, 121, 121}}, {{300, 200}, {305, 8, 121, 121}},
    {{451, 77}, {305, 137, 121, 121}}, {{1, 1}, {203, 5, 81, 81}},     {{37, 113}, {203, 91, 80, 81}},
    {{-640, -3}, {305, 8, 121, 121}},  {{999, 333}, {17, 29, 1, 1}},
};

TEST(DevicePixels, ConfinementGoesBackToTheControlsOwnRectangleAtEveryScale) {
    for (const qreal Ratio : Scales)
        for (const TPlaced& P : Places) {
            const QRect Global = P.Control.translated(P.Window);
            const TRect Want{Global.left(), Global.top(), Global.left() + Global.width(),
                             Global.top() + Global.height()};
            EXPECT_EQ(LogicalClip(FormRect(P, Ratio), Ratio), Want)
                << "scale " << Ratio << ", window at " << P.Window.x() << "," << P.Window.y() << ", control at "
                << P.Control.x() << "," << P.Control.y();
        }
}

// Each edge of Qt's comes back from its device edge, and no device edge maps
// to an edge of Qt's beyond it: the one rule both ways.
TEST(DevicePixels, EveryEdgeComesBackFromItsDeviceEdge) {
    for (const qreal Ratio : Scales)
        for (int32_t Edge = -300; Edge <= 1300; ++Edge) {
            ASSERT_EQ(LogicalEdge(DeviceEdge(Edge, Ratio), Ratio), Edge) << "scale " << Ratio;
            const int32_t Back = LogicalEdge(Edge, Ratio);
            ASSERT_GE(DeviceEdge(Back, Ratio), Edge) << "scale " << Ratio << ", device edge " << Edge;
            ASSERT_LT(DeviceEdge(Back - 1, Ratio), Edge) << "scale " << Ratio << ", device edge " << Edge;
        }
}

// The device pixels Qt fills for a control are those between its edges'
// device edges: the layout's bounds survive the trip to Qt and back.
TEST(DevicePixels, LayoutBoundsSurviveTheTripThroughQtsPixels) {
    const std::vector<TBounds> Bounds{{8, 8, 289, 289}, {305, 8, 121, 121}, {305, 137, 121, 121}, {8, 305, 418, 45}};
    for (const qreal Ratio : Scales)
        for (const TBounds& B : Bounds) {
            const QRect Scaled = Logical(Device(QRect(B.Left, B.Top, B.Width, B.Height), Ratio), Ratio);
            EXPECT_EQ(Scaled, QRect(B.Left, B.Top, B.Width, B.Height)) << "scale " << Ratio;
        }
}

TEST(DevicePixels, NoRatioIsTakenAsOne) {
    for (const qreal Ratio : {0.0, -1.0, -0.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(UsableRatio(Ratio), 1) << Ratio;
        EXPECT_EQ(Logical({10, 20, 30, 40}, Ratio), QRect(10, 20, 30, 40)) << Ratio;
        EXPECT_EQ(LogicalClip({10, 20, 30, 40}, Ratio), (TRect{10, 20, 30, 40})) << Ratio;
        EXPECT_EQ(DevicePoint(QPointF(7.5, -2.5), Ratio), (TPoint{7, -3})) << Ratio;
    }
}

TEST(DevicePixels, EdgesBeyondThirtyTwoBitsAreClamped) {
    EXPECT_EQ(DeviceEdge(Max32, 3), Max32);
    EXPECT_EQ(DeviceEdge(Min32, 3), Min32);
    EXPECT_EQ(LogicalEdge(Max32, 0.5), Max32);
    EXPECT_EQ(LogicalClip({Min32, Min32, Max32, Max32}, 1), (TRect{Min32, Min32, Max32, Max32}));
    EXPECT_EQ(DevicePoint(QPointF(1e300, -1e300), 2), (TPoint{Max32, Min32}));
}

struct TRegionCase {
    const char* Name;
    TRect Rect;  // on the screen, in Qt's pixels
    QPoint Origin;
    QMargins Frame;
    qreal Scale;
    std::optional<TSurfaceRegion> Want;
};

TEST(SurfaceRegion, StartsAtTheDecorationQtDraws) {
    const std::vector<TRegionCase> Cases{
        {"no decoration", {605, 208, 726, 329}, {305, 8}, {}, 1, TSurfaceRegion{305, 8, 121, 121}},
        {"a title bar and borders",
         {605, 208, 726, 329},
         {305, 8},
         {5, 37, 5, 5},
         1,
         TSurfaceRegion{310, 45, 121, 121}},
        {"borders only on the left and top",
         {605, 337, 726, 458},
         {305, 137},
         {3, 4, 0, 0},
         1,
         TSurfaceRegion{308, 141, 121, 121}},
        {"a title bar where Qt scales by 1.5",
         {605, 208, 726, 329},
         {305, 8},
         {5, 37, 5, 5},
         1.5,
         TSurfaceRegion{465, 68, 182, 181}},
        {"a title bar where Qt scales by 2",
         {605, 208, 726, 329},
         {305, 8},
         {5, 37, 5, 5},
         2,
         TSurfaceRegion{620, 90, 242, 242}},
        {"a window partly off the screen",
         {-10, -20, 111, 101},
         {305, 8},
         {5, 37, 5, 5},
         1,
         TSurfaceRegion{310, 45, 121, 121}},
        {"an empty rectangle", {605, 208, 605, 329}, {305, 8}, {5, 37, 5, 5}, 1, std::nullopt},
        {"a rectangle turned inside out", {605, 208, 600, 200}, {305, 8}, {5, 37, 5, 5}, 1, std::nullopt},
        {"a rectangle wider than 32 bits", {Min32, 0, Max32, 10}, {0, 0}, {}, 1, std::nullopt},
    };
    for (const TRegionCase& C : Cases) EXPECT_EQ(SurfaceRegion(C.Rect, C.Origin, C.Frame, C.Scale), C.Want) << C.Name;
}

}  // namespace
