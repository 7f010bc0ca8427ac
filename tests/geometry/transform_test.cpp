#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "iRotate.h"

using namespace iRotate;

namespace {

constexpr long double HalfPi = std::numbers::pi_v<long double> / 2;
constexpr TPoint3D Origin{0, 0, 0};

// EXPECT_NEAR compares as double, so this cannot see differences finer than that; the checks that
// need more use EXPECT_EQ on the long doubles.
void ExpectNear(const TPoint3D& Actual, const TPoint3D& Expected, long double Tolerance) {
    EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
    EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
    EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
}

TEST(Rotation, QuarterTurnsAboutTheOrigin) {
    // Fixes the sense of each turn: about Z from +X to +Y, about X from +Y to +Z, about Y from +X
    // to -Z.
    ExpectNear(RotateZ({10, 0, 0}, Origin, HalfPi), {0, 10, 0}, 1e-15L);
    ExpectNear(RotateX({0, 10, 0}, Origin, HalfPi), {0, 0, 10}, 1e-15L);
    ExpectNear(RotateY({10, 0, 0}, Origin, HalfPi), {0, 0, -10}, 1e-15L);
    ExpectNear(RotateZDeg({10, 0, 0}, Origin, 90), {0, 10, 0}, 1e-15L);
    ExpectNear(RotateXDeg({0, 10, 0}, Origin, 90), {0, 0, 10}, 1e-15L);
    ExpectNear(RotateYDeg({10, 0, 0}, Origin, 90), {0, 0, -10}, 1e-15L);
}

TEST(Rotation, AboutACentreAndWithTheOtherAxisCarried) {
    // (5, 3, 2) turned a quarter about the Z line through (1, 1, 7): offset
    // (4, 2, -5) becomes (-2, 4, -5); Z is carried unchanged.
    const TPoint3D P = RotateZ({5, 3, 2}, {1, 1, 7}, HalfPi);
    ExpectNear(P, {-1, 5, 2}, 1e-15L);
    EXPECT_EQ(P.Z, 2);
    EXPECT_EQ(RotateX({5, 3, 2}, {1, 1, 7}, 1).X, 5);
    EXPECT_EQ(RotateY({5, 3, 2}, {1, 1, 7}, 1).Y, 3);
}

TEST(Rotation, QuarterTurnKeepsItsResidue) {
    // No special case for right angles: cos(π/2) in extended precision is
    // about -2.5e-20, and that residue shows in the result.
    const TPoint3D P = RotateXDeg({0, 10, 0}, Origin, 90);
    EXPECT_NE(P.Y, 0);
    // Ten times the residue is about 2.5e-19, so it stays under this bound, while the sine rounds
    // to exactly 1 and leaves Z at 10.
    EXPECT_LT(std::fabs(P.Y), 1e-18L);
    EXPECT_EQ(P.Z, 10);
}

TEST(Rotation, TheCentreStaysPut) {
    const TPoint3D C{12.5L, -7, 3};
    // The offset from the centre is zero, so whatever the sine and cosine, the turned offset is
    // zero too. The same numbers serve as radians and as degrees.
    for (long double Angle : {0.0L, 0.3L, -2.0L, 3 * HalfPi, 100.0L}) {
        EXPECT_EQ(RotateX(C, C, Angle), C);
        EXPECT_EQ(RotateY(C, C, Angle), C);
        EXPECT_EQ(RotateZ(C, C, Angle), C);
        EXPECT_EQ(RotateXDeg(C, C, Angle), C);
        EXPECT_EQ(RotateYDeg(C, C, Angle), C);
        EXPECT_EQ(RotateZDeg(C, C, Angle), C);
    }
}

TEST(Rotation, ZeroDegreesIsExactOnHalfPixels) {
    // At zero degrees the sine is 0 and the cosine 1, and the offsets are short binary fractions:
    // 10.5 - 60 = -49.5, and adding 60 gives 10.5 again with nothing rounded.
    const TPoint3D P{10.5L, -3, 0};
    const TPoint3D C{60, 45.5L, 0};
    EXPECT_EQ(RotateXDeg(P, C, 0), P);
    EXPECT_EQ(RotateYDeg(P, C, 0), P);
    EXPECT_EQ(RotateZDeg(P, C, 0), P);
}

// Turning (1, -0) about the origin about Z gives (cos, sin) unchanged, so the
// degree forms' sines and cosines of whole degrees are compared bit for bit
// with FSINCOS of the same argument in radians, the sign of a zero included.
void ExpectDegreesAsRadians(long double Degrees) {
    const TPoint3D P{1, -0.0L, 0};
    const long double Radians = Degrees * DegToRad;
    const TPoint3D Z = RotateZDeg(P, Origin, Degrees), ZR = RotateZ(P, Origin, Radians);
    EXPECT_EQ(Z, ZR) << Degrees;
    // Equality takes -0 and +0 as the same, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(Z.Y), std::signbit(ZR.Y)) << Degrees;
    EXPECT_EQ(RotateXDeg({0, 1, 0}, Origin, Degrees), RotateX({0, 1, 0}, Origin, Radians)) << Degrees;
    EXPECT_EQ(RotateYDeg({1, 0, 0}, Origin, Degrees), RotateY({1, 0, 0}, Origin, Radians)) << Degrees;
}

TEST(Rotation, WholeDegreesTurnAsTheirRadiansBitForBit) {
    for (int32_t Degrees = -360; Degrees <= 360; ++Degrees) ExpectDegreesAsRadians(Degrees);
    // -0 equals 0 but its sine is -0, and the next value above 45 is no whole number, so neither
    // may be treated as the plain whole degree.
    ExpectDegreesAsRadians(-0.0L);
    ExpectDegreesAsRadians(std::nextafter(45.0L, 46.0L));
}

// Whether the C library can select Mode: WebAssembly rounds to nearest only,
// and Emscripten's fesetround accepts the others and changes nothing.
bool RoundingModeExists(int Mode) {
    const bool Exists = std::fesetround(Mode) == 0 && std::fegetround() == Mode;
    std::fesetround(FE_TONEAREST);
    return Exists;
}

// Another rounding mode rounds the argument and FSINCOS otherwise: the degree
// forms then still agree with the radians computed in that mode.
TEST(Rotation, WholeDegreesTurnAsTheirRadiansInAnyRoundingMode) {
    for (const int Mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO})
        if (!RoundingModeExists(Mode))
            GTEST_SKIP() << "this target rounds to nearest only (fesetround(" << Mode
                         << ") leaves the mode as it was), so there is no other mode to turn in";
    const TPoint3D P{1, 0, 0};
    std::vector<TPoint3D> Nearest;
    for (int32_t Degrees = -359; Degrees <= 359; ++Degrees) Nearest.push_back(RotateZDeg(P, Origin, Degrees));
    bool Differs = false;
    for (const int Mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(Mode), 0);
        for (int32_t Degrees = -359; Degrees <= 359; ++Degrees) {
            ExpectDegreesAsRadians(Degrees);
            Differs |= !(RotateZDeg(P, Origin, Degrees) == Nearest[Degrees + 359]);
        }
        std::fesetround(FE_TONEAREST);
    }
    EXPECT_TRUE(Differs) << "no rounding mode changed a sine; this test shows nothing";
}

TEST(Rotation, AnglesThatAreNotNumbersFail) {
    const long double Inf = std::numeric_limits<long double>::infinity();
    EXPECT_THROW(RotateX({1, 2, 3}, Origin, Inf), EInvalidOp);
    EXPECT_THROW(RotateZ({1, 2, 3}, Origin, std::nanl("")), EInvalidOp);
    // An infinite angle is no number to turn by, in degrees as in radians.
    EXPECT_THROW(RotateXDeg({1, 2, 3}, Origin, Inf), EInvalidOp);
    EXPECT_THROW(RotateYDeg({1, 2, 3}, Origin, -Inf), EInvalidOp);
}

struct ProjectionCase {
    const char* Name;
    TPoint3D P;
    TPoint3D Eye;
    TPoint3D Expected;
};

class Projection : public testing::TestWithParam<ProjectionCase> {};

TEST_P(Projection, ProjectsOntoTheFlatPlane) {
    const TPoint3D Actual = Perspective(GetParam().P, GetParam().Eye);
    ExpectNear(Actual, GetParam().Expected, 1e-15L);
    EXPECT_EQ(Actual.Z, 0);
}

// The expected values follow from t = P.Z / Eye.Z: X is (P.X + t * Eye.X) / (1 + t), and Y
// likewise. In OffCentreEye t is 0.25, so X is (20 + 15) / 1.25 = 28. A point with P.Z = 0 stays
// where it is, even with Eye.Z at 0.
INSTANTIATE_TEST_SUITE_P(Cases, Projection,
                         testing::Values(ProjectionCase{"OnThePlaneAnyEye", {100, 50, 0}, {3, 4, 250}, {100, 50, 0}},
                                         ProjectionCase{"OnThePlaneEyeAtZero", {100, 50, 0}, {3, 4, 0}, {100, 50, 0}},
                                         // a = 0.8, b = -4
                                         ProjectionCase{"TowardsTheEye", {100, 0, 100}, {0, 0, -500}, {125, 0, 0}},
                                         // a = 1.2, b = 6
                                         ProjectionCase{
                                             "AwayFromTheEye", {100, 0, 100}, {0, 0, 500}, {250.0L / 3, 0, 0}},
                                         // Central projection from (Eye.X, Eye.Y, -Eye.Z): t = 0.25.
                                         ProjectionCase{"OffCentreEye", {20, 30, 100}, {60, 45, 400}, {28, 33, 0}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Projection, OnThePlaneIsExact) {
    EXPECT_EQ(Perspective({100.25L, -50, 0}, {7, 7, 0}), (TPoint3D{100.25L, -50, 0}));
}

struct ProjectionErrorCase {
    const char* Name;
    TPoint3D P;
    TPoint3D Eye;
    const char* Message;
};

class ProjectionErrors : public testing::TestWithParam<ProjectionErrorCase> {};

TEST_P(ProjectionErrors, Raise) {
    try {
        Perspective(GetParam().P, GetParam().Eye);
        FAIL() << "no error";
    } catch (const EError& E) {
        EXPECT_STREQ(E.what(), GetParam().Message);
    }
}

// In BeyondTheExtendedRange the divisor is 1 - 1 / 1.0000001, about 1e-7, so half the largest long
// double divided by it is past the range. In InTheEyePlaneAtXZero the division is 0 / 0, hence the
// invalid operation instead of a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectionErrors,
    testing::Values(
        ProjectionErrorCase{"EyeAtZero", {10, 20, 5}, {0, 0, 0}, "Floating point division by zero"},
        ProjectionErrorCase{"EyeAtZeroPointAtOrigin", {0, 0, 5}, {0, 0, 0}, "Floating point division by zero"},
        // z = -Eye.Z makes a = 0: X / a decides.
        ProjectionErrorCase{"InTheEyePlane", {10, 0, 500}, {0, 0, -500}, "Floating point division by zero"},
        ProjectionErrorCase{"InTheEyePlaneAtXZero", {0, 7, 500}, {0, 0, -500}, "Invalid floating point operation"},
        ProjectionErrorCase{"BeyondTheExtendedRange",
                            {std::numeric_limits<long double>::max() / 2, 0, 1},
                            {0, 0, -1.0000001L},
                            "Floating point overflow"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
