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
    // A left-button drag on Control along Path, pressed at its first point and
    // let go at its last; the descriptions told before the release.
    size_t Drag(TControl Control, const std::vector<TPoint>& Path) {
        FrontEnd.Held = ButtonBit(TMouseButton::Left);
        Driver.Press(FrontEnd.At(Control, Path.front()));
        for (size_t I = 1; I < Path.size(); ++I) Driver.Move(FrontEnd.At(Control, Path[I]));
        const size_t Told = FrontEnd.Descriptions.size();
        FrontEnd.Held = 0;
        Driver.Release(FrontEnd.At(Control, Path.back()));
        return Told;
    }

    TFakeFrontEnd FrontEnd{DesignLayout, {100, 200}};
    TFormDriver Driver{FrontEnd, [](std::string_view Text) { return std::string(Text); }};
};

TEST_F(DescribedPicture, IsToldOnceMadeThenOnlyWhenAPressReleaseKeyOrTheSliderChangedIt) {
    ASSERT_EQ(FrontEnd.Descriptions, std::vector<std::string>{Now()});

    // A drag on the drawing area: the press and the moves leave the stored
    // rectangle, and say nothing; the release tells the new one.
    EXPECT_EQ(Drag(TControl::PaintBox1, {{20, 30}, {120, 90}, {150, 100}}), 1U);
    ASSERT_EQ(FrontEnd.Descriptions.size(), 2U);
    EXPECT_EQ(FrontEnd.Descriptions.back(), Now());

    // A panel drag tells its turn once, on the release.
    EXPECT_EQ(Drag(TControl::Panel1, {{60, 60}, {64, 62}}), 2U) << "a move said: " << FrontEnd.Descriptions.back();
    ASSERT_EQ(FrontEnd.Descriptions.size(), 3U);
    EXPECT_EQ(FrontEnd.Descriptions.back(), Now());

    // A press and release in a panel with no move between turn nothing.
    Drag(TControl::Panel1, {{60, 60}});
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
