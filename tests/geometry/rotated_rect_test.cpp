#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "RecordingCanvas.h"
#include "iRotate.h"

using namespace iRotate;

namespace {

constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();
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

INSTANTIATE_TEST_SUITE_P(Cases, HandWorked,
                         testing::Values(
                             // (87.385, 56.542) (-1.624, 151.283) (209.334, 206.263) (274.634, 77.918)
                             HandWorkedCase{"AllThreeAxes",
                                            {20, 30, 250, 200},
                                            45,
                                            -30,
                                            10,
                                            -500,
                                            {{87, 57}, {-2, 151}, {209, 206}, {275, 78}, {87, 57}},
                                            {-1, 56, 275, 207}},
                             // The eye on the other side, a rectangle dragged up and to the left:
                             // (86.880, 34.001) (43.284, 59.384) (143.986, 156.417) (200.352, 152.778)
                             HandWorkedCase{"EyeBehindReversedRect",
                                            {200, 150, 40, 60},
                                            -60,
                                            20,
                                            -135,
                                            400,
                                            {{87, 34}, {43, 59}, {144, 156}, {200, 153}, {87, 34}},
                                            {43, 34, 201, 157}},
                             // About Y alone the near side grows in Y, the far side shrinks:
                             // (101.462, 268.379) (101.462, -8.379) (173.915, 24.069) (173.915, 235.931)
                             HandWorkedCase{"AboutYAlone",
                                            {5, 250, 280, 10},
                                            0,
                                            75,
                                            0,
                                            -1000,
                                            {{101, 268}, {101, -8}, {174, 24}, {174, 236}, {101, 268}},
                                            {101, -8, 174, 269}}),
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
    EXPECT_EQ(Canvas.Calls[0].Points, (TPointArray{{90, 50}, {10, 50}, {10, 50}, {90, 50}, {90, 50}}));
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
        ErrorCase{"CornerInTheEyePlaneAtXZero", {0, 0, 100, 100}, 90, 0, -50, "Invalid floating point operation"}),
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
    const TPoint3D Corner = RotateZDeg(RotateYDeg(RotateXDeg(C.Corner, Center, 90), Center, C.AngleY), Center,
                                       C.AngleZ);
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

// The drawn points are kept from call to call; a canvas that draws another
// rotated rectangle from within its Polygon must not see its own points change.
class TNestingCanvas : public TPolyCanvas {
public:
    std::vector<TPointArray> Seen;

    void Polyline(const TPointArray&) override {}
    void Polygon(const TPointArray& Points) override {
        Seen.push_back(Points);
        if (Seen.size() == 1) {
            TRecordingCanvas Inner;
            DrawRotatedRectAndBounds(Inner, {0, 0, 10, 10}, dmPolygon, 0, 0, 90, -500);
            DrawRotatedRect(Inner, {0, 0, 10, 10}, dmPolygon, 0, 0, 90, -500);
        }
        Seen.push_back(Points);
    }
};

TEST(RotatedRect, ACanvasDrawingAgainFromWithinKeepsItsPoints) {
    const TPointArray Drawn{{110, 70}, {110, 20}, {10, 20}, {10, 70}, {110, 70}};
    for (const bool Both : {true, false}) {
        TNestingCanvas Canvas;
        if (Both)
            DrawRotatedRectAndBounds(Canvas, {10, 20, 110, 70}, dmPolygon, 0, 0, 180, -500);
        else
            DrawRotatedRect(Canvas, {10, 20, 110, 70}, dmPolygon, 0, 0, 180, -500);
        EXPECT_EQ(Canvas.Seen, (std::vector<TPointArray>{Drawn, Drawn})) << (Both ? "with bounds" : "alone");
    }
}

// Outcomes recorded from the code before the corners were turned once for
// both and the sines and cosines of whole degrees came from a table: window
// inputs, angles next to and beyond whole degrees, every error, the 32-bit
// extremes. Each entry point must give them exactly.
struct RecordedCase {
    const char* Name;
    TRect R;
    int Mode;
    long double AngleX, AngleY, AngleZ, Distance;
    TPointArray Drawn;
    const char* DrawError;
    TRect Bounds;
    const char* BoundsError;
};

constexpr long double NaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double Inf = std::numeric_limits<long double>::infinity();

class Recorded : public testing::TestWithParam<RecordedCase> {
protected:
    // The error message, empty when none.
    template <typename F>
    static std::string Outcome(F&& Operation) {
        try {
            Operation();
            return "";
        } catch (const EError& E) {
            return E.what();
        }
    }

    static std::string Expected(const char* Error) { return Error ? Error : ""; }

    static std::vector<TDrawCall> ExpectedCalls() {
        const RecordedCase& C = GetParam();
        if (C.DrawError) return {};
        return {{static_cast<TDrawMode>(C.Mode), C.Drawn}};
    }
};

TEST_P(Recorded, DrawingGivesTheRecordedPointsOrError) {
    const RecordedCase& C = GetParam();
    TRecordingCanvas Canvas;
    EXPECT_EQ(Outcome([&] {
                  DrawRotatedRect(Canvas, C.R, static_cast<TDrawMode>(C.Mode), C.AngleX, C.AngleY, C.AngleZ,
                                  C.Distance);
              }),
              Expected(C.DrawError));
    EXPECT_EQ(Canvas.Calls, ExpectedCalls());
}

TEST_P(Recorded, BoundsGiveTheRecordedRectOrError) {
    const RecordedCase& C = GetParam();
    TRect B{};
    EXPECT_EQ(Outcome([&] { B = RotatedRectBoundsDeg(C.R, C.AngleX, C.AngleY, C.AngleZ, C.Distance); }),
              Expected(C.BoundsError));
    if (!C.BoundsError) {
        EXPECT_EQ(B, C.Bounds);
    }
}

// Drawn first: a drawing error stops it before the bounds.
TEST_P(Recorded, DrawingWithBoundsGivesBothOrTheFirstError) {
    const RecordedCase& C = GetParam();
    TRecordingCanvas Canvas;
    TRect B{};
    EXPECT_EQ(Outcome([&] {
                  B = DrawRotatedRectAndBounds(Canvas, C.R, static_cast<TDrawMode>(C.Mode), C.AngleX, C.AngleY,
                                               C.AngleZ, C.Distance);
              }),
              Expected(C.DrawError ? C.DrawError : C.BoundsError));
    EXPECT_EQ(Canvas.Calls, ExpectedCalls());
    if (!C.DrawError && !C.BoundsError) {
        EXPECT_EQ(B, C.Bounds);
    }
}

// One case a line or two, as the table reads.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Recorded,
    testing::ValuesIn(std::vector<RecordedCase>{
        {"WindowTurnAboutXAndY", {40, 60, 250, 230}, 1, 45, 90, 0, -500,
         {{69, 69}, {221, 221}, {195, 195}, {95, 95}, {69, 69}}, nullptr, {68, 68, 222, 222}, nullptr},
        {"WindowAllThreeAxes", {40, 60, 250, 230}, 1, 120, -33, 271, -289,
         {{175, 180}, {100, 274}, {74, 62}, {189, 20}, {175, 180}}, nullptr, {74, 19, 190, 275}, nullptr},
        {"WindowExtremeAngles", {288, 0, 0, 288}, 1, -359, 359, 180, -1,
         {{0, 288}, {180, 180}, {288, 0}, {168, 168}, {0, 288}}, nullptr, {0, 0, 288, 289}, nullptr},
        {"WindowFarEye", {17, 3, 140, 97}, 0, 3, 6, 0, -1000,
         {{17, 3}, {17, 97}, {140, 97}, {139, 3}, {17, 3}}, nullptr, {16, 2, 140, 98}, nullptr},
        {"WindowEyeBehind", {17, 3, 140, 97}, 1, 1, 1, 1, 1000,
         {{18, 2}, {16, 96}, {139, 98}, {141, 4}, {18, 2}}, nullptr, {16, 1, 141, 99}, nullptr},
        {"MinusZeroAngles", {10, 20, 110, 70}, 1, -0.0L, -0.0L, -0.0L, -500,
         {{10, 20}, {10, 70}, {110, 70}, {110, 20}, {10, 20}}, nullptr, {10, 20, 110, 70}, nullptr},
        {"Click", {33, 44, 33, 44}, 1, 90, 30, 0, 0,
         {{33, 44}, {33, 44}, {33, 44}, {33, 44}, {33, 44}}, nullptr, {33, 44, 33, 44}, nullptr},
        {"NotWholeDegrees", {10, 20, 110, 70}, 1, 0x8p-4L, 0xb.38000000036f9cp+5L, -0xb.5p+2L, -500,
         {{7, 63}, {43, 98}, {113, 27}, {77, -8}, {7, 63}}, nullptr, {7, -8, 114, 99}, nullptr},
        {"BeyondTheTable", {10, 20, 110, 70}, 1, 360, -360, 1000000, -500,
         {{27, 90}, {76, 99}, {93, 0}, {44, -9}, {27, 90}}, nullptr, {26, -8, 94, 99}, nullptr},
        {"NextToWholeDegrees", {10, 20, 110, 70}, 1, 0xb.400000000000001p+2L, -0x8.000000000000001p-3L, 0, -500,
         {{12, 28}, {8, 63}, {112, 63}, {109, 28}, {12, 28}}, nullptr, {7, 27, 112, 64}, nullptr},
        {"DistanceZeroLifted", {10, 10, 100, 80}, 1, 30, 0, 0, 0,
         {}, "Floating point division by zero", {}, "Floating point division by zero"},
        {"CornerInTheEyePlane", {10, 0, 110, 100}, 1, 90, 0, 0, -50,
         {}, "Floating point division by zero", {}, "Floating point division by zero"},
        {"CornerInTheEyePlaneAtXZero", {0, 0, 100, 100}, 1, 90, 0, 0, -50,
         {}, "Invalid floating point operation", {}, "Invalid floating point operation"},
        {"CornerFarOut", {0, 0, 100, 100}, 1, 90, 30, 0, -0x9.2690065bbb7a004p+1L,
         {}, "Range check error", {15, 49, Max32, 50}, nullptr},
        {"CornersFarOutBothWays", {0, 0, 100, 100}, 1, 90, 0, 0, -0xc.8000000112e0be8p+2L,
         {}, "Range check error", {}, "Range check error"},
        {"CornersBeyond64Bits", {0, 0, 100, 100}, 1, 90, 0, 0, -0xc.80000000000001dp+2L,
         {}, "Range check error", {}, "Invalid floating point operation"},
        {"NaNAngle", {10, 20, 110, 70}, 1, 0, NaN, 0, -500,
         {}, "Invalid floating point operation", {}, "Invalid floating point operation"},
        {"InfiniteAngle", {10, 20, 110, 70}, 1, Inf, 0, 0, -500,
         {}, "Invalid floating point operation", {}, "Invalid floating point operation"},
        {"NaNDistance", {10, 20, 110, 70}, 1, 10, 0, 0, NaN,
         {}, "Invalid floating point operation", {}, "Invalid floating point operation"},
        {"HugeDistance", {10, 20, 110, 70}, 1, 10, 20, 30, 0xd.1ba8323fe558c61p+13284L,
         {{30, -1}, {8, 44}, {90, 91}, {112, 46}, {30, -1}}, nullptr, {8, 0, 112, 91}, nullptr},
        {"TinyDistance", {10, 20, 110, 70}, 1, 10, 20, 30, 0x0.000000000000001p-16385L,
         {}, "Floating point overflow", {}, "Floating point overflow"},
        {"WholePlaneRect", {Min32, Min32, Max32, Max32}, 1, 45, 0, 0, -500,
         {{-708, -500}, {707, -501}, {-708, -501}, {707, -500}, {-708, -500}},
         nullptr, {-707, -500, 707, -500}, nullptr},
        {"WholePlaneRectUnturned", {Min32, Min32, Max32, Max32}, 1, 0, 0, 0, -500,
         {{Min32, Min32}, {Min32, Max32}, {Max32, Max32}, {Max32, Min32}, {Min32, Min32}},
         nullptr, {Min32, Min32, Max32, Max32}, nullptr},
        {"WholePlaneRectHalfTurn", {Min32, Min32, Max32, Max32}, 1, 0, 0, 180, -500,
         {{Max32, Max32}, {Max32, Min32}, {Min32, Min32}, {Min32, Max32}, {Max32, Max32}},
         nullptr, {Min32, Min32, Max32, Max32}, nullptr},
        {"FarRectTilted", {-2000000000, 5, 2000000000, 900}, 0, 0, 1, 0, -1000,
         {{57292, 453}, {57292, 452}, {57288, 453}, {57288, 452}, {57292, 453}},
         nullptr, {57288, 452, 57292, 453}, nullptr},
        {"ModeOutOfRange", {10, 20, 110, 70}, 2, 10, 20, 30, -500,
         {}, "Range check error", {5, -1, 110, 90}, nullptr}}),
    [](const auto& Info) { return std::string(Info.param.Name); });
// clang-format on

}  // namespace
