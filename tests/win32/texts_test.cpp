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

struct TModuleNameCase {
    const wchar_t* Path;  // as GetModuleFileNameW gives it
    const char* Caption;
    const char* Title;
};

class WindowsModuleNames : public testing::TestWithParam<TModuleNameCase> {};

// A file name is UTF-16 that need not be well formed: a lone surrogate
// becomes U+FFFD, and the rule applies as to any other name.
TEST_P(WindowsModuleNames, NarrowWithAReplacementCharacterThenTheRuleApplies) {
    const std::string Path = Narrow(GetParam().Path);
    EXPECT_EQ(CaptionFromPath(Path), GetParam().Caption);
    EXPECT_EQ(ApplicationTitle(Path, LowerCase), GetParam().Title);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsModuleNames,
                         testing::Values(TModuleNameCase{L"C:\\bin\\\xD800ROT.exe", "\uFFFDROT", "\uFFFDrot"},
                                         TModuleNameCase{L"C:\\bin\\A\xDC00.B.EXE", "A\uFFFD.B", "A\uFFFD"},
                                         TModuleNameCase{L"C:\\bin\\.exe", "", ""},
                                         TModuleNameCase{L"C:\\bin\\.hidden.exe", ".hidden", ""}));

}  // namespace
