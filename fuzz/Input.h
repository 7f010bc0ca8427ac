// One fuzz input: the operands every geometry operation is run on. The layout
// is written once, in Transfer, and serves both directions: the fuzzer reads
// it through FuzzedDataProvider, the seed generator writes it, so the seeds
// can never drift from what the fuzzer decodes.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <type_traits>
#include <vector>

#include "iRotate.h"

namespace fuzz {

using iRotate::TPoint;
using iRotate::TPoint3D;
using iRotate::TPoint3DArray;
using iRotate::TPointArray;
using iRotate::TRect;

struct TInput {
    // Even first byte: the values the window produces. Odd: anything finite.
    bool Nice = true;
    TRect R{};
    uint8_t Mode = 0;          // may be outside TDrawMode in the evil regime
    long double Angle[3]{};    // degrees, for DrawRotatedRect and RotatedRectBoundsDeg
    long double Radians[3]{};  // for RotatedRectBounds on its own
    long double Distance = 0;
    TPoint3D P{}, C{}, E{};  // point, centre, eye of the single-point operations
    long double Theta = 0;
    bool PIsCenter = false;
    TPointArray Points;
    TPoint3DArray Points3D;
};

inline constexpr int32_t NiceCoord = 4096;  // pixels either side of the origin
inline constexpr int32_t NiceAngle = 359;   // whole degrees, as reduced by the window
inline constexpr int32_t NiceDistance = 1000;
inline constexpr uint8_t MaxPoints = 6;

// The 80-bit value as mantissa (explicit integer bit included) and sign-exponent.
inline void ToBits(long double V, uint64_t& M, uint16_t& SE) {
    std::memcpy(&M, &V, 8);
    std::memcpy(&SE, reinterpret_cast<const char*>(&V) + 8, 2);
}

// Any bit pattern made a valid finite value: no infinity, no NaN, and the
// integer bit consistent with the exponent (no pseudo-denormals or unnormals,
// which no arithmetic produces).
inline long double FromBits(uint64_t M, uint16_t SE) {
    const uint16_t Exponent = SE & 0x7FFF;
    if (Exponent == 0x7FFF) SE ^= 1;
    if (Exponent == 0)
        M &= ~(uint64_t{1} << 63);
    else
        M |= uint64_t{1} << 63;
    long double V = 0;
    std::memcpy(&V, &M, 8);
    std::memcpy(reinterpret_cast<char*>(&V) + 8, &SE, 2);
    return V;
}

// Values where the geometry's conversions and checks change their answer,
// grouped by line as the formatter would not keep them.
// clang-format off
inline constexpr long double Specials[] = {
    0.0L, -0.0L, 1.0L, -1.0L, 0.5L, -0.5L, 2.5L, -2.5L,
    LDBL_TRUE_MIN, -LDBL_TRUE_MIN, LDBL_MIN, LDBL_MAX, -LDBL_MAX, LDBL_MAX / 2, LDBL_MAX / 8,
    DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, DBL_TRUE_MIN / 2,
    // Either side of the first value that no longer rounds to a finite double.
    static_cast<long double>(DBL_MAX) + 0x1p970L, static_cast<long double>(DBL_MAX) + 0x1p970L - 0x1p960L,
    0x1p63L, -0x1p63L, 0x1p63L - 0.5L, -0x1p63L - 1, 0x1p63L - 1024, 0x1p64L,
    2147483647.5L, 2147483646.5L, -2147483648.5L, -2147483647.5L, 2147483648.0L, -2147483649.0L,
    1e-20L, 2.5e-20L, 1.5707963267948966192313216916397514L, 3.1415926535897932384626433832795029L,
    90, 180, 270, 360, -90, 1e19L, 1e30L, 1e4000L, -1e-4000L, 4096.5L, -4096.5L};
// clang-format on

template <class T>
using Same = std::type_identity_t<T>;

// A coordinate on the pixel grid or half-way between, within the nice range.
template <class IO>
void NiceHalf(IO& Io, long double& V, int32_t Limit = NiceCoord) {
    int32_t K = static_cast<int32_t>(V * 2);
    Io.Int(K, -2 * Limit, 2 * Limit);
    V = K / 2.0L;
}

// A whole-degree angle as the window passes it, or a sum of up to three.
template <class IO>
void NiceDegrees(IO& Io, long double& V) {
    uint8_t Wide = std::fabs(V) > NiceAngle;
    Io.Int(Wide, 0, 1);
    const int32_t Limit = Wide ? 3 * NiceAngle : NiceAngle;
    int32_t K = static_cast<int32_t>(V);
    Io.Int(K, -Limit, Limit);
    V = K;
}

enum : uint8_t { RealRaw, RealSpecial, RealInt64, RealQuarter, RealScaled, RealNice, RealKinds };

// Any finite extended value. The writer always uses the raw form, which holds
// every one exactly; the other forms steer the fuzzer to interesting values.
template <class IO>
void EvilReal(IO& Io, long double& V) {
    uint8_t Kind = RealRaw;
    Io.Int(Kind, 0, RealKinds - 1);
    switch (Kind) {
        case RealRaw: {
            uint64_t M;
            uint16_t SE;
            ToBits(V, M, SE);
            Io.Int(M, 0, std::numeric_limits<uint64_t>::max());
            Io.Int(SE, 0, 0xFFFF);
            V = FromBits(M, SE);
            break;
        }
        case RealSpecial: {
            uint8_t I = 0;
            Io.Int(I, 0, std::size(Specials) - 1);
            V = Specials[I];
            break;
        }
        case RealInt64: {
            int64_t K = 0;
            Io.Int(K, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
            V = K;
            break;
        }
        case RealQuarter: {  // pixel values with fractions, far beyond the 32-bit range
            int64_t K = 0;
            Io.Int(K, -(int64_t{1} << 45), int64_t{1} << 45);
            V = K / 4.0L;
            break;
        }
        case RealScaled: {  // from the smallest denormal up to just short of overflow
            int64_t M = 0;
            int16_t Exp = 0;
            Io.Int(M, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
            Io.Int(Exp, -16510, 16319);
            V = std::ldexp(static_cast<long double>(M), Exp);
            break;
        }
        default: NiceHalf(Io, V); break;
    }
}

enum : uint8_t { IntFull, IntNice, IntNearEnds, IntKinds };

template <class IO>
void EvilInt32(IO& Io, int32_t& V) {
    uint8_t Kind = IntFull;
    Io.Int(Kind, 0, IntKinds - 1);
    switch (Kind) {
        case IntFull: Io.Int(V, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()); break;
        case IntNice: Io.Int(V, -NiceCoord, NiceCoord); break;
        default: {
            int32_t K = 0;
            Io.Int(K, -16, 15);
            V = K < 0 ? std::numeric_limits<int32_t>::min() - (K + 1) : std::numeric_limits<int32_t>::max() - K;
            break;
        }
    }
}

template <class IO>
void NicePoint(IO& Io, TPoint3D& P) {
    NiceHalf(Io, P.X);
    NiceHalf(Io, P.Y);
    NiceHalf(Io, P.Z);
}

template <class IO>
void EvilPoint(IO& Io, TPoint3D& P) {
    EvilReal(Io, P.X);
    EvilReal(Io, P.Y);
    EvilReal(Io, P.Z);
}

// The layout. The writer keeps to values the reader gives back as they were:
// whole and half values within the nice ranges, and mode bytes below 16.
template <class IO>
void Transfer(IO& Io, TInput& In) {
    int32_t* const Edges[] = {&In.R.Left, &In.R.Top, &In.R.Right, &In.R.Bottom};
    if (In.Nice) {
        for (int32_t* V : Edges) Io.Int(*V, -NiceCoord, NiceCoord);
        Io.Int(In.Mode, 0, 1);
        for (long double& A : In.Angle) NiceDegrees(Io, A);
        for (int I = 0; I < 3; ++I) In.Radians[I] = In.Angle[I] * iRotate::DegToRad;
        int32_t D = static_cast<int32_t>(In.Distance);
        Io.Int(D, -NiceDistance, NiceDistance);
        In.Distance = D;
        NicePoint(Io, In.P);
        NicePoint(Io, In.C);
        NicePoint(Io, In.E);
        NiceDegrees(Io, In.Theta);
    } else {
        for (int32_t* V : Edges) EvilInt32(Io, *V);
        // Mostly the two modes; now and then one past the table.
        uint8_t M = In.Mode;
        Io.Int(M, 0, 255);
        In.Mode = M >= 16 ? M & 1 : M;
        for (long double& A : In.Angle) EvilReal(Io, A);
        for (long double& A : In.Radians) EvilReal(Io, A);
        EvilReal(Io, In.Distance);
        EvilPoint(Io, In.P);
        EvilPoint(Io, In.C);
        EvilPoint(Io, In.E);
        EvilReal(Io, In.Theta);
    }
    uint8_t Flag = In.PIsCenter;
    Io.Int(Flag, 0, 1);
    In.PIsCenter = Flag;
    if (In.PIsCenter) In.C = In.P;

    uint8_t N = static_cast<uint8_t>(In.Points.size());
    Io.Int(N, 0, MaxPoints);
    In.Points.resize(N);
    for (TPoint& P : In.Points) {
        if (In.Nice) {
            Io.Int(P.X, -NiceCoord, NiceCoord);
            Io.Int(P.Y, -NiceCoord, NiceCoord);
        } else {
            EvilInt32(Io, P.X);
            EvilInt32(Io, P.Y);
        }
    }
    N = static_cast<uint8_t>(In.Points3D.size());
    Io.Int(N, 0, MaxPoints);
    In.Points3D.resize(N);
    for (TPoint3D& P : In.Points3D) In.Nice ? NicePoint(Io, P) : EvilPoint(Io, P);
}

}  // namespace fuzz
