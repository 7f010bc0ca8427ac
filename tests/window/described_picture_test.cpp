// What screen readers are told of the picture, through the form core: once
// the form is made, then after each press, release, key, slider change or
// box answered that changed it; never on a move, nor twice the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeFrontEnd.h"
#include "PictureDescription.h"

using namespace rotate3d;

namespace {

class DescribedPicture : public testing::Test {
protected:
    void SetUp() override { Driver.Create(); }
    std::string Now() const {
        return PictureDescription(Driver.Form(), FrontEnd.Position) + ". " +
               AccessibleText(TControl::PaintBox1).Description;
    }
    // Event on Control's point Local, with the buttons the user holds after it.
    void Mouse(void (TFormDriver::*Event)(const TMouseEvent&), TControl Control, TPoint Local, TMouseButtons Held) {
        FrontEnd.Held = Held;
        (Driver.*Event)(FrontEnd.At(Control, Local));
    }

    TFakeFrontEnd FrontEnd{DesignLayout, {100, 200}};
    TFormDriver Driver{FrontEnd, [](std::string_view Text) { return std::string(Text); }};
};

TEST_F(DescribedPicture, IsToldOnceMadeThenOnlyWhenAPressReleaseKeyOrTheSliderChangedIt) {
    ASSERT_EQ(FrontEnd.Descriptions, std::vector<std::string>{Now()});
    const TMouseButtons Left = ButtonBit(TMouseButton::Left);

    // A drag on the drawing area: the press and the moves leave the stored
    // rectangle, and say nothing; the release tells the new one.
    Mouse(&TFormDriver::Press, TControl::PaintBox1, {20, 30}, Left);
    Mouse(&TFormDriver::Move, TControl::PaintBox1, {120, 90}, Left);
    Mouse(&TFormDriver::Move, TControl::PaintBox1, {150, 100}, Left);
    EXPECT_EQ(FrontEnd.Descriptions.size(), 1U) << "said: " << FrontEnd.Descriptions.back();
    Mouse(&TFormDriver::Release, TControl::PaintBox1, {150, 100}, 0);
    ASSERT_EQ(FrontEnd.Descriptions.size(), 2U);
    EXPECT_EQ(FrontEnd.Descriptions.back(), Now());

    // A panel drag tells its turn once, on the release.
    Mouse(&TFormDriver::Press, TControl::Panel1, {60, 60}, Left);
    Mouse(&TFormDriver::Move, TControl::Panel1, {64, 62}, Left);
    EXPECT_EQ(FrontEnd.Descriptions.size(), 2U) << "a move said: " << FrontEnd.Descriptions.back();
    Mouse(&TFormDriver::Release, TControl::Panel1, {64, 62}, 0);
    ASSERT_EQ(FrontEnd.Descriptions.size(), 3U);
    EXPECT_EQ(FrontEnd.Descriptions.back(), Now());

    // A press and release in a panel with no move between turn nothing.
    Mouse(&TFormDriver::Press, TControl::Panel1, {60, 60}, Left);
    Mouse(&TFormDriver::Release, TControl::Panel1, {60, 60}, 0);
    EXPECT_EQ(FrontEnd.Descriptions.size(), 3U) << "unchanged, yet said: " << FrontEnd.Descriptions.back();

    // The slider's change tells the new distance; a notification that leaves it says nothing.
    FrontEnd.Position = -498;
    Driver.SliderChanged();
    ASSERT_EQ(FrontEnd.Descriptions.size(), 4U);
    EXPECT_EQ(FrontEnd.Descriptions.back(), Now());
    Driver.SliderChanged();
    EXPECT_EQ(FrontEnd.Descriptions.size(), 4U);

    // A key on a panel turns, and tells the turn.
    EXPECT_TRUE(Driver.Key(TControl::Panel2, TKey::Right, false));
    ASSERT_EQ(FrontEnd.Descriptions.size(), 5U);
    EXPECT_EQ(FrontEnd.Descriptions.back(), Now());
}

}  // namespace
