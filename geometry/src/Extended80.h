// x87's 80-bit extended format in software, for CPUs without an x87 unit:
// a 64-bit significand with its integer bit written out and a 15-bit exponent.
// Each operation is rounded once, in the rounding mode the caller has set, as
// the x87 unit rounds with its precision control at 64 bits: subnormals,
// infinities, the sign of zero, the invalid operations' NaN and the NaN an
// operation on NaNs passes on as x87 makes them. Nothing here raises
// floating-point flags: the geometry tests results.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace iRotate {

// The bit pattern of an extended value, as x87 stores it.
struct TExtendedBits {
    uint16_t SignExponent;
    uint64_t Significand;
};

class TExtended {
public:
    TExtended() = default;
    // Integers of up to 64 bits are exact.
    template <std::integral T>
    TExtended(T V)
        : TExtended(std::is_signed_v<T> ? FromInt64(static_cast<int64_t>(V)) : FromUint64(static_cast<uint64_t>(V))) {}
    // Doubles are exact; a signalling NaN is made quiet.
    template <std::same_as<double> T>
    TExtended(T V) : TExtended(FromDouble(V)) {}

    static constexpr TExtended FromBits(TExtendedBits Bits) {
        TExtended V;
        V.Significand = Bits.Significand;
        V.SignExponent = Bits.SignExponent;
        return V;
    }
    constexpr TExtendedBits Bits() const { return {SignExponent, Significand}; }

    // Exact where long double is the x87 format or wider; rounded in the current mode where it is wider.
    static TExtended FromLongDouble(long double V);
    // Exact where long double is the x87 format or wider.
    long double ToLongDouble() const;
    // Rounded in the current mode, to double's subnormals and overflow as x87's FST does.
    explicit operator double() const;

    friend TExtended operator+(TExtended A, TExtended B);
    friend TExtended operator-(TExtended A, TExtended B);
    friend TExtended operator*(TExtended A, TExtended B);
    friend TExtended operator/(TExtended A, TExtended B);
    friend TExtended operator-(TExtended A) {
        return FromBits({static_cast<uint16_t>(A.SignExponent ^ 0x8000), A.Significand});
    }
    // NaNs are unordered; +0 and -0 are equal.
    friend bool operator==(TExtended A, TExtended B) { return (A <=> B) == std::partial_ordering::equivalent; }
    friend std::partial_ordering operator<=>(TExtended A, TExtended B);

private:
    static TExtended FromInt64(int64_t V);
    static TExtended FromUint64(uint64_t V);
    static TExtended FromDouble(double V);

    uint64_t Significand;
    uint16_t SignExponent;
};

// The rounding modes, in the order of the degree table's rows.
enum class TRounding : uint8_t { Nearest, Down, Up, TowardZero };

// The mode the operations round in now: the C library's (fegetround), or the
// one a TCallRounding read.
TRounding CurrentRounding();

// Reads the C library's rounding mode once for a whole computation: while it
// lives, the operations on this thread round in that mode without asking the
// C library each time. Made at the start of each of the geometry's calls.
class TCallRounding {
public:
    TCallRounding();
    ~TCallRounding();
    TCallRounding(const TCallRounding&) = delete;
    TCallRounding& operator=(const TCallRounding&) = delete;

private:
    int Outer;
};

bool IsNan(TExtended V);
bool IsFinite(TExtended V);
TExtended Abs(TExtended V);
// To a whole number in the current rounding mode, as FRNDINT.
TExtended RoundToIntegral(TExtended V);
// To a whole number toward zero.
TExtended Truncate(TExtended V);

}  // namespace iRotate
