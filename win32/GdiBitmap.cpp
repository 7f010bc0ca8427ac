#include "GdiBitmap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace rotate3d {

namespace {

COLORREF ToColorRef(TColor C) { return RGB(C.R, C.G, C.B); }

// GDI keeps coordinates to 27 bits and its edge sums to 32; the rectangles
// here may run to the ends of the 32-bit range. Clamped one pixel beyond the
// picture, an edge off the picture stays off it and one on it stays put.
LONG Clamp(int64_t V, int32_t Size) { return static_cast<LONG>(std::clamp<int64_t>(V, -1, int64_t{Size} + 1)); }

std::vector<POINT> ToPoints(const TPointArray& Points) {
    std::vector<POINT> P(Points.size());
    for (size_t I = 0; I < Points.size(); ++I) P[I] = {Points[I].X, Points[I].Y};
    return P;
}

}  // namespace

namespace {

HPEN BlackPen() {
    const HPEN Pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    if (!Pen) throw std::bad_alloc();
    return Pen;
}

}  // namespace

TGdiCanvas::TGdiCanvas(HDC Dc, int32_t Width, int32_t Height)
    : Dc_(Dc),
      Width_(Width),
      Height_(Height),
      Pen_(BlackPen()),
      PenSelected_(Dc, Pen_.get()),
      BrushSelected_(Dc, GetStockObject(WHITE_BRUSH)) {
    SetROP2(Dc_, R2_COPYPEN);
    // A hatched brush paints its lines only; what lies between stays.
    SetBkMode(Dc_, TRANSPARENT);
    SetPolyFillMode(Dc_, ALTERNATE);
}

TGdiCanvas::~TGdiCanvas() = default;

HBRUSH TGdiCanvas::CurrentBrush() {
    if (GdiBrush_ && Brush.Color == MadeFor_.Color && Brush.Style == MadeFor_.Style) return GdiBrush_.get();
    TOwnedObject<HBRUSH> Made(Brush.Style == TBrushStyle::bsDiagCross
                                  ? CreateHatchBrush(HS_DIAGCROSS, ToColorRef(Brush.Color))
                                  : CreateSolidBrush(ToColorRef(Brush.Color)));
    if (!Made) throw std::bad_alloc();
    SelectObject(Dc_, Made.get());
    GdiBrush_ = std::move(Made);
    MadeFor_ = Brush;
    return GdiBrush_.get();
}

void TGdiCanvas::FillRect(const TRect& R) {
    const RECT Area{Clamp(R.Left, Width_), Clamp(R.Top, Height_), Clamp(R.Right, Width_), Clamp(R.Bottom, Height_)};
    ::FillRect(Dc_, &Area, CurrentBrush());
}

void TGdiCanvas::Rectangle(const TRect& R) {
    // GDI takes the corners in either order; clamping keeps that order.
    CurrentBrush();
    ::Rectangle(Dc_, Clamp(R.Left, Width_), Clamp(R.Top, Height_), Clamp(R.Right, Width_), Clamp(R.Bottom, Height_));
}

void TGdiCanvas::FrameRect(const TRect& R) {
    const RECT Area{Clamp(R.Left, Width_), Clamp(R.Top, Height_), Clamp(R.Right, Width_), Clamp(R.Bottom, Height_)};
    ::FrameRect(Dc_, &Area, CurrentBrush());
}

void TGdiCanvas::Polyline(const TPointArray& Points) {
    const std::vector<POINT> P = ToPoints(Points);
    ::Polyline(Dc_, P.data(), static_cast<int>(P.size()));
}

void TGdiCanvas::Polygon(const TPointArray& Points) {
    CurrentBrush();
    const std::vector<POINT> P = ToPoints(Points);
    ::Polygon(Dc_, P.data(), static_cast<int>(P.size()));
}

// ---- The bitmap -----------------------------------------------------------------

namespace {

// Rows of a 24-bit DIB are padded to four bytes.
size_t Stride(int32_t Width) { return (static_cast<size_t>(Width) * 3 + 3) & ~size_t{3}; }

}  // namespace

TGdiBitmap::TGdiBitmap(int32_t Width, int32_t Height) : Width_(Width), Height_(Height) {
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
    Info.bmiHeader.biWidth = Width;
    Info.bmiHeader.biHeight = -Height;  // top-down: row 0 first in memory
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 24;
    Info.bmiHeader.biCompression = BI_RGB;
    Dc_.reset(CreateCompatibleDC(nullptr));
    if (!Dc_) throw std::bad_alloc();
    void* Bits = nullptr;
    Bitmap_.reset(CreateDIBSection(Dc_.get(), &Info, DIB_RGB_COLORS, &Bits, nullptr, 0));
    if (!Bitmap_) throw std::bad_alloc();
    Bits_ = static_cast<uint8_t*>(Bits);
    std::memset(Bits_, 0xFF, Stride(Width) * static_cast<size_t>(Height));
    BitmapSelected_ = std::make_unique<TSelection>(Dc_.get(), Bitmap_.get());
    Canvas_ = std::make_unique<TGdiCanvas>(Dc_.get(), Width, Height);
}

// The canvas gives the DC its own pen and brush back, then the bitmap goes
// out of it, is freed, and the DC last.
TGdiBitmap::~TGdiBitmap() = default;

TColor TGdiBitmap::Pixel(int32_t X, int32_t Y) const {
    GdiFlush();
    const uint8_t* P = Bits_ + Stride(Width_) * static_cast<size_t>(Y) + static_cast<size_t>(X) * 3;
    return {P[2], P[1], P[0]};
}

}  // namespace rotate3d
