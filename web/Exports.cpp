// The entry points the page calls, one front end per page.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "KeyboardPointer.h"
#include "Layout.h"
#include "WebFrontEnd.h"

using namespace rotate3d;

namespace {

std::unique_ptr<TWebFrontEnd> Page;

enum TEventKind : int32_t { Press, Move, Release };

TMouseEvent EventOf(int32_t Button, int32_t Held, int32_t X, int32_t Y, double Time) {
    const TPoint Origin = Page->FormOrigin();
    return {static_cast<TMouseButton>(Button),
            static_cast<TMouseButtons>(Held),
            {X, Y},
            {Origin.X + X, Origin.Y + Y},
            static_cast<uint64_t>(Time)};
}

}  // namespace

extern "C" {

// Lays the form out for the page's device pixel ratio; the page then reads
// the layout, places its elements and calls rotate3d_create.
EMSCRIPTEN_KEEPALIVE void rotate3d_start(const char* PagePath, double DevicePixelRatio) {
    Page = std::make_unique<TWebFrontEnd>(PagePath, DevicePixelRatio);
}

// Field 0..3 of a control's bounds (left, top, width, height), in device pixels.
EMSCRIPTEN_KEEPALIVE int32_t rotate3d_bounds(int32_t Control, int32_t Field) {
    const TBounds B = BoundsOf(static_cast<TControl>(Control), Page->Metrics().Controls);
    const int32_t Fields[] = {B.Left, B.Top, B.Width, B.Height};
    return Fields[Field];
}

// The client area's width (0) or height (1): the design's, grown as the controls are scaled.
EMSCRIPTEN_KEEPALIVE int32_t rotate3d_client_size(int32_t Field) {
    const TSize Size = FittedClientSize(Page->Metrics().TextHeight, DesignClientSize);
    return Field == 0 ? Size.Width : Size.Height;
}

EMSCRIPTEN_KEEPALIVE int32_t rotate3d_font_height() { return Page->Metrics().FontHeight; }

EMSCRIPTEN_KEEPALIVE void rotate3d_create() { Page->Driver().Create(); }

// The form's client origin in the viewport, in device pixels.
EMSCRIPTEN_KEEPALIVE void rotate3d_set_form_origin(int32_t X, int32_t Y) { Page->SetFormOrigin({X, Y}); }

// Whether the form's handlers take an event at (X, Y) of the form's client area.
EMSCRIPTEN_KEEPALIVE int32_t rotate3d_takes_mouse(int32_t X, int32_t Y, int32_t IsMove) {
    return Page->Driver().TakesMouse({X, Y}, IsMove != 0) ? 1 : 0;
}

// A mouse event at (X, Y) of the form's client area; Time in microseconds.
EMSCRIPTEN_KEEPALIVE void rotate3d_mouse(int32_t Kind, int32_t Button, int32_t Held, int32_t X, int32_t Y,
                                         double Time) {
    const TMouseEvent Event = EventOf(Button, Held, X, Y, Time);
    Page->SetHeld(Event.Held);
    Page->SetPointer(Event.OnScreen);
    switch (Kind) {
        case Press: Page->Driver().Press(Event); break;
        case Release: Page->Driver().Release(Event); break;
        default: Page->Driver().Move(Event); break;
    }
}

// A button let go at (X, Y) of the form's client area while the error box was up.
EMSCRIPTEN_KEEPALIVE void rotate3d_released_under_box(int32_t Button, int32_t X, int32_t Y) {
    const TPoint Origin = Page->FormOrigin();
    Page->ReleasedUnderBox(static_cast<TMouseButton>(Button), {Origin.X + X, Origin.Y + Y});
}

EMSCRIPTEN_KEEPALIVE void rotate3d_slider_changed() { Page->Driver().SliderChanged(); }
EMSCRIPTEN_KEEPALIVE void rotate3d_error_box_answered() { Page->Driver().ErrorBoxAnswered(); }

// A key on the drawing area or a panel with the focus, Key in TKey's order;
// whether it was the control's.
EMSCRIPTEN_KEEPALIVE int32_t rotate3d_key(int32_t Control, int32_t Key, int32_t Shift) {
    return Page->Driver().Key(static_cast<TControl>(Control), static_cast<TKey>(Key), Shift != 0) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void rotate3d_focus_lost(int32_t Control) {
    Page->Driver().FocusLost(static_cast<TControl>(Control));
}
// The drawing area's keyboard pointer: field 0 its x, 1 its y, 2 whether it is pressed.
EMSCRIPTEN_KEEPALIVE int32_t rotate3d_keyboard_pointer(int32_t Field) {
    const TKeyboardPointer& Pointer = Page->Driver().KeyboardPointer();
    return Field == 0 ? Pointer.At().X : Field == 1 ? Pointer.At().Y : Pointer.Pressed();
}

// What screen readers are told of a control: field 0 its name, 1 its description.
EMSCRIPTEN_KEEPALIVE const char* rotate3d_accessible_text(int32_t Control, int32_t Field) {
    const TAccessibleText Text = AccessibleText(static_cast<TControl>(Control));
    return Field == 0 ? Text.Name : Text.Description;
}
EMSCRIPTEN_KEEPALIVE void rotate3d_paint() { Page->Driver().Paint(); }
EMSCRIPTEN_KEEPALIVE void rotate3d_destroy() { Page->Driver().Destroy(); }

// Where a pointer confined as the form asked stops on its way to (X, Y) of
// the form's client area, component Field (0: x, 1: y), in the same terms;
// the point itself when the pointer is free.
EMSCRIPTEN_KEEPALIVE int32_t rotate3d_confined(int32_t X, int32_t Y, int32_t Field) {
    const auto& Area = Page->Confinement();
    if (!Area) return Field == 0 ? X : Y;
    const TPoint Origin = Page->FormOrigin();
    const TPoint Stop = ConfinedPoint(*Area, {Origin.X + X, Origin.Y + Y});
    return Field == 0 ? Stop.X + Area->Left - Origin.X : Stop.Y + Area->Top - Origin.Y;
}
}
