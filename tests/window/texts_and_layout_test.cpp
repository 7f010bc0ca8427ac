#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Application.h"
#include "FormMetrics.h"
#include "Layout.h"
#include "PictureDescription.h"

using namespace rotate3d;

namespace {

// What a front end's case mapping does to ASCII.
std::string AsciiLower(std::string_view Text) {
    // Works byte by byte on a copy. The bytes of a multi-byte UTF-8 character all lie outside 'A'
    // to 'Z', so such characters pass through whole.
    std::string Lower(Text);
    for (char& C : Lower)
        if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
    return Lower;
}

struct NameCase {
    const char* Path;
    const char* Caption;
    const char* Title;
};

class ExecutableNames : public testing::TestWithParam<NameCase> {};

TEST_P(ExecutableNames, GiveCaptionAndTitle) {
    EXPECT_EQ(CaptionFromPath(GetParam().Path), GetParam().Caption);
    EXPECT_EQ(ApplicationTitle(GetParam().Path, AsciiLower), GetParam().Title);
}

// Both slash and backslash end a folder name, whatever system the test runs on.
INSTANTIATE_TEST_SUITE_P(Cases, ExecutableNames,
                         testing::Values(NameCase{"demo.exe", "demo", "demo"}, NameCase{"DEMO.EXE", "DEMO", "Demo"},
                                         NameCase{"a.b.exe", "a.b", "a"},
                                         NameCase{"/usr/local/bin/rotate3d", "rotate3d", "rotate3d"},
                                         // A dot in a folder name is not the file's extension.
                                         NameCase{"/opt/v1.2/rotate3d", "rotate3d", "rotate3d"},
                                         NameCase{"C:\\Program Files\\ROTATE3D.EXE", "ROTATE3D", "Rotate3d"},
                                         // Nothing before the only dot: no caption and no title.
                                         NameCase{"/home/u/.hidden", "", ""}, NameCase{".hidden.exe", ".hidden", ""},
                                         // What did not decode, as the front end gives it.
                                         NameCase{"/tmp/\uFFFDROT.exe", "\uFFFDROT", "\uFFFDrot"}));

struct HandedOnCase {
    const char* Path;
    const char* Title;
};

class TitleLetters : public testing::TestWithParam<HandedOnCase> {};

// The host's mapping gets the whole rest of the name after its first
// character, however many bytes that character takes.
TEST_P(TitleLetters, AfterTheFirstCharacterGoToTheHostsCaseMapping) {
    // The brackets show exactly which part was handed over: AÉB comes back as A<ÉB>. A
    // one-character name still hands over an empty rest, X<>, while an empty name gives an empty
    // title with no brackets.
    const TLowerCase Marked = [](std::string_view Text) { return "<" + std::string(Text) + ">"; };
    EXPECT_EQ(ApplicationTitle(GetParam().Path, Marked), GetParam().Title);
}

// The first characters take one, two, three and four bytes in UTF-8, so a split after a fixed
// number of bytes would break one of them.
INSTANTIATE_TEST_SUITE_P(Cases, TitleLetters,
                         testing::Values(HandedOnCase{"AÉB.EXE", "A<ÉB>"}, HandedOnCase{"ÉCOLE.EXE", "É<COLE>"},
                                         HandedOnCase{"C:\\ＲＯＴ.EXE", "Ｒ<ＯＴ>"},
                                         HandedOnCase{"/opt/𐐀𐐀.exe", "𐐀<𐐀>"}, HandedOnCase{"X.EXE", "X<>"},
                                         HandedOnCase{".hidden", ""}));

struct TextCase {
    const char* Message;
    const char* Shown;
};

class ErrorTexts : public testing::TestWithParam<TextCase> {};

// Only the last character is compared with '.', by its code. A full stop is not after itself, so
// "Stopped." gains no second one, and an empty message has no last character and stays empty.
TEST_P(ErrorTexts, EndWithAFullStopWhenTheLastCharacterSortsAfterIt) {
    EXPECT_EQ(ErrorReportText(GetParam().Message), GetParam().Shown);
}

// '-' and '/' are the direct neighbours of '.' in ASCII, one on each side, so they pin down where
// the rule changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorTexts,
    testing::Values(TextCase{"Floating point division by zero", "Floating point division by zero."},
                    TextCase{"Range check error", "Range check error."}, TextCase{"", ""},
                    TextCase{"Stopped.", "Stopped."}, TextCase{"Why!", "Why!"},  // '!' sorts before '.'
                    TextCase{"a-", "a-"}, TextCase{"path/", "path/."}, TextCase{"7", "7."}));

TEST(Layout, MulDivRoundsHalfAwayFromZero) {
    EXPECT_EQ(MulDiv(8, 13, 12), 9);      // 8.67
    EXPECT_EQ(MulDiv(6, 13, 12), 7);      // 6.5
    // Adding a half and rounding down would give -6 here; the sign has to be handled apart.
    EXPECT_EQ(MulDiv(-6, 13, 12), -7);    // -6.5
    EXPECT_EQ(MulDiv(304, 14, 12), 355);  // 354.67
}

// The design is drawn for a text height of 12, so the factor is 12/12 and no edge may move.
TEST(Layout, DesignFontKeepsTheDesign) {
    for (const TControlBounds& C : DesignLayout) EXPECT_EQ(ScaleBounds(C.Bounds, 12), C.Bounds);
}

TEST(Layout, OtherFontHeightsScaleEdgesNotSizes) {
    // The right and bottom edges are scaled, and the size is what lies between.
    EXPECT_EQ(ScaleBounds({8, 8, 289, 289}, 13), (TBounds{9, 9, 313, 313}));        // 297 -> 321.75
    // Left 329.33 becomes 329 and right 460.4 becomes 460, so the width is 131; top 286 and bottom
    // 322 leave a height of 36.
    EXPECT_EQ(ScaleBounds({304, 264, 121, 33}, 13), (TBounds{329, 286, 131, 36}));  // 425 -> 460.4, 297 -> 321.75
    EXPECT_EQ(ScaleBounds({304, 8, 120, 120}, 14), (TBounds{355, 9, 140, 140}));    // 424 -> 494.67, 128 -> 149.33
}

TEST(Layout, FontHeightFollowsTheScreen) {
    // The height is scaled by dpi / 96: 12 * 120 / 96 = 15. A negative height keeps its sign.
    EXPECT_EQ(ScaledFontHeight(12, 96), 12);
    EXPECT_EQ(ScaledFontHeight(12, 120), 15);
    EXPECT_EQ(ScaledFontHeight(12, 144), 18);
    EXPECT_EQ(ScaledFontHeight(-12, 120), -15);
}

// The client area grows only where the outer size would cut off the scaled
// controls or their margins, which scale as the controls do.
struct DpiCase {
    // TakenIn is true only when a positive value, once rounded, lay outside 24 to 960 and was
    // moved to the nearer limit.
    double Reported;
    int32_t Used;
    bool TakenIn;
};

class ScreenDpis : public testing::TestWithParam<DpiCase> {};

// Rounding comes before the range check: 23.5 becomes 24 and is in range, while 23.4 becomes 23
// and is taken in. Zero, negatives and NaN mean 96 and are not flagged.
TEST_P(ScreenDpis, AreTakenIntoTheRangeAndNoPositiveNumberMeans96) {
    EXPECT_EQ(ScreenPixelsPerInch(GetParam().Reported), (TScreenDpi{GetParam().Used, GetParam().TakenIn}))
        << GetParam().Reported;
}

// 1e300 and infinity must be limited while still a double, since converting a value that does not
// fit to an integer is undefined. NaN fails every ordered comparison, so a test for "zero or less"
// would miss it.
INSTANTIATE_TEST_SUITE_P(Cases, ScreenDpis,
                         testing::Values(DpiCase{96, 96, false}, DpiCase{144, 144, false}, DpiCase{143.6, 144, false},
                                         DpiCase{24, 24, false}, DpiCase{23.5, 24, false}, DpiCase{23.4, 24, true},
                                         DpiCase{1, 24, true}, DpiCase{0.01, 24, true}, DpiCase{960, 960, false},
                                         DpiCase{960.4, 960, false}, DpiCase{960.5, 960, true},
                                         DpiCase{100000, 960, true}, DpiCase{1e300, 960, true},
                                         DpiCase{std::numeric_limits<double>::infinity(), 960, true},
                                         DpiCase{0, 96, false}, DpiCase{-0.0, 96, false}, DpiCase{-144, 96, false},
                                         DpiCase{-std::numeric_limits<double>::infinity(), 96, false},
                                         DpiCase{std::nan(""), 96, false}));

TEST(Layout, TheDpiTakenInIsSaidWithWhatWasReported) {
    // The reported number appears without padding zeros; std::to_string of the double would write
    // 100000.000000.
    EXPECT_EQ(DpiTakenInMessage(100000, 960),
              "rotate3d: the screen's 100000 dpi is beyond 24 to 960; the window is laid out at 960 dpi");
    EXPECT_EQ(DpiTakenInMessage(1.5, 24),
              "rotate3d: the screen's 1.5 dpi is beyond 24 to 960; the window is laid out at 24 dpi");
}

// The front end makes its font at the height asked for and measures it: the
// controls follow what it measured, not what was asked.
TEST(FormMetrics, TheFontFollowsTheDpiAndTheControlsWhatTheFontMeasures) {
    std::vector<int32_t> Asked;
    const TFormMetrics M = MetricsForScreen(144, [&](int32_t Height) {
        Asked.push_back(Height);
        return Height + 3;
    });
    EXPECT_EQ(Asked, std::vector<int32_t>{18});
    EXPECT_EQ(M.PixelsPerInch, 144);
    EXPECT_EQ(M.FontHeight, 18);
    EXPECT_EQ(M.TextHeight, 21);
    EXPECT_EQ(M.Controls, ScaledLayout(21));
}

// However many windows a run makes, the dpi taken in is said once.
TEST(FormMetrics, ADpiBeyondTheRangeIsLaidOutAtItsEndAndSaidOnceARun) {
    const auto Measure = [](int32_t Height) { return Height; };
    testing::internal::CaptureStderr();
    const TFormMetrics First = MetricsForScreen(100000, Measure);
    const TFormMetrics Second = MetricsForScreen(100000, Measure);
    const std::string Said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(First.PixelsPerInch, 960);
    EXPECT_EQ(Second.FontHeight, 120);
    EXPECT_EQ(Said, DpiTakenInMessage(100000, 960) + "\n");
}

// Each axis is the larger of Left and the design's 436 by 308 scaled by TextHeight / 12. At 15
// that is 545 by 385; in the last case the width 1000 is kept and only the height grows, to 462.
TEST(Layout, TheClientAreaHoldsTheScaledControlsWithTheirMargins) {
    const struct {
        int32_t TextHeight;
        TSize Left, Want;
    } Cases[] = {
        {12, {436, 308}, {436, 308}},  // the design in its own frame
        {12, {444, 335}, {444, 335}},  // no frame: the outer size binds as ever
        {15, {444, 335}, {545, 385}},  // 120 dpi
        {18, {436, 308}, {654, 462}},  // 144 dpi
        {24, {444, 335}, {872, 616}},  // 192 dpi
        {18, {1000, 300}, {1000, 462}},
    };
    for (const auto& C : Cases) {
        const TSize Got = FittedClientSize(C.TextHeight, C.Left);
        EXPECT_EQ(Got, C.Want) << C.TextHeight << ": " << Got.Width << "x" << Got.Height;
        // Every control inside, its right and bottom margins at least the design's scaled.
        for (const TControlBounds& B : ScaledLayout(C.TextHeight)) {
            // 11 is the design's margin, 436 - 425 and 308 - 297. The pixel of slack is needed
            // because edge and margin round separately: at 18 the right edge 637.5 becomes 638 and
            // leaves 654 - 638 = 16, while 16.5 rounds to 17.
            EXPECT_GE(Got.Width - (B.Bounds.Left + B.Bounds.Width), MulDiv(11, C.TextHeight, 12) - 1);
            EXPECT_GE(Got.Height - (B.Bounds.Top + B.Bounds.Height), MulDiv(11, C.TextHeight, 12) - 1);
        }
    }
}

}  // namespace

// The window at its design place and outer size, on screens of different
// sizes: it moves only where its frame would not fit the available area.
TEST(Layout, AWindowIsMovedOntoTheScreenOnlyWhereItWouldNotFit) {
    const struct {
        const char* Screen;
        TBounds Frame, Available, Want;
    } Cases[] = {
        {"1280x1024", {220, 103, 444, 335}, {0, 0, 1280, 1024}, {220, 103, 444, 335}},
        {"just wide enough", {220, 103, 444, 335}, {0, 0, 664, 438}, {220, 103, 444, 335}},
        {"640x480", {220, 103, 444, 335}, {0, 0, 640, 480}, {196, 103, 444, 335}},
        {"640x400", {220, 103, 444, 335}, {0, 0, 640, 400}, {196, 65, 444, 335}},
        {"a panel on top", {220, 10, 444, 335}, {0, 30, 1280, 994}, {220, 30, 444, 335}},
        {"a second screen left of the first", {-500, 103, 444, 335}, {-1280, 0, 1280, 1024}, {-500, 103, 444, 335}},
        {"off that screen's left edge", {-1300, 103, 444, 335}, {-1280, 0, 1280, 1024}, {-1280, 103, 444, 335}},
        {"smaller than the window", {220, 103, 444, 335}, {0, 0, 320, 240}, {0, 0, 444, 335}},
    };
    for (const auto& C : Cases) {
        const TBounds Got = KeptOnScreen(C.Frame, C.Available);
        EXPECT_EQ(Got, C.Want) << C.Screen << ": at " << Got.Left << "," << Got.Top;
    }
}

// What a screen reader hears of the picture, minus signs included.
TEST(PictureDescriptions, GiveTheRectangleTheThreeStoredAnglesAndTheEyeDistance) {
    const struct {
        TRect Rect;
        int32_t X, Y, Z, Distance;
        const char* Said;
    } Cases[] = {
        {{40, 50, 200, 150},
         30,
         45,
         0,
         -500,
         "rectangle 40,50 to 200,150, turned 30\u00B0 about X, 45\u00B0 about Y, 0\u00B0 about Z, eye distance "
         "\u2212500"},
        {{0, 0, 1, 1},
         0,
         0,
         0,
         0,
         "rectangle 0,0 to 1,1, turned 0\u00B0 about X, 0\u00B0 about Y, 0\u00B0 about Z, eye distance 0"},
        // Dragged up and to the left, ended off the area by an error report.
        {{120, 90, -1, -1},
         -359,
         359,
         -90,
         1000,
         "rectangle 120,90 to \u22121,\u22121, turned \u2212359\u00B0 about X, 359\u00B0 about Y, \u221290\u00B0 "
         "about Z, eye distance 1000"},
    };
    for (const auto& C : Cases) EXPECT_EQ(PictureDescription(C.Rect, C.X, C.Y, C.Z, C.Distance), C.Said);
}
