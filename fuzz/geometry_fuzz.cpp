// Coverage-guided fuzzer of the iRotate geometry. Every public operation runs
// on each input and is held to what it must compute:
// - every failure is one of the geometry's five errors with its exact message;
// - every point returned is finite;
// - operations with an exact definition (adding, rounding, corners, centres,
//   projection, the bounds' truncation and ceilings) match a plain re-computation;
// - the array and pipeline forms match the single-point forms they are built
//   from, and the degree forms the radian forms at the converted angle;
// - each drawn vertex lies within the bounds of the same input, off by no
//   more than the rounding of vertices against truncated edges allows.
// Anything else aborts, which libFuzzer reports as a finding.
// Built as geometry_soft_fuzz, it instead holds the software extended type
// against the x87 unit on each input, in a rounding mode the first byte picks.
#include <fuzzer/FuzzedDataProvider.h>

#include <cfenv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#if defined(FUZZ_SOFT_EXTENDED)
#include "BothArithmetics.h"
#endif
#include "ErrorMessages.h"
#include "Input.h"
#include "Reader.h"
#include "RecordingCanvas.h"
#include "iRotate.h"

using namespace iRotate;
using fuzz::TInput;

namespace {

// ---- Reporting --------------------------------------------------------------

const TInput* Current = nullptr;

std::string Str(long double V) {
    char Buffer[96];
    std::snprintf(Buffer, sizeof Buffer, "%.21Lg (%La)", V, V);
    return Buffer;
}

std::string Str(const TPoint3D& P) { return "{" + Str(P.X) + ", " + Str(P.Y) + ", " + Str(P.Z) + "}"; }

std::string Str(const TPoint& P) { return "{" + std::to_string(P.X) + ", " + std::to_string(P.Y) + "}"; }

std::string Str(const TRect& R) {
    return "{" + std::to_string(R.Left) + ", " + std::to_string(R.Top) + ", " + std::to_string(R.Right) + ", " +
           std::to_string(R.Bottom) + "}";
}

std::string Str(const TDrawCall& Call);

template <class T>
std::string Str(const std::vector<T>& Items) {
    std::string S = "[";
    for (const T& Item : Items) S += (S.size() > 1 ? ", " : "") + Str(Item);
    return S + "]";
}

std::string Str(const TDrawCall& Call) {
    return (Call.Mode == dmPolyline ? "polyline " : "polygon ") + Str(Call.Points);
}

std::string Describe(const TInput& In) {
    std::string S = In.Nice ? "regime nice\n" : "regime evil\n";
    S += "R " + Str(In.R) + "  mode " + std::to_string(In.Mode) + "\n";
    for (int I = 0; I < 3; ++I) S += "angle " + Str(In.Angle[I]) + "  radians " + Str(In.Radians[I]) + "\n";
    S += "distance " + Str(In.Distance) + "\n";
    S += "P " + Str(In.P) + "\nC " + Str(In.C) + "\nE " + Str(In.E) + "\ntheta " + Str(In.Theta) + "\n";
    S += "points " + Str(In.Points) + "\npoints3D " + Str(In.Points3D) + "\n";
    return S;
}

[[noreturn]] void Fail(const std::string& What, const std::string& Detail = "") {
    std::fprintf(stderr, "\n*** geometry fuzz finding: %s\n%s\n--- input\n%s", What.c_str(), Detail.c_str(),
                 Current ? Describe(*Current).c_str() : "");
    std::abort();
}

// ---- Outcomes ---------------------------------------------------------------

// Outcomes hold the list's own pointers, so that they compare as pointers.
const char* Known(const char* Message) {
    for (const std::string_view M : rotate3d::ErrorMessages)
        if (M == Message) return M.data();
    Fail("an error with a message of its own", Message);
}
const char* const Overflow = Known("Floating point overflow");

// A value, or the message of the error that stopped it (one of the five).
template <class T>
struct TOutcome {
    std::optional<T> Value;
    const char* Error = nullptr;
};

bool Finite(const TPoint3D& P) { return std::isfinite(P.X) && std::isfinite(P.Y) && std::isfinite(P.Z); }

template <class T>
bool Finite(const T&) {
    return true;
}

// Runs a computation; only the geometry's own errors may leave it. The
// reference computations below raise the same classes.
template <class F>
auto Call(const char* What, F&& Fn) -> TOutcome<decltype(Fn())> {
    try {
        auto Value = Fn();
        if (!Finite(Value)) Fail(std::string(What) + " returned a coordinate that is not finite", Str(Value));
        return {std::move(Value), nullptr};
    } catch (const EError& E) {
        return {std::nullopt, Known(E.what())};
    } catch (const std::exception& E) {
        Fail(std::string(What) + " raised an error that is not the geometry's", E.what());
    } catch (...) {
        Fail(std::string(What) + " raised something that is not an exception");
    }
}

template <class T>
std::string Str(const TOutcome<T>& O) {
    return O.Error ? std::string("error \"") + O.Error + "\"" : Str(*O.Value);
}

template <class T>
void ExpectSame(const std::string& What, const TOutcome<T>& Got, const TOutcome<T>& Want) {
    const bool Same = Got.Error || Want.Error ? Got.Error == Want.Error : *Got.Value == *Want.Value;
    if (!Same) Fail(What, "got  " + Str(Got) + "\nwant " + Str(Want));
}

bool Identical(long double A, long double B) { return std::memcmp(&A, &B, 10) == 0; }

// ---- Reference arithmetic ---------------------------------------------------
// Extended precision, every result checked as the geometry's conventions
// demand; operands are always finite here.

long double Checked(long double R) {
    if (!std::isfinite(R)) throw EOverflow();
    return R;
}

long double Add(long double A, long double B) { return Checked(A + B); }
long double Sub(long double A, long double B) { return Checked(A - B); }

long double Div(long double A, long double B) {
    if (B == 0) {
        if (A == 0) throw EInvalidOp();
        throw EZeroDivide();
    }
    return Checked(A / B);
}

bool InInt64(long double V) { return V >= -0x1p63L && V < 0x1p63L; }

// Nearest, ties to even, written out instead of taken from the library's rint.
int32_t Round(long double V) {
    long double N = std::floor(V);
    const long double Fraction = V - N;
    if (Fraction > 0.5L || (Fraction == 0.5L && std::fmod(N, 2.0L) != 0)) N += 1;
    if (!InInt64(N)) throw EInvalidOp();
    if (N < INT32_MIN || N > INT32_MAX) throw ERangeError();
    return static_cast<int32_t>(N);
}

TPoint RefPoint3DToPoint(const TPoint3D& P) {
    const int32_t Y = Round(P.Y);
    const int32_t X = Round(P.X);
    return {X, Y};
}

TPoint3D RefPerspective(const TPoint3D& P, const TPoint3D& Eye) {
    const long double Z = P.Z;
    if (Z == 0) return {P.X, P.Y, 0};
    const long double A = Add(Div(Z, Eye.Z), 1);
    const long double B = Add(Div(Eye.Z, Z), 1);
    const long double XA = Div(P.X, A);
    const long double XB = Div(Eye.X, B);
    const long double X = Add(XA, XB);
    const long double YA = Div(P.Y, A);
    const long double YB = Div(Eye.Y, B);
    return {X, Add(YA, YB), 0};
}

double ToDouble(long double V) {
    const double D = static_cast<double>(V);
    if (std::isinf(D)) throw EOverflow();
    return D;
}

long double Truncated(double V) {
    if (!InInt64(V)) throw EInvalidOp();
    return std::trunc(V);
}

int32_t TruncEdge(double V) {
    const long double T = Truncated(V);
    if (T < INT32_MIN || T > INT32_MAX) throw ERangeError();
    return static_cast<int32_t>(T);
}

// Beyond the 32-bit range the geometry holds an edge at the range's end.
int32_t CeilEdge(double V) {
    long double T = Truncated(V);
    if (V - T > 0) T += 1;
    if (T > INT32_MAX) return INT32_MAX;
    if (T < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(T);
}

long double Coordinate(const TPoint3D& P, int Axis) { return Axis == 0 ? P.X : Axis == 1 ? P.Y : P.Z; }

// ---- Points and point arrays ------------------------------------------------

void CheckPointOperations(const TInput& In) {
    const TPoint3D P = In.P, C = In.C;
    const TPoint3D Built = Point3D(P.X, P.Y, P.Z);
    const TPoint3D Flat = Point3D(P.X, P.Y);
    if (!Identical(Built.X, P.X) || !Identical(Built.Y, P.Y) || !Identical(Built.Z, P.Z))
        Fail("Point3D(X, Y, Z) changed a coordinate", Str(Built));
    if (!Identical(Flat.X, P.X) || !Identical(Flat.Y, P.Y) || !Identical(Flat.Z, 0.0L))
        Fail("Point3D(X, Y) is not (X, Y, 0)", Str(Flat));

    ExpectSame("AddPoint3D", Call("AddPoint3D", [&] { return AddPoint3D(P, C); }), Call("reference", [&] {
                   return TPoint3D{Add(P.X, C.X), Add(P.Y, C.Y), Add(P.Z, C.Z)};
               }));
    ExpectSame("SubPoint3D", Call("SubPoint3D", [&] { return SubPoint3D(P, C); }), Call("reference", [&] {
                   return TPoint3D{Sub(P.X, C.X), Sub(P.Y, C.Y), Sub(P.Z, C.Z)};
               }));

    const TRect& R = In.R;
    const TPointArray Corners{{R.Left, R.Top}, {R.Left, R.Bottom}, {R.Right, R.Bottom}, {R.Right, R.Top}};
    if (RectToPointArray(R) != Corners) Fail("RectToPointArray", Str(RectToPointArray(R)));
    const TPoint3DArray Corners3D = RectToPoint3DArray(R);
    if (Corners3D.size() != 4) Fail("RectToPoint3DArray has not four corners", Str(Corners3D));
    for (size_t I = 0; I < 4; ++I)
        if (!(Corners3D[I] == Point3D(Corners[I].X, Corners[I].Y)))
            Fail("RectToPoint3DArray differs from Point3D of the corners", Str(Corners3D));

    // The corners' sums are exact in extended precision, so the centre is the
    // exact midpoint of the fields.
    const TPoint3D Mid{(static_cast<long double>(R.Left) + R.Right) / 2,
                       (static_cast<long double>(R.Top) + R.Bottom) / 2, 0};
    ExpectSame("CenterOfRect", Call("CenterOfRect", [&] { return CenterOfRect(R); }), TOutcome<TPoint3D>{Mid, nullptr});
    ExpectSame("CenterOfPoints of the corners", Call("CenterOfPoints", [&] { return CenterOfPoints(Corners); }),
               TOutcome<TPoint3D>{Mid, nullptr});

    ExpectSame("CenterOfPoints", Call("CenterOfPoints", [&] { return CenterOfPoints(In.Points); }),
               Call("reference", [&] {
                   // No points: 0/0, as the header documents.
                   if (In.Points.empty()) throw EInvalidOp();
                   long double SumX = 0, SumY = 0;
                   for (const TPoint& Q : In.Points) {
                       SumX += static_cast<double>(Q.X);
                       SumY += static_cast<double>(Q.Y);
                   }
                   const long double N = In.Points.size();
                   return TPoint3D{SumX / N, SumY / N, 0};
               }));
}

void CheckRounding(const TPoint3D& P) {
    ExpectSame("Point3DToPoint", Call("Point3DToPoint", [&] { return Point3DToPoint(P); }),
               Call("reference", [&] { return RefPoint3DToPoint(P); }));
}

// ---- Rotation and projection ------------------------------------------------

using TRotation = TPoint3D (*)(const TPoint3D&, const TPoint3D&, long double);
constexpr TRotation Radian[3] = {&RotateX, &RotateY, &RotateZ};
constexpr TRotation Degree[3] = {&RotateXDeg, &RotateYDeg, &RotateZDeg};
const char* const RotationName[3] = {"RotateX", "RotateY", "RotateZ"};

// With every coordinate within an eighth of the extended range no offset,
// product or sum of a rotation can overflow.
bool Moderate(const TPoint3D& P) {
    const long double Limit = LDBL_MAX / 8;
    return std::fabs(P.X) <= Limit && std::fabs(P.Y) <= Limit && std::fabs(P.Z) <= Limit;
}

long double Mul(long double A, long double B) { return Checked(A * B); }

// The turn of the table with a given sine and cosine, every step checked.
TPoint3D RefTurn(int Axis, const TPoint3D& P, const TPoint3D& C, long double S, long double Co) {
    const TPoint3D D{Sub(P.X, C.X), Sub(P.Y, C.Y), Sub(P.Z, C.Z)};
    TPoint3D T = D;
    if (Axis == 0) T = {D.X, Sub(Mul(D.Y, Co), Mul(D.Z, S)), Add(Mul(D.Y, S), Mul(D.Z, Co))};
    if (Axis == 1) T = {Add(Mul(D.X, Co), Mul(D.Z, S)), D.Y, Add(Mul(-D.X, S), Mul(D.Z, Co))};
    if (Axis == 2) T = {Sub(Mul(D.X, Co), Mul(D.Y, S)), Add(Mul(D.X, S), Mul(D.Y, Co)), D.Z};
    return {Add(T.X, C.X), Add(T.Y, C.Y), Add(T.Z, C.Z)};
}

void CheckRotation(const TInput& In, int Axis, const TPoint3D& P, const TPoint3D& C, long double Theta) {
    const std::string Name = RotationName[Axis];
    const TOutcome<TPoint3D> Got = Call(Name.c_str(), [&] { return Radian[Axis](P, C, Theta); });

    // Which sine and cosine routine is used is the implementation's choice,
    // but a unit offset turned about the origin shows the pair it used, and
    // with that pair the table fixes every bit of the result and its errors.
    const TPoint3D Unit = Radian[Axis](Axis == 0 ? TPoint3D{0, 1, 0} : TPoint3D{1, 0, 0}, {0, 0, 0}, Theta);
    const long double Co = Axis == 0 ? Unit.Y : Unit.X;
    const long double S = Axis == 0 ? Unit.Z : Axis == 1 ? -Unit.Z : Unit.Y;
    if (!(std::fabs(S) <= 1 && std::fabs(Co) <= 1 && std::fabs(S * S + Co * Co - 1) < 1e-15L))
        Fail(Name + ": no sine and cosine of one angle", "sine " + Str(S) + "\ncosine " + Str(Co));
    ExpectSame(Name + " against the table with its own sine and cosine", Got,
               Call("reference", [&] { return RefTurn(Axis, P, C, S, Co); }));

    // In degrees it is the radian form at the angle times pi/180.
    ExpectSame(Name + "Deg against " + Name + " at the converted angle",
               Call(Name.c_str(), [&] { return Degree[Axis](P, C, Theta); }),
               Call(Name.c_str(), [&] { return Radian[Axis](P, C, Theta * DegToRad); }));

    if (Got.Error) {
        // Finite operands can only overflow, and only near the range's end.
        if (Got.Error != Overflow || (Moderate(P) && Moderate(C))) Fail(Name + " failed", Got.Error);
        return;
    }
    const TPoint3D& Q = *Got.Value;
    const TPoint3D D{P.X - C.X, P.Y - C.Y, P.Z - C.Z};
    const TPoint3D Unturned{D.X + C.X, D.Y + C.Y, D.Z + C.Z};
    // The axis's own coordinate is carried over from the offset unchanged.
    if (Coordinate(Q, Axis) != Coordinate(Unturned, Axis)) Fail(Name + " changed its axis's coordinate", Str(Q));
    if (Theta == 0 && !(Q == Unturned)) Fail(Name + " by 0 moved the point", Str(Q));
    if (P == C && !(Q == P)) Fail(Name + " moved the centre", Str(Q));

    if (In.Nice) {
        // Against the library's sine and cosine: the formulas, not the last bits.
        const long double Sin = std::sin(Theta), Cos = std::cos(Theta);
        TPoint3D W = D;
        if (Axis == 0) W = {D.X, D.Y * Cos - D.Z * Sin, D.Y * Sin + D.Z * Cos};
        if (Axis == 1) W = {D.X * Cos + D.Z * Sin, D.Y, -D.X * Sin + D.Z * Cos};
        if (Axis == 2) W = {D.X * Cos - D.Y * Sin, D.X * Sin + D.Y * Cos, D.Z};
        W = {W.X + C.X, W.Y + C.Y, W.Z + C.Z};
        // The hardware reduces the angle with a 66-bit pi: about 1e-17 off
        // at a thousand radians.
        const long double Tolerance = 1e-13L * (1 + std::fabs(D.X) + std::fabs(D.Y) + std::fabs(D.Z) + std::fabs(C.X) +
                                                std::fabs(C.Y) + std::fabs(C.Z));
        if (std::fabs(Q.X - W.X) > Tolerance || std::fabs(Q.Y - W.Y) > Tolerance || std::fabs(Q.Z - W.Z) > Tolerance)
            Fail(Name + " is not the turn by the angle", "got  " + Str(Q) + "\nwant " + Str(W));
    }
}

void CheckPerspective(const TInput& In, const TPoint3D& P, const TPoint3D& Eye) {
    const TOutcome<TPoint3D> Got = Call("Perspective", [&] { return Perspective(P, Eye); });
    ExpectSame("Perspective", Got, Call("reference", [&] { return RefPerspective(P, Eye); }));
    if (!In.Nice || Got.Error || P.Z == 0) return;
    // The central projection from (Eye.X, Eye.Y, -Eye.Z), as a geometric check
    // on the algorithm itself.
    const long double T = P.Z / Eye.Z;
    const long double X = (P.X + T * Eye.X) / (1 + T), Y = (P.Y + T * Eye.Y) / (1 + T);
    const long double Scale = (std::fabs(P.X) + std::fabs(P.Y) + std::fabs(T) * (std::fabs(Eye.X) + std::fabs(Eye.Y)) +
                               1) /
                              std::fabs(1 + T);
    // b is rounded on its own: near the eye plane its error grows with
    // 1 / (1 + t), up to 8192 for half-pixel operands within 4096.
    if (std::fabs(Got.Value->X - X) > 1e-12L * Scale || std::fabs(Got.Value->Y - Y) > 1e-12L * Scale)
        Fail("Perspective is not the central projection",
             "got  " + Str(*Got.Value) + "\nwant " + Str(TPoint3D{X, Y, 0}));
    if (Got.Value->Z != 0) Fail("Perspective left Z", Str(*Got.Value));
}

// ---- Drawing ----------------------------------------------------------------

using TDrawn = std::vector<TDrawCall>;

// Draws on a fresh canvas; a drawing that fails must leave the canvas untouched.
template <class F>
TOutcome<TDrawn> Draw(const char* What, F&& Fn) {
    return Call(What, [&] {
        TRecordingCanvas Canvas;
        try {
            Fn(Canvas);
        } catch (...) {
            if (!Canvas.Calls.empty()) Fail(std::string(What) + " drew before it failed", Str(Canvas.Calls));
            throw;
        }
        return Canvas.Calls;
    });
}

// What DrawPoint3DArray must draw: each point rounded alone, then the table
// entry for the mode; a mode past the table is a range error.
TDrawn DrawnByMode(const TPoint3DArray& Points, uint8_t Mode) {
    TPointArray Pixels;
    for (const TPoint3D& P : Points) Pixels.push_back(Point3DToPoint(P));
    if (Mode > dmPolygon) throw ERangeError();
    return {{static_cast<TDrawMode>(Mode), Pixels}};
}

void CheckDrawing(const TInput& In) {
    ExpectSame("DrawPolyline", Draw("DrawPolyline", [&](TRecordingCanvas& C) { DrawPolyline(C, In.Points); }),
               TOutcome<TDrawn>{TDrawn{{dmPolyline, In.Points}}, nullptr});
    ExpectSame("DrawPolygon", Draw("DrawPolygon", [&](TRecordingCanvas& C) { DrawPolygon(C, In.Points); }),
               TOutcome<TDrawn>{TDrawn{{dmPolygon, In.Points}}, nullptr});
    const auto Mode = static_cast<TDrawMode>(In.Mode);
    ExpectSame("DrawPoint3DArray",
               Draw("DrawPoint3DArray", [&](TRecordingCanvas& C) { DrawPoint3DArray(C, In.Points3D, Mode); }),
               Call("reference", [&] { return DrawnByMode(In.Points3D, In.Mode); }));
}

// ---- The rotated rectangle --------------------------------------------------

// The pipeline built from the single-point forms: the corners (closed with
// a copy of the first for drawing), each turned about X, Y, Z about the
// centre and projected from the eye over it, point after point.
TPoint3DArray Outline(const TRect& R, const long double (&Angles)[3], long double Distance, bool Closed, bool Degrees) {
    TPoint3DArray Points = RectToPoint3DArray(R);
    if (Closed) Points.push_back(Points[0]);
    const TPoint3D Center = CenterOfRect(R);
    const TPoint3D Eye = Point3D(Center.X, Center.Y, Distance);
    for (TPoint3D& P : Points) {
        for (int Axis = 0; Axis < 3; ++Axis) P = (Degrees ? Degree : Radian)[Axis](P, Center, Angles[Axis]);
        P = Perspective(P, Eye);
    }
    return Points;
}

TRect BoundsOf(const TPoint3DArray& Corners) {
    std::vector<double> Xs, Ys;
    for (const TPoint3D& P : Corners) Xs.push_back(ToDouble(P.X));
    for (const TPoint3D& P : Corners) Ys.push_back(ToDouble(P.Y));
    double MinX = Xs[0], MaxX = Xs[0], MinY = Ys[0], MaxY = Ys[0];
    for (size_t I = 1; I < Xs.size(); ++I) {
        MinX = std::fmin(MinX, Xs[I]);
        MaxX = std::fmax(MaxX, Xs[I]);
        MinY = std::fmin(MinY, Ys[I]);
        MaxY = std::fmax(MaxY, Ys[I]);
    }
    TRect B;
    B.Bottom = CeilEdge(MaxY);
    B.Right = CeilEdge(MaxX);
    B.Top = TruncEdge(MinY);
    B.Left = TruncEdge(MinX);
    return B;
}

// How far the drawn extremes may lie from the edges. A vertex is its
// extended value rounded to nearest; an edge is the double-rounded extreme,
// truncated toward zero (Left, Top) or raised to its ceiling (Right,
// Bottom). Where drawing succeeds every coordinate is within the 32-bit
// range, so the double differs from the extended value by under 2^-21 and:
// - the largest vertex is the ceiling or one below it;
// - the smallest vertex is the truncated edge or one above when the edge is
//   positive, the edge or one below when negative (-5.556: edge -5, vertex
//   -6), and one of -1, 0, 1 when the edge is 0.
void CheckDrawnWithinBounds(const TPointArray& Drawn, const TRect& B) {
    if (Drawn.size() != 5 || !(Drawn[4] == Drawn[0])) Fail("the drawn outline is not closed", Str(Drawn));
    int32_t MinX = INT32_MAX, MaxX = INT32_MIN, MinY = INT32_MAX, MaxY = INT32_MIN;
    for (const TPoint& P : Drawn) {
        MinX = std::min(MinX, P.X);
        MaxX = std::max(MaxX, P.X);
        MinY = std::min(MinY, P.Y);
        MaxY = std::max(MaxY, P.Y);
    }
    const auto NearEnd = [](int32_t Ceiling, int32_t Max) {
        const int64_t Gap = int64_t{Ceiling} - Max;
        return Gap == 0 || Gap == 1;
    };
    const auto NearStart = [](int32_t Edge, int32_t Min) {
        const int64_t Gap = int64_t{Min} - Edge;
        return Edge > 0 ? Gap == 0 || Gap == 1 : Edge < 0 ? Gap == 0 || Gap == -1 : Gap >= -1 && Gap <= 1;
    };
    if (!NearEnd(B.Right, MaxX) || !NearEnd(B.Bottom, MaxY) || !NearStart(B.Left, MinX) || !NearStart(B.Top, MinY))
        Fail("the drawn points and the bounds disagree", "drawn  " + Str(Drawn) + "\nbounds " + Str(B));
}

void CheckRotatedRect(const TInput& In) {
    const TRect& R = In.R;
    const long double(&A)[3] = In.Angle;
    const long double D = In.Distance;
    const auto Mode = static_cast<TDrawMode>(In.Mode);

    const TOutcome<TDrawn> Drawn = Draw("DrawRotatedRect",
                                        [&](TRecordingCanvas& C) { DrawRotatedRect(C, R, Mode, A[0], A[1], A[2], D); });
    ExpectSame("DrawRotatedRect against the single-point forms", Drawn,
               Call("reference", [&] { return DrawnByMode(Outline(R, A, D, true, true), In.Mode); }));

    const TOutcome<TRect> Bounds = Call("RotatedRectBoundsDeg",
                                        [&] { return RotatedRectBoundsDeg(R, A[0], A[1], A[2], D); });
    ExpectSame("RotatedRectBoundsDeg against RotatedRectBounds at the converted angles", Bounds,
               Call("RotatedRectBounds",
                    [&] { return RotatedRectBounds(R, A[0] * DegToRad, A[1] * DegToRad, A[2] * DegToRad, D); }));
    ExpectSame("RotatedRectBoundsDeg against the single-point forms", Bounds,
               Call("reference", [&] { return BoundsOf(Outline(R, A, D, false, true)); }));

    // Both at once: what the two calls give one after the other.
    TRect BothBounds{};
    const TOutcome<TDrawn> BothDrawn = Draw("DrawRotatedRectAndBounds", [&](TRecordingCanvas& C) {
        BothBounds = DrawRotatedRectAndBounds(C, R, Mode, A[0], A[1], A[2], D);
    });
    ExpectSame("DrawRotatedRectAndBounds's drawing against DrawRotatedRect", BothDrawn, Drawn);
    if (BothDrawn.Value)
        ExpectSame("DrawRotatedRectAndBounds's bounds against RotatedRectBoundsDeg",
                   TOutcome<TRect>{BothBounds, nullptr}, Bounds);

    const long double(&Rad)[3] = In.Radians;
    ExpectSame("RotatedRectBounds against the single-point forms",
               Call("RotatedRectBounds", [&] { return RotatedRectBounds(R, Rad[0], Rad[1], Rad[2], D); }),
               Call("reference", [&] { return BoundsOf(Outline(R, Rad, D, false, false)); }));

    if (Drawn.Value) {
        // Every drawn coordinate fits 32 bits, so the bounds must exist too.
        if (!Bounds.Value) Fail("drawn, but the bounds failed", Bounds.Error);
        CheckDrawnWithinBounds(Drawn.Value->at(0).Points, *Bounds.Value);
    }

    // With the eye beyond the reach of every corner (half the diagonal) the
    // projection stays within a hundredfold of the rectangle: nothing may fail.
    if (In.Nice) {
        const long double HalfDiagonal = std::hypot(static_cast<long double>(R.Right) - R.Left,
                                                    static_cast<long double>(R.Bottom) - R.Top) /
                                         2;
        if (std::fabs(D) > HalfDiagonal * 1.01L + 1 && (!Drawn.Value || !Bounds.Value))
            Fail("a rectangle well short of the eye failed", Drawn.Error ? Drawn.Error : Bounds.Error);
    }
}

#if defined(FUZZ_SOFT_EXTENDED)
// The software extended type against the x87 unit on the same input, in one
// of the four rounding modes: every entry point must give the same bytes or
// raise the same error.
void CheckSoftAgainstHardware(const TInput& In, unsigned RoundingChoice) {
    static const int Modes[4] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
    rotate3d::TGeometryInput G{In.R, In.Mode, {}, {}, In.Distance, In.P, In.C, In.E, In.Theta};
    for (int I = 0; I < 3; ++I) {
        G.Angles[I] = In.Angle[I];
        G.Radians[I] = In.Radians[I];
    }
    std::fesetround(Modes[RoundingChoice % 4]);
    const std::vector<rotate3d::TOutcome> Hard = rotate3d::RunEntryPoints(rotate3d::Hardware, G);
    const std::vector<rotate3d::TOutcome> Soft = rotate3d::RunEntryPoints(rotate3d::Software, G);
    std::fesetround(FE_TONEAREST);
    for (size_t I = 0; I < Hard.size(); ++I)
        if (Hard[I].Result != Soft[I].Result)
            Fail(std::string(Hard[I].EntryPoint) + " differs between the x87 unit and the software type",
                 "rounding mode " + std::to_string(RoundingChoice % 4) +
                     (Hard[I].IsError() ? "\nx87: " + Hard[I].Result : "") +
                     (Soft[I].IsError() ? "\nsoftware: " + Soft[I].Result : ""));
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;
    TInput In;
    In.Nice = (Data[0] & 1) == 0;
    FuzzedDataProvider Provider(Data + 1, Size - 1);
    fuzz::TReader Reader(Provider);
    fuzz::Transfer(Reader, In);
    Current = &In;

#if defined(FUZZ_SOFT_EXTENDED)
    CheckSoftAgainstHardware(In, Data[0] >> 1);
    Current = nullptr;
    return 0;
#endif
    CheckPointOperations(In);
    TPoint3DArray Points = In.Points3D;
    Points.insert(Points.begin(), In.P);
    for (const TPoint3D& P : Points) {
        CheckRounding(P);
        for (int Axis = 0; Axis < 3; ++Axis) CheckRotation(In, Axis, P, In.C, In.Theta);
        CheckPerspective(In, P, In.E);
    }
    CheckDrawing(In);
    CheckRotatedRect(In);
    Current = nullptr;
    return 0;
}
