/*
 * Starts the program on a given desktop, finds where its window lies, and carries out the test
 * steps by comparing what was sent with what the program's protocol log says arrived. Begin must
 * come first: it sets the desktop, the log path and the origins Surface_ and Client_ that later
 * steps count from. View feeds new log text to Reader_, and nearly all waiting here is a poll of
 * View until the wanted state shows. End stops the program and lets go of the desktop, which the
 * caller owns.
 */
#include "WaylandSession.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "Session.h"

namespace wayland_test {

using e2e::Clock;
using e2e::TPointerPos;
using rotate3d::TControl;
using namespace std::chrono_literals;

// The assertions return from this function alone, so the caller has to look for a fatal failure
// before using the session. The steps build on each other: the window must be found before its
// drawing area can be checked against it.
void TWaylandSession::Begin(TDesktop& Desktop, const std::string& Dir, const std::vector<std::string>& Environment) {
    Desktop_ = &Desktop;
    Display_ = &Desktop;
    Dir_ = Dir;
    LogPath_ = Dir_ + "/rotate3d.log";
    // Reader_ and Read_ belong together and are reset together; an old offset would skip the start
    // of the new log.
    Reader_ = {};
    Read_ = 0;
    Screen_ = Desktop.ScreenSize();
    Window_ = Screen_;
    // A corner of the screen no window of the program covers.
    Outside_ = {Screen_.Width - 14, Screen_.Height - 13};
    CursorInShots_ = true;

    std::vector<std::string> Env = Desktop.ClientEnvironment();
    Env.emplace_back("QT_QPA_PLATFORM=wayland");
    // Makes libwayland write the requests and events that View reads; without it the wait for
    // MainSurface below could not end well.
    Env.emplace_back("WAYLAND_DEBUG=client");
    Env.emplace_back("LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS ":print_suppressions=0");
    Env.insert(Env.end(), Environment.begin(), Environment.end());
    App_.Start({ROTATE3D_PROGRAM}, Env, LogPath_);
    // Also ends when the program dies, so that the next assertion can report how it ended and what
    // it said.
    ASSERT_TRUE(WaitUntil([&] { return View().MainSurface.has_value() || !App_.Alive(); }, e2e::StartTimeout));
    ASSERT_TRUE(App_.Alive()) << "rotate3d " << App_.HowItEnded() << "\n" << Said();

    std::optional<TPos> Found = Desktop.PlaceWindow(App_.Pid());
    // Elsewhere, where the compositor put the window: the pointer over it
    // shows where on its surface it is.
    const auto FoundBy = Clock::now() + e2e::StartTimeout;
    // Tries points 80 pixels apart until one hits the window. If the pointer is sent to (340, 260)
    // and the program hears (40, 60) on its main surface, the surface begins at (300, 200).
    while (!Found && Clock::now() < FoundBy)
        for (int Y = 100; Y < Screen_.Height && !Found; Y += 80)
            for (int X = 100; X < Screen_.Width && !Found; X += 80) {
                MoveTo({X, Y});
                // Gives the move time to pass through the compositor into the log; read too early,
                // the view would still tell of the previous point.
                std::this_thread::sleep_for(30ms);
                const TProtocolView V = View();
                // A fractional position would give no whole-pixel origin, so such a point is
                // passed over and the search goes on.
                if (V.PointerOnMain() && V.X == std::floor(V.X) && V.Y == std::floor(V.Y))
                    Found = TPos{X - static_cast<int>(V.X), Y - static_cast<int>(V.Y)};
            }
    ASSERT_TRUE(Found) << "the window was found nowhere on the screen";
    Surface_ = {Found->X, Found->Y};

    const rotate3d::TBounds PaintBox = Bounds(TControl::PaintBox1);
    if (Desktop.HasPixels()) {
        // The drawing area, white, at its design place in the client area.
        MoveTo(Outside_);
        // The pointer has just been moved away so that its picture does not lie on the white area
        // being measured.
        std::optional<e2e::TGeometry> White;
        const auto ShownBy = Clock::now() + e2e::StartTimeout;
        while (Clock::now() < ShownBy && App_.Alive()) {
            const QImage S = Desktop.Screen(Dir_ + "/start.png", &ShotError_);
            if (!S.isNull()) White = e2e::FindWhiteArea(S);
            // A white area of another width may come from a window not yet fully painted, so
            // pictures are taken until the width fits or time runs out. The assertions below then
            // judge the last area found.
            if (White && White->Width == PaintBox.Width) break;
            std::this_thread::sleep_for(50ms);
        }
        ASSERT_TRUE(White) << "no white drawing area; " << Dir_ << "/start.png " << ShotError_;
        ASSERT_EQ(White->Width, PaintBox.Width);
        ASSERT_EQ(White->Height, PaintBox.Height);
        // The design place inside the client area is subtracted from the place on the screen:
        // white found at X 310 with a design Left of 10 puts the client area at 300.
        Client_ = {White->X - PaintBox.Left, White->Y - PaintBox.Top};
        // Where the compositor draws the decoration, the client area is the whole surface.
        if (View().ServerDecoration) {
            EXPECT_EQ(Client_.X, Surface_.X) << "the drawing area is not at its design place in the window";
            EXPECT_EQ(Client_.Y, Surface_.Y) << "the drawing area is not at its design place in the window";
        }
    } else {
        // No pixels: the compositor must draw the decoration, so that the
        // client area is the whole surface.
        ASSERT_TRUE(View().ServerDecoration) << "the window has a decoration of Qt's, and no pixels show where";
        Client_ = Surface_;
    }
    MoveTo(Outside_);
}

// The filter passed to StopProgram drops lines that begin with a bracket, which leaves the
// program's own output. The desktop pointers are cleared after the program has stopped; Keys and
// the other steps that use Display_ must not be called from then on.
void TWaylandSession::End(bool Failed) {
    StopProgram(Failed, [](const std::string& Log) {
        // The protocol log's lines begin with their time in brackets.
        std::istringstream In(Log);
        std::string Line, Out;
        while (std::getline(In, Line))
            if (Line.rfind('[', 0) != 0) Out += Line + "\n";
        return Out;
    });
    Display_ = nullptr;
    Desktop_ = nullptr;
}

// Reads only what was added since the last call: with Read_ at 1000 and a log of 1500 bytes it
// takes 500 and moves Read_ to 1500. A line cut off at the end waits inside Reader_, so the offset
// may lie in the middle of a line. The reader and offset are mutable because const steps poll
// through here.
TProtocolView TWaylandSession::View() const {
    std::ifstream In(LogPath_, std::ios::binary);
    In.seekg(Read_);
    const std::string More(std::istreambuf_iterator<char>(In), {});
    Read_ += static_cast<std::streamoff>(More.size());
    Reader_.Read(More);
    return Reader_.View();
}

// Goes through the whole log anew on each call and keeps the lines that start with "rotate3d: ".
std::string TWaylandSession::Said() const {
    std::istringstream In(Log());
    std::string Line, Out;
    while (std::getline(In, Line))
        if (Line.rfind("rotate3d: ", 0) == 0) Out += Line + "\n";
    return Out;
}

// Counts the presses that arrive from here on and sends again just what is missing: with Repeat 3
// and 2 arrived, one more goes out.
void TWaylandSession::Keys(const std::string& Key, int Repeat) const {
    const std::optional<TKeyName> K = KeyNamed(Key);
    ASSERT_TRUE(K) << "no key " << Key;
    // View returns a copy, so asking for a code not yet pressed gives 0 and adds nothing to the
    // reader's own map.
    const int Before = View().KeyPresses[K->Code];
    int Arrived = 0;
    // Lies so far back that the first poll sends at once; later ones leave 300 ms for presses to
    // arrive.
    auto Sent = Clock::time_point{};
    const bool All = WaitUntil(
        [&] {
            Arrived = View().KeyPresses[K->Code] - Before;
            if (Arrived >= Repeat) return true;
            if (Clock::now() - Sent > 300ms) {
                EXPECT_TRUE(Display_->Keys(Key, Repeat - Arrived)) << Display_->Error();
                Sent = Clock::now();
            }
            return false;
        },
        e2e::WaitTimeout);
    ASSERT_TRUE(All) << Arrived << " of " << Repeat << " " << Key << " presses arrived";
    // Presses that were merely late and not lost can add up to more than Repeat after a second
    // sending; that fails here.
    ASSERT_EQ(Arrived, Repeat) << Key << " presses";
}

std::optional<TPointerPos> TWaylandSession::Pointer() const {
    const TProtocolView V = View();
    if (!V.PointerOnMain()) return std::nullopt;
    // Floor rounds down on both sides of zero, where a cast would round towards it: 40.5 on a
    // surface at 300 gives 340, and -0.5 gives 299.
    return TPointerPos{Surface_.X + static_cast<int>(std::floor(V.X)), Surface_.Y + static_cast<int>(std::floor(V.Y))};
}

// Want may differ from To, and both coordinates must match exactly. Each try repeats the whole
// move and gives the log 50 ms to catch up.
bool TWaylandSession::MovesTo(TPointerPos To, TPointerPos Want) const {
    return WaitUntil(
        [&] {
            MoveTo({To.X - 5, To.Y});
            MoveTo(To);
            std::this_thread::sleep_for(50ms);
            const std::optional<TPointerPos> P = Pointer();
            return P && P->X == Want.X && P->Y == Want.Y;
        },
        e2e::WaitTimeout);
}

bool TWaylandSession::ConfinedTo(const iRotate::TRect&) {
    // A confinement asked for while the pointer is outside the region holds
    // on KWin only once the program asks again from inside, on a hand's next
    // move: a pixel there and back where the compositor has relative moves.
    int Step = 1;
    // Starting the clock now gives the compositor 200 ms to confirm by itself before the first
    // nudge. Step then changes sign each time, so the pointer ends at most one pixel from where it
    // was.
    auto Moved = Clock::now();
    return WaitUntil(
        [&] {
            if (View().Confined) return true;
            if (Display_->HasRelativeMoves() && Clock::now() - Moved > 200ms) {
                Display_->MoveBy(Step, 0, 1);
                Step = -Step;
                Moved = Clock::now();
            }
            return false;
        },
        e2e::WaitTimeout);
}

bool TWaylandSession::BoxComesUp(Clock::duration Timeout) {
    // More than one toplevel means a box beside the main window. The wait also ends if the program
    // dies, and the second check turns that into false.
    return WaitUntil([&] { return View().Windows > 1 || !App_.Alive(); }, Timeout) && App_.Alive();
}

::testing::AssertionResult TWaylandSession::BoxGoes() const {
    // Exactly one window must be left, the main one; a count of 0 does not pass as the box having
    // gone.
    if (WaitUntil([&] { return View().Windows == 1; }, e2e::WaitTimeout)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the box is still up";
}

::testing::AssertionResult TWaylandSession::AnswerBox() {
    // Returns once the press has reached the program. If it never does, Keys records a fatal
    // failure, but this function still goes on to BoxGoes.
    Keys("Return");
    return BoxGoes();
}

}  // namespace wayland_test
