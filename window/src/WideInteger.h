// Signed integers of 128 bits for the exact products of 32-bit coordinate
// differences: not every compiler has __int128 (32-bit mingw-w64 has none).
#pragma once

#include <cstdint>

namespace rotate3d {

// Hi * 2^64 + Lo, in two's complement.
struct TWide {
    uint64_t Hi;
    uint64_t Lo;
};

inline TWide Wide(int64_t V) { return {V < 0 ? ~uint64_t{0} : 0, static_cast<uint64_t>(V)}; }

inline TWide operator+(TWide A, TWide B) {
    const uint64_t Lo = A.Lo + B.Lo;
    return {A.Hi + B.Hi + (Lo < A.Lo ? 1 : 0), Lo};
}

inline TWide operator-(TWide A) { return {~A.Hi + (A.Lo == 0 ? 1 : 0), ~A.Lo + 1}; }

// A * B, exactly.
TWide Product(int64_t A, int64_t B);

struct TQuotient {
    int64_t Quotient;
    int64_t Remainder;  // 0 <= Remainder < the divisor
};

// floor(N / D) and what is left over, for 0 < D < 2^47 and a quotient that fits 64 bits.
TQuotient FloorDivide(TWide N, int64_t D);

}  // namespace rotate3d
