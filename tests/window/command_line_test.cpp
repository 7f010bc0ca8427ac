/*
 * Checks the command line from its arguments to the exit status, and the texts the program shows
 * on the way. Arguments are parsed under the Unix or the Windows conventions into a command and
 * the refused argument, if there is one; an answer is made from these and written to one of two
 * streams, and the write gives the status to end with. The later tests look at the texts
 * themselves: version, refusal, display failure and usage, then the accessible names and
 * descriptions of the controls. Most texts are searched for phrases they must or must not hold, so
 * their other wording can change freely.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Layout.h"

using namespace rotate3d;

namespace {

// One command line and what parsing it must give. Refused is empty where nothing is refused, but
// also where the refused argument is itself the empty string, so only Command tells the two apart.
struct ArgumentsCase {
    std::vector<std::string> Arguments;
    TConventions Conventions;
    TCommand Command;
    std::string Refused;
};

class CommandLines : public testing::TestWithParam<ArgumentsCase> {};

// Both fields are compared in each case: an accepted line must also leave Refused empty.
TEST_P(CommandLines, RunOnlyWithoutArgumentsAndRefuseAnyTheyDoNotKnow) {
    const ArgumentsCase& C = GetParam();
    const TCommandLine Line = ParseCommandLine(C.Arguments, C.Conventions);
    EXPECT_EQ(Line.Command, C.Command);
    EXPECT_EQ(Line.Refused, C.Refused);
}

constexpr TConventions Unix = TConventions::Unix;
constexpr TConventions Windows = TConventions::Windows;

// The first unknown argument is the one reported: of "--version", "-x", "-y" the first is known,
// so "-x" is named and "-y" is not. The cases have no name generator, so GoogleTest numbers them
// by position, and a case put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLines,
    testing::Values(
        ArgumentsCase{{}, Unix, TCommand::Run, ""}, ArgumentsCase{{}, Windows, TCommand::Run, ""},
        ArgumentsCase{{"--help"}, Unix, TCommand::Help, ""}, ArgumentsCase{{"-h"}, Unix, TCommand::Help, ""},
        ArgumentsCase{{"--version"}, Unix, TCommand::Version, ""},
        ArgumentsCase{{"--help"}, Windows, TCommand::Help, ""}, ArgumentsCase{{"/?"}, Windows, TCommand::Help, ""},
        ArgumentsCase{{"--version"}, Windows, TCommand::Version, ""},
        // "/?" is a path where paths start with "/".
        ArgumentsCase{{"/?"}, Unix, TCommand::Refuse, "/?"},
        ArgumentsCase{{"nonsense-arg"}, Unix, TCommand::Refuse, "nonsense-arg"},
        ArgumentsCase{{"nonsense-arg"}, Windows, TCommand::Refuse, "nonsense-arg"},
        // Qt's own options are not passed on to it.
        ArgumentsCase{{"-reverse"}, Unix, TCommand::Refuse, "-reverse"},
        ArgumentsCase{{"-platform", "nonsense"}, Unix, TCommand::Refuse, "-platform"},
        ArgumentsCase{{"-display", ":999"}, Unix, TCommand::Refuse, "-display"},
        ArgumentsCase{{"--platform=xcb"}, Unix, TCommand::Refuse, "--platform=xcb"},
        // Near misses are no abbreviations.
        ArgumentsCase{{"--hel"}, Unix, TCommand::Refuse, "--hel"},
        ArgumentsCase{{"-help"}, Unix, TCommand::Refuse, "-help"},
        ArgumentsCase{{"--HELP"}, Unix, TCommand::Refuse, "--HELP"},
        ArgumentsCase{{"-v"}, Unix, TCommand::Refuse, "-v"},
        ArgumentsCase{{"--version=2"}, Unix, TCommand::Refuse, "--version=2"},
        ArgumentsCase{{""}, Unix, TCommand::Refuse, ""}, ArgumentsCase{{"--"}, Unix, TCommand::Refuse, "--"},
        // One unknown argument refuses the whole line, wherever it stands.
        ArgumentsCase{{"--help", "nonsense-arg"}, Unix, TCommand::Refuse, "nonsense-arg"},
        ArgumentsCase{{"nonsense-arg", "--version"}, Unix, TCommand::Refuse, "nonsense-arg"},
        ArgumentsCase{{"--version", "-x", "-y"}, Windows, TCommand::Refuse, "-x"},
        // Help wins over the version, in either order.
        ArgumentsCase{{"--version", "--help"}, Unix, TCommand::Help, ""},
        ArgumentsCase{{"--help", "--version"}, Unix, TCommand::Help, ""},
        ArgumentsCase{{"--version", "--version"}, Unix, TCommand::Version, ""}));

// A calling script can tell the endings apart: zero for an answer that was asked for, and two
// different non-zero values for a refusal and for a display that does not open.
TEST(CommandLineStatus, HelpAndVersionSucceedARefusalDoesNot) {
    EXPECT_EQ(ExitStatusOf(TCommand::Help), 0);
    EXPECT_EQ(ExitStatusOf(TCommand::Version), 0);
    EXPECT_EQ(ExitStatusOf(TCommand::Refuse), RefusedStatus);
    EXPECT_NE(RefusedStatus, 0);
    EXPECT_NE(DisplayFailureStatus, 0);
    EXPECT_NE(DisplayFailureStatus, RefusedStatus);
}

// An answer's command line with the full contents expected on both streams, so text on the wrong
// stream fails as well. Name becomes part of the test's name and may hold only letters, digits and
// underscores.
struct TAnswerCase {
    const char* Name;
    TCommandLine Line;
    std::string Out, Err;  // what the streams read after it
    int Status;
};

// ROTATE3D_VERSION_TEXT is joined to "\n" as neighbouring literals, so it must expand to a string
// literal.
const TAnswerCase AnswerCases[] = {
    {"VersionOnTheOutput", {TCommand::Version, ""}, ROTATE3D_VERSION_TEXT "\n", "", 0},
    {"RefusalOnTheErrorOutput",
     {TCommand::Refuse, "-x"},
     "",
     "rotate3d: unknown argument '-x'; see 'rotate3d --help'\n",
     RefusedStatus},
};

class Answering : public testing::TestWithParam<TAnswerCase> {};

// Each answer is a line of its own on its stream, however its text ends.
TEST_P(Answering, WritesOneLineToItsStreamAndEndsWithItsStatus) {
    const TAnswerCase& C = GetParam();
    // tmpfile opens for binary update: what is written can be read back through the same stream,
    // line breaks unchanged, and the file goes away when it is closed.
    std::FILE* Out = std::tmpfile();
    std::FILE* Err = std::tmpfile();
    ASSERT_TRUE(Out && Err);
    EXPECT_EQ(WriteAnswer(AnswerTo(C.Line, TConventions::Unix), Out, Err), C.Status);
    // The rewind is required between writing to a stream and reading from it. Ch is an int so that
    // EOF stays distinct from every byte value. The stream is closed at the end, so Read may be
    // called only once for each.
    const auto Read = [](std::FILE* F) {
        std::rewind(F);
        std::string Text;
        for (int Ch; (Ch = std::fgetc(F)) != EOF;) Text += static_cast<char>(Ch);
        std::fclose(F);
        return Text;
    };
    EXPECT_EQ(Read(Out), C.Out);
    EXPECT_EQ(Read(Err), C.Err);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, Answering, testing::ValuesIn(AnswerCases),
                         [](const testing::TestParamInfo<TAnswerCase>& Info) { return Info.param.Name; });

// Help.Text holds the usage without its final line break, which WriteAnswer supplies; a text that
// kept its own would be followed by an empty line.
TEST(CommandLineAnswer, TheUsageEndsWithOneLineBreakAsTheOtherAnswers) {
    const TAnswer Help = AnswerTo({TCommand::Help, ""}, TConventions::Unix);
    EXPECT_FALSE(Help.IsError);
    EXPECT_EQ(Help.Status, 0);
    EXPECT_EQ(Help.Text + "\n", UsageText(TConventions::Unix));
}

// A stream that takes no writes, as a full disk or a closed pipe: the help
// said nothing, and the program must not end as if it had.
TEST(CommandLineAnswer, AFailedWriteOfTheHelpSaysSoAndEndsWithStatusOne) {
    // The file is created empty first because mode "r" needs one that exists. Writing to a stream
    // opened only for reading then fails on any system, without a full disk.
    const std::filesystem::path Path = std::filesystem::temp_directory_path() / "rotate3d-read-only-answer";
    std::fclose(std::fopen(Path.string().c_str(), "w"));
    std::FILE* ReadOnly = std::fopen(Path.string().c_str(), "r");
    std::FILE* Err = std::tmpfile();
    ASSERT_TRUE(ReadOnly && Err);
    EXPECT_EQ(WriteAnswer(AnswerTo({TCommand::Help, ""}, TConventions::Unix), ReadOnly, Err), 1);
    std::fclose(ReadOnly);
    // Removed only after the stream is closed, as Windows does not normally delete a file that is
    // still open.
    std::filesystem::remove(Path);
    std::rewind(Err);
    // Only the start of the first line is compared, so whatever follows "write error" is left
    // open.
    char Said[200] = {};
    ASSERT_NE(std::fgets(Said, sizeof Said, Err), nullptr);
    std::fclose(Err);
    EXPECT_TRUE(std::string(Said).starts_with("rotate3d: write error")) << Said;
}

TEST(CommandLineTexts, TheVersionIsTheProjectsNameAndVersion) { EXPECT_EQ(VersionText(), ROTATE3D_VERSION_TEXT); }

// An empty text does not count as a line, and neither does one that ends in a line break: these
// texts must come without it.
bool OneLine(const std::string& Text) { return !Text.empty() && Text.find('\n') == std::string::npos; }

// The empty argument must still show, as a pair of quotes with nothing between them. The Windows
// form of a refusal has line breaks of its own, so it is compared separately below.
TEST(CommandLineTexts, ARefusalIsOneLineNamingTheArgumentAndPointingAtHelp) {
    for (const char* Argument : {"nonsense-arg", "-reverse", ""}) {
        const std::string Text = RefusalText(Argument);
        EXPECT_TRUE(OneLine(Text)) << Text;
        EXPECT_NE(Text.find("'" + std::string(Argument) + "'"), std::string::npos) << Text;
        EXPECT_NE(Text.find("--help"), std::string::npos) << Text;
    }
}

// The reason is cut at its first line break. When nothing stands before that break, as in
// "\nlater", the colon goes too, just as for an empty reason.
TEST(CommandLineTexts, ADisplayFailureIsOneLineWithTheFirstLineOfTheReason) {
    const struct {
        const char* Reason;
        const char* Text;
    } Cases[] = {
        {"could not connect to display :999", "rotate3d: cannot open the display: could not connect to display :999"},
        {"", "rotate3d: cannot open the display"},
        {"no platform\n\nAvailable platform plugins are: xcb.", "rotate3d: cannot open the display: no platform"},
        {"\nlater", "rotate3d: cannot open the display"},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(DisplayFailureText(C.Reason), C.Text);
        EXPECT_TRUE(OneLine(DisplayFailureText(C.Reason)));
    }
}

TEST(CommandLineTexts, TheUsageSaysWhatTheProgramIsAndThatItTakesNoOptions) {
    for (const TConventions C : {Unix, Windows}) {
        const std::string Usage = UsageText(C);
        for (const char* Said : {"Usage: rotate3d", "perspective", "no options", "--help", "--version"})
            EXPECT_NE(Usage.find(Said), std::string::npos) << Said << " missing from\n" << Usage;
    }
    EXPECT_NE(UsageText(Windows).find("/?"), std::string::npos);
}

TEST(CommandLineTexts, TheUsageSaysAnyMouseButtonDraws) {
    for (const TConventions C : {Unix, Windows}) {
        const std::string Usage = UsageText(C);
        EXPECT_NE(Usage.find("any mouse button"), std::string::npos) << Usage;
        EXPECT_EQ(Usage.find("left button"), std::string::npos) << Usage;
    }
}

// Without a line break, find gives npos and substr returns the whole text.
std::string FirstLine(const std::string& Text) { return Text.substr(0, Text.find('\n')); }

TEST(CommandLineTexts, TheWindowsUsageNamesSlashQuestionMarkInItsFirstLine) {
    EXPECT_NE(FirstLine(UsageText(Windows)).find("/?"), std::string::npos) << UsageText(Windows);
    EXPECT_EQ(FirstLine(UsageText(Unix)).find("/?"), std::string::npos) << UsageText(Unix);
}

// A message box wraps at spaces: within an argument, a command or the list of
// arguments, Windows' texts have none, only no-break spaces.
TEST(CommandLineTexts, AWindowsBoxPartsNoArgumentAcrossLines) {
    const std::string NoBreakSpace = "\u00A0";
    const std::string Usage = FirstLine(UsageText(Windows));
    // From the bracket to the end of the line, so the comparison also fails if anything follows
    // the closing bracket.
    const std::string List = Usage.substr(Usage.find('['));
    EXPECT_EQ(List,
              "[/?" + NoBreakSpace + "|" + NoBreakSpace + "--help" + NoBreakSpace + "|" + NoBreakSpace + "--version]");
    // The line breaks stand around the quoted argument. Ordinary spaces remain only between words
    // that may be parted, as after "see".
    EXPECT_EQ(RefusalText("two words", Windows),
              "rotate3d: unknown argument\n'two" + NoBreakSpace + "words'\nsee 'rotate3d" + NoBreakSpace + "/?'");
    // A terminal does not wrap: Unix keeps the argument as it came.
    EXPECT_EQ(RefusalText("two words", Unix), "rotate3d: unknown argument 'two words'; see 'rotate3d --help'");
}

TEST(CommandLineTexts, TheUsageNamesTheEnvironmentQtReads) {
    const std::string Usage = UsageText(Unix);
    for (const char* Name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "Xft.dpi", "QT_ENABLE_HIGHDPI_SCALING"})
        EXPECT_NE(Usage.find(Name), std::string::npos) << Name << " missing from\n" << Usage;
    // Windows reads none of it.
    EXPECT_EQ(UsageText(Windows).find("QT_QPA_PLATFORM"), std::string::npos);
}

// Fits a terminal without wrapping. (A message box wraps a paragraph itself.)
TEST(CommandLineTexts, TheUsageLinesFitEightyColumns) {
    const std::string Usage = UsageText(Unix);
    // Start moves past each line break in turn. For "ab\ncd\n" it goes 0, 3, 6 and ends at the
    // size, 6; without the last break it would stop at 3, which the check after the loop reports.
    // Lengths are counted in bytes.
    size_t Start = 0;
    for (size_t End; (End = Usage.find('\n', Start)) != std::string::npos; Start = End + 1)
        EXPECT_LE(End - Start, 80u) << Usage.substr(Start, End - Start);
    EXPECT_EQ(Start, Usage.size()) << "the usage ends without a line break";
}

// Every control has a name and a line on what it does; a panel's name is
// the caption it shows.
TEST(AccessibleTexts, EveryControlHasANameAndADescription) {
    std::vector<std::string> Names;
    for (const TControlBounds& C : DesignLayout) {
        const TAccessibleText Text = AccessibleText(C.Control);
        EXPECT_STRNE(Text.Name, "");
        EXPECT_TRUE(OneLine(Text.Description)) << Text.Description;
        Names.emplace_back(Text.Name);
    }
    // adjacent_find compares neighbours only, so equal names must first be sorted together. Names
    // holds strings rather than the pointers, so the text is what is compared.
    std::sort(Names.begin(), Names.end());
    EXPECT_EQ(std::adjacent_find(Names.begin(), Names.end()), Names.end()) << "two controls share a name";
    EXPECT_STREQ(AccessibleText(TControl::Panel1).Name, PanelCaption(TControl::Panel1));
    EXPECT_STREQ(AccessibleText(TControl::Panel2).Name, PanelCaption(TControl::Panel2));
}

// Both panels turn about the X axis and differ in the second one, so each description must name
// its own second axis and leave out the other panel's.
TEST(AccessibleTexts, EachPanelSaysWhichAnglesItTurnsAndByWhichKeys) {
    const struct {
        TControl Panel;
        const char* Turns;
        const char* TurnsNot;
    } Cases[] = {{TControl::Panel1, "Y axis", "Z axis"}, {TControl::Panel2, "Z axis", "Y axis"}};
    for (const auto& C : Cases) {
        const std::string Description = AccessibleText(C.Panel).Description;
        for (const char* Said : {"X axis", C.Turns, "Left and Right", "Up and Down"})
            EXPECT_NE(Description.find(Said), std::string::npos) << Said << " missing from " << Description;
        EXPECT_EQ(Description.find(C.TurnsNot), std::string::npos) << Description;
    }
}

// Every button drags on the drawing area; only the left one captures.
TEST(AccessibleTexts, TheDrawingAreaSaysAnyMouseButtonDraws) {
    const std::string Description = AccessibleText(TControl::PaintBox1).Description;
    EXPECT_NE(Description.find("any mouse button"), std::string::npos) << Description;
}

}  // namespace
