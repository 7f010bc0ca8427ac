// The geometry's entry points computed in the software extended type, beside
// those of iRotate.h, which use the x87 unit where there is one. Same
// signatures, same meaning; for holding the two against each other. Those
// without arithmetic (Point3D, the corners, the drawing procedures) are iRotate's.
#pragma once

#include "iRotate.h"

namespace iRotate::SoftExtended {

TPoint3D AddPoint3D(const TPoint3D& A, const TPoint3D& B);
TPoint3D SubPoint3D(const TPoint3D& A, const TPoint3D& B);
TPoint Point3DToPoint(const TPoint3D& P);
TPoint3D CenterOfPoints(const TPointArray& Points);
TPoint3D CenterOfRect(const TRect& R);

TPoint3D RotateX(const TPoint3D& P, const TPoint3D& Center, long double Theta);
TPoint3D RotateY(const TPoint3D& P, const TPoint3D& Center, long double Theta);
TPoint3D RotateZ(const TPoint3D& P, const TPoint3D& Center, long double Theta);
TPoint3D RotateXDeg(const TPoint3D& P, const TPoint3D& Center, long double Degrees);
TPoint3D RotateYDeg(const TPoint3D& P, const TPoint3D& Center, long double Degrees);
TPoint3D RotateZDeg(const TPoint3D& P, const TPoint3D& Center, long double Degrees);
TPoint3D Perspective(const TPoint3D& P, const TPoint3D& Eye);

void DrawPoint3DArray(TPolyCanvas& Canvas, const TPoint3DArray& Points, TDrawMode Mode);
void DrawRotatedRect(TPolyCanvas& Canvas, const TRect& R, TDrawMode Mode, long double AngleX, long double AngleY,
                     long double AngleZ, long double Distance);
TRect RotatedRectBounds(const TRect& R, long double AngleX, long double AngleY, long double AngleZ,
                        long double Distance);
TRect RotatedRectBoundsDeg(const TRect& R, long double AngleX, long double AngleY, long double AngleZ,
                           long double Distance);
TRect DrawRotatedRectAndBounds(TPolyCanvas& Canvas, const TRect& R, TDrawMode Mode, long double AngleX,
                               long double AngleY, long double AngleZ, long double Distance);

}  // namespace iRotate::SoftExtended
