// The back buffer on GDI: a 24-bit DIB section selected into a memory DC,
// and the canvas that draws on it with GDI's own primitives.
#pragma once

#include <windows.h>

#include <memory>

#include "Canvas.h"

namespace rotate3d {

class TGdiCanvas final : public TCanvas {
public:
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
    HPEN Pen_;
    HGDIOBJ OldPen_;
    HGDIOBJ OldBrush_;
    HBRUSH GdiBrush_ = nullptr;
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
    HDC Dc() const { return Dc_; }
    HBITMAP Handle() const { return Bitmap_; }

    // The pixel at (X, Y) as stored (blue, green, red in memory); GDI's
    // drawing is flushed first.
    TColor Pixel(int32_t X, int32_t Y) const;

private:
    int32_t Width_;
    int32_t Height_;
    HDC Dc_ = nullptr;
    HBITMAP Bitmap_ = nullptr;
    HGDIOBJ OldBitmap_ = nullptr;
    uint8_t* Bits_ = nullptr;
    std::unique_ptr<TGdiCanvas> Canvas_;
};

}  // namespace rotate3d
