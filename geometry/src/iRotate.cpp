#include "iRotate.h"

#include <algorithm>
#include <cmath>

#define IROTATE_INLINE [[gnu::always_inline]] inline

namespace iRotate {

namespace {

// ---- Checked arithmetic -----------------------------------------------------
// Errors are found by tests on operands and results, not by floating-point
// traps, so they hold under any optimisation level and sanitizer, and no
// infinity or NaN ever leaves an operation. The throwing paths are kept out
// of line so the arithmetic stays small.

// A result that is not finite overflowed, unless an operand was already
// infinite or not a number: that operation is invalid.
[[noreturn, gnu::cold, gnu::noinline]] void ThrowNonFinite(long double R, long double A, long double B) {
    if (std::isnan(R) || !std::isfinite(A) || !std::isfinite(B)) throw EInvalidOp();
    throw EOverflow();
}

[[noreturn, gnu::cold, gnu::noinline]] void ThrowDivision(long double Dividend) {
    if (Dividend == 0 || std::isnan(Dividend)) throw EInvalidOp();  // 0/0
    throw EZeroDivide();
}

IROTATE_INLINE long double Checked(long double R, long double A, long double B) {
    if (!std::isfinite(R)) [[unlikely]]
        ThrowNonFinite(R, A, B);
    return R;
}

IROTATE_INLINE long double Add(long double A, long double B) { return Checked(A + B, A, B); }
IROTATE_INLINE long double Sub(long double A, long double B) { return Checked(A - B, A, B); }
IROTATE_INLINE long double Mul(long double A, long double B) { return Checked(A * B, A, B); }

IROTATE_INLINE long double Div(long double A, long double B) {
    if (B == 0) [[unlikely]]
        ThrowDivision(A);
    return Checked(A / B, A, B);
}

// Stored through memory so that a 387 build (i686) rounds to double here as
// x86-64 does.
IROTATE_INLINE double ToDouble(long double V) {
    volatile double D = static_cast<double>(V);
    if (std::isinf(D)) [[unlikely]]
        throw EOverflow();
    return D;
}

// ToDouble without raising: false where ToDouble would raise.
IROTATE_INLINE bool ToDoubleUnchecked(long double V, double& Out) {
    volatile double D = static_cast<double>(V);
    Out = D;
    return !std::isinf(Out);
}

// ---- Conversions to integers ------------------------------------------------

// Beyond the signed 64-bit range a conversion to an integer is invalid.
long double CheckInt64(long double V) {
    if (!(V >= -0x1p63L && V < 0x1p63L)) throw EInvalidOp();
    return V;
}

int32_t CheckInt32(long double V) {
    if (V < std::numeric_limits<int32_t>::min() || V > std::numeric_limits<int32_t>::max()) throw ERangeError();
    // V is whole here, so the detour through double is exact, and it spares
    // the x87 conversion its two rounding-mode switches.
    return static_cast<int32_t>(static_cast<double>(V));
}

// Ties to even under the default rounding mode.
int32_t Round(long double V) { return CheckInt32(CheckInt64(std::rint(V))); }

// Values whose truncation fits 32 bits: the SSE conversion truncates, and needs
// no x87 rounding-mode switch.
IROTATE_INLINE bool TruncFits(double V) { return V > -0x1p31 - 1 && V < 0x1p31; }

int32_t Trunc(double V) {
    if (TruncFits(V)) [[likely]]
        return static_cast<int32_t>(V);
    return CheckInt32(CheckInt64(std::trunc(static_cast<long double>(V))));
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
    long double T = CheckInt64(std::trunc(static_cast<long double>(V)));
    if (V - T > 0) T += 1;
    if (T > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (T < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(static_cast<double>(T));
}

// ---- Sine and cosine --------------------------------------------------------

struct TSinCos {
    long double S;
    long double C;
};

// The x87 FSINCOS instruction: both values in one extended-precision step,
// several times quicker than the C library's software routines. It takes
// arguments below 2^63 in magnitude; the library reduces the rest.
TSinCos SinCos(long double Theta) {
    // What FSINCOS gives for ±0, without its cost: an unturned axis is the
    // common case (the "XY" panel leaves Z alone).
    if (Theta == 0) return {Theta, 1};
#if defined(__i386__) || defined(__x86_64__)
    if (std::fabs(Theta) < 0x1p63L) {
        TSinCos R;
        __asm__("fsincos" : "=t"(R.C), "=u"(R.S) : "0"(Theta));
        return R;
    }
#endif
    if (!std::isfinite(Theta)) throw EInvalidOp();
    return {std::sin(Theta), std::cos(Theta)};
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

#if defined(__i386__) || defined(__x86_64__)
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
#else
const TDegreeTable* UsableDegreeTable() { return nullptr; }
#endif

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

IROTATE_INLINE TSinCos SinCosDeg(long double Degrees) {
    TSinCos Own;
    return SinCosDeg(Degrees, UsableDegreeTable(), Own);
}

// ---- The transforms on a sine and cosine already computed -------------------
// A pipeline that turns many points by one angle computes them once, with
// results identical to the public forms. The products of finite values can
// only overflow, so the order of the two in a sum does not change the error.

IROTATE_INLINE TPoint3D Sub3(const TPoint3D& A, const TPoint3D& B) {
    return {Sub(A.X, B.X), Sub(A.Y, B.Y), Sub(A.Z, B.Z)};
}

IROTATE_INLINE TPoint3D Add3(const TPoint3D& A, const TPoint3D& B) {
    return {Add(A.X, B.X), Add(A.Y, B.Y), Add(A.Z, B.Z)};
}

IROTATE_INLINE TPoint3D TurnX(const TPoint3D& P, const TPoint3D& Center, TSinCos A) {
    const TPoint3D D = Sub3(P, Center);
    return Add3({D.X, Sub(Mul(D.Y, A.C), Mul(D.Z, A.S)), Add(Mul(D.Y, A.S), Mul(D.Z, A.C))}, Center);
}

IROTATE_INLINE TPoint3D TurnY(const TPoint3D& P, const TPoint3D& Center, TSinCos A) {
    const TPoint3D D = Sub3(P, Center);
    return Add3({Add(Mul(D.X, A.C), Mul(D.Z, A.S)), D.Y, Add(Mul(-D.X, A.S), Mul(D.Z, A.C))}, Center);
}

IROTATE_INLINE TPoint3D TurnZ(const TPoint3D& P, const TPoint3D& Center, TSinCos A) {
    const TPoint3D D = Sub3(P, Center);
    return Add3({Sub(Mul(D.X, A.C), Mul(D.Y, A.S)), Add(Mul(D.X, A.S), Mul(D.Y, A.C)), D.Z}, Center);
}

IROTATE_INLINE TPoint3D Project(const TPoint3D& P, const TPoint3D& Eye) {
    const long double Z = P.Z;
    if (Z == 0) return {P.X, P.Y, 0};
    const long double A = Add(Div(Z, Eye.Z), 1);
    const long double B = Add(Div(Eye.Z, Z), 1);
    // Left to right: with a = 0, P.X / a names the error before Eye.X / b.
    const long double XA = Div(P.X, A);
    const long double X = Add(XA, Div(Eye.X, B));
    const long double YA = Div(P.Y, A);
    const long double Y = Add(YA, Div(Eye.Y, B));
    return {X, Y, 0};
}

// ---- The rotated-rectangle pipeline -----------------------------------------

// The corners in RectToPoint3DArray's order, with room for the closing point.
// Kept on the stack: the pipeline runs on every mouse move.
struct TOutline {
    std::array<TPoint3D, 5> Points;
    size_t Count;
};

// Turns the corners of R (closed or not) about CenterOfRect(R) and projects
// them from the eye at Distance. The corners' sums are exact in extended
// precision, so this is the same centre CenterOfRect computes through arrays.
TOutline Transform(const TRect& R, bool Closed, long double Distance, TSinCos AX, TSinCos AY, TSinCos AZ) {
    const long double L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    TOutline O{{{{L, T, 0}, {L, B, 0}, {Rt, B, 0}, {Rt, T, 0}, {L, T, 0}}}, Closed ? 5u : 4u};
    const TPoint3D Center{(L + L + Rt + Rt) / 4, (T + B + B + T) / 4, 0};
    const TPoint3D Eye{Center.X, Center.Y, Distance};
    for (size_t I = 0; I < O.Count; ++I)
        O.Points[I] = Project(TurnZ(TurnY(TurnX(O.Points[I], Center, AX), Center, AY), Center, AZ), Eye);
    return O;
}

IROTATE_INLINE bool Finite(long double V) { return std::fabs(V) <= std::numeric_limits<long double>::max(); }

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
IROTATE_INLINE bool TransformUnchecked(const TRect& R, long double Distance, const TSinCos& AX, const TSinCos& AY,
                                       const TSinCos& AZ, TEmit&& Emit) {
    const long double L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    const long double CX = (L + L + Rt + Rt) / 4, CY = (T + B + B + T) / 4, E = Distance;
    // As integers: an 80-bit value is slow to store and load again.
    const int32_t Xs[4] = {R.Left, R.Left, R.Right, R.Right}, Ys[4] = {R.Top, R.Bottom, R.Bottom, R.Top};
    // Finite only if all that enter it are: an infinity or a NaN carries through.
    // Where large finite values overflow the sum, the checked path runs for nothing.
    long double Check = 0;
    for (size_t I = 0; I < 4; ++I) {
        const long double DX = Xs[I] - CX, DY = Ys[I] - CY;
        // About X.
        const long double Y1 = DY * AX.C + CY;
        const long double Z1 = DY * AX.S;
        // About Y; X comes back as the corner's own.
        const long double X2 = (DX * AY.C + Z1 * AY.S) + CX;
        const long double Y2 = (Y1 - CY) + CY;
        const long double Z2 = -DX * AY.S + Z1 * AY.C;
        // About Z.
        const long double DX2 = X2 - CX, DY2 = Y2 - CY;
        const long double X3 = (DX2 * AZ.C - DY2 * AZ.S) + CX;
        const long double Y3 = (DX2 * AZ.S + DY2 * AZ.C) + CY;
        if (Z2 == 0) {
            Emit(I, X3, Y3);
            continue;
        }
        const long double A = Z2 / E + 1;
        const long double Bq = E / Z2 + 1;
        const long double X = X3 / A + CX / Bq;
        const long double Y = Y3 / A + CY / Bq;
        Check += (A + Bq) + (X + Y);
        Emit(I, X, Y);
    }
    return Finite(Check);
}

// Round without raising: false where Round would raise.
IROTATE_INLINE bool RoundUnchecked(long double V, int32_t& Out) {
#if defined(__i386__) || defined(__x86_64__)
    // FISTP rounds by the control word as rint does, and gives the 64-bit
    // minimum for a NaN or a value beyond 64 bits, which fits no 32 bits either.
    int64_t W;
    __asm__("fistpll %0" : "=m"(W) : "t"(V) : "st");
    const bool Fits = W >= std::numeric_limits<int32_t>::min() && W <= std::numeric_limits<int32_t>::max();
    Out = static_cast<int32_t>(W);
#else
    const long double W = std::rint(V);
    const bool Fits = W >= std::numeric_limits<int32_t>::min() && W <= std::numeric_limits<int32_t>::max();
    Out = Fits ? static_cast<int32_t>(static_cast<double>(W)) : 0;
#endif
    return Fits;
}

}  // namespace

// ---- Points and point arrays ------------------------------------------------

TPoint3D Point3D(long double X, long double Y, long double Z) { return {X, Y, Z}; }

TPoint3D Point3D(long double X, long double Y) { return {X, Y, 0}; }

TPoint3D AddPoint3D(const TPoint3D& A, const TPoint3D& B) { return Add3(A, B); }

TPoint3D SubPoint3D(const TPoint3D& A, const TPoint3D& B) { return Sub3(A, B); }

TPoint Point3DToPoint(const TPoint3D& P) {
    const int32_t Y = Round(P.Y);
    const int32_t X = Round(P.X);
    return {X, Y};
}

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

TPoint3D CenterOfPoints(const TPointArray& Points) {
    std::vector<double> Xs(Points.size());
    std::vector<double> Ys(Points.size());
    for (size_t I = 0; I < Points.size(); ++I) {
        Xs[I] = Points[I].X;
        Ys[I] = Points[I].Y;
    }
    const auto Mean = [](const std::vector<double>& Values) {
        long double Sum = 0;
        for (double V : Values) Sum = Add(Sum, V);
        return Div(Sum, static_cast<long double>(Values.size()));
    };
    const long double X = Mean(Xs);
    const long double Y = Mean(Ys);
    return Point3D(X, Y, 0);
}

TPoint3D CenterOfRect(const TRect& R) { return CenterOfPoints(RectToPointArray(R)); }

// ---- Rotation and perspective projection ------------------------------------

TPoint3D RotateX(const TPoint3D& P, const TPoint3D& Center, long double Theta) {
    return TurnX(P, Center, SinCos(Theta));
}

TPoint3D RotateY(const TPoint3D& P, const TPoint3D& Center, long double Theta) {
    return TurnY(P, Center, SinCos(Theta));
}

TPoint3D RotateZ(const TPoint3D& P, const TPoint3D& Center, long double Theta) {
    return TurnZ(P, Center, SinCos(Theta));
}

TPoint3D RotateXDeg(const TPoint3D& P, const TPoint3D& Center, long double Degrees) {
    return TurnX(P, Center, SinCosDeg(Degrees));
}

TPoint3D RotateYDeg(const TPoint3D& P, const TPoint3D& Center, long double Degrees) {
    return TurnY(P, Center, SinCosDeg(Degrees));
}

TPoint3D RotateZDeg(const TPoint3D& P, const TPoint3D& Center, long double Degrees) {
    return TurnZ(P, Center, SinCosDeg(Degrees));
}

TPoint3D Perspective(const TPoint3D& P, const TPoint3D& Eye) { return Project(P, Eye); }

// ---- Rotated rectangle: outline, bounds and drawing -------------------------

void DrawPolyline(TPolyCanvas& Canvas, const TPointArray& Points) { Canvas.Polyline(Points); }

void DrawPolygon(TPolyCanvas& Canvas, const TPointArray& Points) { Canvas.Polygon(Points); }

namespace {

template <typename Points>
void DrawPixels(TPolyCanvas& Canvas, const Points& From, size_t Count, TDrawMode Mode) {
    TPointArray Pixels(Count);
    for (size_t I = 0; I < Count; ++I) Pixels[I] = Point3DToPoint(From[I]);
    if (Mode >= DrawProcs.size()) throw ERangeError();
    DrawProcs[Mode](Canvas, Pixels);
}

}  // namespace

void DrawPoint3DArray(TPolyCanvas& Canvas, const TPoint3DArray& Points, TDrawMode Mode) {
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
IROTATE_INLINE void SinCosDeg(TAngles& A, long double AngleX, long double AngleY, long double AngleZ) {
    const TDegreeTable* Table = UsableDegreeTable();
    A.X = &SinCosDeg(AngleX, Table, A.Own[0]);
    A.Y = &SinCosDeg(AngleY, Table, A.Own[1]);
    A.Z = &SinCosDeg(AngleZ, Table, A.Own[2]);
}

// The checked path: it names the error, in its order, where the unchecked one fails.
void DrawChecked(TPolyCanvas& Canvas, const TRect& R, TDrawMode Mode, long double Distance, const TAngles& A) {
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

TRect Bounds(const TRect& R, long double Distance, const TAngles& A) {
    double Xs[4], Ys[4];
    bool Fits = true;
    const bool Ok = TransformUnchecked(R, Distance, *A.X, *A.Y, *A.Z, [&](size_t I, long double X, long double Y) {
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

void Draw(TPolyCanvas& Canvas, const TRect& R, TDrawMode Mode, long double Distance, const TAngles& A) {
    TPointArray Pixels(5);
    bool Fits = true;
    const bool Ok = TransformUnchecked(R, Distance, *A.X, *A.Y, *A.Z, [&](size_t I, long double X, long double Y) {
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
    TAngles A;
    SinCosDeg(A, AngleX, AngleY, AngleZ);
    Draw(Canvas, R, Mode, Distance, A);
}

TRect RotatedRectBounds(const TRect& R, long double AngleX, long double AngleY, long double AngleZ,
                        long double Distance) {
    TAngles A{nullptr, nullptr, nullptr, {SinCos(AngleX), SinCos(AngleY), SinCos(AngleZ)}};
    A.X = &A.Own[0];
    A.Y = &A.Own[1];
    A.Z = &A.Own[2];
    return Bounds(R, Distance, A);
}

TRect RotatedRectBoundsDeg(const TRect& R, long double AngleX, long double AngleY, long double AngleZ,
                           long double Distance) {
    // Mul raises where SinCos would, so taking each angle's pair in turn names the same first error.
    TAngles A;
    SinCosDeg(A, AngleX, AngleY, AngleZ);
    return Bounds(R, Distance, A);
}

TRect DrawRotatedRectAndBounds(TPolyCanvas& Canvas, const TRect& R, TDrawMode Mode, long double AngleX,
                               long double AngleY, long double AngleZ, long double Distance) {
    TAngles A;
    SinCosDeg(A, AngleX, AngleY, AngleZ);
    // One turn of the corners for both: the drawn pixels and the bounds' doubles.
    TPointArray Pixels(5);
    double Xs[4], Ys[4];
    bool Fits = true, FitsDouble = true;
    const bool Ok = TransformUnchecked(R, Distance, *A.X, *A.Y, *A.Z, [&](size_t I, long double X, long double Y) {
        Fits &= RoundUnchecked(Y, Pixels[I].Y);
        Fits &= RoundUnchecked(X, Pixels[I].X);
        FitsDouble &= ToDoubleUnchecked(X, Xs[I]);
        FitsDouble &= ToDoubleUnchecked(Y, Ys[I]);
    });
    if (!(Ok && Fits && Mode < DrawProcs.size())) [[unlikely]] {
        // Drawn (or raised) first, as by the two calls one after the other.
        DrawChecked(Canvas, R, Mode, Distance, A);
        return Bounds(R, Distance, A);
    }
    Pixels[4] = Pixels[0];
    DrawProcs[Mode](Canvas, Pixels);
    if (!FitsDouble) [[unlikely]]
        return Bounds(R, Distance, A);
    return BoundsOfCorners(Xs, Ys);
}

}  // namespace iRotate
