// Every public entry point of the geometry run on one input, on the x87 unit
// and on the software extended type, so that the two can be compared outcome
// by outcome: a value's exact bytes, or the message of the error it raised.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "Extended80.h"
#include "RecordingCanvas.h"
#include "SoftExtended.h"
#include "iRotate.h"

namespace rotate3d {

// One input for every entry point.
struct TGeometryInput {
    iRotate::TRect R;
    uint8_t Mode;           // may lie beyond the table of drawing procedures
    long double Angles[3];  // degrees
    // RotatedRectBounds alone reads these. Nothing here derives them from Angles, so whoever fills
    // the input decides whether the two describe the same turn.
    long double Radians[3];
    long double Distance;
    iRotate::TPoint3D P;
    iRotate::TPoint3D C;
    iRotate::TPoint3D E;
    // The single angle given to all three of Turns; the TurnsDeg calls take Angles[Axis] instead.
    long double Theta;
};

// The entry points of one arithmetic.
struct TEntryPoints {
    using TPoints = iRotate::TPoint3D (*)(const iRotate::TPoint3D&, const iRotate::TPoint3D&);
    using TTurn = iRotate::TPoint3D (*)(const iRotate::TPoint3D&, const iRotate::TPoint3D&, long double);
    using TBounds = iRotate::TRect (*)(const iRotate::TRect&, long double, long double, long double, long double);
    // These three share one pointer type, and the tables below are filled by position. Swapping
    // two of them there would still compile and run one function under another's name.
    TPoints AddPoint3D, SubPoint3D, Perspective;
    iRotate::TPoint (*Point3DToPoint)(const iRotate::TPoint3D&);
    iRotate::TPoint3D (*CenterOfPoints)(const iRotate::TPointArray&);
    iRotate::TPoint3D (*CenterOfRect)(const iRotate::TRect&);
    TTurn Turns[3], TurnsDeg[3];
    void (*DrawPoint3DArray)(iRotate::TPolyCanvas&, const iRotate::TPoint3DArray&, iRotate::TDrawMode);
    void (*DrawRotatedRect)(iRotate::TPolyCanvas&, const iRotate::TRect&, iRotate::TDrawMode, long double, long double,
                            long double, long double);
    // These two also share a type; what tells them apart is the unit of the angles, radians for
    // the first and degrees for the second.
    TBounds RotatedRectBounds, RotatedRectBoundsDeg;
    iRotate::TRect (*DrawRotatedRectAndBounds)(iRotate::TPolyCanvas&, const iRotate::TRect&, iRotate::TDrawMode,
                                               long double, long double, long double, long double);
};

// The initialisers must follow the order of the fields in TEntryPoints. Function pointers do not
// convert between signatures, so a function whose parameters or result differ from the field's
// fails to compile here.
inline const TEntryPoints Hardware{&iRotate::AddPoint3D,
                                   &iRotate::SubPoint3D,
                                   &iRotate::Perspective,
                                   &iRotate::Point3DToPoint,
                                   &iRotate::CenterOfPoints,
                                   &iRotate::CenterOfRect,
                                   {&iRotate::RotateX, &iRotate::RotateY, &iRotate::RotateZ},
                                   {&iRotate::RotateXDeg, &iRotate::RotateYDeg, &iRotate::RotateZDeg},
                                   &iRotate::DrawPoint3DArray,
                                   &iRotate::DrawRotatedRect,
                                   &iRotate::RotatedRectBounds,
                                   &iRotate::RotatedRectBoundsDeg,
                                   &iRotate::DrawRotatedRectAndBounds};

namespace Soft = iRotate::SoftExtended;
// It has the same order as Hardware, entry for entry, so that one RunEntryPoints serves both
// tables.
inline const TEntryPoints Software{&Soft::AddPoint3D,
                                   &Soft::SubPoint3D,
                                   &Soft::Perspective,
                                   &Soft::Point3DToPoint,
                                   &Soft::CenterOfPoints,
                                   &Soft::CenterOfRect,
                                   {&Soft::RotateX, &Soft::RotateY, &Soft::RotateZ},
                                   {&Soft::RotateXDeg, &Soft::RotateYDeg, &Soft::RotateZDeg},
                                   &Soft::DrawPoint3DArray,
                                   &Soft::DrawRotatedRect,
                                   &Soft::RotatedRectBounds,
                                   &Soft::RotatedRectBoundsDeg,
                                   &Soft::DrawRotatedRectAndBounds};

// What one entry point gave: the bytes of its value, or "error: " and the message.
struct TOutcome {
    // The pointer is kept and the text is not copied, so it must outlive the outcome;
    // RunEntryPoints passes string literals.
    const char* EntryPoint;
    // Raw bytes, which may include zeros: compare it as a std::string, not through c_str().
    std::string Result;
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test.
    bool IsError() const { return Result.rfind("error: ", 0) == 0; }
};

namespace Detail {

// As the 80-bit pattern, whatever long double is, so outcomes compare across CPUs.
inline void Append(std::string& S, long double V) {
    // The two fields are appended one by one because copying the whole struct would take in any
    // padding, whose bytes are unspecified and could make equal values differ.
    const iRotate::TExtendedBits Bits = iRotate::TExtended::FromLongDouble(V).Bits();
    S.append(reinterpret_cast<const char*>(&Bits.Significand), sizeof Bits.Significand);
    S.append(reinterpret_cast<const char*>(&Bits.SignExponent), sizeof Bits.SignExponent);
}
// Four bytes, in the order they have in memory.
inline void Append(std::string& S, int32_t V) { S.append(reinterpret_cast<const char*>(&V), sizeof V); }
inline void Append(std::string& S, const iRotate::TPoint3D& P) {
    Append(S, P.X);
    Append(S, P.Y);
    Append(S, P.Z);
}
inline void Append(std::string& S, const iRotate::TPoint& P) {
    Append(S, P.X);
    Append(S, P.Y);
}
// Sixteen bytes: Left, Top, Right, Bottom.
inline void Append(std::string& S, const iRotate::TRect& R) {
    for (int32_t V : {R.Left, R.Top, R.Right, R.Bottom}) Append(S, V);
}
// Writes one letter for each call, then its points, with no count or separator. With 32-bit
// coordinates a polygon of four points takes 1 + 4 * 8 = 33 bytes. The canvas records two modes,
// so whatever is not a polyline is a polygon.
inline void Append(std::string& S, const std::vector<TDrawCall>& Calls) {
    for (const TDrawCall& Call : Calls) {
        S += Call.Mode == iRotate::dmPolyline ? 'L' : 'G';
        for (const iRotate::TPoint& P : Call.Points) Append(S, P);
    }
}

// Calls Fn at once, so the lambdas may capture by reference. An EError becomes the outcome, and
// any other exception passes through to the caller.
template <class F>
TOutcome Run(const char* EntryPoint, F&& Fn) {
    std::string S;
    try {
        Fn(S);
    } catch (const iRotate::EError& E) {
        // Bytes that Fn had already appended to S are dropped, so a failed call is judged by its
        // message alone.
        return {EntryPoint, std::string("error: ") + E.what()};
    }
    return {EntryPoint, S};
}

}  // namespace Detail

// Every entry point on In, in one fixed order.
inline std::vector<TOutcome> RunEntryPoints(const TEntryPoints& G, const TGeometryInput& In) {
    using namespace iRotate;
    using Detail::Append;
    using Detail::Run;
    // The cast checks nothing, so a Mode beyond the table reaches the drawing procedures of both
    // arithmetics.
    const auto Mode = static_cast<TDrawMode>(In.Mode);
    const TRect& R = In.R;
    const long double(&A)[3] = In.Angles;
    const long double(&T)[3] = In.Radians;
    const long double D = In.Distance;
    // Gets 18 outcomes whatever fails, since Run returns one for an error too. The same index
    // therefore means the same entry point in the lists of both arithmetics.
    std::vector<TOutcome> Out;
    Out.push_back(Run("AddPoint3D", [&](std::string& S) { Append(S, G.AddPoint3D(In.P, In.C)); }));
    Out.push_back(Run("SubPoint3D", [&](std::string& S) { Append(S, G.SubPoint3D(In.P, In.C)); }));
    Out.push_back(Run("Point3DToPoint", [&](std::string& S) { Append(S, G.Point3DToPoint(In.P)); }));
    Out.push_back(Run("CenterOfRect", [&](std::string& S) { Append(S, G.CenterOfRect(R)); }));
    // Five points: a mean with an inexact division.
    Out.push_back(Run("CenterOfPoints", [&](std::string& S) {
        // The first corner comes again at the end. With Left 0 and Right 1 the X values add up to
        // 2, and 2 / 5 has no exact binary form.
        Append(S, G.CenterOfPoints(
                      {{R.Left, R.Top}, {R.Left, R.Bottom}, {R.Right, R.Bottom}, {R.Right, R.Top}, {R.Left, R.Top}}));
    }));
    // Indexed together with Turns and TurnsDeg, so the names must keep the X, Y, Z order of the
    // initialisers above.
    static const char* const TurnNames[3] = {"RotateX", "RotateY", "RotateZ"};
    static const char* const TurnDegNames[3] = {"RotateXDeg", "RotateYDeg", "RotateZDeg"};
    for (int Axis = 0; Axis < 3; ++Axis) {
        Out.push_back(Run(TurnNames[Axis], [&](std::string& S) { Append(S, G.Turns[Axis](In.P, In.C, In.Theta)); }));
        Out.push_back(
            Run(TurnDegNames[Axis], [&](std::string& S) { Append(S, G.TurnsDeg[Axis](In.P, In.C, A[Axis])); }));
    }
    Out.push_back(Run("Perspective", [&](std::string& S) { Append(S, G.Perspective(In.P, In.E)); }));
    // The pipeline of one corner through the single-point forms.
    Out.push_back(Run("turns and Perspective", [&](std::string& S) {
        TPoint3D Q = In.P;
        // Each turn starts from the rounded result of the one before, and turns about different
        // axes do not commute, so the order X, Y, Z is part of the result. An error in any step
        // becomes the outcome of the whole chain.
        for (int Axis = 0; Axis < 3; ++Axis) Q = G.TurnsDeg[Axis](Q, In.C, A[Axis]);
        Append(S, G.Perspective(Q, In.E));
    }));
    Out.push_back(Run("DrawPoint3DArray", [&](std::string& S) {
        // The canvas is made anew for each drawing outcome, so no calls carry over from an earlier
        // one.
        TRecordingCanvas Canvas;
        G.DrawPoint3DArray(Canvas, {In.P, In.C, In.E}, Mode);
        Append(S, Canvas.Calls);
    }));
    Out.push_back(Run("DrawRotatedRect", [&](std::string& S) {
        TRecordingCanvas Canvas;
        G.DrawRotatedRect(Canvas, R, Mode, A[0], A[1], A[2], D);
        Append(S, Canvas.Calls);
    }));
    Out.push_back(
        Run("RotatedRectBounds", [&](std::string& S) { Append(S, G.RotatedRectBounds(R, T[0], T[1], T[2], D)); }));
    Out.push_back(Run("RotatedRectBoundsDeg",
                      [&](std::string& S) { Append(S, G.RotatedRectBoundsDeg(R, A[0], A[1], A[2], D)); }));
    Out.push_back(Run("DrawRotatedRectAndBounds", [&](std::string& S) {
        TRecordingCanvas Canvas;
        // The call has to come before the first Append because it fills Canvas. The outcome is
        // then the recorded calls followed by the 16 bytes of the returned rectangle.
        const TRect B = G.DrawRotatedRectAndBounds(Canvas, R, Mode, A[0], A[1], A[2], D);
        Append(S, Canvas.Calls);
        Append(S, B);
    }));
    return Out;
}

}  // namespace rotate3d
