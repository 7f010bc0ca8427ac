#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "RecordingCanvas.h"
#include "iRotate.h"

using namespace iRotate;

namespace {

constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();

TEST(DrawProcs, AreIndexedByMode) {
    EXPECT_EQ(DrawProcs[dmPolyline], &DrawPolyline);
    EXPECT_EQ(DrawProcs[dmPolygon], &DrawPolygon);
}

TEST(DrawPoint3DArray, RoundsEveryPointAndDrawsByMode) {
    const TPoint3DArray Points{{0.5L, 1.5L, 9}, {2.5L, -2.5L, 0}, {-0.4L, 3.6L, 0}};
    const TPointArray Pixels{{0, 2}, {2, -2}, {0, 4}};
    TRecordingCanvas Canvas;
    DrawPoint3DArray(Canvas, Points, dmPolyline);
    DrawPoint3DArray(Canvas, Points, dmPolygon);
    EXPECT_EQ(Canvas.Calls, (std::vector<TDrawCall>{{dmPolyline, Pixels}, {dmPolygon, Pixels}}));
}

TEST(DrawPoint3DArray, DrawsNothingWhenAPointCannotBeRounded) {
    TRecordingCanvas Canvas;
    EXPECT_THROW(DrawPoint3DArray(Canvas, {{1, 1, 0}, {1, 5e9L, 0}}, dmPolygon), ERangeError);
    EXPECT_TRUE(Canvas.Calls.empty());
}

// The rectangle of the worked example, seen edge-on after a quarter turn about X.
TEST(RotatedRect, EdgeOnAtMinus500) {
    const TRect R{0, 0, 100, 100};
    TRecordingCanvas Canvas;
    DrawRotatedRect(Canvas, R, dmPolygon, 90, 0, 0, -500);
    const TPointArray Drawn{{5, 50}, {-6, 50}, {106, 50}, {95, 50}, {5, 50}};
    EXPECT_EQ(Canvas.Calls, (std::vector<TDrawCall>{{dmPolygon, Drawn}}));
    // Left is -5.556 truncated toward zero, not rounded down.
    EXPECT_EQ(RotatedRectBoundsDeg(R, 90, 0, 0, -500), (TRect{-5, 50, 106, 50}));
}

// Worked by hand (the corners turned and projected on paper, not by this
// library), on rectangles whose centre has X and Y apart, so that mixing up
// the eye's coordinates shows.
struct HandWorkedCase {
    const char* Name;
    TRect R;
    long double AngleX, AngleY, AngleZ, Distance;
    TPointArray Drawn;
    TRect Bounds;
};

class HandWorked : public testing::TestWithParam<HandWorkedCase> {};

TEST_P(HandWorked, DrawsAndBoundsTheTurnedCorners) {
    const HandWorkedCase& C = GetParam();
    TRecordingCanvas Canvas;
    DrawRotatedRect(Canvas, C.R, dmPolygon, C.AngleX, C.AngleY, C.AngleZ, C.Distance);
    EXPECT_EQ(Canvas.Calls, (std::vector<TDrawCall>{{dmPolygon, C.Drawn}}));
    EXPECT_EQ(RotatedRectBoundsDeg(C.R, C.AngleX, C.AngleY, C.AngleZ, C.Distance), C.Bounds);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandWorked,
    testing::Values(
        // (87.385, 56.542) (-1.624, 151.283) (209.334, 206.263) (274.634, 77.918)
        HandWorkedCase{"AllThreeAxes", {20, 30, 250, 200}, 45, -30, 10, -500,
                       {{87, 57}, {-2, 151}, {209, 206}, {275, 78}, {87, 57}}, {-1, 56, 275, 207}},
        // The eye on the other side, a rectangle dragged up and to the left:
        // (86.880, 34.001) (43.284, 59.384) (143.986, 156.417) (200.352, 152.778)
        HandWorkedCase{"EyeBehindReversedRect", {200, 150, 40, 60}, -60, 20, -135, 400,
                       {{87, 34}, {43, 59}, {144, 156}, {200, 153}, {87, 34}}, {43, 34, 201, 157}},
        // About Y alone the near side grows in Y, the far side shrinks:
        // (101.462, 268.379) (101.462, -8.379) (173.915, 24.069) (173.915, 235.931)
        HandWorkedCase{"AboutYAlone", {5, 250, 280, 10}, 0, 75, 0, -1000,
                       {{101, 268}, {101, -8}, {174, 24}, {174, 236}, {101, 268}}, {101, -8, 174, 269}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(RotatedRect, PolylineModeDrawsTheClosedOutline) {
    TRecordingCanvas Canvas;
    DrawRotatedRect(Canvas, {0, 0, 100, 100}, dmPolyline, 90, 0, 0, -500);
    ASSERT_EQ(Canvas.Calls.size(), 1u);
    EXPECT_EQ(Canvas.Calls[0].Mode, dmPolyline);
    EXPECT_EQ(Canvas.Calls[0].Points.size(), 5u);
}

struct FlatCase {
    TRect R;
    TRect Bounds;
};

class Unturned : public testing::TestWithParam<FlatCase> {};

// Unturned corners stay on Z = 0, where no distance moves them, 0 included.
TEST_P(Unturned, DrawsTheCornersAndBoundsTheOrderedRect) {
    const TRect R = GetParam().R;
    for (long double Distance : {-500.0L, 0.0L, 1000.0L}) {
        TRecordingCanvas Canvas;
        DrawRotatedRect(Canvas, R, dmPolygon, 0, 0, 0, Distance);
        TPointArray Closed = RectToPointArray(R);
        Closed.push_back(Closed[0]);
        EXPECT_EQ(Canvas.Calls, (std::vector<TDrawCall>{{dmPolygon, Closed}})) << "distance " << Distance;
        EXPECT_EQ(RotatedRectBoundsDeg(R, 0, 0, 0, Distance), GetParam().Bounds) << "distance " << Distance;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Unturned,
                         testing::Values(FlatCase{{10, 20, 110, 70}, {10, 20, 110, 70}},
                                         FlatCase{{110, 70, 10, 20}, {10, 20, 110, 70}},
                                         FlatCase{{-40, 300, 5, -2}, {-40, -2, 5, 300}},
                                         // A click: all five points on one pixel.
                                         FlatCase{{33, 44, 33, 44}, {33, 44, 33, 44}}));

TEST(RotatedRect, HalfTurnAboutZSwapsOppositeCorners) {
    TRecordingCanvas Canvas;
    DrawRotatedRect(Canvas, {10, 20, 110, 70}, dmPolygon, 0, 0, 180, -500);
    const TPointArray Drawn{{110, 70}, {110, 20}, {10, 20}, {10, 70}, {110, 70}};
    EXPECT_EQ(Canvas.Calls, (std::vector<TDrawCall>{{dmPolygon, Drawn}}));
    EXPECT_EQ(RotatedRectBoundsDeg({10, 20, 110, 70}, 0, 0, 180, -500), (TRect{10, 20, 110, 70}));
}

TEST(RotatedRect, ZeroWidthIsStillAFivePointPolygon) {
    TRecordingCanvas Canvas;
    DrawRotatedRect(Canvas, {50, 10, 50, 90}, dmPolygon, 0, 0, 90, -500);
    ASSERT_EQ(Canvas.Calls.size(), 1u);
    EXPECT_EQ(Canvas.Calls[0].Points,
              (TPointArray{{90, 50}, {10, 50}, {10, 50}, {90, 50}, {90, 50}}));
}

TEST(RotatedRect, DegreesAndRadiansAgree) {
    const TRect R{17, 3, 140, 97};
    const long double K = DegToRad;
    for (int Angle : {0, 37, 90, 181, -359}) {
        EXPECT_EQ(RotatedRectBoundsDeg(R, Angle, 2 * Angle, -Angle, -500),
                  RotatedRectBounds(R, Angle * K, 2 * Angle * K, -Angle * K, -500))
            << Angle;
    }
}

// The drawn points come from the same transform as the bounds: every vertex
// lies within them, give or take the rounding of the vertices.
TEST(RotatedRect, DrawnPointsLieWithinTheBounds) {
    const TRect R{20, 30, 250, 200};
    for (int AX = -350; AX < 360; AX += 35)
        for (int AY = -340; AY < 360; AY += 68)
            for (int AZ : {0, 45, 200}) {
                TRecordingCanvas Canvas;
                DrawRotatedRect(Canvas, R, dmPolygon, AX, AY, AZ, -700);
                const TRect B = RotatedRectBoundsDeg(R, AX, AY, AZ, -700);
                for (const TPoint& P : Canvas.Calls.at(0).Points) {
                    EXPECT_LE(B.Left - 1, P.X);
                    EXPECT_LE(P.X, B.Right);
                    EXPECT_LE(B.Top - 1, P.Y);
                    EXPECT_LE(P.Y, B.Bottom);
                }
            }
}

struct ErrorCase {
    const char* Name;
    TRect R;
    long double AngleX, AngleY;
    long double Distance;
    const char* Message;
};

class RotatedRectErrors : public testing::TestWithParam<ErrorCase> {};

// Both operations fail alike, and the canvas is left untouched.
TEST_P(RotatedRectErrors, DrawNothingAndBoundNothing) {
    const ErrorCase& C = GetParam();
    TRecordingCanvas Canvas;
    try {
        DrawRotatedRect(Canvas, C.R, dmPolygon, C.AngleX, C.AngleY, 0, C.Distance);
        FAIL() << "drawing raised no error";
    } catch (const EError& E) {
        EXPECT_STREQ(E.what(), C.Message);
    }
    EXPECT_TRUE(Canvas.Calls.empty());
    try {
        RotatedRectBoundsDeg(C.R, C.AngleX, C.AngleY, 0, C.Distance);
        FAIL() << "bounds raised no error";
    } catch (const EError& E) {
        EXPECT_STREQ(E.what(), C.Message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotatedRectErrors,
    testing::Values(
        ErrorCase{"DistanceZeroLiftedByX", {10, 10, 100, 80}, 30, 0, 0, "Floating point division by zero"},
        ErrorCase{"DistanceZeroLiftedByY", {10, 10, 100, 80}, 0, -1, 0, "Floating point division by zero"},
        // A quarter turn about X lifts the bottom corners to Z = 50, where
        // the eye plane is: the first corners pass, the second fails.
        ErrorCase{"CornerInTheEyePlane", {10, 0, 110, 100}, 90, 0, -50, "Floating point division by zero"},
        ErrorCase{"CornerInTheEyePlaneAtXZero", {0, 0, 100, 100}, 90, 0, -50,
                  "Invalid floating point operation"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Every point is transformed before any is rounded. A hair's turn about Y
// after the quarter turn about X puts the third corner in the eye plane and
// the second just short of it, far beyond the 32-bit range: the division by
// zero is what is reported, not the rounding of the earlier corner.
TEST(RotatedRect, ALaterCornersTransformErrorWinsOverAnEarlierCornersRounding) {
    const TRect R{10, 0, 110, 100};
    const long double AngleY = 1e-15L;
    const TPoint3D C = CenterOfRect(R);
    const auto Turned = [&](TPoint3D P) { return RotateZDeg(RotateYDeg(RotateXDeg(P, C, 90), C, AngleY), C, 0); };
    const long double Distance = -Turned({110, 100, 0}).Z;
    ASSERT_THROW(Point3DToPoint(Perspective(Turned({10, 100, 0}), {C.X, C.Y, Distance})), ERangeError);
    TRecordingCanvas Canvas;
    EXPECT_THROW(DrawRotatedRect(Canvas, R, dmPolygon, 90, AngleY, 0, Distance), EZeroDivide);
    EXPECT_TRUE(Canvas.Calls.empty());
    EXPECT_THROW(RotatedRectBoundsDeg(R, 90, AngleY, 0, Distance), EZeroDivide);
}

// A corner just short of the eye plane lands far out along X: the bounds'
// edges then meet their conversions' limits. Bottom, Right, Top, Left is the
// order they are computed in.
class FarCorner : public testing::Test {
protected:
    static constexpr TRect R{10, 0, 110, 100};

    // The bounds with the eye plane Gap beyond the lifted bottom corners.
    static TRect BoundsWithGap(long double Gap) {
        const TPoint3D Lifted = RotateXDeg({10, 100, 0}, CenterOfRect(R), 90);
        return RotatedRectBoundsDeg(R, 90, 0, 0, -(Lifted.Z + Gap));
    }
};

TEST_F(FarCorner, RightBeyond32BitsIsHeldAtTheEdgeButLeftIsARangeError) {
    // Both lifted corners fly out, one to each side.
    EXPECT_THROW(BoundsWithGap(1e-9L), ERangeError);
}

TEST_F(FarCorner, BeyondSigned64BitsIsInvalid) {
    try {
        BoundsWithGap(1e-16L);
        FAIL() << "no error";
    } catch (const EError& E) {
        EXPECT_STREQ(E.what(), "Invalid floating point operation");
    }
}

// Turned about Y by 30 degrees after the quarter turn about X, only the
// (Right, Bottom) corner nears the eye plane; the side it is on decides where
// it flies out.
struct OneCornerCase {
    const char* Name;
    long double Gap;
    std::optional<TRect> Bounds;  // none: a range error
};

class OneFarCorner : public testing::TestWithParam<OneCornerCase> {};

TEST_P(OneFarCorner, HoldsARightEdgeBeyond32BitsAtTheEnd) {
    const TRect R{0, 0, 100, 100};
    const TPoint3D C = CenterOfRect(R);
    const TPoint3D Corner = RotateYDeg(RotateXDeg({100, 100, 0}, C, 90), C, 30);
    const long double Distance = -(Corner.Z + GetParam().Gap);
    if (GetParam().Bounds)
        EXPECT_EQ(RotatedRectBoundsDeg(R, 90, 30, 0, Distance), *GetParam().Bounds);
    else
        EXPECT_THROW(RotatedRectBoundsDeg(R, 90, 30, 0, Distance), ERangeError);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneFarCorner,
                         testing::Values(OneCornerCase{"OutToTheRight", 1e-7L, TRect{15, 49, Max32, 50}},
                                         OneCornerCase{"OutToTheLeft", -1e-7L, std::nullopt}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The edges are computed Bottom, Right, Top, Left: here Bottom is beyond the
// 64-bit range and Left beyond the 32-bit one, and Bottom's error wins.
TEST(RotatedRect, BottomIsComputedBeforeLeft) {
    const TRect R{0, 0, 100, 100};
    const TPoint3D C = CenterOfRect(R);
    const TPoint3D Corner = RotateZDeg(RotateYDeg(RotateXDeg({0, 100, 0}, C, 90), C, 30), C, 90.001L);
    try {
        RotatedRectBoundsDeg(R, 90, 30, 90.001L, -Corner.Z + 1e-16L);
        FAIL() << "no error";
    } catch (const EError& E) {
        EXPECT_STREQ(E.what(), "Invalid floating point operation");
    }
}

// Cases where two edges fail with different errors: the one computed first
// names it. Bottom and Right can only go beyond the 64-bit range, which is
// invalid, so the order of those two does not show. A quarter turn about X
// lifts the bottom corners to Z = 50; the eye plane lies Gap beyond the
// turned Corner, which flies out along its offset from the centre. A hair's
// turn about Y sets the other bottom corner some 1e-9 from the plane, where
// it flies out less far, on the opposite side.
struct EdgeOrderCase {
    const char* Name;
    TPoint3D Corner;
    long double AngleY, AngleZ;
    long double Gap;
    const char* Message;
};

class BoundsEdgeOrder : public testing::TestWithParam<EdgeOrderCase> {};

TEST_P(BoundsEdgeOrder, TheFirstOfBottomRightTopLeftToFailNamesTheError) {
    const EdgeOrderCase& C = GetParam();
    const TRect R{0, 0, 100, 100};
    const TPoint3D Center = CenterOfRect(R);
    const TPoint3D Corner =
        RotateZDeg(RotateYDeg(RotateXDeg(C.Corner, Center, 90), Center, C.AngleY), Center, C.AngleZ);
    try {
        RotatedRectBoundsDeg(R, 90, C.AngleY, C.AngleZ, -(Corner.Z + C.Gap));
        FAIL() << "no error";
    } catch (const EError& E) {
        EXPECT_STREQ(E.what(), C.Message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundsEdgeOrder,
    testing::Values(
        // Top at -4e19, beyond 64 bits; Left at -7e14, beyond 32.
        EdgeOrderCase{"TopBeforeLeft", {100, 100, 0}, 30, 89.999L, -3e-17L, "Invalid floating point operation"},
        // Top at -7e14, beyond 32 bits; Left at -4e19, beyond 64.
        EdgeOrderCase{"TopBeforeAnInvalidLeft", {100, 100, 0}, 30, 0.001L, -3e-17L, "Range check error"},
        // Right at 4e19, beyond 64 bits; Top at -7e14, beyond 32.
        EdgeOrderCase{"RightBeforeTop", {100, 100, 0}, 30, 179.999L, -3e-17L, "Invalid floating point operation"},
        // Right at 8e19, beyond 64 bits; the other corner puts Left at -1e12, beyond 32.
        EdgeOrderCase{"RightBeforeLeft", {100, 100, 0}, -1e-9L, 0, 3e-17L, "Invalid floating point operation"},
        // Bottom at 8e19, beyond 64 bits; the other corner puts Top at -1e12, beyond 32.
        EdgeOrderCase{"BottomBeforeTop", {100, 100, 0}, -1e-9L, 90, 3e-17L, "Invalid floating point operation"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
