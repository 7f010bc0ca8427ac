// The back buffer on GDI: a 24-bit DIB section selected into a memory DC,
// and the canvas that draws on it with GDI's own primitives.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

#include "Canvas.h"

namespace rotate3d {

// GDI handles freed with the object that owns them.
struct TDeleteDc {
    void operator()(HDC Dc) const { DeleteDC(Dc); }
};
struct TDeleteObject {
    void operator()(HGDIOBJ Object) const { DeleteObject(Object); }
};
using TOwnedDc = std::unique_ptr<std::remove_pointer_t<HDC>, TDeleteDc>;
template <class THandle>
using TOwnedObject = std::unique_ptr<std::remove_pointer_t<THandle>, TDeleteObject>;

// Object selected into Dc for its own lifetime; what it replaced goes back after.
class TSelection {
public:
    TSelection(HDC Dc, HGDIOBJ Object) : Dc_(Dc), Old_(SelectObject(Dc, Object)) {}
    ~TSelection() { SelectObject(Dc_, Old_); }
    TSelection(const TSelection&) = delete;
    TSelection& operator=(const TSelection&) = delete;

private:
    HDC Dc_;
    HGDIOBJ Old_;
};

class TGdiCanvas final : public TCanvas {
public:
    // Throws when GDI has no room for its pen.
    TGdiCanvas(HDC Dc, int32_t Width, int32_t Height);
    ~TGdiCanvas() override;
    TGdiCanvas(const TGdiCanvas&) = delete;
    TGdiCanvas& operator=(const TGdiCanvas&) = delete;

    void FillRect(const TRect& R) override;
    void Rectangle(const TRect& R) override;
    void FrameRect(const TRect& R) override;
    void Polyline(const TPointArray& Points) override;
    void Polygon(const TPointArray& Points) override;

private:
    // The GDI brush for Brush, made anew only when the handlers changed it.
    HBRUSH CurrentBrush();

    HDC Dc_;
    int32_t Width_;
    int32_t Height_;
    TOwnedObject<HPEN> Pen_;
    // Selected for the canvas's life; the brushes it makes are freed only after.
    TOwnedObject<HBRUSH> GdiBrush_;
    TSelection PenSelected_;
    TSelection BrushSelected_;
    TBrush MadeFor_{};
};

class TGdiBitmap final : public TBitmap {
public:
    // White, 24 bits per pixel, top-down. Throws when GDI has no room for it.
    TGdiBitmap(int32_t Width, int32_t Height);
    ~TGdiBitmap() override;
    TGdiBitmap(const TGdiBitmap&) = delete;
    TGdiBitmap& operator=(const TGdiBitmap&) = delete;

    int32_t Width() const override { return Width_; }
    int32_t Height() const override { return Height_; }
    TCanvas& Canvas() override { return *Canvas_; }

    // For BitBlt out of it.
    HDC Dc() const { return Dc_.get(); }
    HBITMAP Handle() const { return Bitmap_.get(); }

    // The pixel at (X, Y) as stored (blue, green, red in memory); GDI's
    // drawing is flushed first.
    TColor Pixel(int32_t X, int32_t Y) const;

private:
    int32_t Width_;
    int32_t Height_;
    // In the order they are taken, so they are given back the other way round
    // on every path, a throw from the constructor too.
    TOwnedDc Dc_;
    uint8_t* Bits_ = nullptr;  // the DIB section's, made with Bitmap_
    TOwnedObject<HBITMAP> Bitmap_;
    std::unique_ptr<TSelection> BitmapSelected_;
    std::unique_ptr<TGdiCanvas> Canvas_;
};

}  // namespace rotate3d
