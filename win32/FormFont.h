// The window font and the layout its measured height gives the controls.
#pragma once

#include <windows.h>

#include <string>

#include "Layout.h"

namespace rotate3d {

// The design face, as Japanese Windows names MS P Gothic.
inline constexpr const wchar_t* DesignFontFace = L"ＭＳ Ｐゴシック";

class TFormFont {
public:
    // Face at the design height, scaled first when the screen is not at
    // 96 pixels per inch; Shift-JIS character set, so Windows maps a missing
    // face to a Japanese one. The text height is then measured on the screen.
    explicit TFormFont(const wchar_t* Face = DesignFontFace);
    ~TFormFont();
    TFormFont(const TFormFont&) = delete;
    TFormFont& operator=(const TFormFont&) = delete;

    HFONT Handle() const { return Font_; }
    // The screen's pixels per inch the font was made for.
    int32_t PixelsPerInch() const { return PixelsPerInch_; }
    // As GetTextMetrics reports it: ascent plus descent.
    int32_t TextHeight() const { return TextHeight_; }
    // The face Windows chose, which differs from the asked one where that is missing.
    const std::wstring& FaceName() const { return FaceName_; }
    // The design layout scaled by TextHeight / 12.
    const TLayout& Layout() const { return Layout_; }

private:
    HFONT Font_ = nullptr;
    int32_t PixelsPerInch_ = DesignPixelsPerInch;
    int32_t TextHeight_ = DesignFontHeight;
    std::wstring FaceName_;
    TLayout Layout_ = DesignLayout;
};

}  // namespace rotate3d
