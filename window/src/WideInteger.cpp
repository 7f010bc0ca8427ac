#include "WideInteger.h"

namespace rotate3d {

namespace {

uint64_t Magnitude(int64_t V) { return V < 0 ? uint64_t{0} - static_cast<uint64_t>(V) : static_cast<uint64_t>(V); }

}  // namespace

TWide Product(int64_t A, int64_t B) {
    const uint64_t X = Magnitude(A), Y = Magnitude(B);
    const uint64_t X0 = X & 0xFFFFFFFFu, X1 = X >> 32, Y0 = Y & 0xFFFFFFFFu, Y1 = Y >> 32;
    const uint64_t Low = X0 * Y0, Cross1 = X0 * Y1, Cross2 = X1 * Y0;
    const uint64_t Middle = (Low >> 32) + (Cross1 & 0xFFFFFFFFu) + (Cross2 & 0xFFFFFFFFu);
    const TWide P{X1 * Y1 + (Cross1 >> 32) + (Cross2 >> 32) + (Middle >> 32), (Middle << 32) | (Low & 0xFFFFFFFFu)};
    return (A < 0) != (B < 0) ? -P : P;
}

TQuotient FloorDivide(TWide N, int64_t D) {
    const bool Negative = (N.Hi >> 63) != 0;
    if (N.Hi == (Negative ? ~uint64_t{0} : 0) && ((N.Lo >> 63) != 0) == Negative) {
        // It fits 64 bits, as it does for every shape near the picture.
        const auto V = static_cast<int64_t>(N.Lo);
        int64_t Q = V / D, R = V % D;
        if (R < 0) --Q, R += D;
        return {Q, R};
    }
    // Long division of the magnitude, 16 bits at a time: the remainder,
    // under 2^47, stays under 2^63 when shifted.
    const TWide M = Negative ? -N : N;
    uint64_t Q = 0, R = 0;
    for (int Shift = 112; Shift >= 0; Shift -= 16) {
        const uint64_t Digit = (Shift >= 64 ? M.Hi >> (Shift - 64) : M.Lo >> Shift) & 0xFFFFu;
        const uint64_t Current = (R << 16) | Digit;
        Q = (Q << 16) | (Current / static_cast<uint64_t>(D));
        R = Current % static_cast<uint64_t>(D);
    }
    const auto Quotient = static_cast<int64_t>(Q), Remainder = static_cast<int64_t>(R);
    if (!Negative) return {Quotient, Remainder};
    return Remainder == 0 ? TQuotient{-Quotient, 0} : TQuotient{-Quotient - 1, D - Remainder};
}

}  // namespace rotate3d
