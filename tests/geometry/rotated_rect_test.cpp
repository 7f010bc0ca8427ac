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

}  // namespace
