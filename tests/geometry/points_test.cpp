/*
 * Checks point arithmetic, rectangle corners, centres, rounding and error texts against exact
 * expected values. Corners, rounding and rounding errors are driven by tables: the test body runs
 * once per row and reads that row through GetParam(). Failures are expected as exceptions, matched
 * by type where that is enough and by message where the order of conversion decides which error
 * comes out. The tests share only the two 32-bit limits, so rows can be added without regard to
 * order.
 */
#include <gtest/gtest.h>

#include <limits>

#include "iRotate.h"

using namespace iRotate;

namespace {

constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();
constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();

TEST(Points, BuildAddAndSubtract) {
    EXPECT_EQ(Point3D(1, 2), (TPoint3D{1, 2, 0}));
    EXPECT_EQ(Point3D(1.5L, -2, 3), (TPoint3D{1.5L, -2, 3}));
    EXPECT_EQ(AddPoint3D({1, 2, 3}, {10, 20, 30}), (TPoint3D{11, 22, 33}));
    EXPECT_EQ(SubPoint3D({1, 2, 3}, {10, 20, 30}), (TPoint3D{-9, -18, -27}));
}

// Each call doubles the largest finite value, which plain arithmetic would turn into infinity; an
// exception is required instead. The addition fails in X and the subtraction in Z.
TEST(Points, ArithmeticBeyondTheExtendedRangeOverflows) {
    const long double Huge = std::numeric_limits<long double>::max();
    EXPECT_THROW(AddPoint3D({Huge, 0, 0}, {Huge, 0, 0}), EOverflow);
    EXPECT_THROW(SubPoint3D({0, 0, -Huge}, {0, 0, Huge}), EOverflow);
}

// Corners run (Left, Top), (Left, Bottom), (Right, Bottom), (Right, Top), so a rectangle dragged
// backwards keeps its own starting corner.
struct CornerCase {
    TRect R;
    TPointArray Corners;
    TPoint3D Center;
};

class RectCorners : public testing::TestWithParam<CornerCase> {};

TEST_P(RectCorners, KeepFieldOrderAndGiveTheMidpoint) {
    const CornerCase& C = GetParam();
    EXPECT_EQ(RectToPointArray(C.R), C.Corners);
    const TPoint3DArray Corners3D = RectToPoint3DArray(C.R);
    // A fatal check, because the loop below would index past the end of a shorter array.
    ASSERT_EQ(Corners3D.size(), 4u);
    for (size_t I = 0; I < 4; ++I) EXPECT_EQ(Corners3D[I], Point3D(C.Corners[I].X, C.Corners[I].Y)) << "corner " << I;
    // For {10, 20, 110, 70} this is (10 + 110) / 2 = 60 and (20 + 70) / 2 = 45, with Z = 0.
    EXPECT_EQ(CenterOfRect(C.R), C.Center);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectCorners,
    testing::Values(CornerCase{{10, 20, 110, 70}, {{10, 20}, {10, 70}, {110, 70}, {110, 20}}, {60, 45, 0}},
                    // Dragged up and to the left: used as it stands.
                    CornerCase{{110, 70, 10, 20}, {{110, 70}, {110, 20}, {10, 20}, {10, 70}}, {60, 45, 0}},
                    CornerCase{{0, 0, 1, 1}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0.5L, 0.5L, 0}},
                    // Degenerate: repeated corners, centre on the edge.
                    CornerCase{{5, 5, 5, 9}, {{5, 5}, {5, 9}, {5, 9}, {5, 5}}, {5, 7, 0}},
                    CornerCase{{7, 3, 7, 3}, {{7, 3}, {7, 3}, {7, 3}, {7, 3}}, {7, 3, 0}},
                    // The whole 32-bit range: the sum must not wrap.
                    CornerCase{{Min32, Min32, Max32, Max32},
                               {{Min32, Min32}, {Min32, Max32}, {Max32, Max32}, {Max32, Min32}},
                               {-0.5L, -0.5L, 0}}));

// The three points sum to (9, 15), and a third of that is (3, 5).
TEST(Points, CenterOfPointsIsTheMean) {
    EXPECT_EQ(CenterOfPoints({{1, 2}, {2, 4}, {6, 9}}), (TPoint3D{3, 5, 0}));
    EXPECT_EQ(CenterOfPoints({{-7, 11}}), (TPoint3D{-7, 11, 0}));
}

TEST(Points, CenterOfNoPointsIsInvalid) { EXPECT_THROW(CenterOfPoints({}), EInvalidOp); }

struct RoundCase {
    TPoint3D P;
    TPoint Expected;
};

class Rounding : public testing::TestWithParam<RoundCase> {};

// 2.5 goes to 2 but 3.5 to 4, the even neighbour each time. Z plays no part: the row with Z = 7
// still gives (0, 2).
TEST_P(Rounding, IsToNearestWithTiesToEven) { EXPECT_EQ(Point3DToPoint(GetParam().P), GetParam().Expected); }

INSTANTIATE_TEST_SUITE_P(Cases, Rounding,
                         testing::Values(RoundCase{{0.5L, 1.5L, 7}, {0, 2}}, RoundCase{{2.5L, 3.5L, 0}, {2, 4}},
                                         RoundCase{{-2.5L, -3.5L, 0}, {-2, -4}},
                                         RoundCase{{-0.5L, 0.49999L, 0}, {0, 0}},
                                         RoundCase{{4.5454L, -5.5556L, 0}, {5, -6}},
                                         // Ties at the ends of the 32-bit range round inwards.
                                         RoundCase{{-2147483648.5L, 2147483646.5L, 0}, {Min32, 2147483646}}));

// Name becomes part of the test's name, so it must be unique in the table and hold only characters
// that gtest accepts there.
struct RoundErrorCase {
    const char* Name;
    TPoint3D P;
    const char* Message;
};

class RoundingErrors : public testing::TestWithParam<RoundErrorCase> {};

TEST_P(RoundingErrors, NameTheFirstFailingCoordinate) {
    try {
        Point3DToPoint(GetParam().P);
        // Reached only if the conversion returns; FAIL() leaves the function without throwing, so
        // the handler below never sees it.
        FAIL() << "no error";
    } catch (const EError& E) {
        EXPECT_STREQ(E.what(), GetParam().Message);
    }
}

// Size picks the error: 3e9 fits 64 bits but not 32, a range error, while 1e19 exceeds even 64
// bits, an invalid operation. Giving X and Y different errors shows which was converted first.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundingErrors,
    testing::Values(RoundErrorCase{"YBeyond32Bits", {0, 2147483648.0L, 0}, "Range check error"},
                    // 2147483647.5 ties to the even 2147483648, which does not fit.
                    RoundErrorCase{"TieRoundsOutOfRange", {2147483647.5L, 0, 0}, "Range check error"},
                    RoundErrorCase{"XBeyond64Bits", {1e19L, 0, 0}, "Invalid floating point operation"},
                    RoundErrorCase{"YBeyond64Bits", {0, -1e300L, 0}, "Invalid floating point operation"},
                    // Y is converted first, so its error wins.
                    RoundErrorCase{"YBeforeX", {1e19L, 3e9L, 0}, "Range check error"},
                    RoundErrorCase{"YBeforeXInvalid", {3e9L, 1e19L, 0}, "Invalid floating point operation"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Other tests tell errors apart by these texts, so a changed wording breaks them too.
TEST(Errors, MessagesAreExact) {
    EXPECT_STREQ(EIntOverflow().what(), "Integer overflow");
    EXPECT_STREQ(ERangeError().what(), "Range check error");
    EXPECT_STREQ(EZeroDivide().what(), "Floating point division by zero");
    EXPECT_STREQ(EOverflow().what(), "Floating point overflow");
    EXPECT_STREQ(EInvalidOp().what(), "Invalid floating point operation");
}

}  // namespace
