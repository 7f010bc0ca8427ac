/*
 * Creates the font at a height scaled to the screen's resolution, selects it into the screen DC to
 * read back its real height and face, then scales the control layout from that height.
 */
#include "FormFont.h"

#include <cstdio>
#include <new>
#include <utility>

namespace rotate3d {

TFormFont::TFormFont(const wchar_t* Face) {
    const HDC Screen = GetDC(nullptr);
    const int Reported = GetDeviceCaps(Screen, LOGPIXELSY);
    const TScreenDpi Dpi = ScreenPixelsPerInch(Reported);
    static bool Said = false;  // once a run, however many windows measure it
    // The exchange runs only when TakenIn holds, so other windows don't use up the one message.
    if (Dpi.TakenIn && !std::exchange(Said, true))
        std::fprintf(stderr, "%s\n", DpiTakenInMessage(Reported, Dpi.PixelsPerInch).c_str());
    PixelsPerInch_ = Dpi.PixelsPerInch;
    // A negative height asks for the character height, without the leading.
    Font_ = CreateFontW(-ScaledFontHeight(DesignFontHeight, PixelsPerInch_), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                        SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                        Face);
    // No destructor follows a throw from here, so the DC is released by hand.
    if (!Font_) {
        ReleaseDC(nullptr, Screen);
        throw std::bad_alloc();
    }
    const HGDIOBJ Old = SelectObject(Screen, Font_);
    TEXTMETRICW Metrics{};
    // If measuring fails, the height stays DesignFontHeight.
    if (GetTextMetricsW(Screen, &Metrics)) TextHeight_ = Metrics.tmHeight;
    wchar_t Chosen[LF_FACESIZE] = {};
    GetTextFaceW(Screen, LF_FACESIZE, Chosen);
    FaceName_ = Chosen;
    // GDI won't delete a font still selected into a DC.
    SelectObject(Screen, Old);
    ReleaseDC(nullptr, Screen);

    Layout_ = ScaledLayout(TextHeight_);
}

TFormFont::~TFormFont() { DeleteObject(Font_); }

}  // namespace rotate3d
