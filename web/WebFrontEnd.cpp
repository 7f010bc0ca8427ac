/*
 * Carries the form core's requests over to the page and keeps the state that the page's events
 * leave behind. Drawing goes into bitmaps from CreateBitmap, which are handed Changed_, and BitBlt
 * sends that part to the page and empties it. Positions come from the scaled layout in Metrics_,
 * shifted by the form's origin where viewport coordinates are wanted. Button releases during an
 * error box are recorded apart from Held_, so that ButtonAfterBox can tell them and their places
 * afterwards.
 */
#include "WebFrontEnd.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "PageServices.h"

namespace rotate3d {

namespace {

// The size goes along because a string_view need not end in a NUL. The answer is read up to its
// NUL and copied before the malloc'd buffer is freed.
std::string LowerCase(std::string_view Text) {
    char* Lowered = web_lower_case(Text.data(), static_cast<int32_t>(Text.size()));
    std::string Result(Lowered);
    std::free(Lowered);
    return Result;
}

// The slot in ReleasedAt_, which has three; the final return keeps any other value inside the
// array.
int ButtonIndex(TMouseButton Button) {
    switch (Button) {
        case TMouseButton::Left: return 0;
        case TMouseButton::Right: return 1;
        case TMouseButton::Middle: return 2;
    }
    return 0;
}

}  // namespace

// The screen's dpi is 96 times the page's device pixel ratio, as a desktop
// scaled that far would report.
TWebFrontEnd::TWebFrontEnd(std::string PagePath, double DevicePixelRatio)
    : PagePath_(std::move(PagePath)),
      Metrics_(MetricsForScreen(DesignPixelsPerInch * DevicePixelRatio, web_measure_font)),
      Driver_(*this, LowerCase) {
    // Done in the body, when every member is initialized: Driver_ receives *this while those
    // declared after it, such as Changed_, are not yet set.
    Driver_.Place(Metrics_.Controls);
}

// Clears the button in Held_ too, so ButtonHeld and ButtonAfterBox agree that it is up.
void TWebFrontEnd::ReleasedUnderBox(TMouseButton Button, TPoint At) {
    ReleasedUnderBox_ |= ButtonBit(Button);
    Held_ &= static_cast<TMouseButtons>(~ButtonBit(Button));
    ReleasedAt_[ButtonIndex(Button)] = At;
}

void TWebFrontEnd::SetCaption(const std::string& Caption) { web_set_caption(Caption.c_str()); }

std::unique_ptr<TBitmap> TWebFrontEnd::CreateBitmap(int32_t Width, int32_t Height) {
    return std::make_unique<TTrackedRasterBitmap>(Width, Height, Changed_);
}

TRect TWebFrontEnd::ClientRect(TControl Control) const {
    const TBounds B = BoundsOf(Control, Metrics_.Controls);
    return {0, 0, B.Width, B.Height};
}

// With the form at (40, 30) and a control at (8, 16) in it, the result is (48, 46).
TPoint TWebFrontEnd::ClientOrigin(TControl Control) const {
    const TBounds B = BoundsOf(Control, Metrics_.Controls);
    return {FormOrigin_.X + B.Left, FormOrigin_.Y + B.Top};
}

// Only what changed since the last copy goes to the page.
void TWebFrontEnd::BitBlt(int32_t Width, int32_t Height, const TBitmap& Source) {
    // The cast holds only for bitmaps made by CreateBitmap.
    const TRasterBitmap& Raster = static_cast<const TTrackedRasterBitmap&>(Source).Raster();
    // Emptied before the test below, so a change wholly outside the copied size is dropped, not
    // kept for later. With Width 100 and Height 80, a change of {-5, 10, 120, 40} is sent as 100 x
    // 30 at (0, 10).
    const TRect Part = std::exchange(Changed_, TRect{});
    const int32_t Left = std::max(Part.Left, 0), Top = std::max(Part.Top, 0);
    const int32_t Right = std::min(Part.Right, Width), Bottom = std::min(Part.Bottom, Height);
    if (Left >= Right || Top >= Bottom) return;
    web_blit(Raster.Bytes().data(), Raster.Width(), Raster.Height(), Left, Top, Right - Left, Bottom - Top);
}

int32_t TWebFrontEnd::TrackBarPosition() const { return web_track_bar_position(); }

void TWebFrontEnd::ConfinePointer(const TRect& Rect) {
    Confinement_ = Rect;
    web_confine_pointer(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
}

void TWebFrontEnd::FreePointer() {
    Confinement_.reset();
    web_free_pointer();
}

// A recorded release wins over Held_ and brings its position; otherwise the answer is the present
// state with no position.
TButtonAfterBox TWebFrontEnd::ButtonAfterBox(TMouseButton Button) const {
    if (ReleasedUnderBox_ & ButtonBit(Button)) return {false, ReleasedAt_[ButtonIndex(Button)]};
    return {ButtonHeld(Button), std::nullopt};
}

void TWebFrontEnd::HoldMouseCapture(bool Hold) { web_hold_mouse_capture(Hold ? 1 : 0); }

// What a box records starts afresh with each box.
void TWebFrontEnd::DescribePicture(const std::string& Description) { web_describe_picture(Description.c_str()); }

void TWebFrontEnd::ShowErrorBox(const std::string& Title, const std::string& Text) {
    // Cleared before the call, which returns while the box is still up, so that releases arriving
    // from then on are kept.
    ReleasedUnderBox_ = 0;
    web_show_error_box(Title.c_str(), Text.c_str());
}

}  // namespace rotate3d
