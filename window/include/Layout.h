// The window's design layout, at 96 pixels per inch with a 12-pixel font,
// and the rule that scales it when the font measures otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Control.h"

namespace rotate3d {

struct TBounds {
    int32_t Left;
    int32_t Top;
    int32_t Width;
    int32_t Height;
    friend bool operator==(const TBounds&, const TBounds&) = default;
};

// The window's own position and outer size, on the screen. The position is
// never scaled; the outer size binds unless its client area would cut off
// the scaled controls (see FittedClientSize).
inline constexpr TBounds FormBounds{220, 103, 444, 335};

struct TSize {
    int32_t Width;
    int32_t Height;
    friend bool operator==(const TSize&, const TSize&) = default;
};

// The client area the outer size leaves in the classic Windows frame the
// design was made in (4-pixel borders, a 19-pixel caption): the controls and
// their margins, 8 pixels left and above, 11 right and below.
inline constexpr TSize DesignClientSize{436, 308};

// The window font's design height in pixels, and the screen it was designed on.
inline constexpr int32_t DesignFontHeight = 12;
inline constexpr int32_t DesignPixelsPerInch = 96;

struct TControlBounds {
    TControl Control;
    TBounds Bounds;
    friend bool operator==(const TControlBounds&, const TControlBounds&) = default;
};

// Positions relative to the window's client area.
inline constexpr std::array<TControlBounds, 4> DesignLayout{{
    {TControl::PaintBox1, {8, 8, 289, 289}},
    {TControl::Panel1, {304, 8, 120, 120}},
    {TControl::Panel2, {304, 136, 120, 120}},
    {TControl::TrackBar1, {304, 264, 121, 33}},
}};

using TLayout = std::array<TControlBounds, 4>;

// The design layout with every control scaled by ScaleBounds for TextHeight.
TLayout ScaledLayout(int32_t TextHeight);

// Where Control sits in Layout (the design layout unless another is given).
TBounds BoundsOf(TControl Control, const TLayout& Layout = DesignLayout);

// N * Numerator / Denominator, rounded half away from zero (Windows' MulDiv).
int32_t MulDiv(int32_t N, int32_t Numerator, int32_t Denominator);

// The dpi a screen can have; the layout takes a value beyond them as the
// nearer end, so that no window is laid out thousands of pixels wide, nor a
// font or a control made 0 pixels high.
inline constexpr int32_t MinPixelsPerInch = 24;
inline constexpr int32_t MaxPixelsPerInch = 960;

struct TScreenDpi {
    int32_t PixelsPerInch;
    bool TakenIn;  // the value reported was beyond the range
    friend bool operator==(const TScreenDpi&, const TScreenDpi&) = default;
};

// The dpi the layout follows for a screen that reports Reported: 96 where
// that is not a positive number (no setting, zero, negative), else Reported
// rounded and taken into the range.
TScreenDpi ScreenPixelsPerInch(double Reported);

// What the program says on its error output when it took Reported in to Used.
std::string DpiTakenInMessage(double Reported, int32_t Used);

// The window font's height on a screen of PixelsPerInch.
int32_t ScaledFontHeight(int32_t Height, int32_t PixelsPerInch);

// A control's bounds when the font measures TextHeight pixels: the left and
// top edges scaled and rounded, the width and height the scaled right and
// bottom edges less those.
TBounds ScaleBounds(const TBounds& Bounds, int32_t TextHeight);

// The client area for a font of TextHeight, given the one the outer size
// leaves (Left): that one, grown where it would cut off the controls or
// their margins, the design client area scaled as the controls are.
TSize FittedClientSize(int32_t TextHeight, TSize Left);

// Where a window's frame goes on a screen whose available area (without
// panels and docks) is Available: where it is when it fits there, else moved
// in by as little as it takes; a frame larger than the area keeps its left
// or top edge on it, so the caption and the controls stay in reach.
TBounds KeptOnScreen(const TBounds& Frame, const TBounds& Available);

// The panels' captions, in the window font; none for the other controls.
inline constexpr const char* PanelCaption(TControl Panel) {
    return Panel == TControl::Panel1 ? "XY" : Panel == TControl::Panel2 ? "XZ" : "";
}

// What screen readers are told of each control: its name (a panel's is its
// caption) and one line on what it does.
struct TAccessibleText {
    const char* Name;
    const char* Description;
};

inline constexpr TAccessibleText AccessibleText(TControl Control) {
    switch (Control) {
        case TControl::PaintBox1:
            return {"Drawing area",
                    "Drag out a rectangle here with any mouse button, or with the arrow keys between two presses of "
                    "Space; it is drawn turned and in perspective"};
        case TControl::Panel1:
            return {PanelCaption(Control),
                    "Turns the rectangle about the X axis by a horizontal drag or Left and Right, about the Y axis by "
                    "a vertical drag or Up and Down"};
        case TControl::Panel2:
            return {PanelCaption(Control),
                    "Turns the rectangle about the X axis by a horizontal drag or Left and Right, about the Z axis by "
                    "a vertical drag or Up and Down"};
        case TControl::TrackBar1:
            return {"Eye distance", "The eye's distance in the perspective projection, from -1000 to 1000"};
    }
    return {"", ""};
}

// The distance slider's settings, by the names of the original's track bar.
struct TTrackBarSettings {
    int32_t Min;
    int32_t Max;
    int32_t Position;  // at start-up; setting it raises no change
    int32_t LineSize;
    int32_t PageSize;
    int32_t Frequency;  // a tick every so many positions, on both sides
    int32_t ThumbLength;
    int32_t SelStart;  // an empty selection range
    int32_t SelEnd;
};

inline constexpr TTrackBarSettings TrackBar1Settings{-1000, 1000, -500, 1, 2, 100, 10, 0, 0};

}  // namespace rotate3d
