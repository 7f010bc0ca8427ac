// The Qt program's command line and start-up without a display, run for
// real: what it prints where, and how it ends.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Harness.h"

namespace e2e {

namespace {

// Every variable that could lead Qt to a display, unset unless a case sets it.
const std::vector<std::string> DisplayVariables{"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                                                "XDG_SESSION_TYPE"};

std::string Lines(const std::string& Text) {
    size_t N = 0;
    for (const char C : Text) N += C == '\n';
    return std::to_string(N) + " lines";
}

std::string Described(const TOutcome& R) {
    return "status " + std::to_string(R.Status) + (R.Signal ? std::string(", signal ") + strsignal(R.Signal) : "") +
           (R.TimedOut ? ", timed out" : "") + "\nstdout:\n" + R.Out + "\nstderr:\n" + R.Err;
}

struct ArgumentCase {
    const char* Name;
    std::vector<std::string> Arguments;
    int Status;
    std::string Out;  // the whole of standard output, or its start when it ends in "..."
    std::string Err;  // the whole of standard error
};

void PrintTo(const ArgumentCase& C, std::ostream* Out) { *Out << C.Name; }

class CommandLine : public testing::TestWithParam<ArgumentCase> {};

// No display is set, so a program that went on to open its window would
// fail, not show one.
TEST_P(CommandLine, IsAnsweredWithoutAWindow) {
    const ArgumentCase& C = GetParam();
    std::vector<std::string> Argv{ROTATE3D_PROGRAM};
    Argv.insert(Argv.end(), C.Arguments.begin(), C.Arguments.end());
    const TOutcome R = RunApart(Argv, DisplayVariables, {});
    EXPECT_EQ(R.Status, C.Status) << Described(R);
    EXPECT_EQ(R.Signal, 0) << Described(R);
    if (C.Out.size() > 3 && C.Out.ends_with("..."))
        EXPECT_TRUE(R.Out.starts_with(C.Out.substr(0, C.Out.size() - 3))) << Described(R);
    else
        EXPECT_EQ(R.Out, C.Out) << Described(R);
    EXPECT_EQ(R.Err, C.Err) << Described(R);
}

std::string Refused(const std::string& Argument) {
    return "rotate3d: unknown argument '" + Argument + "'; see 'rotate3d --help'\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    testing::Values(ArgumentCase{"Help", {"--help"}, 0, "Usage: rotate3d [--help | --version]\n...", ""},
                    ArgumentCase{"ShortHelp", {"-h"}, 0, "Usage: rotate3d [--help | --version]\n...", ""},
                    ArgumentCase{"Version", {"--version"}, 0, ROTATE3D_VERSION_TEXT "\n", ""},
                    ArgumentCase{"Nonsense", {"nonsense-arg"}, 2, "", Refused("nonsense-arg")},
                    // Qt's own options, which once mirrored the slider or aborted.
                    ArgumentCase{"Reverse", {"-reverse"}, 2, "", Refused("-reverse")},
                    ArgumentCase{"Platform", {"-platform", "nonsense"}, 2, "", Refused("-platform")},
                    ArgumentCase{"Display", {"-display", ":999"}, 2, "", Refused("-display")},
                    ArgumentCase{"HelpBesideNonsense", {"--help", "nonsense-arg"}, 2, "", Refused("nonsense-arg")}),
    [](const testing::TestParamInfo<ArgumentCase>& Info) { return std::string(Info.param.Name); });

TEST(CommandLineHelp, NamesTheEnvironmentItReads) {
    const TOutcome R = RunApart({ROTATE3D_PROGRAM, "--help"}, DisplayVariables, {});
    ASSERT_EQ(R.Status, 0) << Described(R);
    for (const char* Name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "Xft.dpi", "QT_ENABLE_HIGHDPI_SCALING"})
        EXPECT_NE(R.Out.find(Name), std::string::npos) << Name << " missing:\n" << R.Out;
}

// As GNU tools do: an answer the output did not take is no success.
TEST(CommandLineHelp, WrittenToAFullDeviceFailsWithStatusOneAndSaysWhy) {
    for (const char* Argument : {"--help", "--version"}) {
        const TOutcome R = RunApart({"/bin/sh", "-c", R"(exec "$0" "$1" >/dev/full)", ROTATE3D_PROGRAM, Argument},
                                    DisplayVariables, {});
        EXPECT_EQ(R.Status, 1) << Argument << "\n" << Described(R);
        EXPECT_EQ(R.Err, "rotate3d: write error: No space left on device\n") << Argument << "\n" << Described(R);
    }
}

struct DisplayCase {
    const char* Name;
    std::vector<std::string> Set;
    std::string Reason;  // what the one line must say after "cannot open the display"
};

void PrintTo(const DisplayCase& C, std::ostream* Out) { *Out << C.Name; }

class NoDisplay : public testing::TestWithParam<DisplayCase> {};

// One line in the program's words and status 1: no abort, no core dump, and
// none of Qt's own lines.
TEST_P(NoDisplay, SaysSoInOneLineAndEndsWithStatusOne) {
    const DisplayCase& C = GetParam();
    // A runtime directory of its own, as a session has, where a Wayland socket would be.
    char Runtime[] = "/tmp/rotate3d-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(Runtime), nullptr);
    std::vector<std::string> Set = C.Set;
    Set.push_back(std::string("XDG_RUNTIME_DIR=") + Runtime);
    const TOutcome R = RunApart({ROTATE3D_PROGRAM}, DisplayVariables, Set);
    rmdir(Runtime);
    EXPECT_EQ(R.Signal, 0) << Described(R);
    EXPECT_EQ(R.Status, 1) << Described(R);
    EXPECT_EQ(R.Out, "") << Described(R);
    EXPECT_TRUE(R.Err.starts_with("rotate3d: cannot open the display")) << Described(R);
    EXPECT_NE(R.Err.find(C.Reason), std::string::npos) << Described(R);
    EXPECT_EQ(Lines(R.Err), "1 lines") << Described(R);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoDisplay,
    testing::Values(DisplayCase{"NoneAtAll", {}, "display"},
                    DisplayCase{"AnXServerThatIsNotThere", {"DISPLAY=:999", "QT_QPA_PLATFORM=xcb"}, ":999"},
                    DisplayCase{"AWaylandCompositorThatIsNotThere",
                                {"WAYLAND_DISPLAY=wayland-999", "QT_QPA_PLATFORM=wayland"},
                                "wl_display"},
                    // Qt tries each platform of a list in turn.
                    DisplayCase{"NoneOfAList",
                                {"DISPLAY=:999", "WAYLAND_DISPLAY=wayland-999", "QT_QPA_PLATFORM=wayland;xcb"},
                                "wl_display"},
                    // The environment still reaches Qt: it looked for the platform named.
                    DisplayCase{"APlatformThatDoesNotExist", {"QT_QPA_PLATFORM=nonsense"}, "nonsense"}),
    [](const testing::TestParamInfo<DisplayCase>& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace e2e
