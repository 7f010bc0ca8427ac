// Random-event runs of the window logic: seeded streams of presses, moves
// and releases of any button anywhere, and slider changes, handed to the form
// core as a front end hands them, and the window's invariants checked after
// every event. The back buffer is the raster one, tracked as the Qt one is; the front end
// stands in for the window system and keeps the confinement as the X server
// would, pulling the pointer into it.
//
//   form1_monkey [--events=N] [--seed=S] [--run=L] [--trace]
//
// The events come in runs of L (default 1000), each on a fresh window; run k
// uses seed S + k. A failure names its run's seed and the event, and the
// command that replays that run alone up to it (add --trace to see each event).
#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "ControlName.h"
#include "ErrorMessages.h"
#include "FakeFrontEnd.h"
#include "FormDriver.h"
#include "TrackedRasterBitmap.h"

using namespace rotate3d;

namespace {

constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();
constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();

// A broken invariant. Not a std::exception, so no handler's error path can
// take it for one of the program's errors.
struct TViolation {
    std::string What;
};

// The first violation of a run: one found inside a handler also reaches the
// error report as an unexpected error, and that must not hide it.
std::optional<std::string>& FirstViolation() {
    static std::optional<std::string> First;
    return First;
}

[[noreturn]] void Violated(std::string What) {
    if (!FirstViolation()) FirstViolation() = What;
    throw TViolation{std::move(What)};
}

std::string Str(const TRect& R) {
    return "(" + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
           std::to_string(R.Bottom) + ")";
}

// The window system around one window, with the error box: the fake front
// end, whose repaint paints at once, with checks of what the core hands it.
class TMonkeyHost final : public TFakeFrontEnd {
public:
    TMonkeyHost(const TLayout& Controls, TPoint At) : TFakeFrontEnd(Controls, At) {}

    TFormDriver* Driver = nullptr;
    // The user's doings while the box is up, which the window does not see.
    std::function<void()> WhileBoxIsUp;
    // The buttons held as the window has seen them, and once the box has gone.
    std::function<bool(TMouseButton)> HeldNow;
    std::function<TButtonAfterBox(TMouseButton)> AfterBox;
    std::map<std::string, uint64_t> Errors;
    int Boxes = 0;
    int Restored = 0;

    // Where the buffer changed: nothing here shows it, so it only grows.
    TRect Changes{};

    // A new event: nothing asked of the window yet.
    void BeginEvent() {
        Prepares_ = 0;
        BoxesAtEvent_ = Boxes;
        BoxGone_ = false;
    }

    std::unique_ptr<TBitmap> CreateBitmap(int32_t W, int32_t H) override {
        return std::make_unique<TTrackedRasterBitmap>(W, H, Changes);
    }
    void BitBlt(int32_t W, int32_t H, const TBitmap& Source) override {
        TFakeFrontEnd::BitBlt(W, H, Source);
        const TBounds B = Bounds(TControl::PaintBox1);
        if (&Source != Driver->Form().Bitmap()) Violated("the paint copied another bitmap than the back buffer");
        if (W != B.Width || H != B.Height)
            Violated("the paint copied " + std::to_string(W) + "x" + std::to_string(H) + ", not the drawing area");
    }
    void RepaintPaintBox() override {
        ++Repaints;
        Painting_ = true;
        Driver->Paint();
        Painting_ = false;
    }
    // An event runs one handler (and the paints it asks for); a second one
    // before any box is the report ending the captures, right where the
    // first failed: every error stops a handler before its repaint.
    void PrepareHandler() override {
        if (Painting_) return;
        if (++Prepares_ == 1) RepaintsAtHandler_ = Repaints;
        if (Prepares_ == 2 && Boxes == BoxesAtEvent_ && Repaints != RepaintsAtHandler_)
            Violated("a handler repainted and then failed");
    }
    void ConfinePointer(const TRect& R) override {
        if (BoxGone_) {
            if (!LastAsked) Violated("a drag to confine again, but no confinement was ever asked for");
            if (R != *LastAsked) Violated("confined again to " + Str(R) + ", not to the last asked " + Str(*LastAsked));
            ++Restored;
        } else {
            LastAsked = R;
        }
        Clip = R;
    }
    void ShowErrorBox(const std::string&, const std::string& Text) override {
        ++Boxes;
        const std::string_view Shown(Text);
        if (!Shown.ends_with('.') || !IsErrorMessage(Shown.substr(0, Shown.size() - 1)))
            Violated("the error box says \"" + Text + "\"");
        if (Clip) Violated("the pointer is confined to " + Str(*Clip) + " while the error box is up");
        ++Errors[std::string(Shown.substr(0, Shown.size() - 1))];
        if (WhileBoxIsUp) WhileBoxIsUp();
        BoxGone_ = true;
    }
    // Confining moves no pointer here: the run pulls it in after the box.
    std::optional<TPoint> PointerPosition() const override { return std::nullopt; }
    bool ButtonHeld(TMouseButton Button) const override { return HeldNow(Button); }
    TButtonAfterBox ButtonAfterBox(TMouseButton Button) const override { return AfterBox(Button); }

    std::optional<TRect> LastAsked;  // the last confinement a handler asked for

private:
    bool Painting_ = false;
    int Prepares_ = 0;
    int RepaintsAtHandler_ = 0;
    int BoxesAtEvent_ = 0;
    bool BoxGone_ = false;  // a box came and went during this event
};

enum class TKind : uint8_t { Move, Press, Release, Slider };

struct TEvent {
    TKind Kind;
    TMouseButton Button;  // Press, Release
    TMouseButtons Held;   // buttons held after the event
    TPoint At;            // form client point
    bool Delivered;       // whether the window saw it
    int32_t Position;     // Slider
};

std::string Describe(const TEvent& E) {
    char Buf[160];
    const char* B = E.Button == TMouseButton::Left ? "left" : E.Button == TMouseButton::Right ? "right" : "middle";
    switch (E.Kind) {
        case TKind::Move:
            std::snprintf(Buf, sizeof Buf, "move to (%" PRId32 ", %" PRId32 "), held %u%s", E.At.X, E.At.Y, E.Held,
                          E.Delivered ? "" : " (not delivered)");
            break;
        case TKind::Press:
        case TKind::Release:
            std::snprintf(Buf, sizeof Buf, "%s %s at (%" PRId32 ", %" PRId32 ")%s",
                          E.Kind == TKind::Press ? "press" : "release", B, E.At.X, E.At.Y,
                          E.Delivered ? "" : " (not delivered)");
            break;
        case TKind::Slider: std::snprintf(Buf, sizeof Buf, "slider at %" PRId32, E.Position); break;
    }
    return Buf;
}

struct TStats {
    uint64_t Events = 0;
    std::map<std::string, uint64_t> Errors;
    uint64_t Boxes = 0;
    uint64_t Restored = 0;
    uint64_t PanelDrags = 0;
    uint64_t Selections = 0;
    uint64_t FarSelections = 0;  // a selected rectangle reaching past a million pixels
};

// One run: a fresh window and Length events.
class TRun {
public:
    TRun(uint64_t Seed, bool Trace, TStats& Stats)
        : Rng_(Seed), Trace_(Trace), Stats_(Stats), Layout_(PickLayout()), Host_(Layout_, PickOrigin()) {
        Driver_.Place(Layout_);
        Host_.Driver = &Driver_;
        Host_.WhileBoxIsUp = [this] { WhileBoxIsUp(); };
        // A release the box kept from the window ends the drag where the
        // pointer was let go; the hand may have roamed since.
        Host_.HeldNow = [this](TMouseButton Button) { return (Held_ & ButtonBit(Button)) != 0; };
        Host_.AfterBox = [this](TMouseButton Button) {
            const bool Held = Held_ & ButtonBit(Button);
            return TButtonAfterBox{Held, Held ? std::nullopt : std::optional<TPoint>(Screen(At_))};
        };
        // The client area reaches past the slider by the design's margins.
        const TBounds Slider = BoundsOf(TControl::TrackBar1, Layout_);
        ClientSize_ = {Slider.Left + Slider.Width + 19, Slider.Top + Slider.Height + 8};
        Deliver([this] { Driver_.Create(); });
        Buffer_ = Form_.Bitmap();
        Check();
    }
    ~TRun() { Driver_.Destroy(); }

    // Throws TViolation.
    void Step(uint64_t Index) {
        Index_ = Index;
        const unsigned Roll = Below(100);
        if (Roll < 50) {
            Move(NextPoint());
        } else if (Roll < 68) {
            if (Held_ == 7)
                Release(PickHeld());
            else
                Press(PickFree());
        } else if (Roll < 88) {
            if (Held_ == 0)
                Move(NextPoint());
            else
                Release(PickHeld());
        } else {
            Slide();
        }
        Check();
        ++Stats_.Events;
    }

    const TEvent& Last() const { return Last_; }
    void Finish() {
        Stats_.Boxes += Host_.Boxes;
        Stats_.Restored += Host_.Restored;
        for (const auto& [Message, Count] : Host_.Errors) Stats_.Errors[Message] += Count;
    }

private:
    // ---- Randomness ----

    unsigned Below(unsigned N) { return static_cast<unsigned>(Rng_() % N); }
    int32_t Between(int32_t Lo, int32_t Hi) {
        return static_cast<int32_t>(Lo + static_cast<int64_t>(Rng_() % (static_cast<uint64_t>(Hi) - Lo + 1)));
    }

    TLayout PickLayout() {
        static constexpr int32_t TextHeights[] = {15, 18, 24};
        return Below(4) == 0 ? ScaledLayout(TextHeights[Below(3)]) : DesignLayout;
    }

    // The client area's origin; a window may sit partly off the screen.
    TPoint PickOrigin() { return {Between(-500, 3000), Between(-300, 2000)}; }

    // The router takes the form's pixels from the window system and
    // subtracts a control's offset; nothing an X server reports comes near
    // the lower end, so that end stays where the subtraction is defined.
    int32_t Extreme() {
        static constexpr int32_t Lowest = Min32 + 4096;
        static constexpr int32_t Values[] = {Lowest,  Lowest + 1, Max32,     Max32 - 1,  0,       -1,
                                             1 << 30, -(1 << 30), 715827883, -715827883, 1000000, -1000000};
        return Values[Below(std::size(Values))];
    }

    TPoint InControl() {
        // The three controls, the slider, and the face of the window.
        switch (Below(6)) {
            case 0:
            case 1: return InBounds(BoundsOf(TControl::PaintBox1, Layout_));
            case 2: return InBounds(BoundsOf(TControl::Panel1, Layout_));
            case 3: return InBounds(BoundsOf(TControl::Panel2, Layout_));
            case 4: return InBounds(BoundsOf(TControl::TrackBar1, Layout_));
            default: return {Between(-2, ClientSize_.X + 1), Between(-2, ClientSize_.Y + 1)};
        }
    }

    // Inside B, now and then on or just past its edge.
    TPoint InBounds(const TBounds& B) {
        if (Below(5) == 0) {
            const int32_t X = Below(2) ? B.Left + Between(-2, 1) : B.Left + B.Width + Between(-2, 1);
            const int32_t Y = Below(2) ? B.Top + Between(-2, 1) : B.Top + B.Height + Between(-2, 1);
            return Below(2) ? TPoint{X, Between(B.Top, B.Top + B.Height - 1)}
                            : TPoint{Between(B.Left, B.Left + B.Width - 1), Y};
        }
        return {Between(B.Left, B.Left + B.Width - 1), Between(B.Top, B.Top + B.Height - 1)};
    }

    TPoint NextPoint() {
        const unsigned Roll = Below(100);
        if (Roll < 45) {
            // A step of the hand from where the pointer is.
            const int64_t X = int64_t{At_.X} + Between(-12, 12), Y = int64_t{At_.Y} + Between(-12, 12);
            return {static_cast<int32_t>(std::clamp<int64_t>(X, Min32 + 4096, Max32)),
                    static_cast<int32_t>(std::clamp<int64_t>(Y, Min32 + 4096, Max32))};
        }
        if (Roll < 80) return InControl();
        if (Roll < 90) return {Between(-100000, 100000), Between(-100000, 100000)};
        if (Roll < 95) return {Extreme(), Between(-100000, 100000)};
        if (Roll < 98) return {Between(-100000, 100000), Extreme()};
        return {Extreme(), Extreme()};
    }

    static TMouseButton ButtonOfBit(TMouseButtons Bit) {
        return Bit == 1 ? TMouseButton::Left : Bit == 2 ? TMouseButton::Right : TMouseButton::Middle;
    }
    TMouseButton PickFree() {
        TMouseButtons Bit;
        do Bit = static_cast<TMouseButtons>(1u << Below(3));
        while (Held_ & Bit);
        return ButtonOfBit(Bit);
    }
    TMouseButton PickHeld() {
        TMouseButtons Bit;
        do Bit = static_cast<TMouseButtons>(1u << Below(3));
        while (!(Held_ & Bit));
        return ButtonOfBit(Bit);
    }

    // ---- The window system ----

    // The X server keeps a confined pointer inside the confinement.
    TPoint Confined(TPoint P) const {
        if (!Host_.Clip) return P;
        const TRect& C = *Host_.Clip;
        const int64_t OX = Host_.Origin.X, OY = Host_.Origin.Y;
        return {static_cast<int32_t>(std::clamp<int64_t>(P.X, C.Left - OX, int64_t{C.Right} - 1 - OX)),
                static_cast<int32_t>(std::clamp<int64_t>(P.Y, C.Top - OY, int64_t{C.Bottom} - 1 - OY))};
    }

    // A form point on the screen, where the X server keeps it.
    TPoint Screen(TPoint P) const {
        const auto On = [](int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, Min32, Max32)); };
        return {On(int64_t{P.X} + Host_.Origin.X), On(int64_t{P.Y} + Host_.Origin.Y)};
    }

    bool InWindow(TPoint P) const { return P.X >= 0 && P.Y >= 0 && P.X < ClientSize_.X && P.Y < ClientSize_.Y; }

    // While a button is held, its implicit grab sends everything to the
    // window it was pressed on; otherwise the window sees what is over it.
    bool Delivered() const { return Grab_ == TGrab::Ours || (Grab_ == TGrab::None && InWindow(At_)); }

    void Record(TKind Kind, TMouseButton Button, bool Delivered) {
        Last_ = {Kind, Button, Held_, At_, Delivered, Host_.Position};
        if (Trace_) std::fprintf(stderr, "  %" PRIu64 ": %s\n", Index_, Describe(Last_).c_str());
    }

    void Move(TPoint P) {
        At_ = Confined(P);
        const bool Seen = Delivered();
        Record(TKind::Move, TMouseButton::Left, Seen);
        if (Seen) Deliver([&] { Driver_.Move(Event(TMouseButton::Left)); });
    }

    void Press(TMouseButton B) {
        if (Held_ == 0) Grab_ = InWindow(At_) ? TGrab::Ours : TGrab::Other;
        Held_ |= ButtonBit(B);
        const bool Seen = Delivered();
        Record(TKind::Press, B, Seen);
        if (!Seen) return;
        Deliver([&] { Driver_.Press(Event(B)); });
    }

    void Release(TMouseButton B) {
        Held_ &= ~ButtonBit(B);
        const bool Seen = Delivered();
        if (Held_ == 0) Grab_ = TGrab::None;
        Record(TKind::Release, B, Seen);
        if (!Seen) return;
        const bool WasRotating = Form_.Rotating();
        Deliver([&] { Driver_.Release(Event(B)); });
        Stats_.PanelDrags += WasRotating && !Form_.Rotating();
    }

    // Keys, a click on the channel or the thumb: the slider's position,
    // often 0 (where tilted rectangles fail) or unchanged.
    void Slide() {
        const unsigned Roll = Below(100);
        if (Roll < 30)
            Host_.Position = 0;
        else if (Roll < 50)
            Host_.Position = std::clamp(Host_.Position + Between(-3, 3), -1000, 1000);
        else if (Roll < 60) {
            // unchanged: a notification that moves nothing still redraws
        } else if (Roll < 70)
            Host_.Position = Below(2) ? -1000 : 1000;
        else
            Host_.Position = Between(-1000, 1000);
        Record(TKind::Slider, TMouseButton::Left, true);
        Deliver([&] { Driver_.SliderChanged(); });
    }

    // What the user does while the box is up goes to the box: the pointer
    // roams free, buttons go down and up (OK among them).
    void WhileBoxIsUp() {
        for (unsigned N = Below(4); N > 0; --N) {
            switch (Below(3)) {
                case 0: At_ = NextPoint(); break;
                case 1: Held_ |= static_cast<TMouseButtons>(1u << Below(3)); break;
                default: Held_ &= static_cast<TMouseButtons>(~(1u << Below(3))); break;
            }
        }
        if (Trace_) std::fprintf(stderr, "      error box: pointer at (%d, %d), held %u\n", At_.X, At_.Y, Held_);
    }

    // The event as a front end translates it: in the form's pixels and on the screen.
    TMouseEvent Event(TMouseButton Button) const { return {Button, Held_, At_, Screen(At_), 0}; }

    // Hands the core one event. After a box its grab is gone, and a restored
    // confinement pulls the pointer back into the panel.
    template <class F>
    void Deliver(F&& Call) {
        Host_.BeginEvent();
        const int Boxes = Host_.Boxes;
        Call();
        if (Host_.Boxes == Boxes) return;
        Grab_ = Held_ ? TGrab::Ours : TGrab::None;
        At_ = Confined(At_);
    }

    // ---- The invariants ----

    void Check() {
        for (const int32_t A : {Form_.AngleX(), Form_.AngleY(), Form_.AngleZ()})
            if (A < -359 || A > 359) Violated("a stored angle is " + std::to_string(A));

        const TBounds Area = BoundsOf(TControl::PaintBox1, Layout_);
        const auto* Bitmap = static_cast<const TTrackedRasterBitmap*>(Form_.Bitmap());
        if (Bitmap != Buffer_) Violated("the back buffer was replaced");
        if (Bitmap->Width() != Area.Width || Bitmap->Height() != Area.Height ||
            Bitmap->Raster().Width() != Area.Width || Bitmap->Raster().Height() != Area.Height)
            Violated("the back buffer is " + std::to_string(Bitmap->Width()) + "x" + std::to_string(Bitmap->Height()));
        if (Bitmap->Raster().Bytes().size() != size_t(Area.Width) * size_t(Area.Height) * 4)
            Violated("the back buffer changed its format");

        if (Form_.Rotating() != Host_.Clip.has_value())
            Violated(Form_.Rotating() ? "a panel drag goes on with the pointer free"
                                      : "the pointer is confined to " + Str(*Host_.Clip) + " with no panel drag");
        if (Host_.Clip) {
            const TControl Pressed = Driver_.Edge().DragPanel();
            const TRect Panel = Form_.ClientScreenRect(Pressed);
            if (*Host_.Clip != Panel)
                Violated("the pointer is confined to " + Str(*Host_.Clip) + ", not to " + ControlName(Pressed) + "'s " +
                         Str(Panel));
        }
        if (Form_.Rect() != LastRect_) {
            LastRect_ = Form_.Rect();
            ++Stats_.Selections;
            const TRect& R = LastRect_;
            for (int32_t V : {R.Left, R.Top, R.Right, R.Bottom}) {
                if (V > 1000000 || V < -1000000) {
                    ++Stats_.FarSelections;
                    break;
                }
            }
        }
    }

    enum class TGrab { None, Ours, Other };

    std::mt19937_64 Rng_;
    bool Trace_;
    TStats& Stats_;
    TLayout Layout_;
    TMonkeyHost Host_;
    TFormDriver Driver_{Host_, [](std::string_view Text) { return std::string(Text); }};
    TForm1& Form_ = Driver_.Form();
    const TBitmap* Buffer_ = nullptr;
    TPoint ClientSize_{};
    TRect LastRect_{0, 0, 1, 1};

    TPoint At_{0, 0};
    TMouseButtons Held_ = 0;
    TGrab Grab_ = TGrab::None;
    uint64_t Index_ = 0;
    TEvent Last_{};
};

bool Parse(const char* Arg, const char* Name, uint64_t& Value) {
    const size_t N = std::strlen(Name);
    if (std::strncmp(Arg, Name, N) != 0 || Arg[N] != '=') return false;
    char* End = nullptr;
    errno = 0;
    Value = std::strtoull(Arg + N + 1, &End, 10);
    if (errno || End == Arg + N + 1 || *End) {
        std::fprintf(stderr, "form1_monkey: %s wants a whole number, not \"%s\"\n", Name, Arg + N + 1);
        std::exit(2);
    }
    return true;
}

}  // namespace

int main(int Argc, char** Argv) {
    uint64_t Events = 100000, Seed = 1, RunLength = 1000;
    bool Trace = false;
    for (int I = 1; I < Argc; ++I) {
        if (Parse(Argv[I], "--events", Events) || Parse(Argv[I], "--seed", Seed) || Parse(Argv[I], "--run", RunLength))
            continue;
        if (std::strcmp(Argv[I], "--trace") == 0) {
            Trace = true;
            continue;
        }
        std::fprintf(stderr, "usage: %s [--events=N] [--seed=S] [--run=L] [--trace]\n", Argv[0]);
        return 2;
    }
    if (RunLength == 0) RunLength = 1;

    TStats Stats;
    uint64_t Done = 0;
    for (uint64_t K = 0; Done < Events; ++K) {
        const uint64_t RunSeed = Seed + K;
        const uint64_t Length = std::min(RunLength, Events - Done);
        if (Trace) std::fprintf(stderr, "run with seed %" PRIu64 "\n", RunSeed);
        uint64_t Index = 0;
        FirstViolation().reset();
        std::optional<TRun> Run;
        try {
            Run.emplace(RunSeed, Trace, Stats);
            for (; Index < Length; ++Index) Run->Step(Index);
            Run->Finish();
        } catch (const TViolation& Thrown) {
            const TViolation V{FirstViolation().value_or(Thrown.What)};
            std::fprintf(stderr,
                         "form1_monkey: FAILED at event %" PRIu64 " of the run with seed %" PRIu64
                         ": %s\n"
                         "  the event: %s\n"
                         "  replay: %s --seed=%" PRIu64 " --events=%" PRIu64 " --run=%" PRIu64 " --trace\n",
                         Index, RunSeed, V.What.c_str(),
                         Run ? Describe(Run->Last()).c_str() : "(the window's creation)", Argv[0], RunSeed, Index + 1,
                         RunLength);
            return 1;
        }
        Done += Length;
    }

    std::printf("form1_monkey: %" PRIu64 " events from seed %" PRIu64 " in runs of %" PRIu64
                ", every invariant held\n"
                "  %" PRIu64 " selections (%" PRIu64 " reaching past a million pixels), %" PRIu64
                " panel drags ended, %" PRIu64 " error boxes, %" PRIu64 " confinements restored after one\n",
                Stats.Events, Seed, RunLength, Stats.Selections, Stats.FarSelections, Stats.PanelDrags, Stats.Boxes,
                Stats.Restored);
    for (const auto& [Message, Count] : Stats.Errors) std::printf("  %8" PRIu64 "  %s\n", Count, Message.c_str());
    return 0;
}
