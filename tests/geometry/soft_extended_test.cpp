// The software extended type against the x87 unit of this machine: the same
// bits from every operation, and from every entry point of the geometry.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "BothArithmetics.h"
#include "DegreeTable.h"
#include "Extended80.h"
#include "iRotate.h"

using iRotate::TExtended;
using iRotate::TExtendedBits;
using rotate3d::TGeometryInput;

namespace {

// Pairs a floating-point environment constant with the text used in failure messages and in the
// names of the parameterised tests, so Name may hold only letters, digits and underscores and must
// be unique.
struct TRoundingMode {
    int Mode;
    const char* Name;
};

// The order matters: the degree table test uses the index in this array as the first index of
// DegreeSinCos, so moving an entry would compare one mode's sines with another's.
constexpr TRoundingMode RoundingModes[] = {
    {FE_TONEAREST, "ToNearest"}, {FE_DOWNWARD, "Downward"}, {FE_UPWARD, "Upward"}, {FE_TOWARDZERO, "TowardZero"}};

// Sets a rounding mode for a scope.
class TRoundingScope {
public:
    // std::fesetround returns 0 on success. A refusal is recorded as a failure, but the test goes
    // on in whatever mode was in force.
    explicit TRoundingScope(int Mode) { EXPECT_EQ(std::fesetround(Mode), 0); }
    // Goes back to round-to-nearest, not to the mode found on entry, so these scopes must not be
    // nested: the end of an inner one would also end the outer one's mode.
    ~TRoundingScope() { std::fesetround(FE_TONEAREST); }
    // A copy would reset the mode when it died, while the original's scope was still running.
    TRoundingScope(const TRoundingScope&) = delete;
    TRoundingScope& operator=(const TRoundingScope&) = delete;
};

// Takes the raw encoding, with the explicit integer bit at the top of the significand, so it can
// make values no literal can. For example, 0x3fff with 0x8000000000000000 is 1.0.
long double FromBits(uint16_t SignExponent, uint64_t Significand) {
    return TExtended::FromBits({SignExponent, Significand}).ToLongDouble();
}

// Writes 4 digits, a colon and 16 digits, 21 characters and the terminator. Tests compare these
// texts instead of values because == takes 0 and -0 as equal and a NaN as unequal to itself, while
// the bits tell each apart.
std::string Hex(TExtendedBits B) {
    char Text[40];
    std::snprintf(Text, sizeof Text, "%04" PRIx16 ":%016" PRIx64, B.SignExponent, B.Significand);
    return Text;
}

std::string Hex(long double V) { return Hex(TExtended::FromLongDouble(V).Bits()); }

// The bytes are copied with memcpy because reading a double through an integer pointer would break
// the aliasing rules.
std::string Hex(double V) {
    uint64_t Bits;
    std::memcpy(&Bits, &V, sizeof Bits);
    char Text[24];
    std::snprintf(Text, sizeof Text, "%016" PRIx64, Bits);
    return Text;
}

bool Same(long double A, TExtended B) { return Hex(A) == Hex(B.Bits()); }

// ---- The degree table -------------------------------------------------------

TEST(DegreeTable, EveryEntryIsFsincosOfTheDegreesInRadiansInEveryRoundingMode) {
    for (size_t M = 0; M < 4; ++M) {
        TRoundingScope Scope(RoundingModes[M].Mode);
        for (int32_t D = -359; D <= 359; ++D) {
            // Volatile keeps the compiler from folding the product below, which would round it at
            // compile time and not in the scope's mode.
            volatile long double Degrees = D;
            // This product is itself rounded in the current mode, so the angle handed to fsincos
            // can differ in its last bit from one mode to the next.
            const long double Theta = Degrees * iRotate::DegToRad;
            long double S, C;
            // fsincos replaces the top of the x87 stack with the sine and then pushes the cosine,
            // so the cosine is read from the top (t) and the sine from the register under it (u).
            __asm__ volatile("fsincos" : "=t"(C), "=u"(S) : "0"(Theta));
            // Degrees are shifted by 359 to index from zero: -359 is entry 0, 0 is entry 359 and
            // 359 is entry 718. Each entry holds the sine first, then the cosine.
            const TExtendedBits(&Entry)[2] = iRotate::DegreeSinCos[M][D + 359];
            EXPECT_EQ(Hex(Entry[0]), Hex(S)) << "sine of " << D << " degrees, " << RoundingModes[M].Name;
            EXPECT_EQ(Hex(Entry[1]), Hex(C)) << "cosine of " << D << " degrees, " << RoundingModes[M].Name;
        }
    }
}

// ---- The arithmetic ---------------------------------------------------------

// Values where rounding is hard: ties, the edges of the subnormals, of
// overflow, of double's range and of the integer conversions.
std::vector<long double> HardValues() {
    const long double Min = LDBL_MIN, Max = LDBL_MAX, Tiny = LDBL_TRUE_MIN;
    // Some ties, worked: 1 + 2^-53 lies halfway between the doubles 1 and 1 + 2^-52 and goes to
    // the even 1 when rounding to nearest, and an added 2^-63 tips it upward. DBL_MAX + 2^970 is
    // halfway to 2^1024, so it narrows to infinity in that mode, while the value just above
    // DBL_MAX narrows back to DBL_MAX.
    std::vector<long double> V = {0.0L,
                                  1.0L,
                                  0.5L,
                                  1.5L,
                                  2.5L,
                                  3.0L,
                                  1.0L / 3,
                                  0.1L,
                                  std::nextafter(1.0L, 2.0L),
                                  std::nextafter(1.0L, 0.0L),
                                  1 + 0x1p-32L,
                                  1 + 0x1p-32L + 0x1p-63L,
                                  1 + 0x1p-31L,
                                  0x1p-64L,
                                  0x1p-63L,
                                  1 + 0x1p-53L,
                                  1 + 0x1p-53L + 0x1p-63L,
                                  1 + 0x1p-52L + 0x1p-53L,
                                  0x1.fffffffffffffffep0L,
                                  Max,
                                  std::nextafter(Max, 0.0L),
                                  0x1p16383L,
                                  std::sqrt(Max),
                                  std::sqrt(Max) * 1.5L,
                                  Min,
                                  std::nextafter(Min, 1.0L),
                                  std::nextafter(Min, 0.0L),
                                  Min / 2,
                                  Min * 1.5L,
                                  Tiny,
                                  Tiny * 2,
                                  Tiny * 3,
                                  std::sqrt(Min),
                                  std::sqrt(Min) * 0.75L,
                                  DBL_MAX,
                                  std::nextafter(static_cast<long double>(DBL_MAX), Max),
                                  static_cast<long double>(DBL_MAX) + 0x1p970L,
                                  DBL_MIN,
                                  DBL_MIN * 1.5L,
                                  DBL_TRUE_MIN,
                                  DBL_TRUE_MIN / 2,
                                  DBL_TRUE_MIN * 1.5L,
                                  DBL_TRUE_MIN * 2.5L,
                                  std::nextafter(DBL_TRUE_MIN / 2, 1.0L),
                                  0x1p63L,
                                  0x1p63L - 1,
                                  0x1p63L - 0.5L,
                                  0x1p64L,
                                  2147483647.5L,
                                  2147483648.0L,
                                  -2147483648.5L,
                                  -2147483649.0L,
                                  iRotate::DegToRad,
                                  90 * iRotate::DegToRad,
                                  -500,
                                  1000,
                                  std::numeric_limits<long double>::infinity(),
                                  std::numeric_limits<long double>::quiet_NaN()};
    // The count is taken before the loop because the vector grows inside it; testing V.size()
    // would never end. The 58 values become 116, among them -0, minus infinity and a NaN of the
    // other sign.
    const size_t Count = V.size();
    for (size_t I = 0; I < Count; ++I) V.push_back(-V[I]);
    return V;
}

// A random value over the whole format: any exponent, mostly near the
// middle and the ends, significands with runs of zeros for ties.
long double RandomValue(std::mt19937_64& Random) {
    // One draw settles three choices: its remainder by 5 picks the exponent range, the bits from 8
    // up decide on trailing zeros, and bit 16 is the sign.
    const uint64_t Pick = Random();
    int32_t E;
    switch (Pick % 5) {
        // Exponents from 65 below that of 1.0 to 64 above it, about the width of the significand,
        // so that two such operands may overlap fully, partly or not at all.
        case 0: E = 16383 + static_cast<int32_t>(Random() % 130) - 65; break;
        // Biased exponents 0 to 69: the subnormals and the smallest normal values, where products
        // and quotients underflow.
        case 1: E = static_cast<int32_t>(Random() % 70); break;
        // 0x7FFE is the largest finite exponent. This case goes down from it to 69 below, where
        // sums and products overflow.
        case 2: E = 0x7FFE - static_cast<int32_t>(Random() % 70); break;
        // The remainder is at most 0x7FFE, so the exponent of infinities and NaNs is not drawn;
        // those operands come from the other tests.
        case 3: E = static_cast<int32_t>(Random() % 0x7FFF); break;
        default: E = 16383 + static_cast<int32_t>(Random() % 20) - 10; break;
    }
    uint64_t Significand = Random();
    // Clears 0 to 63 low bits in about a third of the draws. A shift of 60, for example, keeps
    // only the top four bits. The remainder keeps the shift below 64, which would be undefined.
    if ((Pick >> 8) % 3 == 0) Significand &= ~uint64_t{0} << (Random() % 64);
    // Keeps the encoding a supported one: exponent 0 needs the integer bit clear, or the value is
    // a pseudo-denormal, and any other exponent needs it set, or the value is an unnormal.
    Significand = E == 0 ? Significand >> 1 : Significand | uint64_t{1} << 63;
    const uint16_t Sign = (Pick >> 16) & 1 ? 0x8000 : 0;
    return FromBits(static_cast<uint16_t>(Sign | E), Significand);
}

// Each operation of the type on A and B against the x87 unit's, in the current mode.
void ExpectSameOperations(long double A, long double B, const char* Mode) {
    const TExtended SA = TExtended::FromLongDouble(A), SB = TExtended::FromLongDouble(B);
    // The message is put together in a lambda because the checks evaluate what is streamed into
    // them only on failure, so passing pairs do not pay for the strings.
    const auto Where = [&](const char* Op) {
        return std::string(Op) + " of " + Hex(A) + " and " + Hex(B) + ", " + Mode;
    };
    // Volatile operands make the x87 unit do each operation at run time, in the current rounding
    // mode. Constants folded by the compiler would test the compiler's arithmetic instead.
    volatile long double VA = A, VB = B;
    EXPECT_TRUE(Same(VA + VB, SA + SB)) << Where("sum") << ": " << Hex(VA + VB) << " " << Hex((SA + SB).Bits());
    EXPECT_TRUE(Same(VA - VB, SA - SB)) << Where("difference") << ": " << Hex(VA - VB) << " " << Hex((SA - SB).Bits());
    EXPECT_TRUE(Same(VA * VB, SA * SB)) << Where("product") << ": " << Hex(VA * VB) << " " << Hex((SA * SB).Bits());
    EXPECT_TRUE(Same(VA / VB, SA / SB)) << Where("quotient") << ": " << Hex(VA / VB) << " " << Hex((SA / SB).Bits());
    // Comparisons give plain truth values, so they are compared directly. With a NaN on either
    // side all four must be false, even when A and B are the same NaN.
    EXPECT_EQ(VA == VB, SA == SB) << Where("==");
    EXPECT_EQ(VA < VB, SA < SB) << Where("<");
    EXPECT_EQ(VA <= VB, SA <= SB) << Where("<=");
    EXPECT_EQ(VA > VB, SA > SB) << Where(">");
    // rint follows the rounding mode, and trunc below does not: 2.5 gives 2 to nearest and 3
    // upward, but truncates to 2 in both.
    EXPECT_TRUE(Same(std::rint(VA), iRotate::RoundToIntegral(SA))) << Where("rint");
    EXPECT_TRUE(Same(std::trunc(VA), iRotate::Truncate(SA))) << Where("trunc");
    // Narrowing rounds in the current mode, and the result goes through the 16-digit Hex for
    // doubles, so a difference in the last bit, in the sign of zero or in a NaN's payload shows.
    EXPECT_EQ(Hex(static_cast<double>(VA)), Hex(static_cast<double>(SA))) << Where("to double");
    EXPECT_EQ(std::isnan(VA), iRotate::IsNan(SA)) << Where("isnan");
    EXPECT_EQ(std::isfinite(VA), iRotate::IsFinite(SA)) << Where("isfinite");
    EXPECT_TRUE(Same(-VA, -SA)) << Where("negation");
    EXPECT_TRUE(Same(std::fabs(VA), iRotate::Abs(SA))) << Where("fabs");
    // The hardware's narrowed value is the input for both widenings, so an error in the software
    // narrowing cannot hide here. Extended precision holds each finite double exactly, even
    // DBL_TRUE_MIN, which becomes a normal number.
    const double DA = static_cast<double>(VA);
    EXPECT_TRUE(Same(static_cast<long double>(DA), TExtended(DA))) << Where("from double");
}

// Holds no state; it only hands the rounding mode to the tests, each of which runs once per entry
// of RoundingModes.
class Arithmetic : public testing::TestWithParam<TRoundingMode> {};

TEST_P(Arithmetic, MatchesTheX87UnitOnEveryPairOfHardValues) {
    TRoundingScope Scope(GetParam().Mode);
    const std::vector<long double> Values = HardValues();
    // All ordered pairs, 116 times 116 or 13456 in each mode, including a value with itself. Both
    // orders are needed since difference, quotient and the order comparisons are not symmetric.
    for (long double A : Values)
        for (long double B : Values) ExpectSameOperations(A, B, GetParam().Name);
}

TEST_P(Arithmetic, MatchesTheX87UnitOnRandomValues) {
    TRoundingScope Scope(GetParam().Mode);
    // The fixed seed gives the same stream of draws on each run, so a failure can be repeated.
    std::mt19937_64 Random(22);
    for (int I = 0; I < 100000; ++I) {
        // Drawn before B because about half of the B values are A times a factor from 1 to 1 +
        // 1023 * 2^-60. Such a pair agrees in roughly its first 50 bits, which cancel in the
        // difference.
        const long double A = RandomValue(Random);
        // Nearby exponents too, where sums cancel and quotients tie.
        const long double B = Random() % 2 ? RandomValue(Random)
                                           : A * (1 + static_cast<long double>(Random() % 1024) * 0x1p-60L);
        ExpectSameOperations(A, B, GetParam().Name);
        // Stops after the first pair that fails, whose operands are already in the message, so
        // that one wrong operation does not flood the log.
        if (testing::Test::HasFailure()) return;
    }
}

TEST_P(Arithmetic, ConvertsIntegersExactly) {
    TRoundingScope Scope(GetParam().Mode);
    // The significand has 64 bits, enough for the magnitude of any int64_t, so the result must be
    // exact and the same in each rounding mode.
    for (const int64_t V : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{INT32_MIN}, int64_t{INT32_MAX}, INT64_MIN,
                            INT64_MAX, int64_t{-359}})
        EXPECT_TRUE(Same(static_cast<long double>(V), TExtended(V))) << V;
    // UINT64_MAX is 2^64 - 1 and needs all 64 bits of the significand. Taken as signed, the same
    // bits would be -1.
    EXPECT_TRUE(Same(static_cast<long double>(UINT64_MAX), TExtended(UINT64_MAX)));
}

// What is not a number: quiet and signalling NaNs of either sign and several
// payloads, and the encodings x87 does not support (unnormals, a pseudo-NaN,
// a pseudo-infinity), which make any operation invalid. A pseudo-denormal is
// supported, as a subnormal.
constexpr TExtendedBits NotNumbers[] = {
    {0x7fff, 0xc000000000000000}, {0xffff, 0xc000000000000000}, {0x7fff, 0xc000000000000001},
    {0xffff, 0xd000000000000000}, {0x7fff, 0xffffffffffffffff}, {0x7fff, 0xa000000000000000},
    {0xffff, 0xb000000000000000}, {0x7fff, 0x8000000000000001}, {0xffff, 0xbfffffffffffffff},
    {0x3fff, 0x4000000000000000}, {0x0001, 0x0000000000000001}, {0xbffe, 0x7fffffffffffffff},
    {0x7fff, 0x4000000000000000}, {0xffff, 0x0000000000000000}, {0x0000, 0x8000000000000000},
};

TEST_P(Arithmetic, MatchesTheX87UnitOnNaNsAndUnsupportedEncodings) {
    TRoundingScope Scope(GetParam().Mode);
    std::vector<long double> Values;
    for (const TExtendedBits B : NotNumbers) Values.push_back(FromBits(B.SignExponent, B.Significand));
    // Marks where the encodings from NotNumbers end; the ordinary values follow. The loops below
    // skip pairs of two ordinary values, so 441 - 36 = 405 of the pairs are run.
    const size_t Odd = Values.size();
    for (long double V : {0.0L, -1.0L, 1.5L, LDBL_MAX, LDBL_TRUE_MIN, std::numeric_limits<long double>::infinity()})
        Values.push_back(V);
    for (size_t I = 0; I < Values.size(); ++I)
        for (size_t J = 0; J < Values.size(); ++J)
            if (I < Odd || J < Odd) ExpectSameOperations(Values[I], Values[J], GetParam().Name);
}

// The lambda names each instance after its mode, such as Downward, in place of a bare index, so
// that a single mode can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(InEveryRoundingMode, Arithmetic, testing::ValuesIn(RoundingModes),
                         [](const testing::TestParamInfo<TRoundingMode>& Info) { return Info.param.Name; });

// Which NaN an operation on two operands gives, on the x87 unit and in the type.
struct TNaNCase {
    // Shown through SCOPED_TRACE when a check of the case fails. The one Result must hold for sum,
    // difference, product and quotient alike.
    const char* Rule;
    TExtendedBits A;
    TExtendedBits B;
    TExtendedBits Result;
};

TEST(NotANumber, IsChosenAsTheX87UnitChoosesIt) {
    // Bit 62 tells the two kinds apart: clear in 0xa000000000000000, a signalling NaN, and set in
    // a quiet one. Making a NaN quiet sets that bit and keeps the rest, so the leading digit a
    // becomes e in MadeQuiet and b becomes f in LargerMadeQuiet.
    constexpr TExtendedBits Signalling{0x7fff, 0xa000000000000000}, Quiet{0x7fff, 0xc000000000000001};
    constexpr TExtendedBits Unnormal{0x3fff, 0x4000000000000000}, PseudoNaN{0x7fff, 0x4000000000000000};
    // The indefinite NaN is what the x87 unit gives for an invalid operation when there is no NaN
    // operand to pass on. Its sign bit is set, which is all that separates it from PositiveQuiet.
    constexpr TExtendedBits Indefinite{0xffff, 0xc000000000000000}, PositiveQuiet{0x7fff, 0xc000000000000000};
    constexpr TExtendedBits One{0x3fff, 0x8000000000000000}, MadeQuiet{0x7fff, 0xe000000000000000};
    constexpr TExtendedBits LargerSignalling{0xffff, 0xb000000000000000}, LargerQuiet{0xffff, 0xd000000000000000};
    constexpr TExtendedBits LargerMadeQuiet{0xffff, 0xf000000000000000};
    const TNaNCase Cases[] = {
        {"a signalling NaN with a quiet one gives the quiet one", Signalling, Quiet, Quiet},
        {"a quiet NaN with a signalling one gives the quiet one", Quiet, Signalling, Quiet},
        {"an unsupported encoding gives the indefinite NaN", Quiet, Unnormal, Indefinite},
        {"an unsupported encoding before a NaN gives the indefinite NaN", Unnormal, Signalling, Indefinite},
        {"a pseudo-NaN gives the indefinite NaN", PseudoNaN, Quiet, Indefinite},
        {"a signalling NaN with a number is made quiet", Signalling, One, MadeQuiet},
        {"of two signalling NaNs the larger one, made quiet", Signalling, LargerSignalling, LargerMadeQuiet},
        {"of two quiet NaNs the larger significand", Quiet, LargerQuiet, LargerQuiet},
        {"of equal significands the positive one", Indefinite, PositiveQuiet, PositiveQuiet},
    };
    for (const TNaNCase& Case : Cases) {
        SCOPED_TRACE(Case.Rule);
        const TExtended SA = TExtended::FromBits(Case.A), SB = TExtended::FromBits(Case.B);
        volatile long double VA = SA.ToLongDouble(), VB = SB.ToLongDouble();
        // The unit and the type are both held to the expected bits written in the table, so a
        // wrong row shows up as a failure of the x87 checks too.
        const std::string Want = Hex(Case.Result);
        EXPECT_EQ(Hex(VA + VB), Want) << "x87 sum";
        EXPECT_EQ(Hex(VA - VB), Want) << "x87 difference";
        EXPECT_EQ(Hex(VA * VB), Want) << "x87 product";
        EXPECT_EQ(Hex(VA / VB), Want) << "x87 quotient";
        EXPECT_EQ(Hex((SA + SB).Bits()), Want) << "sum";
        EXPECT_EQ(Hex((SA - SB).Bits()), Want) << "difference";
        EXPECT_EQ(Hex((SA * SB).Bits()), Want) << "product";
        EXPECT_EQ(Hex((SA / SB).Bits()), Want) << "quotient";
    }
}

// ---- The geometry's entry points --------------------------------------------

// What the window makes: integer rectangles in the drawing area, whole
// degrees as the panels leave them (right angles often, where x87's
// residues decide), distances on the slider.
TGeometryInput WindowInput(std::mt19937_64& Random) {
    // Both ends are included: Int(-359, 359) chooses among 719 values. High - Low + 1 is worked
    // out in 32 bits, so the range must be small enough not to overflow.
    const auto Int = [&](int32_t Low, int32_t High) {
        return Low + static_cast<int32_t>(Random() % static_cast<uint64_t>(High - Low + 1));
    };
    TGeometryInput In{};
    // Braces evaluate their elements from left to right, so the draws fall in a fixed order and
    // the seed alone decides the input. The sides are independent, so Left can exceed Right and a
    // rectangle can be empty.
    In.R = {Int(0, 288), Int(0, 288), Int(0, 288), Int(0, 288)};
    In.Mode = static_cast<uint8_t>(Int(0, 1));
    // One draw in four is a multiple of 90 from -270 to 270; the others are whole degrees from
    // -359 to 359, which can be right angles as well.
    for (long double& A : In.Angles) A = Int(0, 3) == 0 ? 90 * Int(-3, 3) : Int(-359, 359);
    for (int I = 0; I < 3; ++I) In.Radians[I] = In.Angles[I] * iRotate::DegToRad;
    In.Distance = Int(-1000, 1000);
    In.C = iRotate::CenterOfRect(In.R);
    In.P = {static_cast<long double>(Int(0, 1) ? In.R.Left : In.R.Right),
            static_cast<long double>(Int(0, 1) ? In.R.Top : In.R.Bottom), 0};
    In.E = {In.C.X, In.C.Y, In.Distance};
    In.Theta = In.Radians[Int(0, 2)];
    return In;
}

// Anything the types allow: extreme rectangles, angles of any size, not
// whole, infinite or not numbers, points anywhere, modes past the table.
TGeometryInput ArbitraryInput(std::mt19937_64& Random) {
    // Built on the first call and kept, so later calls, in other rounding modes too, pick from the
    // same list.
    static const std::vector<long double> Hard = HardValues();
    // The return type is deduced, so each branch must yield exactly long double; that is why the
    // integer branches are cast.
    const auto Value = [&] {
        switch (Random() % 4) {
            case 0: return Hard[Random() % Hard.size()];
            case 1: return RandomValue(Random);
            case 2: return static_cast<long double>(static_cast<int32_t>(Random() % 2001) - 1000);
            // A signed 64-bit integer scaled by 2^-40 reaches about 8.4 million in magnitude and
            // carries up to 40 bits of fraction.
            default: return static_cast<long double>(static_cast<int64_t>(Random())) * 0x1p-40L;
        }
    };
    // Two draws in three are from -300 to 300; the rest take the low 32 bits of a draw and so can
    // be any int32_t.
    const auto Coordinate = [&] {
        return Random() % 3 ? static_cast<int32_t>(Random() % 601) - 300 : static_cast<int32_t>(Random());
    };
    TGeometryInput In{};
    In.R = {Coordinate(), Coordinate(), Coordinate(), Coordinate()};
    In.Mode = static_cast<uint8_t>(Random() % 8 == 0 ? 2 : Random() % 2);
    for (long double& A : In.Angles) A = Value();
    // Drawn apart from Angles, so here the two need not describe the same turn, unlike in
    // WindowInput.
    for (long double& A : In.Radians) A = Random() % 2 ? Value() : Value() * iRotate::DegToRad;
    In.Distance = Value();
    for (iRotate::TPoint3D* P : {&In.P, &In.C, &In.E}) *P = {Value(), Value(), Random() % 4 ? Value() : 0};
    In.Theta = Value();
    return In;
}

// Counts of a stream, for the report.
struct TTally {
    uint64_t Inputs = 0;
    uint64_t Outcomes = 0;
    // Counts the errors on the hardware side only. An error on just one side appears as a
    // mismatch.
    uint64_t Errors = 0;
    uint64_t Mismatches = 0;
};

void Compare(const TGeometryInput& In, TTally& Tally, const char* Mode) {
    // Both runs see the same input and the caller's rounding mode. The results are paired by
    // index, so both vectors must list the entry points in the same order and number.
    const std::vector<rotate3d::TOutcome> Hard = rotate3d::RunEntryPoints(rotate3d::Hardware, In);
    const std::vector<rotate3d::TOutcome> Soft = rotate3d::RunEntryPoints(rotate3d::Software, In);
    ++Tally.Inputs;
    for (size_t I = 0; I < Hard.size(); ++I) {
        ++Tally.Outcomes;
        Tally.Errors += Hard[I].IsError();
        if (Hard[I].Result == Soft[I].Result) continue;
        // Only the first ten mismatches of a tally are printed in full. Later ones are still
        // counted, so the total stays right without millions of messages.
        if (++Tally.Mismatches > 10) continue;
        // Long doubles are printed as their bits, so an input can be rebuilt exactly. Mode is
        // widened to int because a uint8_t would be printed as a character.
        ADD_FAILURE() << Hard[I].EntryPoint << " differs, " << Mode << ", rectangle " << In.R.Left << " " << In.R.Top
                      << " " << In.R.Right << " " << In.R.Bottom << ", angles " << Hex(In.Angles[0]) << " "
                      << Hex(In.Angles[1]) << " " << Hex(In.Angles[2]) << ", radians " << Hex(In.Radians[0]) << " "
                      << Hex(In.Radians[1]) << " " << Hex(In.Radians[2]) << ", distance " << Hex(In.Distance)
                      << ", mode " << int{In.Mode} << (Hard[I].IsError() ? "; x87: " + Hard[I].Result : "")
                      << (Soft[I].IsError() ? "; software: " + Soft[I].Result : "");
    }
}

// Under the sanitizers the streams are a tenth as long.
#if defined(ROTATE3D_SHORT_STREAMS)
constexpr int WindowInputs = 100000, ArbitraryInputs = 10000;
#else
// These are counts for one rounding mode; with four modes the window stream compares four million
// inputs in all.
constexpr int WindowInputs = 1000000, ArbitraryInputs = 100000;
#endif

void Report(const char* Stream, const char* Mode, const TTally& T) {
    std::printf("%s, %s: %" PRIu64 " inputs, %" PRIu64 " outcomes (%" PRIu64 " errors), %" PRIu64 " differ\n", Stream,
                Mode, T.Inputs, T.Outcomes, T.Errors, T.Mismatches);
}

class EntryPoints : public testing::TestWithParam<TRoundingMode> {};

TEST_P(EntryPoints, GiveTheX87UnitsBitsAndErrorsOnTheWindowsInputs) {
    TRoundingScope Scope(GetParam().Mode);
    // Each mode starts again from the same seed, so it sees the same rectangles, degrees and
    // distances; the radians, being rounded products, may differ in the last bit.
    std::mt19937_64 Random(2022);
    TTally Tally;
    for (int I = 0; I < WindowInputs; ++I) Compare(WindowInput(Random), Tally, GetParam().Name);
    Report("window-type stream", GetParam().Name, Tally);
    // Compare has already reported the first ten differences; this check gives the full number.
    EXPECT_EQ(Tally.Mismatches, 0u);
}

TEST_P(EntryPoints, GiveTheX87UnitsBitsAndErrorsOnArbitraryInputs) {
    TRoundingScope Scope(GetParam().Mode);
    std::mt19937_64 Random(2023);
    TTally Tally;
    for (int I = 0; I < ArbitraryInputs; ++I) Compare(ArbitraryInput(Random), Tally, GetParam().Name);
    Report("arbitrary stream", GetParam().Name, Tally);
    EXPECT_EQ(Tally.Mismatches, 0u);
}

// Inputs at the edges of each entry point's errors and roundings.
struct TEntryCase {
    const char* Name;
    // The sides may be the extremes of int32_t, so code that builds an input from them must widen
    // before adding.
    iRotate::TRect R;
    uint8_t Mode;
    long double Angles[3];
    long double Distance;
    // Radians, where not the angles converted.
    const long double* Radians = nullptr;
};

TGeometryInput InputOf(const TEntryCase& Case) {
    TGeometryInput In{};
    In.R = Case.R;
    In.Mode = Case.Mode;
    for (int I = 0; I < 3; ++I) {
        In.Angles[I] = Case.Angles[I];
        // The product is rounded in the current mode, so this must be called inside the test's
        // TRoundingScope. A case with its own Radians bypasses the conversion, and its Angles then
        // serve only as degrees.
        In.Radians[I] = Case.Radians ? Case.Radians[I] : Case.Angles[I] * iRotate::DegToRad;
    }
    In.Distance = Case.Distance;
    // The cast comes before the addition, so the sum is made in long double. For the extreme
    // rectangle, -2^31 + (2^31 - 1) is -1 and the centre is -0.5, where 32-bit arithmetic could
    // overflow for other sides.
    In.C = {(static_cast<long double>(Case.R.Left) + Case.R.Right) / 2,
            (static_cast<long double>(Case.R.Top) + Case.R.Bottom) / 2, 0};
    In.P = {static_cast<long double>(Case.R.Left), static_cast<long double>(Case.R.Bottom), 0};
    In.E = {In.C.X, In.C.Y, Case.Distance};
    // Taken from the radians already chosen, so a case's own Radians reach Theta as well.
    In.Theta = In.Radians[0];
    return In;
}

TEST_P(EntryPoints, GiveTheX87UnitsBitsAndErrorsOnHardCases) {
    constexpr int32_t Min = std::numeric_limits<int32_t>::min(), Max = std::numeric_limits<int32_t>::max();
    const long double Inf = std::numeric_limits<long double>::infinity();
    const long double NaN = std::numeric_limits<long double>::quiet_NaN();
    // A product and its negated factor's product round apart in a directed mode here.
    static const long double Tiny = -0x9.c3d73864f3805cp-13291L;
    static const long double TinyRadians[3] = {Tiny, Tiny, Tiny};
    // fsincos accepts only operands below 2^63 in magnitude; beyond that it leaves the operand in
    // place and sets a status flag. The first value sits exactly on that limit, and the other two
    // lie past it, one of them negative.
    static const long double HugeRadians[3] = {0x1p63L, -0x1p70L, 0x1.8p16000L};
    const TEntryCase Cases[] = {
        {"EdgeOn", {0, 0, 100, 100}, 1, {90, 0, 0}, -500},
        {"HalfPixelsAtRightAngles", {0, 0, 1, 1}, 1, {180, 90, 270}, -500},
        {"CornersBeyond64Bits", {0, 0, 100, 100}, 1, {90, 0, 0}, -0xc.80000000000001dp+2L},
        {"CornerFarOut", {0, 0, 100, 100}, 1, {90, 30, 0}, -0x9.2690065bbb7a004p+1L},
        {"CornerOnTheEyePlane", {0, 0, 100, 100}, 0, {90, 0, 0}, -50},
        {"DistanceZero", {10, 20, 110, 70}, 1, {45, 0, 0}, 0},
        {"DistanceSubnormal", {10, 20, 110, 70}, 1, {45, 30, 0}, LDBL_TRUE_MIN},
        {"DistanceLargest", {10, 20, 110, 70}, 1, {45, 30, 10}, LDBL_MAX},
        {"DistanceInfinite", {10, 20, 110, 70}, 1, {45, 0, 0}, Inf},
        {"DistanceNaN", {10, 20, 110, 70}, 1, {45, 0, 0}, NaN},
        {"AngleNaN", {10, 20, 110, 70}, 1, {0, NaN, 0}, -500},
        {"AngleInfinite", {10, 20, 110, 70}, 1, {-Inf, 0, 0}, -500},
        {"AngleMinusZero", {10, 20, 110, 70}, 1, {-0.0L, -0.0L, 0}, -500},
        {"AnglesNotWhole", {10, 20, 110, 70}, 0, {45.5L, 1e-30L, -359.25L}, -500},
        {"AnglesBeyondATurn", {10, 20, 110, 70}, 0, {360, -720, 1e6L}, -500},
        {"ModeBeyondTheTable", {10, 20, 110, 70}, 2, {30, 60, 0}, -500},
        {"ExtremeRectangleTinyTurns",
         {Min, Min, Max, Max},
         1,
         {0x5.1ba8323fe558c61p-16385L, -1e30L, 0},
         Tiny,
         TinyRadians},
        {"ExtremeRectangle", {Min, Min, Max, Max}, 1, {0, 0, 180}, -1000},
        {"RadiansBeyondFsincos", {10, 20, 110, 70}, 1, {30, 0, 0}, -500, HugeRadians},
    };
    TRoundingScope Scope(GetParam().Mode);
    for (const TEntryCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // A new tally for each case gives each its own ten full reports. No total is checked at
        // the end, since Compare already fails the test on the first difference.
        TTally Tally;
        Compare(InputOf(Case), Tally, GetParam().Name);
    }
}

INSTANTIATE_TEST_SUITE_P(InEveryRoundingMode, EntryPoints, testing::ValuesIn(RoundingModes),
                         [](const testing::TestParamInfo<TRoundingMode>& Info) { return Info.param.Name; });

}  // namespace
