// The Windows program's command line under Wine: help and the version in a
// box, anything else refused in one, and each box's end the program's end,
// with no window of its own.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CommandLine.h"
#include "Harness.h"
#include "Session.h"
#include "Win32FrontEnd.h"

namespace e2e {

namespace {

// How Wine's trace writes a text (debugstr_w): escaped, a character beyond
// ASCII (the texts have two-byte UTF-8 ones only, the no-break space) as four
// hex digits, and cut short after so many characters, the cut marked by "..."
// after the closing quote.
std::string Traced(const std::string& Text) {
    std::string Out;
    for (size_t I = 0; I < Text.size(); ++I) {
        const auto C = static_cast<unsigned char>(Text[I]);
        if (C == '\n') {
            Out += "\\n";
        } else if (C == '\\' || C == '"') {
            Out += std::string("\\") + static_cast<char>(C);
        } else if ((C & 0xE0) == 0xC0 && I + 1 < Text.size()) {
            const unsigned Code = ((C & 0x1Fu) << 6) | (static_cast<unsigned char>(Text[++I]) & 0x3Fu);
            char Hex[8];
            std::snprintf(Hex, sizeof Hex, "\\%04x", Code);
            Out += Hex;
        } else {
            Out += static_cast<char>(C);
        }
    }
    return Out;
}

struct BoxCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Text;
    int Status;
};

void PrintTo(const BoxCase& C, std::ostream* Out) { *Out << C.Name; }

class WindowsCommandLine : public testing::TestWithParam<BoxCase> {};

TEST_P(WindowsCommandLine, IsAnsweredInABoxThatEndsTheProgram) {
    const BoxCase& C = GetParam();
    const std::string Dir = TestDir();
    const TXServer Server(Dir + "/Xvfb.log");
    const TXdo Xdo(Server.Display());
    std::vector<std::string> Env = WineEnvironment();
    Env.push_back("DISPLAY=" + Server.Display());
    std::vector<std::string> Argv{"wine", ROTATE3D_WIN32_EXE};
    Argv.insert(Argv.end(), C.Arguments.begin(), C.Arguments.end());
    const std::string LogPath = Dir + "/rotate3d.exe.log";
    TChild App;
    App.Start(Argv, Env, LogPath);

    // The box carries the application title, as the main window would its caption.
    std::vector<std::string> Up;
    const auto Deadline = Clock::now() + StartTimeout;
    while (Up.empty() && Clock::now() < Deadline && App.Alive()) {
        std::this_thread::sleep_for(100ms);
        Up = Xdo.WindowsNamed("rotate3d");
    }
    ASSERT_EQ(Up.size(), 1u) << "no box, or more than one window (" << App.HowItEnded() << "); see " << LogPath;
    const auto Said = [&] {
        std::ifstream In(LogPath);
        return Win32FrontEnd().BoxMessages(std::string(std::istreambuf_iterator<char>(In), {})).value();
    };
    std::vector<std::string> Messages = Said();
    while (Messages.empty() && Clock::now() < Deadline) {
        std::this_thread::sleep_for(50ms);
        Messages = Said();
    }
    ASSERT_EQ(Messages.size(), 1u) << "the window is no message box; see " << LogPath;
    const std::string Expected = Traced(C.Text);
    // The trace keeps a long text's start only, but at least its first line.
    EXPECT_TRUE(Expected.starts_with(Messages.front()) &&
                Messages.front().size() >= std::min<size_t>(Expected.size(), 40))
        << "the box says \"" << Messages.front() << "\"\nnot \"" << Expected << "\"";

    Xdo.Focus(Up.front());
    Xdo.Key("Return");
    const auto Ended = Clock::now() + WaitTimeout;
    while (App.Alive() && Clock::now() < Ended) std::this_thread::sleep_for(50ms);
    EXPECT_EQ(App.HowItEnded(), "exited with status " + std::to_string(C.Status));
    App.Stop();
    Win32FrontEnd().CleanUp();
}

using rotate3d::TConventions;

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsCommandLine,
    testing::Values(
        BoxCase{"Help", {"--help"}, rotate3d::UsageText(TConventions::Windows), 0},
        BoxCase{"ShortHelp", {"-h"}, rotate3d::UsageText(TConventions::Windows), 0},
        BoxCase{"WindowsHelp", {"/?"}, rotate3d::UsageText(TConventions::Windows), 0},
        BoxCase{"Version", {"--version"}, ROTATE3D_VERSION_TEXT, 0},
        BoxCase{"Nonsense", {"nonsense-arg"}, rotate3d::RefusalText("nonsense-arg", TConventions::Windows), 2},
        BoxCase{
            "HelpBesideNonsense", {"--help", "-reverse"}, rotate3d::RefusalText("-reverse", TConventions::Windows), 2}),
    [](const testing::TestParamInfo<BoxCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace e2e
