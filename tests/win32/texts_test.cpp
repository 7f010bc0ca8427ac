// Texts between Windows' UTF-16 and the window logic's UTF-8, and the
// caption and title the running executable's path gives.
#include <gtest/gtest.h>

#include "Application.h"
#include "NonAsciiTitles.h"
#include "Program.h"
#include "WideText.h"

using namespace rotate3d;

namespace {

TEST(WideText, RoundTripsBeyondLatin) {
    const std::string Face = "ＭＳ Ｐゴシック";
    EXPECT_EQ(Widen(Face), L"ＭＳ Ｐゴシック");
    EXPECT_EQ(Narrow(Widen(Face)), Face);
    EXPECT_EQ(Widen(""), L"");
}

TEST(ModulePath, GivesTheCaptionAndTitleOfTheRunningExecutable) {
    const std::string Path = ModulePath();
    EXPECT_NE(Path.find(":\\"), std::string::npos) << Path;
    EXPECT_EQ(CaptionFromPath(Path), "win32_tests");
    EXPECT_EQ(ApplicationTitle(Path, LowerCase), "win32_tests");  // the first letter as it is
}

class WindowsTitles : public testing::TestWithParam<TTitleCase> {};

TEST_P(WindowsTitles, LowerEveryLetterAfterTheFirstByWindowsCaseMapping) {
    EXPECT_EQ(ApplicationTitle(GetParam().Path, LowerCase), GetParam().Title);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsTitles, testing::ValuesIn(NonAsciiTitles));

struct CommandLineCase {
    const wchar_t* CommandLine;
    std::vector<std::string> Arguments;
};

class WindowsCommandLines : public testing::TestWithParam<CommandLineCase> {};

// The program's own name, however it is quoted, is no argument.
TEST_P(WindowsCommandLines, SplitAsWindowsDoesAfterTheProgramsName) {
    EXPECT_EQ(ArgumentsOf(GetParam().CommandLine), GetParam().Arguments);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsCommandLines,
                         testing::Values(CommandLineCase{L"rotate3d.exe", {}},
                                         CommandLineCase{L"\"C:\\Program Files\\rotate3d.exe\"", {}},
                                         CommandLineCase{L"\"C:\\Program Files\\rotate3d.exe\" /?", {"/?"}},
                                         CommandLineCase{L"rotate3d.exe --help nonsense", {"--help", "nonsense"}},
                                         CommandLineCase{L"rotate3d.exe \"two words\"  \"\"", {"two words", ""}},
                                         CommandLineCase{L"rotate3d.exe ＸＹ", {"ＸＹ"}}));

}  // namespace
