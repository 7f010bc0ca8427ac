// The Qt program under a long seeded stream of real X input: every error box
// answered as it comes, and afterwards the program alive, drawing correctly,
// silent about X errors and sanitizer findings, and the pointer free once the
// program is killed in the middle of a confined panel drag.
//
// ROTATE3D_STRESS_SEED and ROTATE3D_STRESS_EVENTS choose another stream; the
// seed in use is printed, and the stream is saved as an xdotool script.
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "EventStream.h"
#include "Session.h"

namespace e2e {

const TFrontEnd& FrontEnd() { return QtFrontEnd(); }

namespace {

using iRotate::TRect;
using rotate3d::TControl;

uint64_t FromEnvironment(const char* Name, uint64_t Default) {
    const char* Value = std::getenv(Name);
    return Value && *Value ? std::strtoull(Value, nullptr, 0) : Default;
}

// CPU time of a process's main thread, which handles every event; -1 when
// the system does not tell.
long long CpuNanoseconds(pid_t Pid) {
    std::ifstream In("/proc/" + std::to_string(Pid) + "/schedstat");
    long long Ns = -1;
    In >> Ns;
    return In ? Ns : -1;
}

class Stress : public Rotate3d {
protected:
    void SetUp() override {
        // Qt tells of X errors only in the debug output of its xcb category;
        // the program inherits this from here.
        setenv("QT_LOGGING_RULES", "qt.qpa.xcb.debug=true", 1);
        Rotate3d::SetUp();
    }

    // Until the program has used no CPU for a while: it has handled what
    // reached it, or sits in an error box. Only paces the stream, so a
    // program that never settles is not a failure here.
    void Settle() {
        const auto Deadline = Clock::now() + WaitTimeout;
        long long Last = CpuNanoseconds(App_.Pid());
        int Quiet = 0;
        while (Quiet < 3 && Clock::now() < Deadline && App_.Alive()) {
            std::this_thread::sleep_for(10ms);
            const long long Now = CpuNanoseconds(App_.Pid());
            Quiet = Now == Last && Now >= 0 ? Quiet + 1 : 0;
            if (Now < 0) std::this_thread::sleep_for(40ms), Quiet = 3;
            Last = Now;
        }
    }

    // The top-level windows captioned with the application title, but for the
    // main window (whose caption differs from the title only in case, which
    // the search ignores).
    std::vector<std::string> OpenBoxes() const {
        std::vector<std::string> Result;
        for (const std::string& W : Xdo_->WindowsNamed("Rotate3d"))
            if (W != Main_) Result.push_back(W);
        return Result;
    }

    bool AnyUp(const std::vector<std::string>& Boxes) const {
        const std::vector<std::string> Up = OpenBoxes();
        return std::any_of(Boxes.begin(), Boxes.end(),
                           [&](const std::string& B) { return std::find(Up.begin(), Up.end(), B) != Up.end(); });
    }

    // The pointer moves out to (2, 2) while Box is up. A box that a key of
    // the stream answered meanwhile (after which a panel drag confines the
    // pointer again) shows nothing either way.
    bool PointerFreeWhileUp(const std::string& Box) {
        const auto Deadline = Clock::now() + WaitTimeout;
        for (;;) {
            Xdo_->MoveTo(2, 2);
            const TPointerPos P = Xdo_->Pointer();
            if ((P.X == 2 && P.Y == 2) || !AnyUp({Box})) return true;
            if (Clock::now() > Deadline) return false;
            std::this_thread::sleep_for(50ms);
        }
    }

    // Answers every box that has come up, with Return, as a user would; once
    // they have gone, steps the slider once, off the distance 0 that may have
    // caused them: otherwise, with a panel drag still held, the next move
    // would only fail again. Returns how many boxes there were.
    int AnswerBoxes() {
        std::set<std::string> Answered;
        for (int Round = 0; Round < 20; ++Round) {
            Settle();
            const std::vector<std::string> Up = OpenBoxes();
            if (Up.empty()) return static_cast<int>(Answered.size());
            if (Answered.empty()) ScreenshotAll("first_box");
            for (const std::string& Box : Up) {
                EXPECT_TRUE(PointerFreeWhileUp(Box)) << "the pointer is held while an error box is up";
                // Not through TXdo: a key of the stream may have closed the box meanwhile.
                e2e::Run({XDOTOOL_PROGRAM, "windowfocus", "--sync", Box, "key", "Return"}, Server_->Display());
                Answered.insert(Box);
            }
            const auto Deadline = Clock::now() + WaitTimeout;
            while (AnyUp(Up) && Clock::now() < Deadline) std::this_thread::sleep_for(50ms);
            if (OpenBoxes().empty()) Keys("Page_Down");
        }
        ADD_FAILURE() << "error boxes keep coming: " << Answered.size() << " answered";
        return static_cast<int>(Answered.size());
    }
};

TEST_F(Stress, LongRandomInputThenACorrectPictureAndAFreePointerAfterAKill) {
    const uint64_t Seed = FromEnvironment("ROTATE3D_STRESS_SEED", 20261222);
    const int Events = static_cast<int>(FromEnvironment("ROTATE3D_STRESS_EVENTS", 10000));
    const TRect Window{Window_.X, Window_.Y, Window_.X + Window_.Width, Window_.Y + Window_.Height};
    const std::vector<TStreamBatch> Stream = EventStream(Seed, Events,
                                                         {{0, 0, 1280, 1024},
                                                          Window,
                                                          ScreenRect(TControl::PaintBox1),
                                                          ScreenRect(TControl::Panel1),
                                                          ScreenRect(TControl::Panel2),
                                                          ScreenRect(TControl::TrackBar1)});
    const std::string Script = Dir_ + "/stream.xdo";
    std::ofstream(Script) << AsScript(Stream);
    std::cout << "stream seed " << Seed << ", " << Events << " events, saved as " << Script
              << "\nto run it again: ROTATE3D_STRESS_SEED=" << Seed << " ROTATE3D_STRESS_EVENTS=" << Events
              << " ctest -R Stress\n";

    const auto Start = Clock::now();
    int Sent = 0, Boxes = 0;
    for (size_t N = 0; N < Stream.size(); ++N) {
        // Keys go to the window with the focus, which an answered box may have left elsewhere.
        std::vector<std::string> Args{"windowfocus", Main_};
        Args.insert(Args.end(), Stream[N].Args.begin(), Stream[N].Args.end());
        Xdo_->Do(Args);
        Sent += Stream[N].Events;
        Boxes += AnswerBoxes();
        ASSERT_TRUE(App_.Alive()) << "rotate3d " << App_.HowItEnded() << " after " << Sent << " events (line " << N + 1
                                  << " of " << Script << ")";
        // Whatever went wrong leaves a state the rest of the stream would only blur.
        ASSERT_FALSE(HasFailure()) << "after " << Sent << " events (line " << N + 1 << " of " << Script << ")";
    }
    std::cout << Sent << " events in " << Stream.size() << " batches, " << Boxes << " error boxes answered, "
              << std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - Start).count()
              << " s; rotate3d's main thread used " << CpuNanoseconds(App_.Pid()) / 1000000 << " ms of CPU\n";

    // A known end state: the slider at its far end, where nothing of the
    // drawing area can fail, and no panel drag held: a click where the pointer
    // is held (or in a panel, if it is free) ends one without drawing. The
    // stream's Tabs may have left the keyboard with another control: a click
    // on the slider gives it back.
    MoveTo(TControl::Panel1, {60, 60});
    Xdo_->Do({"click", "1"});
    Boxes += AnswerBoxes();
    MoveTo(TControl::TrackBar1, {2, 16});
    Xdo_->Do({"click", "1"});
    Boxes += AnswerBoxes();
    Keys("End");
    Boxes += AnswerBoxes();
    ASSERT_TRUE(PointerReaches(2, 2)) << "the pointer is still held after a click in the panel";

    const TRect R{50, 60, 230, 210};
    SelectRect(R, "after_stream");
    Drag(TControl::Panel2, {50, 50}, {62, 57});
    ASSERT_TRUE(WaitForTurn("after_stream_turned", {R, 36, 0, 21, 1000}));
    EXPECT_TRUE(OpenBoxes().empty());

    // Killed while a panel drag confines the pointer: the server must free it.
    const TRect Panel = ScreenRect(TControl::Panel1);
    MoveTo(TControl::Panel1, {60, 60});
    Xdo_->Down(1);
    ASSERT_TRUE(PointerConfinedTo(Panel)) << "the panel drag did not confine the pointer";
    ASSERT_EQ(kill(App_.Pid(), SIGKILL), 0);
    const auto Deadline = Clock::now() + WaitTimeout;
    while (App_.Alive() && Clock::now() < Deadline) std::this_thread::sleep_for(10ms);
    ASSERT_FALSE(App_.Alive()) << "SIGKILL did not end rotate3d";
    EXPECT_TRUE(PointerReaches(2, 2)) << "the pointer is still confined after rotate3d was killed";
    Xdo_->Up(1);

    const std::string Output = Log();
    for (const char* Bad : {"XCB error", "X Error", "AddressSanitizer", "LeakSanitizer", "runtime error:"})
        EXPECT_EQ(Output.find(Bad), std::string::npos) << "rotate3d printed \"" << Bad << "\":\n" << Output;
}

}  // namespace
}  // namespace e2e
