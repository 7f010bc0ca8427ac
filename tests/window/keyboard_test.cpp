// The keyboard's rules: which key makes which press, move and release, at
// which point of the control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeyboardPointer.h"

using namespace rotate3d;

namespace {

using TKind = TKeyMouse::TKind;

// Spells a list as "press 60,60; move 61,60; release 61,60; " so that a failed comparison can be
// read. An empty list gives an empty text.
std::string Said(const TKeyMice& Mice) {
    std::string Text;
    for (const TKeyMouse& M : Mice)
        Text += std::string(M.Kind == TKind::Press  ? "press"
                            : M.Kind == TKind::Move ? "move"
                                                    : "release") +
                " " + std::to_string(M.At.X) + "," + std::to_string(M.At.Y) + "; ";
    return Text;
}

// A panel of 120 x 120 has its centre at (60, 60).
TEST(PanelKeys, EachArrowIsADragOfOnePixelThatWayOrTenWithShift) {
    // To is the centre shifted by 1 pixel, or by 10 with Shift, along one axis only: Shift and Up
    // give (60, 60 - 10) = (60, 50).
    const struct {
        TKey Key;
        bool Shift;
        TPoint To;
    } Cases[] = {
        {TKey::Right, false, {61, 60}}, {TKey::Left, false, {59, 60}}, {TKey::Down, false, {60, 61}},
        {TKey::Up, false, {60, 59}},    {TKey::Right, true, {70, 60}}, {TKey::Left, true, {50, 60}},
        {TKey::Down, true, {60, 70}},   {TKey::Up, true, {60, 50}},
    };
    for (const auto& C : Cases) {
        // The release comes at the moved point, not back at the centre, so press and release
        // differ by the whole step.
        const TKeyMice Want{{TKind::Press, {60, 60}}, {TKind::Move, C.To}, {TKind::Release, C.To}};
        EXPECT_EQ(PanelKey(C.Key, C.Shift, 120, 120), Want) << Said(PanelKey(C.Key, C.Shift, 120, 120));
    }
}

// Not even a press comes out, so there is nothing that a release would have to end.
TEST(PanelKeys, SpaceAndReturnDoNothingThere) {
    for (const TKey Key : {TKey::Space, TKey::Return}) EXPECT_EQ(PanelKey(Key, false, 120, 120), TKeyMice{});
}

TEST(KeyboardPointer, StartsAtTheAreasCentreUnpressed) {
    const TKeyboardPointer Pointer(289, 289);
    // 289 / 2 is 144 in whole numbers, the middle pixel of 0 to 288.
    EXPECT_EQ(Pointer.At(), (TPoint{144, 144}));
    EXPECT_FALSE(Pointer.Pressed());
}

// Space presses, the arrows move (the rubber band follows), Return releases.
TEST(KeyboardPointer, SpaceOrReturnPressesAndReleasesItAndTheArrowsMoveBetween) {
    // One pointer runs through all the steps, so the order of the rows matters: each expected
    // point goes on from the one before, as in 144 - 10 = 134 across, then 144 - 1 = 143 down.
    TKeyboardPointer Pointer(289, 289);
    const struct {
        TKey Key;
        bool Shift;
        TKeyMice Want;
    } Steps[] = {
        {TKey::Left, true, {{TKind::Move, {134, 144}}}},       {TKey::Up, false, {{TKind::Move, {134, 143}}}},
        {TKey::Space, false, {{TKind::Press, {134, 143}}}},    {TKey::Right, true, {{TKind::Move, {144, 143}}}},
        {TKey::Down, true, {{TKind::Move, {144, 153}}}},       {TKey::Down, false, {{TKind::Move, {144, 154}}}},
        {TKey::Return, false, {{TKind::Release, {144, 154}}}}, {TKey::Return, false, {{TKind::Press, {144, 154}}}},
        {TKey::Space, false, {{TKind::Release, {144, 154}}}},
    };
    for (const auto& S : Steps) {
        const TKeyMice Got = Pointer.Key(S.Key, S.Shift);
        EXPECT_EQ(Got, S.Want) << Said(Got);
    }
}

// Like the mouse pointer at the screen's edge: no further, and no move.
TEST(KeyboardPointer, StaysOnTheAreasPixels) {
    TKeyboardPointer Pointer(20, 10);
    // From the centre (10, 5) the first step would reach 20, one past the last column, and is held
    // at 19.
    for (int I = 0; I < 3; ++I) Pointer.Key(TKey::Right, true);
    EXPECT_EQ(Pointer.At(), (TPoint{19, 5}));
    // At the edge the list is empty; a move to the same point would be wrong.
    EXPECT_EQ(Pointer.Key(TKey::Right, false), TKeyMice{});
    for (int I = 0; I < 3; ++I) Pointer.Key(TKey::Up, true);
    EXPECT_EQ(Pointer.At(), (TPoint{19, 0}));
    for (int I = 0; I < 3; ++I) Pointer.Key(TKey::Left, true);
    EXPECT_EQ(Pointer.At(), (TPoint{0, 0}));
    for (int I = 0; I < 3; ++I) Pointer.Key(TKey::Down, true);
    EXPECT_EQ(Pointer.At(), (TPoint{0, 9}));
}

TEST(KeyboardPointer, LosingTheFocusPressedReleasesItOnceWhereItIs) {
    TKeyboardPointer Pointer(289, 289);
    EXPECT_EQ(Pointer.FocusLost(), TKeyMice{});
    Pointer.Key(TKey::Space, false);
    Pointer.Key(TKey::Right, false);
    // The release carries the point the arrow reached, 144 + 1 = 145, not the point of the press.
    EXPECT_EQ(Pointer.FocusLost(), (TKeyMice{{TKind::Release, {145, 144}}}));
    EXPECT_FALSE(Pointer.Pressed());
    // The first loss already cleared the pressed state, so a second one must not release again.
    EXPECT_EQ(Pointer.FocusLost(), TKeyMice{});
}

}  // namespace
