#include "iRotate.h"

#include <algorithm>
#include <cmath>

#if defined(__i386__) || defined(__x86_64__)
#define IROTATE_X87
#endif
// Without an x87 unit, or where the build asks for it, the arithmetic is the
// software extended type's.
#if defined(IROTATE_SOFT_EXTENDED) || !defined(IROTATE_X87)
#define IROTATE_SOFT
#include "DegreeTable.h"
#include "Extended80.h"
#endif

#if defined(IROTATE_VARIANT)
#include "SoftExtended.h"
#endif

#define IROTATE_INLINE [[gnu::always_inline]] inline

// A second build of this file may hold its entry points in a namespace of
// their own, so that the software type can be run beside the x87 unit.
#if defined(IROTATE_VARIANT)
namespace iRotate::IROTATE_VARIANT {
#else
namespace iRotate {
#endif

namespace {

// ---- The number type --------------------------------------------------------
// TReal is the extended-precision number the geometry computes in, TVec its
// point. In and Out convert at the public functions' edges; on the x87 unit
// they are the values themselves.

#if defined(IROTATE_SOFT)
using TReal = TExtended;

struct TVec {
    TReal X;
    TReal Y;
    TReal Z;
};

// A finite value beyond the extended range (only a wider long double has one)
// overflows, as the arithmetic that made it would have on the x87 unit.
IROTATE_INLINE TReal In(long double V) {
    const TReal R = TExtended::FromLongDouble(V);
    if (!IsFinite(R) && std::isfinite(V)) [[unlikely]]
        throw EOverflow();
    return R;
}
IROTATE_INLINE long double Out(TReal V) { return V.ToLongDouble(); }
IROTATE_INLINE TVec In(const TPoint3D& P) { return {In(P.X), In(P.Y), In(P.Z)}; }
IROTATE_INLINE TPoint3D Out(const TVec& P) { return {Out(P.X), Out(P.Y), Out(P.Z)}; }
IROTATE_INLINE const TVec& In(const TVec& P) { return P; }
IROTATE_INLINE double ToDoubleRaw(TReal V) { return static_cast<double>(V); }
IROTATE_INLINE TReal Radian() { return In(DegToRad); }
IROTATE_INLINE bool Finite(TReal V) { return IsFinite(V); }
#else
using TReal = long double;
using TVec = TPoint3D;

IROTATE_INLINE long double In(long double V) { return V; }
IROTATE_INLINE long double Out(long double V) { return V; }
IROTATE_INLINE const TPoint3D& In(const TPoint3D& P) { return P; }
IROTATE_INLINE const TPoint3D& Out(const TPoint3D& P) { return P; }
IROTATE_INLINE double ToDoubleRaw(long double V) { return static_cast<double>(V); }
IROTATE_INLINE bool IsNan(long double V) { return std::isnan(V); }
IROTATE_INLINE bool IsFinite(long double V) { return std::isfinite(V); }
IROTATE_INLINE long double RoundToIntegral(long double V) { return std::rint(V); }
IROTATE_INLINE long double Truncate(long double V) { return std::trunc(V); }
IROTATE_INLINE bool Finite(long double V) { return std::fabs(V) <= std::numeric_limits<long double>::max(); }
// The x87 unit rounds by its control word: there is no mode to read.
struct TCallRounding {};
#endif

// ---- Checked arithmetic -----------------------------------------------------
// Errors are found by tests on operands and results, not by floating-point
// traps, so they hold under any optimisation level and sanitizer, and no
// infinity or NaN ever leaves an operation. The throwing paths are kept out
// of line so the arithmetic stays small.

// A result that is not finite overflowed, unless an operand was already
// infinite or not a number: that operation is invalid.
[[noreturn, gnu::cold, gnu::noinline]] void ThrowNonFinite(TReal R, TReal A, TReal B) {
    if (IsNan(R) || !IsFinite(A) || !IsFinite(B)) throw EInvalidOp();
    throw EOverflow();
}

[[noreturn, gnu::cold, gnu::noinline]] void ThrowDivision(TReal Dividend) {
    if (Dividend == 0 || IsNan(Dividend)) throw EInvalidOp();  // 0/0
    throw EZeroDivide();
}

IROTATE_INLINE TReal Checked(TReal R, TReal A, TReal B) {
    if (!IsFinite(R)) [[unlikely]]
        ThrowNonFinite(R, A, B);
    return R;
}

IROTATE_INLINE TReal Add(TReal A, TReal B) { return Checked(A + B, A, B); }
IROTATE_INLINE TReal Sub(TReal A, TReal B) { return Checked(A - B, A, B); }
IROTATE_INLINE TReal Mul(TReal A, TReal B) { return Checked(A * B, A, B); }

IROTATE_INLINE TReal Div(TReal A, TReal B) {
    if (B == 0) [[unlikely]]
        ThrowDivision(A);
    return Checked(A / B, A, B);
}

// Stored through memory so that a 387 build (i686) rounds to double here as
// x86-64 does.
IROTATE_INLINE double ToDouble(TReal V) {
    volatile double D = ToDoubleRaw(V);
    if (std::isinf(D)) [[unlikely]]
        throw EOverflow();
    return D;
}

// ToDouble without raising: false where ToDouble would raise.
IROTATE_INLINE bool ToDoubleUnchecked(TReal V, double& Result) {
    volatile double D = ToDoubleRaw(V);
    Result = D;
    return !std::isinf(Result);
}

// ---- Conversions to integers ------------------------------------------------

// Beyond the signed 64-bit range a conversion to an integer is invalid.
TReal CheckInt64(TReal V) {
    if (!(V >= std::numeric_limits<int64_t>::min() && V < uint64_t{1} << 63)) throw EInvalidOp();
    return V;
}

int32_t CheckInt32(TReal V) {
    if (V < std::numeric_limits<int32_t>::min() || V > std::numeric_limits<int32_t>::max()) throw ERangeError();
    // V is whole here, so the detour through double is exact, and it spares
    // the x87 conversion its two rounding-mode switches.
    return static_cast<int32_t>(ToDoubleRaw(V));
}

// Ties to even under the default rounding mode.
int32_t Round(TReal V) { return CheckInt32(CheckInt64(RoundToIntegral(V))); }

// Values whose truncation fits 32 bits: the SSE conversion truncates, and needs
// no x87 rounding-mode switch.
IROTATE_INLINE bool TruncFits(double V) { return V > -0x1p31 - 1 && V < 0x1p31; }

int32_t Trunc(double V) {
    if (TruncFits(V)) [[likely]]
        return static_cast<int32_t>(V);
    return CheckInt32(CheckInt64(Truncate(TReal(V))));
}

// The truncated value, plus one when the fractional part is above zero. Past
// the 32-bit range the edge is held at the range's end, so a frame runs off
// the picture instead of wrapping round to the far side.
int32_t Ceil(double V) {
    if (TruncFits(V)) [[likely]] {
        // The fractional part of a double is exact in double.
        const int64_t T = static_cast<int32_t>(V) + int64_t{V - static_cast<int32_t>(V) > 0};
        return static_cast<int32_t>(std::min<int64_t>(T, std::numeric_limits<int32_t>::max()));
    }
    TReal T = CheckInt64(Truncate(TReal(V)));
    if (TReal(V) - T > 0) T = T + 1;
    if (T > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (T < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(ToDoubleRaw(T));
}

// ---- Sine and cosine --------------------------------------------------------

struct TSinCos {
    TReal S;
    TReal C;
};

#if defined(IROTATE_X87)
// The x87 FSINCOS instruction: both values in one extended-precision step,
// several times quicker than the C library's software routines. It takes
// arguments below 2^63 in magnitude; the library reduces the rest.
TSinCos HardwareSinCos(long double Theta) {
    if (std::fabs(Theta) < 0x1p63L) {
        long double S, C;
        __asm__("fsincos" : "=t"(C), "=u"(S) : "0"(Theta));
        return {In(S), In(C)};
    }
    if (!std::isfinite(Theta)) throw EInvalidOp();
    return {In(std::sin(Theta)), In(std::cos(Theta))};
}
#endif

#if defined(IROTATE_SOFT)
// The table's row for the caller's rounding mode.
const TExtendedBits (*DegreeRow())[2] { return DegreeSinCos[static_cast<size_t>(CurrentRounding())]; }

TSinCos DegreeEntry(const TExtendedBits (*Row)[2], int32_t Degrees) {
    const TExtendedBits(&Entry)[2] = Row[Degrees + 359];
    return {TExtended::FromBits(Entry[0]), TExtended::FromBits(Entry[1])};
}

// x87's own values where Theta is what Mul(D, DegToRad) gives for a whole D
// in -359..359 in this rounding mode; else the library's, or FSINCOS where
// there is one, so that a build forced onto this type still matches it.
TSinCos SinCos(TReal Theta) {
    if (Theta == 0) return {Theta, 1};
    const double Degrees = ToDoubleRaw(Theta) * 57.295779513082323;
    if (std::fabs(Degrees) < 359.5) {
        const auto D = static_cast<int32_t>(std::lround(Degrees));
        if (D != 0 && TReal(D) * Radian() == Theta) return DegreeEntry(DegreeRow(), D);
    }
#if defined(IROTATE_X87)
    return HardwareSinCos(Out(Theta));
#else
    if (!IsFinite(Theta)) throw EInvalidOp();
    const long double T = Out(Theta);
    return {In(std::sin(T)), In(std::cos(T))};
#endif
}

// The table of x87's values serves every rounding mode.
struct TDegreeTable {};

const TDegreeTable* UsableDegreeTable() { return nullptr; }

// SinCos(Mul(Degrees, DegToRad)) into Own.
IROTATE_INLINE const TSinCos& SinCosDeg(TReal Degrees, const TDegreeTable*, TSinCos& Own) {
    if (Degrees >= -359 && Degrees <= 359 && Degrees != 0) {
        const auto D = static_cast<int32_t>(ToDoubleRaw(Degrees));
        if (D == Degrees) {
            Own = DegreeEntry(DegreeRow(), D);
            return Own;
        }
    }
    Own = SinCos(Mul(Degrees, Radian()));
    return Own;
}
#else
TSinCos SinCos(long double Theta) {
    // What FSINCOS gives for ±0, without its cost: an unturned axis is the
    // common case (the "XY" panel leaves Z alone).
    if (Theta == 0) return {Theta, 1};
    return HardwareSinCos(Theta);
}

// The window's angles are whole degrees in -359..359. Their sines and cosines
// are filled in once by SinCos itself on the very arguments SinCosDeg would
// hand it, so the table gives the same bits by construction. The x87 control
// word decides how the argument and the FSINCOS result are rounded: the table
// is used only under the word it was filled under.
struct TDegreeTable {
    uint16_t ControlWord;
    std::array<TSinCos, 719> Values;
};

IROTATE_INLINE uint16_t ControlWord() {
    uint16_t Word;
    __asm__ volatile("fnstcw %0" : "=m"(Word));
    return Word;
}

// Null where the unit's control word is not the one the table was filled under.
const TDegreeTable* UsableDegreeTable() {
    static const TDegreeTable Table = [] {
        TDegreeTable T{ControlWord(), {}};
        for (int32_t D = -359; D <= 359; ++D)
            if (D != 0) T.Values[D + 359] = SinCos(Mul(D, DegToRad));
        return T;
    }();
    return Table.ControlWord == ControlWord() ? &Table : nullptr;
}

// SinCos(Mul(Degrees, DegToRad)): the table's entry where it holds the value,
// else computed into Own. Referred to, not copied: 80-bit values are slow to
// move. Zero keeps SinCos's own path, which keeps the sign of -0.
IROTATE_INLINE const TSinCos& SinCosDeg(long double Degrees, const TDegreeTable* Table, TSinCos& Own) {
    if (Table && Degrees >= -359 && Degrees <= 359 && Degrees != 0) {
        // Exact for whole degrees; any other value fails the comparison.
        const int32_t D = static_cast<int32_t>(static_cast<double>(Degrees));
        if (D == Degrees) return Table->Values[D + 359];
    }
    Own = SinCos(Mul(Degrees, DegToRad));
    return Own;
}
#endif

IROTATE_INLINE TSinCos SinCosDeg(TReal Degrees) {
    TSinCos Own;
    return SinCosDeg(Degrees, UsableDegreeTable(), Own);
}

// ---- The transforms on a sine and cosine already computed -------------------
// A pipeline that turns many points by one angle computes them once, with
// results identical to the public forms. The products of finite values can
// only overflow, so the order of the two in a sum does not change the error.

IROTATE_INLINE TVec Sub3(const TVec& A, const TVec& B) { return {Sub(A.X, B.X), Sub(A.Y, B.Y), Sub(A.Z, B.Z)}; }

IROTATE_INLINE TVec Add3(const TVec& A, const TVec& B) { return {Add(A.X, B.X), Add(A.Y, B.Y), Add(A.Z, B.Z)}; }

IROTATE_INLINE TVec TurnX(const TVec& P, const TVec& Center, TSinCos A) {
    const TVec D = Sub3(P, Center);
    return Add3({D.X, Sub(Mul(D.Y, A.C), Mul(D.Z, A.S)), Add(Mul(D.Y, A.S), Mul(D.Z, A.C))}, Center);
}

IROTATE_INLINE TVec TurnY(const TVec& P, const TVec& Center, TSinCos A) {
    const TVec D = Sub3(P, Center);
    return Add3({Add(Mul(D.X, A.C), Mul(D.Z, A.S)), D.Y, Add(Mul(-D.X, A.S), Mul(D.Z, A.C))}, Center);
}

IROTATE_INLINE TVec TurnZ(const TVec& P, const TVec& Center, TSinCos A) {
    const TVec D = Sub3(P, Center);
    return Add3({Sub(Mul(D.X, A.C), Mul(D.Y, A.S)), Add(Mul(D.X, A.S), Mul(D.Y, A.C)), D.Z}, Center);
}

IROTATE_INLINE TVec Project(const TVec& P, const TVec& Eye) {
    const TReal Z = P.Z;
    if (Z == 0) return {P.X, P.Y, 0};
    const TReal A = Add(Div(Z, Eye.Z), 1);
    const TReal B = Add(Div(Eye.Z, Z), 1);
    // Left to right: with a = 0, P.X / a names the error before Eye.X / b.
    const TReal XA = Div(P.X, A);
    const TReal X = Add(XA, Div(Eye.X, B));
    const TReal YA = Div(P.Y, A);
    const TReal Y = Add(YA, Div(Eye.Y, B));
    return {X, Y, 0};
}

// ---- The rotated-rectangle pipeline -----------------------------------------

// The corners in RectToPoint3DArray's order, with room for the closing point.
// Kept on the stack: the pipeline runs on every mouse move.
struct TOutline {
    std::array<TVec, 5> Points;
    size_t Count;
};

// Turns the corners of R (closed or not) about CenterOfRect(R) and projects
// them from the eye at Distance. The corners' sums are exact in extended
// precision, so this is the same centre CenterOfRect computes through arrays.
TOutline Transform(const TRect& R, bool Closed, TReal Distance, TSinCos AX, TSinCos AY, TSinCos AZ) {
    const TReal L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    TOutline O{{{{L, T, 0}, {L, B, 0}, {Rt, B, 0}, {Rt, T, 0}, {L, T, 0}}}, Closed ? 5u : 4u};
    const TVec Center{(L + L + Rt + Rt) / 4, (T + B + B + T) / 4, 0};
    const TVec Eye{Center.X, Center.Y, Distance};
    for (size_t I = 0; I < O.Count; ++I)
        O.Points[I] = Project(TurnZ(TurnY(TurnX(O.Points[I], Center, AX), Center, AY), Center, AZ), Eye);
    return O;
}

// Transform's four corners with the same operations in the same order, less
// those whose result is known exactly, and with no check per operation. The
// corners are whole numbers and the centre a half-integer, so their offsets
// are exact, a coordinate a turn leaves alone comes back unchanged, the
// centre's Z of 0 adds nothing, and a corner's Z of 0 makes the first turn's
// Z terms vanish. With a sine and cosine of at most 1 the turns cannot leave
// the extended range; only the projection can fail, and every way it fails
// (a zero or non-finite distance, an overflow, a = 0) leaves a, b, X or Y
// not finite. Each projected corner goes to Emit(I, X, Y) as it comes, so it
// need not make the slow round trip through memory in 80-bit form. Returns
// false where Transform would raise; the caller then runs Transform to raise
// the error the checked operations name first.
template <typename TEmit>
IROTATE_INLINE bool TransformUnchecked(const TRect& R, TReal Distance, const TSinCos& AX, const TSinCos& AY,
                                       const TSinCos& AZ, TEmit&& Emit) {
    const TReal L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    const TReal CX = (L + L + Rt + Rt) / 4, CY = (T + B + B + T) / 4, E = Distance;
    // As integers: an 80-bit value is slow to store and load again.
    const int32_t Xs[4] = {R.Left, R.Left, R.Right, R.Right}, Ys[4] = {R.Top, R.Bottom, R.Bottom, R.Top};
    // Finite only if all that enter it are: an infinity or a NaN carries through.
    // Where large finite values overflow the sum, the checked path runs for nothing.
    TReal Check = 0;
    for (size_t I = 0; I < 4; ++I) {
        const TReal DX = Xs[I] - CX, DY = Ys[I] - CY;
        // About X.
        const TReal Y1 = DY * AX.C + CY;
        const TReal Z1 = DY * AX.S;
        // About Y; X comes back as the corner's own.
        const TReal X2 = (DX * AY.C + Z1 * AY.S) + CX;
        const TReal Y2 = (Y1 - CY) + CY;
        // -DX written as the exact CX - corner: the compiler may turn (-DX) * s
        // into -(DX * s), which rounds the other way in a directed mode.
        const TReal Z2 = (CX - Xs[I]) * AY.S + Z1 * AY.C;
        // About Z.
        const TReal DX2 = X2 - CX, DY2 = Y2 - CY;
        const TReal X3 = (DX2 * AZ.C - DY2 * AZ.S) + CX;
        const TReal Y3 = (DX2 * AZ.S + DY2 * AZ.C) + CY;
        if (Z2 == 0) {
            Emit(I, X3, Y3);
            continue;
        }
        const TReal A = Z2 / E + 1;
        const TReal Bq = E / Z2 + 1;
        const TReal X = X3 / A + CX / Bq;
        const TReal Y = Y3 / A + CY / Bq;
        Check = Check + ((A + Bq) + (X + Y));
        Emit(I, X, Y);
    }
    return Finite(Check);
}

// Round without raising: false where Round would raise.
IROTATE_INLINE bool RoundUnchecked(TReal V, int32_t& Result) {
#if !defined(IROTATE_SOFT)
    // FISTP rounds by the control word as rint does, and gives the 64-bit
    // minimum for a NaN or a value beyond 64 bits, which fits no 32 bits either.
    int64_t W;
    __asm__("fistpll %0" : "=m"(W) : "t"(V) : "st");
    const bool Fits = W >= std::numeric_limits<int32_t>::min() && W <= std::numeric_limits<int32_t>::max();
    Result = static_cast<int32_t>(W);
#else
    const TReal W = RoundToIntegral(V);
    const bool Fits = W >= std::numeric_limits<int32_t>::min() && W <= std::numeric_limits<int32_t>::max();
    Result = Fits ? static_cast<int32_t>(ToDoubleRaw(W)) : 0;
#endif
    return Fits;
}

}  // namespace

// ---- Points and point arrays ------------------------------------------------

// Those without arithmetic are iRotate's own in a second build.
#if !defined(IROTATE_VARIANT)
TPoint3D Point3D(long double X, long double Y, long double Z) { return {X, Y, Z}; }

TPoint3D Point3D(long double X, long double Y) { return {X, Y, 0}; }
#endif

TPoint3D AddPoint3D(const TPoint3D& A, const TPoint3D& B) {
    [[maybe_unused]] const TCallRounding Rounding;
    return Out(Add3(In(A), In(B)));
}

TPoint3D SubPoint3D(const TPoint3D& A, const TPoint3D& B) {
    [[maybe_unused]] const TCallRounding Rounding;
    return Out(Sub3(In(A), In(B)));
}

namespace {

IROTATE_INLINE TPoint ToPixel(const TVec& P) {
    const int32_t Y = Round(P.Y);
    const int32_t X = Round(P.X);
    return {X, Y};
}

}  // namespace

TPoint Point3DToPoint(const TPoint3D& P) {
    [[maybe_unused]] const TCallRounding Rounding;
    return ToPixel(In(P));
}

#if !defined(IROTATE_VARIANT)
TPointArray RectToPointArray(const TRect& R) {
    return {{R.Left, R.Top}, {R.Left, R.Bottom}, {R.Right, R.Bottom}, {R.Right, R.Top}};
}

TPoint3DArray RectToPoint3DArray(const TRect& R) {
    TPoint3DArray Result(4);
    Result[0] = Point3D(R.Left, R.Top);
    Result[1] = Point3D(R.Left, R.Bottom);
    Result[2] = Point3D(R.Right, R.Bottom);
    Result[3] = Point3D(R.Right, R.Top);
    return Result;
}

#endif

namespace {

TPoint3D MeanOfPoints(const TPointArray& Points) {
    std::vector<double> Xs(Points.size());
    std::vector<double> Ys(Points.size());
    for (size_t I = 0; I < Points.size(); ++I) {
        Xs[I] = Points[I].X;
        Ys[I] = Points[I].Y;
    }
    const auto Mean = [](const std::vector<double>& Values) {
        TReal Sum = 0;
        for (double V : Values) Sum = Add(Sum, TReal(V));
        return Div(Sum, TReal(uint64_t{Values.size()}));
    };
    const TReal X = Mean(Xs);
    const TReal Y = Mean(Ys);
    return Point3D(Out(X), Out(Y), 0);
}

}  // namespace

TPoint3D CenterOfPoints(const TPointArray& Points) {
    [[maybe_unused]] const TCallRounding Rounding;
    return MeanOfPoints(Points);
}

TPoint3D CenterOfRect(const TRect& R) {
    [[maybe_unused]] const TCallRounding Rounding;
    return MeanOfPoints(RectToPointArray(R));
}

// ---- Rotation and perspective projection ------------------------------------

TPoint3D RotateX(const TPoint3D& P, const TPoint3D& Center, long double Theta) {
    [[maybe_unused]] const TCallRounding Rounding;
    return Out(TurnX(In(P), In(Center), SinCos(In(Theta))));
}

TPoint3D RotateY(const TPoint3D& P, const TPoint3D& Center, long double Theta) {
    [[maybe_unused]] const TCallRounding Rounding;
    return Out(TurnY(In(P), In(Center), SinCos(In(Theta))));
}

TPoint3D RotateZ(const TPoint3D& P, const TPoint3D& Center, long double Theta) {
    [[maybe_unused]] const TCallRounding Rounding;
    return Out(TurnZ(In(P), In(Center), SinCos(In(Theta))));
}

TPoint3D RotateXDeg(const TPoint3D& P, const TPoint3D& Center, long double Degrees) {
    [[maybe_unused]] const TCallRounding Rounding;
    return Out(TurnX(In(P), In(Center), SinCosDeg(In(Degrees))));
}

TPoint3D RotateYDeg(const TPoint3D& P, const TPoint3D& Center, long double Degrees) {
    [[maybe_unused]] const TCallRounding Rounding;
    return Out(TurnY(In(P), In(Center), SinCosDeg(In(Degrees))));
}

TPoint3D RotateZDeg(const TPoint3D& P, const TPoint3D& Center, long double Degrees) {
    [[maybe_unused]] const TCallRounding Rounding;
    return Out(TurnZ(In(P), In(Center), SinCosDeg(In(Degrees))));
}

TPoint3D Perspective(const TPoint3D& P, const TPoint3D& Eye) {
    [[maybe_unused]] const TCallRounding Rounding;
    return Out(Project(In(P), In(Eye)));
}

// ---- Rotated rectangle: outline, bounds and drawing -------------------------

#if !defined(IROTATE_VARIANT)
void DrawPolyline(TPolyCanvas& Canvas, const TPointArray& Points) { Canvas.Polyline(Points); }

void DrawPolygon(TPolyCanvas& Canvas, const TPointArray& Points) { Canvas.Polygon(Points); }
#endif

namespace {

template <typename Points>
void DrawPixels(TPolyCanvas& Canvas, const Points& From, size_t Count, TDrawMode Mode) {
    TPointArray Pixels(Count);
    for (size_t I = 0; I < Count; ++I) Pixels[I] = ToPixel(In(From[I]));
    if (Mode >= DrawProcs.size()) throw ERangeError();
    DrawProcs[Mode](Canvas, Pixels);
}

}  // namespace

void DrawPoint3DArray(TPolyCanvas& Canvas, const TPoint3DArray& Points, TDrawMode Mode) {
    [[maybe_unused]] const TCallRounding Rounding;
    DrawPixels(Canvas, Points, Points.size(), Mode);
}

namespace {

// The three angles' sines and cosines, in the table or in Own.
struct TAngles {
    const TSinCos* X;
    const TSinCos* Y;
    const TSinCos* Z;
    TSinCos Own[3];
};

// One after the other, so the first bad angle names the error.
IROTATE_INLINE void SinCosDeg(TAngles& A, TReal AngleX, TReal AngleY, TReal AngleZ) {
    const TDegreeTable* Table = UsableDegreeTable();
    A.X = &SinCosDeg(AngleX, Table, A.Own[0]);
    A.Y = &SinCosDeg(AngleY, Table, A.Own[1]);
    A.Z = &SinCosDeg(AngleZ, Table, A.Own[2]);
}

// The checked path: it names the error, in its order, where the unchecked one fails.
void DrawChecked(TPolyCanvas& Canvas, const TRect& R, TDrawMode Mode, TReal Distance, const TAngles& A) {
    const TOutline O = Transform(R, /*Closed=*/true, Distance, *A.X, *A.Y, *A.Z);
    DrawPixels(Canvas, O.Points, O.Count, Mode);
}

// The bounds come from the corners rounded to double precision.
TRect BoundsOfCorners(const double (&Xs)[4], const double (&Ys)[4]) {
    double MinX = Xs[0], MaxX = MinX;
    double MinY = Ys[0], MaxY = MinY;
    for (size_t I = 1; I < 4; ++I) {
        const double X = Xs[I];
        const double Y = Ys[I];
        MinX = X < MinX ? X : MinX;
        MaxX = X > MaxX ? X : MaxX;
        MinY = Y < MinY ? Y : MinY;
        MaxY = Y > MaxY ? Y : MaxY;
    }
    TRect Result;
    Result.Bottom = Ceil(MaxY);
    Result.Right = Ceil(MaxX);
    Result.Top = Trunc(MinY);
    Result.Left = Trunc(MinX);
    return Result;
}

TRect Bounds(const TRect& R, TReal Distance, const TAngles& A) {
    double Xs[4], Ys[4];
    bool Fits = true;
    const bool Ok = TransformUnchecked(R, Distance, *A.X, *A.Y, *A.Z, [&](size_t I, TReal X, TReal Y) {
        Fits &= ToDoubleUnchecked(X, Xs[I]);
        Fits &= ToDoubleUnchecked(Y, Ys[I]);
    });
    if (!(Ok && Fits)) [[unlikely]] {
        const TOutline O = Transform(R, /*Closed=*/false, Distance, *A.X, *A.Y, *A.Z);
        for (size_t I = 0; I < O.Count; ++I) {
            Xs[I] = ToDouble(O.Points[I].X);
            Ys[I] = ToDouble(O.Points[I].Y);
        }
    }
    return BoundsOfCorners(Xs, Ys);
}

void Draw(TPolyCanvas& Canvas, const TRect& R, TDrawMode Mode, TReal Distance, const TAngles& A) {
    TPointArray Pixels(5);
    bool Fits = true;
    const bool Ok = TransformUnchecked(R, Distance, *A.X, *A.Y, *A.Z, [&](size_t I, TReal X, TReal Y) {
        Fits &= RoundUnchecked(Y, Pixels[I].Y);
        Fits &= RoundUnchecked(X, Pixels[I].X);
    });
    if (Ok && Fits && Mode < DrawProcs.size()) [[likely]] {
        // The closing point repeats the first corner's operations, so it is the first corner.
        Pixels[4] = Pixels[0];
        DrawProcs[Mode](Canvas, Pixels);
        return;
    }
    DrawChecked(Canvas, R, Mode, Distance, A);
}

}  // namespace

void DrawRotatedRect(TPolyCanvas& Canvas, const TRect& R, TDrawMode Mode, long double AngleX, long double AngleY,
                     long double AngleZ, long double Distance) {
    [[maybe_unused]] const TCallRounding Rounding;
    TAngles A;
    SinCosDeg(A, In(AngleX), In(AngleY), In(AngleZ));
    Draw(Canvas, R, Mode, In(Distance), A);
}

TRect RotatedRectBounds(const TRect& R, long double AngleX, long double AngleY, long double AngleZ,
                        long double Distance) {
    [[maybe_unused]] const TCallRounding Rounding;
    TAngles A{nullptr, nullptr, nullptr, {SinCos(In(AngleX)), SinCos(In(AngleY)), SinCos(In(AngleZ))}};
    A.X = &A.Own[0];
    A.Y = &A.Own[1];
    A.Z = &A.Own[2];
    return Bounds(R, In(Distance), A);
}

TRect RotatedRectBoundsDeg(const TRect& R, long double AngleX, long double AngleY, long double AngleZ,
                           long double Distance) {
    [[maybe_unused]] const TCallRounding Rounding;
    // Mul raises where SinCos would, so taking each angle's pair in turn names the same first error.
    TAngles A;
    SinCosDeg(A, In(AngleX), In(AngleY), In(AngleZ));
    return Bounds(R, In(Distance), A);
}

TRect DrawRotatedRectAndBounds(TPolyCanvas& Canvas, const TRect& R, TDrawMode Mode, long double AngleX,
                               long double AngleY, long double AngleZ, long double Distance) {
    [[maybe_unused]] const TCallRounding Rounding;
    TAngles A;
    SinCosDeg(A, In(AngleX), In(AngleY), In(AngleZ));
    const TReal D = In(Distance);
    // One turn of the corners for both: the drawn pixels and the bounds' doubles.
    TPointArray Pixels(5);
    double Xs[4], Ys[4];
    bool Fits = true, FitsDouble = true;
    const bool Ok = TransformUnchecked(R, D, *A.X, *A.Y, *A.Z, [&](size_t I, TReal X, TReal Y) {
        Fits &= RoundUnchecked(Y, Pixels[I].Y);
        Fits &= RoundUnchecked(X, Pixels[I].X);
        FitsDouble &= ToDoubleUnchecked(X, Xs[I]);
        FitsDouble &= ToDoubleUnchecked(Y, Ys[I]);
    });
    if (!(Ok && Fits && Mode < DrawProcs.size())) [[unlikely]] {
        // Drawn (or raised) first, as by the two calls one after the other.
        DrawChecked(Canvas, R, Mode, D, A);
        return Bounds(R, D, A);
    }
    Pixels[4] = Pixels[0];
    DrawProcs[Mode](Canvas, Pixels);
    if (!FitsDouble) [[unlikely]]
        return Bounds(R, D, A);
    return BoundsOfCorners(Xs, Ys);
}

}  // namespace iRotate
