/*
 * Creates the window font at the height that MetricsForScreen asks for, measures it on the
 * screen's DC, and keeps the resulting layout.
 */
#include "FormFont.h"

#include <new>

#include "FormMetrics.h"

namespace rotate3d {

TFormFont::TFormFont(const wchar_t* Face) {
    const HDC Screen = GetDC(nullptr);
    const TFormMetrics Metrics = MetricsForScreen(GetDeviceCaps(Screen, LOGPIXELSY), [&](int32_t Height) {
        // A negative height asks for the character height, without the leading.
        Font_ = CreateFontW(-Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, Face);
        if (!Font_) return DesignFontHeight;
        // Text metrics and the face name describe the font selected into the DC, so it goes in
        // before both calls. It comes out again afterwards, since a selected font cannot be
        // deleted.
        const HGDIOBJ Old = SelectObject(Screen, Font_);
        TEXTMETRICW Measured{};
        const int32_t TextHeight = GetTextMetricsW(Screen, &Measured) ? Measured.tmHeight : DesignFontHeight;
        wchar_t Chosen[LF_FACESIZE] = {};
        GetTextFaceW(Screen, LF_FACESIZE, Chosen);
        FaceName_ = Chosen;
        SelectObject(Screen, Old);
        return TextHeight;
    });
    // Released ahead of the throw, so a failed font does not leak the DC.
    ReleaseDC(nullptr, Screen);
    if (!Font_) throw std::bad_alloc();
    PixelsPerInch_ = Metrics.PixelsPerInch;
    TextHeight_ = Metrics.TextHeight;
    Layout_ = Metrics.Controls;
}

TFormFont::~TFormFont() { DeleteObject(Font_); }

}  // namespace rotate3d
