/*
 * Does arithmetic, comparison and conversion on x87's 80-bit extended format in 64- and 128-bit
 * integers. An arithmetic operator takes its operands apart with Unpack, settles NaNs, infinities
 * and zeros case by case, then forms a 128-bit significand that is exact or carries a sticky
 * lowest bit. Round normalises that, rounds it once and packs it; conversion to double rounds by
 * itself, since it keeps 53 bits. The mode comes from CurrentRounding, which prefers the value a
 * live TCallRounding cached for this thread over asking the C library. No operation raises
 * anything: invalid ones, divisions by zero and overflows show only in the value returned.
 */
#include "Extended80.h"

#include <bit>
#include <cfenv>
#include <cfloat>
#include <cstring>
#include <tuple>
#include <utility>

// The operations work on 128-bit integers, which 64-bit targets have. 32-bit
// x86 has the x87 unit itself and never needs the type.
#if defined(__SIZEOF_INT128__)

namespace iRotate {

namespace {

// The __extension__ keeps pedantic builds from complaining about a type outside ISO C++.
__extension__ using TUint128 = unsigned __int128;

constexpr int32_t Bias = 16383;
// The all-ones exponent field marks infinities and NaNs, so the largest finite field is 0x7FFE.
constexpr int32_t MaxExponent = 0x7FFF;
// Extended stores its leading 1 explicitly, unlike double, so encodings without it exist and have
// to be sorted out in Unpack.
constexpr uint64_t IntegerBit = uint64_t{1} << 63;
constexpr uint64_t QuietBit = uint64_t{1} << 62;
// Half a unit of the kept word, as seen in the 64 discarded bits below it; it equals IntegerBit in
// value but not in role.
constexpr uint64_t Half = uint64_t{1} << 63;

// std::bit_cast, which libc++ 13 (Emscripten 3.1.6's) does not have yet.
template <typename TTo, typename TFrom>
TTo BitCast(const TFrom& From) {
    static_assert(sizeof(TTo) == sizeof(TFrom));
    TTo To;
    std::memcpy(&To, &From, sizeof To);
    return To;
}

// NaN here also covers the encodings x87 does not support; PropagateNaN tells them apart again
// from the raw bits.
enum class TClass : uint8_t { Zero, Finite, Infinite, NaN };

// A value taken apart: Significand * 2^Exponent, the significand's top bit
// set for finite values, so each finite value has one form.
struct TParts {
    bool Negative;
    TClass Class;
    // Unbiased, and belonging to the significand's lowest bit: 1.0 is held as 2^63 with Exponent
    // -63. Meaningful for finite values only.
    int32_t Exponent;
    uint64_t Significand;
};

TRounding LibraryRounding() {
    switch (std::fegetround()) {
        case FE_DOWNWARD: return TRounding::Down;
        case FE_UPWARD: return TRounding::Up;
        case FE_TOWARDZERO: return TRounding::TowardZero;
        default: return TRounding::Nearest;
    }
}

// The mode the innermost TCallRounding read, or -1 outside of one.
thread_local int CallRounding = -1;

// Exponent is the biased field, from 0 to 0x7FFF; anything larger would run into the sign bit.
// Significand includes the integer bit.
TExtended Make(bool Negative, int32_t Exponent, uint64_t Significand) {
    return TExtended::FromBits({static_cast<uint16_t>((Negative ? 0x8000 : 0) | Exponent), Significand});
}

TExtended Zero(bool Negative) { return Make(Negative, 0, 0); }
TExtended Infinity(bool Negative) { return Make(Negative, MaxExponent, IntegerBit); }
// What x87 gives for an invalid operation: the negative quiet NaN with no payload.
TExtended Indefinite() { return Make(true, MaxExponent, IntegerBit | QuietBit); }

// Order matters: the all-ones exponent is handled first, then unnormals, so what reaches the
// normalising shift is a nonzero normal, subnormal or pseudo-denormal.
TParts Unpack(TExtended V) {
    const TExtendedBits Bits = V.Bits();
    TParts P{(Bits.SignExponent & 0x8000) != 0, TClass::Finite, 0, Bits.Significand};
    const int32_t E = Bits.SignExponent & 0x7FFF;
    const bool Integer = (Bits.Significand & IntegerBit) != 0;
    if (E == MaxExponent) {
        // The shift drops the integer bit, leaving the fraction: zero there means infinity,
        // provided the integer bit is set.
        P.Class = Integer && (Bits.Significand << 1) == 0 ? TClass::Infinite : TClass::NaN;
        return P;
    }
    // An unnormal (a nonzero exponent without the integer bit) is an invalid operand to x87.
    if (E != 0 && !Integer) {
        P.Class = TClass::NaN;
        return P;
    }
    if (Bits.Significand == 0) {
        P.Class = TClass::Zero;
        return P;
    }
    // Subnormals (and x87's pseudo-denormals) have the exponent of the smallest normal.
    const int Shift = std::countl_zero(Bits.Significand);
    P.Significand <<= Shift;
    // The smallest subnormal has significand 1, so Shift is 63 and Exponent 1 - 16383 - 63 - 63 =
    // -16508; 2^63 * 2^-16508 is 2^-16445, its value.
    P.Exponent = (E == 0 ? 1 : E) - Bias - 63 - Shift;
    return P;
}

// As x87 chooses: an encoding it does not support (an unnormal, a
// pseudo-NaN or pseudo-infinity) makes the operation invalid, giving the
// indefinite NaN. Otherwise a NaN passes on, made quiet; of two, a quiet one
// before a signalling one, else the one with the larger significand, and of
// equal significands the positive one.
TExtended PropagateNaN(TExtended A, TExtended B) {
    const auto Unsupported = [](TExtendedBits Bits) {
        return (Bits.SignExponent & 0x7FFF) != 0 && !(Bits.Significand & IntegerBit);
    };
    const auto NaN = [](TExtendedBits Bits) {
        return (Bits.SignExponent & 0x7FFF) == MaxExponent && (Bits.Significand << 1) != 0;
    };
    const TExtendedBits BA = A.Bits(), BB = B.Bits();
    const bool NaNA = NaN(BA), NaNB = NaN(BB);
    if (Unsupported(BA) || Unsupported(BB) || !(NaNA || NaNB)) return Indefinite();
    const bool QuietA = NaNA && (BA.Significand & QuietBit), QuietB = NaNB && (BB.Significand & QuietBit);
    bool TakeA = NaNA;
    if (NaNA && NaNB) {
        if (QuietA != QuietB)
            TakeA = QuietA;
        else if (BA.Significand != BB.Significand)
            TakeA = BA.Significand > BB.Significand;
        else
            TakeA = BA.SignExponent < BB.SignExponent;
    }
    const TExtendedBits Pick = TakeA ? BA : BB;
    // Only the quiet bit changes; the sign and the rest of the payload survive.
    return TExtended::FromBits({Pick.SignExponent, Pick.Significand | QuietBit});
}

// Shifts right, but sets the lowest bit if any 1 was shifted out, so later rounding still sees
// that the value was inexact: 1011 shifted by 2 gives 10, then 11.
TUint128 ShiftRightJam(TUint128 V, int64_t Shift) {
    // Also keeps the left shift below away from 128, which would be undefined; the next line does
    // the same for the right shift.
    if (Shift <= 0) return V;
    if (Shift >= 128) return V != 0;
    return (V >> Shift) | TUint128{(V << (128 - Shift)) != 0};
}

// Decides whether the magnitude grows by one unit. Rest is the discarded part as a 64-bit fraction
// of that unit. To nearest, a tie goes to the even neighbour: Kept 5 with Rest equal to Half goes
// up to 6, Kept 4 stays.
bool RoundsUp(TRounding Mode, bool Negative, uint64_t Kept, uint64_t Rest) {
    if (Rest == 0) return false;
    switch (Mode) {
        case TRounding::Nearest: return Rest > Half || (Rest == Half && (Kept & 1));
        // Directed modes act on the magnitude, so upward enlarges only positive values and
        // downward only negative ones.
        case TRounding::Up: return !Negative;
        case TRounding::Down: return Negative;
        case TRounding::TowardZero: return false;
    }
    return false;
}

// A mode that rounds this sign towards zero stops at the largest finite value instead of going to
// infinity.
TExtended Overflowed(bool Negative, TRounding Mode) {
    const bool ToInfinity = Mode == TRounding::Nearest || (Mode == TRounding::Up && !Negative) ||
                            (Mode == TRounding::Down && Negative);
    return ToInfinity ? Infinity(Negative) : Make(Negative, MaxExponent - 1, ~uint64_t{0});
}

// Significand * 2^Exponent, not zero, rounded once to extended. Bits below
// the 128 held are folded into the lowest one beforehand.
TExtended Round(bool Negative, TUint128 Significand, int64_t Exponent, TRounding Mode) {
    // A zero significand would give Lead 128, an undefined shift, so callers must return their
    // zeros before coming here.
    const int Lead = Significand >> 64 ? std::countl_zero(static_cast<uint64_t>(Significand >> 64))
                                       : 64 + std::countl_zero(static_cast<uint64_t>(Significand));
    Significand <<= Lead;
    Exponent -= Lead;
    // The top bit now stands for 2^(Exponent + 127).
    int64_t E = Exponent + 127 + Bias;
    // Field 0 has the same scale as field 1, hence a shift of 1 - E. A value far below the range
    // shrinks to the sticky bit alone and ends as zero or, in a mode rounding away from zero, as
    // the smallest subnormal.
    if (E < 1) {
        Significand = ShiftRightJam(Significand, 1 - E);
        E = 0;
    }
    uint64_t Kept = static_cast<uint64_t>(Significand >> 64);
    // The increment wraps to 0 when all 64 kept bits were ones; the result is then the next power
    // of two, one exponent higher.
    if (RoundsUp(Mode, Negative, Kept, static_cast<uint64_t>(Significand)) && ++Kept == 0) {
        Kept = IntegerBit;
        ++E;
    }
    // A subnormal rounded up to the smallest normal.
    if (E == 0 && (Kept & IntegerBit)) E = 1;
    // Tested after rounding, because the carry above can itself push the largest finite exponent
    // over the limit.
    if (E >= MaxExponent) return Overflowed(Negative, Mode);
    return Make(Negative, static_cast<int32_t>(E), Kept);
}

// The 64 bits always fit, so the mode has no effect. Repacking still matters: it turns a
// pseudo-denormal into the ordinary encoding.
TExtended Exact(const TParts& P, TRounding Mode) { return Round(P.Negative, P.Significand, P.Exponent, Mode); }

TExtended Sum(TExtended A, TExtended B, bool NegateB) {
    TParts X = Unpack(A), Y = Unpack(B);
    if (X.Class == TClass::NaN || Y.Class == TClass::NaN) return PropagateNaN(A, B);
    // Flipped only after the NaN check, so a NaN being subtracted passes on with its own sign.
    Y.Negative ^= NegateB;
    if (X.Class == TClass::Infinite || Y.Class == TClass::Infinite) {
        if (X.Class == Y.Class && X.Negative != Y.Negative) return Indefinite();
        return Infinity(X.Class == TClass::Infinite ? X.Negative : Y.Negative);
    }
    // Read once here, as it also picks the sign of a zero: unlike zeros, and equal values
    // cancelling, give -0 when rounding down and +0 otherwise.
    const TRounding Mode = CurrentRounding();
    if (X.Class == TClass::Zero && Y.Class == TClass::Zero)
        return Zero(X.Negative == Y.Negative ? X.Negative : Mode == TRounding::Down);
    if (Y.Class == TClass::Zero) return Exact(X, Mode);
    if (X.Class == TClass::Zero) return Exact(Y, Mode);
    // With the larger magnitude in X, the difference cannot go negative and the result takes X's
    // sign. Comparing exponents first is valid because both significands are normalised.
    if (Y.Exponent > X.Exponent || (Y.Exponent == X.Exponent && Y.Significand > X.Significand)) std::swap(X, Y);
    // One bit of headroom for a carry, 63 below the larger's significand.
    const TUint128 Large = TUint128{X.Significand} << 63;
    // Bits are lost only when the exponents differ by more than 63. Small is then below 2^63 and
    // the difference above 2^125, so the sticky bit lies well below the rounding position.
    const TUint128 Small = ShiftRightJam(TUint128{Y.Significand} << 63, int64_t{X.Exponent} - Y.Exponent);
    const int64_t Exponent = int64_t{X.Exponent} - 63;
    if (X.Negative == Y.Negative) return Round(X.Negative, Large + Small, Exponent, Mode);
    // Round cannot take a zero significand, so exact cancellation leaves here.
    if (Large == Small) return Zero(Mode == TRounding::Down);
    return Round(X.Negative, Large - Small, Exponent, Mode);
}

}  // namespace

TRounding CurrentRounding() {
    // The cached mode spares a library call per operation; in return, a fesetround made while a
    // TCallRounding is alive goes unnoticed until the next one is built.
    if (CallRounding >= 0) [[likely]]
        return static_cast<TRounding>(CallRounding);
    return LibraryRounding();
}

// Reads the library's mode afresh even when nested, and remembers the enclosing value for the
// destructor. Instances must therefore end in reverse order of creation, on the thread that made
// them.
TCallRounding::TCallRounding() : Outer(CallRounding) { CallRounding = static_cast<int>(LibraryRounding()); }

TCallRounding::~TCallRounding() { CallRounding = Outer; }

TExtended TExtended::FromInt64(int64_t V) {
    // Negating as unsigned is defined for INT64_MIN too, giving 2^63.
    const uint64_t Magnitude = V < 0 ? 0 - static_cast<uint64_t>(V) : static_cast<uint64_t>(V);
    if (Magnitude == 0) return Zero(false);
    // Any 64-bit magnitude fits the significand, so the conversion is exact and the mode passed is
    // immaterial.
    return Round(V < 0, Magnitude, 0, TRounding::Nearest);
}

TExtended TExtended::FromUint64(uint64_t V) {
    if (V == 0) return Zero(false);
    return Round(false, V, 0, TRounding::Nearest);
}

TExtended TExtended::FromDouble(double V) {
    const uint64_t Bits = BitCast<uint64_t>(V);
    const bool Negative = Bits >> 63;
    const int32_t E = static_cast<int32_t>(Bits >> 52) & 0x7FF;
    const uint64_t Fraction = Bits & ((uint64_t{1} << 52) - 1);
    // Shifting by 11 puts the 52 fraction bits just under the integer bit, so a NaN keeps its
    // payload and becomes quiet.
    if (E == 0x7FF)
        return Fraction == 0 ? Infinity(Negative) : Make(Negative, MaxExponent, IntegerBit | QuietBit | Fraction << 11);
    if (E == 0) return Fraction == 0 ? Zero(Negative) : Round(Negative, Fraction, -1074, TRounding::Nearest);
    // The exponent counts from the lowest of the 53 bits: 1.0 has E = 1023, giving 2^52 * 2^-52.
    // This and the subnormal case above are exact, since extended has both more bits and more
    // range.
    return Round(Negative, Fraction | uint64_t{1} << 52, E - 1075, TRounding::Nearest);
}

// Narrows in the current mode, rounding once straight from the 64-bit significand.
TExtended::operator double() const {
    const TParts P = Unpack(*this);
    const uint64_t Sign = uint64_t{P.Negative} << 63;
    switch (P.Class) {
        case TClass::Zero: return BitCast<double>(Sign);
        case TClass::Infinite: return BitCast<double>(Sign | uint64_t{0x7FF} << 52);
        case TClass::NaN: {
            // FST keeps the NaN's top fraction bits, made quiet; unsupported encodings are invalid.
            const TExtended Q = PropagateNaN(*this, *this);
            const TParts N{Q.Bits().SignExponent >= 0x8000, TClass::NaN, 0, Q.Bits().Significand};
            return BitCast<double>(uint64_t{N.Negative} << 63 | uint64_t{0x7FF} << 52 | uint64_t{1} << 51 |
                                   ((N.Significand >> 11) & ((uint64_t{1} << 52) - 1)));
        }
        case TClass::Finite: break;
    }
    const TRounding Mode = CurrentRounding();
    // The top bit stands for 2^(Exponent + 63); 53 bits are kept.
    int64_t E = int64_t{P.Exponent} + 63 + 1023;
    // The 11 bits by which 64 exceed 53. Results below double's normal range lose more, one for
    // each step of E under 1.
    int64_t Shift = 11;
    if (E < 1) {
        Shift += 1 - E;
        E = 0;
    }
    // The upper word now holds the bits to keep and the lower word the discarded fraction, as
    // RoundsUp expects them.
    const TUint128 Held = ShiftRightJam(TUint128{P.Significand} << 64, Shift);
    uint64_t Kept = static_cast<uint64_t>(Held >> 64);
    if (RoundsUp(Mode, P.Negative, Kept, static_cast<uint64_t>(Held)) && ++Kept == uint64_t{1} << 53) {
        Kept >>= 1;
        ++E;
    }
    // Rounding can lift a subnormal to 2^52, the smallest normal; field 0 must then become 1,
    // because the mask at the end removes that bit.
    if (E == 0 && (Kept >> 52)) E = 1;
    if (E >= 0x7FF) {
        const bool ToInfinity = Mode == TRounding::Nearest || (Mode == TRounding::Up && !P.Negative) ||
                                (Mode == TRounding::Down && P.Negative);
        return BitCast<double>(Sign | (ToInfinity ? uint64_t{0x7FF} << 52 : BitCast<uint64_t>(DBL_MAX)));
    }
    return BitCast<double>(Sign | static_cast<uint64_t>(E) << 52 | (Kept & ((uint64_t{1} << 52) - 1)));
}

#if LDBL_MANT_DIG == 64
// Copies the ten meaningful bytes, significand first, then sign and exponent, and leaves the
// padding out. Nothing is rounded and NaN bits stay as they are.
TExtended TExtended::FromLongDouble(long double V) {
    TExtended R;
    std::memcpy(&R.Significand, &V, sizeof R.Significand);
    std::memcpy(&R.SignExponent, reinterpret_cast<const char*>(&V) + sizeof R.Significand, sizeof R.SignExponent);
    return R;
}

long double TExtended::ToLongDouble() const {
    long double V = 0;
    std::memcpy(&V, &Significand, sizeof Significand);
    std::memcpy(reinterpret_cast<char*>(&V) + sizeof Significand, &SignExponent, sizeof SignExponent);
    return V;
}
#elif LDBL_MANT_DIG == 113
// IEEE binary128: the same 15-bit exponent, 112 fraction bits and a hidden integer bit.
TExtended TExtended::FromLongDouble(long double V) {
    const TUint128 Bits = BitCast<TUint128>(V);
    const bool Negative = (Bits >> 127) != 0;
    const int32_t E = static_cast<int32_t>(Bits >> 112) & 0x7FFF;
    const TUint128 Fraction = Bits & ((TUint128{1} << 112) - 1);
    // Of the 112 fraction bits the top 63 fit below the integer bit, hence the shift by 49; the
    // rest of a NaN's payload is dropped.
    if (E == MaxExponent)
        return Fraction == 0
                   ? Infinity(Negative)
                   : Make(Negative, MaxExponent, IntegerBit | QuietBit | static_cast<uint64_t>(Fraction >> 49));
    if (E == 0 && Fraction == 0) return Zero(Negative);
    const TUint128 Significand = E == 0 ? Fraction : Fraction | TUint128{1} << 112;
    // Up to 113 bits go into 64, so unlike the conversions from integers and double this one can
    // round, and does so in the current mode.
    return Round(Negative, Significand, (E == 0 ? 1 : E) - Bias - 112, CurrentRounding());
}

long double TExtended::ToLongDouble() const {
    const TParts P = Unpack(*this);
    const TUint128 Sign = TUint128{P.Negative} << 127;
    const TUint128 Top = TUint128{MaxExponent} << 112;
    switch (P.Class) {
        case TClass::Zero: return BitCast<long double>(Sign);
        case TClass::Infinite: return BitCast<long double>(Sign | Top);
        case TClass::NaN: {
            const uint64_t S = PropagateNaN(*this, *this).Bits().Significand;
            return BitCast<long double>(Sign | Top | TUint128{S & ~IntegerBit} << 49);
        }
        case TClass::Finite: break;
    }
    int64_t E = int64_t{P.Exponent} + 63 + Bias;
    TUint128 Fraction = TUint128{P.Significand} << 49;
    // No bit is lost here: the smallest extended subnormal has E = -62, so 2^112 moves down by 63
    // to 2^49, still a whole number of binary128's smallest units.
    if (E < 1) {
        Fraction >>= 1 - E;
        E = 0;
    }
    return BitCast<long double>(Sign | TUint128{static_cast<uint64_t>(E)} << 112 |
                                (Fraction & ((TUint128{1} << 112) - 1)));
}
#elif LDBL_MANT_DIG == 53
// long double is double: the extended values are rounded to it.
TExtended TExtended::FromLongDouble(long double V) { return FromDouble(static_cast<double>(V)); }
// Goes through operator double, so this narrowing follows the current mode.
long double TExtended::ToLongDouble() const { return static_cast<double>(*this); }
#else
#error "long double has a format the software extended type does not know"
#endif

TExtended operator+(TExtended A, TExtended B) { return Sum(A, B, false); }

TExtended operator-(TExtended A, TExtended B) { return Sum(A, B, true); }

TExtended operator*(TExtended A, TExtended B) {
    const TParts X = Unpack(A), Y = Unpack(B);
    if (X.Class == TClass::NaN || Y.Class == TClass::NaN) return PropagateNaN(A, B);
    const bool Negative = X.Negative != Y.Negative;
    if (X.Class == TClass::Infinite || Y.Class == TClass::Infinite) {
        // Zero times infinity is invalid; this has to come before infinity is returned.
        if (X.Class == TClass::Zero || Y.Class == TClass::Zero) return Indefinite();
        return Infinity(Negative);
    }
    if (X.Class == TClass::Zero || Y.Class == TClass::Zero) return Zero(Negative);
    // The product of two 64-bit significands fits 128 bits exactly, so the only rounding is the
    // one in Round. For 1.0 * 1.0 it gets 2^126 with exponent -126.
    return Round(Negative, TUint128{X.Significand} * Y.Significand, int64_t{X.Exponent} + Y.Exponent,
                 CurrentRounding());
}

TExtended operator/(TExtended A, TExtended B) {
    const TParts X = Unpack(A), Y = Unpack(B);
    if (X.Class == TClass::NaN || Y.Class == TClass::NaN) return PropagateNaN(A, B);
    const bool Negative = X.Negative != Y.Negative;
    // Catches 0/0 and infinity over infinity, so the lines below can treat either operand alone. A
    // finite nonzero value over zero quietly gives a signed infinity.
    if (X.Class == Y.Class && (X.Class == TClass::Infinite || X.Class == TClass::Zero)) return Indefinite();
    if (X.Class == TClass::Infinite || Y.Class == TClass::Zero) return Infinity(Negative);
    if (X.Class == TClass::Zero || Y.Class == TClass::Infinite) return Zero(Negative);
    // Both significands have their top bit set, so the first quotient has 64
    // or 65 bits; 63 more come from its remainder, and whether anything is
    // left below those from the second remainder.
    const TUint128 Dividend = TUint128{X.Significand} << 64;
    const TUint128 High = Dividend / Y.Significand;
    // The remainder is below the divisor, so shifted by 63 it still fits, and Low stays under 2^63
    // without overlapping High. Taking 64 more bits instead could need 129 in all.
    const TUint128 Remainder = (Dividend % Y.Significand) << 63;
    const TUint128 Low = Remainder / Y.Significand;
    const bool Rest = Remainder % Y.Significand != 0;
    // The exponent undoes both scalings, 64 and 63. For 1.0 / 1.0, High is 2^64, the significand
    // 2^127 and the exponent -127.
    return Round(Negative, High << 63 | Low | TUint128{Rest}, int64_t{X.Exponent} - Y.Exponent - 64 - 63,
                 CurrentRounding());
}

std::partial_ordering operator<=>(TExtended A, TExtended B) {
    const TParts X = Unpack(A), Y = Unpack(B);
    if (X.Class == TClass::NaN || Y.Class == TClass::NaN) return std::partial_ordering::unordered;
    if (X.Class == TClass::Zero && Y.Class == TClass::Zero) return std::partial_ordering::equivalent;
    const auto Magnitude = [](const TParts& P) {
        // Zero below every finite value, infinity above.
        const int64_t Rank = P.Class == TClass::Zero ? 0 : P.Class == TClass::Infinite ? 2 : 1;
        // Compared left to right: rank, exponent, significand. Exponent before significand gives
        // the right order because finite values are normalised; the zeros filled in make two
        // infinities equal.
        return std::tuple{Rank, P.Class == TClass::Finite ? P.Exponent : 0,
                          P.Class == TClass::Finite ? P.Significand : 0};
    };
    // The sign of a zero is ignored, so -0 compares with other values just as +0 does.
    const bool NegX = X.Negative && X.Class != TClass::Zero, NegY = Y.Negative && Y.Class != TClass::Zero;
    if (NegX != NegY) return NegX ? std::partial_ordering::less : std::partial_ordering::greater;
    // Through == and <: libc++ 13 has no <=> on tuples.
    const auto MX = Magnitude(X), MY = Magnitude(Y);
    if (MX == MY) return std::partial_ordering::equivalent;
    // For two negative values the order of magnitudes is reversed: with -3 and -2, MX < MY is
    // false, which differs from NegX, so the result is less.
    return (MX < MY) != NegX ? std::partial_ordering::less : std::partial_ordering::greater;
}

// Also true for the unsupported encodings that Unpack files under NaN.
bool IsNan(TExtended V) { return Unpack(V).Class == TClass::NaN; }

bool IsFinite(TExtended V) {
    const TClass Class = Unpack(V).Class;
    return Class == TClass::Zero || Class == TClass::Finite;
}

// Clears the sign bit and nothing else, so a NaN stays as it is, not made quiet, and no rounding
// takes place.
TExtended Abs(TExtended V) {
    const TExtendedBits Bits = V.Bits();
    return TExtended::FromBits({static_cast<uint16_t>(Bits.SignExponent & 0x7FFF), Bits.Significand});
}

namespace {

TExtended ToIntegral(TExtended V, TRounding Mode) {
    const TParts P = Unpack(V);
    if (P.Class == TClass::NaN) return PropagateNaN(V, V);
    // With Exponent at 0 or above the value has no fraction bits. Finite ones are only repacked;
    // zeros and infinities return unchanged.
    if (P.Class != TClass::Finite || P.Exponent >= 0) return P.Class == TClass::Finite ? Exact(P, Mode) : V;
    // Splits the value at the binary point: 2.5 has Exponent -62, which leaves 2 in the upper word
    // and exactly Half in the lower, so to nearest it becomes 2, while 3.5 becomes 4.
    const TUint128 Held = ShiftRightJam(TUint128{P.Significand} << 64, -int64_t{P.Exponent});
    uint64_t Whole = static_cast<uint64_t>(Held >> 64);
    // Cannot wrap: Exponent is at most -1 here, so Whole is below 2^63 before the increment.
    if (RoundsUp(Mode, P.Negative, Whole, static_cast<uint64_t>(Held))) ++Whole;
    // A fraction rounded to zero keeps its sign.
    if (Whole == 0) return Zero(P.Negative);
    return Round(P.Negative, Whole, 0, Mode);
}

}  // namespace

TExtended RoundToIntegral(TExtended V) { return ToIntegral(V, CurrentRounding()); }

// Fixed to toward zero, whatever mode is current.
TExtended Truncate(TExtended V) { return ToIntegral(V, TRounding::TowardZero); }

}  // namespace iRotate

#endif
