// iRotate: turning a flat rectangle in 3D about its centre and projecting it
// in perspective. Plain value records, growable arrays and free functions;
// nothing here keeps state between calls, and nothing depends on a toolkit.
//
// It computes in x87 extended precision (64-bit significand, 15-bit exponent):
// on the x87 unit where the CPU has one, elsewhere in a software type of the
// same format, each operation rounded once in the caller's rounding mode.
// Every result and every error has the same bits on x86-64, i686, aarch64
// and wasm32 for angles in whole degrees from -359 to 359 (as the window
// passes them, or such degrees times DegToRad in radians), in each of the
// four rounding modes, while the x87 unit keeps its precision control at 64
// bits (the default of x86 Linux and mingw). WebAssembly has round to
// nearest only (Emscripten's fesetround accepts the other modes and changes
// nothing), so there every call rounds to nearest. Sines and cosines of
// other angles come from the C library's sinl and cosl rounded to 64 bits,
// so without an x87 unit their last bit may differ from x87's (radians at or
// beyond 2^63 included, which x87 leaves to the library too), and more than
// the last bit for large radians below 2^63, which FSINCOS reduces by a
// 66-bit π. Where long double is wider than extended (the binary128 of
// aarch64 and wasm32) arguments are first rounded to extended and results
// are exact; where it is double, results are rounded to double on the way out.
//
// Use: #include "iRotate.h" (C++20).
// CMake: find_package(iRotate CONFIG REQUIRED), link iRotate::iRotate;
// pkg-config: pkg-config --cflags --libs iRotate. The static library is
// position-independent: it links into shared libraries too.
//
// Errors are exceptions derived from iRotate::EError, one class per message
// (EIntOverflow, ERangeError, EZeroDivide, EOverflow, EInvalidOp); what() is
// the message. A call that throws has drawn nothing and returns nothing.
// Which call raises which:
//   AddPoint3D, SubPoint3D, the Rotate functions: EOverflow past the extended
//     range, EInvalidOp for an infinite or NaN coordinate or angle.
//   Perspective: EZeroDivide when Eye.Z is 0 and P.Z is not, or when P lies
//     in the eye's plane (P.Z = -Eye.Z); EInvalidOp there for a 0/0;
//     EOverflow past the extended range.
//   Point3DToPoint, DrawPoint3DArray: ERangeError for a coordinate that rounds
//     outside 32 bits, EInvalidOp outside 64 bits or for a NaN;
//     DrawPoint3DArray also ERangeError for a mode other than dmPolyline and dmPolygon.
//   CenterOfPoints: EInvalidOp for an empty array (0/0).
//   DrawRotatedRect, DrawRotatedRectAndBounds: the turns' and the projection's
//     errors (a tilted rectangle at Distance 0: EZeroDivide), then rounding's.
//   RotatedRectBounds, RotatedRectBoundsDeg: the same, then EOverflow for a
//     corner beyond double's range, ERangeError for a Left or Top outside
//     32 bits (Right and Bottom are held at the 32-bit range's ends),
//     EInvalidOp for any edge outside 64 bits.
//
// Distance is the eye point's Z, and the centre of projection lies at
// Z = -Distance: a negative Distance puts the eye in front of the picture
// plane at |Distance| (the window's -500 views from Z = 500), so corners
// turned towards +Z come out larger; a positive one puts it behind, and they
// come out smaller. 0 puts the eye in the plane itself.
//
// Floating-point exceptions must be masked, as they are by default: errors
// are found by testing operands and results, and infinities and NaNs are
// computed on the way. With traps unmasked (feenableexcept, or an x87
// control word that unmasks them) the checks die with SIGFPE instead of
// throwing.
#pragma once

#include "iRotateVersion.h"  // IROTATE_VERSION_MAJOR, IROTATE_VERSION_MINOR

#if __cplusplus < 202002L && !(defined(_MSVC_LANG) && _MSVC_LANG >= 202002L)
#error "iRotate.h needs C++20 (-std=c++20 or later)"
#else

#include <array>
#include <cstdint>
#include <exception>
#include <limits>
#include <vector>

namespace iRotate {

// ---- Errors -----------------------------------------------------------------
// One class per message; what() is exactly the message.

class EError : public std::exception {
public:
    const char* what() const noexcept override = 0;
};

class EIntOverflow final : public EError {
public:
    const char* what() const noexcept override { return "Integer overflow"; }
};

class ERangeError final : public EError {
public:
    const char* what() const noexcept override { return "Range check error"; }
};

class EZeroDivide final : public EError {
public:
    const char* what() const noexcept override { return "Floating point division by zero"; }
};

class EOverflow final : public EError {
public:
    const char* what() const noexcept override { return "Floating point overflow"; }
};

class EInvalidOp final : public EError {
public:
    const char* what() const noexcept override { return "Invalid floating point operation"; }
};

// ---- Records and arrays -----------------------------------------------------

struct TPoint {
    int32_t X;
    int32_t Y;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and Bottom need not exceed Left and Top; an area includes Left and Top
// and excludes Right and Bottom.
struct TRect {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TPoint3D {
    long double X;
    long double Y;
    long double Z;
    friend bool operator==(const TPoint3D&, const TPoint3D&) = default;
};

using TPointArray = std::vector<TPoint>;
using TPoint3DArray = std::vector<TPoint3D>;

// π/180 rounded to extended precision, written with its 64 bits so that every
// long double of at least that precision holds the same value.
inline constexpr long double DegToRad = 0x8.efa351294e9c8aep-9L;

// ---- Points and point arrays ------------------------------------------------

TPoint3D Point3D(long double X, long double Y, long double Z);
TPoint3D Point3D(long double X, long double Y);
TPoint3D AddPoint3D(const TPoint3D& A, const TPoint3D& B);
TPoint3D SubPoint3D(const TPoint3D& A, const TPoint3D& B);
// Rounds to nearest, ties to even; Y is converted before X.
TPoint Point3DToPoint(const TPoint3D& P);
// Corners in the order (Left, Top), (Left, Bottom), (Right, Bottom), (Right, Top).
TPointArray RectToPointArray(const TRect& R);
TPoint3DArray RectToPoint3DArray(const TRect& R);
// Mean of the points, Z = 0. An empty array raises EInvalidOp (0/0).
TPoint3D CenterOfPoints(const TPointArray& Points);
TPoint3D CenterOfRect(const TRect& R);

// ---- Rotation and perspective projection ------------------------------------

TPoint3D RotateX(const TPoint3D& P, const TPoint3D& Center, long double Theta);
TPoint3D RotateY(const TPoint3D& P, const TPoint3D& Center, long double Theta);
TPoint3D RotateZ(const TPoint3D& P, const TPoint3D& Center, long double Theta);
TPoint3D RotateXDeg(const TPoint3D& P, const TPoint3D& Center, long double Degrees);
TPoint3D RotateYDeg(const TPoint3D& P, const TPoint3D& Center, long double Degrees);
TPoint3D RotateZDeg(const TPoint3D& P, const TPoint3D& Center, long double Degrees);
// Central projection onto Z = 0 from (Eye.X, Eye.Y, -Eye.Z); the result has Z = 0.
TPoint3D Perspective(const TPoint3D& P, const TPoint3D& Eye);

// ---- Rotated rectangle: outline, bounds and drawing -------------------------

// What the geometry needs of a drawing surface. Pen and brush belong to the
// implementation and are used as the caller left them.
class TPolyCanvas {
public:
    virtual ~TPolyCanvas() = default;
    // The open line through the points, with the pen.
    virtual void Polyline(const TPointArray& Points) = 0;
    // The closed polygon through the points, outlined with the pen, filled with the brush.
    virtual void Polygon(const TPointArray& Points) = 0;
};

enum TDrawMode : uint8_t { dmPolyline = 0, dmPolygon = 1 };

void DrawPolyline(TPolyCanvas& Canvas, const TPointArray& Points);
void DrawPolygon(TPolyCanvas& Canvas, const TPointArray& Points);

using TDrawProc = void (*)(TPolyCanvas&, const TPointArray&);
inline constexpr std::array<TDrawProc, 2> DrawProcs{&DrawPolyline, &DrawPolygon};

void DrawPoint3DArray(TPolyCanvas& Canvas, const TPoint3DArray& Points, TDrawMode Mode);

// Angles in degrees; Distance is the eye's Z. Draws the closed five-point figure.
void DrawRotatedRect(TPolyCanvas& Canvas, const TRect& R, TDrawMode Mode, long double AngleX, long double AngleY,
                     long double AngleZ, long double Distance);
// Angles in radians.
TRect RotatedRectBounds(const TRect& R, long double AngleX, long double AngleY, long double AngleZ,
                        long double Distance);
// Angles in degrees.
TRect RotatedRectBoundsDeg(const TRect& R, long double AngleX, long double AngleY, long double AngleZ,
                           long double Distance);
// DrawRotatedRect, then RotatedRectBoundsDeg of the same arguments returned, from one turn of the corners.
TRect DrawRotatedRectAndBounds(TPolyCanvas& Canvas, const TRect& R, TDrawMode Mode, long double AngleX,
                               long double AngleY, long double AngleZ, long double Distance);

}  // namespace iRotate

#endif  // C++20
