#include "EventStream.h"

#include <algorithm>
#include <random>

namespace e2e {

namespace {

using iRotate::TRect;

struct TPos {
    int X, Y;
};

bool Inside(const TRect& R, TPos P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }

// Draws by plain modulo of a fixed engine, so a seed names the same stream
// with any standard library.
class TDice {
public:
    explicit TDice(uint64_t Seed) : Engine_(Seed) {}
    int Below(int N) { return static_cast<int>(Engine_() % static_cast<uint64_t>(N)); }
    int Between(int Low, int High) { return Low + Below(High - Low + 1); }
    bool Chance(int Percent) { return Below(100) < Percent; }
    TPos In(const TRect& R) { return {Between(R.Left, R.Right - 1), Between(R.Top, R.Bottom - 1)}; }

private:
    std::mt19937_64 Engine_;
};

// The slider's keys, and a few the window has no use for.
const char* const SliderKeys[] = {"Left", "Right", "Up", "Down", "Page_Up", "Page_Down", "Home", "End"};
const char* const OtherKeys[] = {"Tab", "Return", "space", "Escape", "a"};

class TStreamWriter {
public:
    TStreamWriter(uint64_t Seed, const TStreamTargets& T) : Dice_(Seed), T_(T), At_{T.Window.Left, T.Window.Top} {}

    std::vector<TStreamBatch> Write(int Events, int BatchEvents) {
        // Three runs to 0 in every stream, at places of the seed's choosing.
        const int Quarter = std::max(Events / 4, 1);
        int NextZero = Dice_.Between(Quarter / 2, Quarter);
        while (Total_ < Events) {
            if (Total_ >= NextZero && NextZero < 3 * Quarter + Quarter / 2) {
                ToZero();
                NextZero += Quarter;
            }
            Gesture();
            if (Batch_.Events >= BatchEvents) Cut();
        }
        Cut();
        return std::move(Stream_);
    }

private:
    // Where gestures begin: mostly the controls, now and then the face or off the window.
    TPos Somewhere() {
        const int Roll = Dice_.Below(100);
        if (Roll < 35) return Dice_.In(T_.PaintBox);
        if (Roll < 55) return Dice_.In(T_.Panel1);
        if (Roll < 75) return Dice_.In(T_.Panel2);
        if (Roll < 85) return Dice_.In(T_.TrackBar);
        if (Roll < 90) {
            for (int Try = 0; Try < 20; ++Try) {
                const TPos P = Dice_.In(T_.Window);
                if (!Inside(T_.PaintBox, P) && !Inside(T_.Panel1, P) && !Inside(T_.Panel2, P) &&
                    !Inside(T_.TrackBar, P))
                    return P;
            }
        }
        return OffTheWindow();
    }

    TPos OffTheWindow() {
        for (;;) {
            const TPos P = Dice_.In(T_.Screen);
            if (!Inside(T_.Window, P)) return P;
        }
    }

    // A small step of a hand on the mouse, or now and then a jump elsewhere.
    TPos Next() {
        if (Dice_.Chance(15)) return Somewhere();
        const TPos P{At_.X + Dice_.Between(-12, 12), At_.Y + Dice_.Between(-12, 12)};
        return {std::clamp(P.X, T_.Screen.Left, T_.Screen.Right - 1),
                std::clamp(P.Y, T_.Screen.Top, T_.Screen.Bottom - 1)};
    }

    void Move(TPos P) {
        Add({"mousemove", std::to_string(P.X), std::to_string(P.Y)}, 1);
        At_ = P;
    }
    void Down(int Button) { Add({"mousedown", std::to_string(Button)}, 1); }
    void Up(int Button) { Add({"mouseup", std::to_string(Button)}, 1); }
    void Keys(const std::vector<std::string>& Names, int Repeat = 1) {
        std::vector<std::string> Args{"key", "--delay", "0"};
        if (Repeat > 1) Args.insert(Args.end(), {"--repeat", std::to_string(Repeat)});
        Args.insert(Args.end(), Names.begin(), Names.end());
        Add(Args, 2 * Repeat * static_cast<int>(Names.size()));
    }
    std::string AnyKey() {
        return Dice_.Chance(90) ? SliderKeys[Dice_.Below(std::size(SliderKeys))]
                                : OtherKeys[Dice_.Below(std::size(OtherKeys))];
    }
    int AnyButton() {
        const int Roll = Dice_.Below(100);
        return Roll < 60 ? 1 : Roll < 85 ? 3 : 2;
    }

    void Gesture() {
        const int Roll = Dice_.Below(1000);
        if (Roll < 500) return Drag();
        if (Roll < 650) {  // hovering
            for (int N = Dice_.Between(2, 10); N > 0; --N) Move(Next());
            return;
        }
        if (Roll < 760) {  // a click, now and then a double one
            Move(Somewhere());
            const int Button = AnyButton();
            for (int N = Dice_.Chance(20) ? 2 : 1; N > 0; --N) {
                Down(Button);
                Up(Button);
            }
            return;
        }
        std::vector<std::string> Names;
        for (int N = Dice_.Between(1, 8); N > 0; --N) Names.push_back(AnyKey());
        Keys(Names);
    }

    // Press, moves (with a key or a second button now and then), release,
    // which may happen anywhere: the moves wander off the control.
    void Drag() {
        Move(Somewhere());
        const int Button = AnyButton();
        Down(Button);
        int Second = 0;
        for (int N = Dice_.Between(1, 25); N > 0; --N) {
            Move(Next());
            if (Dice_.Chance(4)) Keys({AnyKey()});
            if (!Second && Dice_.Chance(3)) {
                Second = Button % 3 + 1;
                Down(Second);
            } else if (Second && Dice_.Chance(20)) {
                Up(Second);
                Second = 0;
            }
        }
        Up(Button);
        if (Second) Up(Second);
    }

    // The slider run to 0 from one end, a page at a time, after a new
    // rectangle, one of three ways in turn: after a small turn about X, so
    // that reaching 0 fails; with angles 0, so that reaching 0 is fine,
    // followed by a panel drag that fails while its button is held; or after
    // a small turn, stopping a page short and taking the last page during a
    // rectangle drag.
    void ToZero() {
        Cut();
        const int Way = Runs_++ % 3;
        const TPos From = Dice_.In(Shrunk(T_.PaintBox, 40));
        Move(From);
        Down(1);
        Move({From.X + Dice_.Between(10, 40), From.Y + Dice_.Between(10, 40)});
        Up(1);
        if (Way != 1) {
            const TPos P = Dice_.In(Shrunk(PanelOf(), 20));
            Move(P);
            Down(1);
            Move({P.X + Dice_.Between(1, 5), P.Y});
            Up(1);
        }
        // Page Down goes towards the maximum, Page Up towards the minimum.
        const bool Rising = Dice_.Chance(50);
        Keys({Rising ? "Home" : "End"});
        Keys({Rising ? "Page_Down" : "Page_Up"}, Way == 2 ? 499 : 500);
        if (Way == 1) {
            const TPos P = Dice_.In(Shrunk(PanelOf(), 20));
            const int Button = AnyButton();
            Move(P);
            Down(Button);
            for (int N = Dice_.Between(2, 10); N > 0; --N) Move({P.X + N * (Dice_.Chance(50) ? 1 : -1), P.Y});
            Up(Button);
            Move(OffTheWindow());  // the hand moves on before the box is up
        } else if (Way == 2) {
            const TPos P = Dice_.In(Shrunk(T_.PaintBox, 40));
            Move(P);
            Down(1);
            Move({P.X + 30, P.Y + 20});
            Keys({Rising ? "Page_Down" : "Page_Up"});
            Move({P.X + 35, P.Y + 25});
            Up(1);
        }
        Cut();
    }

    const TRect& PanelOf() { return Dice_.Chance(50) ? T_.Panel1 : T_.Panel2; }
    static TRect Shrunk(const TRect& R, int By) { return {R.Left + By, R.Top + By, R.Right - By, R.Bottom - By}; }

    void Add(const std::vector<std::string>& Args, int Events) {
        Batch_.Args.insert(Batch_.Args.end(), Args.begin(), Args.end());
        Batch_.Events += Events;
        Total_ += Events;
    }
    void Cut() {
        if (Batch_.Events == 0) return;
        Stream_.push_back(std::move(Batch_));
        Batch_ = {};
    }

    TDice Dice_;
    TStreamTargets T_;
    TPos At_;
    int Total_ = 0;
    int Runs_ = 0;
    TStreamBatch Batch_;
    std::vector<TStreamBatch> Stream_;
};

}  // namespace

std::vector<TStreamBatch> EventStream(uint64_t Seed, int Events, const TStreamTargets& Targets, int BatchEvents) {
    return TStreamWriter(Seed, Targets).Write(Events, BatchEvents);
}

std::string AsScript(const std::vector<TStreamBatch>& Stream) {
    std::string Script;
    for (const TStreamBatch& B : Stream) {
        for (const std::string& A : B.Args) Script += A + " ";
        Script.back() = '\n';
    }
    return Script;
}

}  // namespace e2e
