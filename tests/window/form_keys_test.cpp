// The keyboard through the form core: the mouse's handlers at the points the
// rules give, with no capture and no confinement, and an error's box after
// which the key's turn goes on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeFrontEnd.h"

using namespace rotate3d;

namespace {

// A picture that keeps nothing: the keys' tests read the form's state.
class TNoPicture final : public TBitmap, private TCanvas {
public:
    TNoPicture(int32_t Width, int32_t Height) : Width_(Width), Height_(Height) {}
    int32_t Width() const override { return Width_; }
    int32_t Height() const override { return Height_; }
    TCanvas& Canvas() override { return *this; }

private:
    void FillRect(const TRect&) override {}
    void Rectangle(const TRect&) override {}
    void FrameRect(const TRect&) override {}
    void Polyline(const iRotate::TPointArray&) override {}
    void Polygon(const iRotate::TPointArray&) override {}
    int32_t Width_, Height_;
};

class TKeysFrontEnd final : public TFakeFrontEnd {
public:
    TKeysFrontEnd() : TFakeFrontEnd(DesignLayout, {100, 200}) {}
    std::unique_ptr<TBitmap> CreateBitmap(int32_t Width, int32_t Height) override {
        return std::make_unique<TNoPicture>(Width, Height);
    }
    void ConfinePointer(const TRect& R) override {
        ++Confined;
        TFakeFrontEnd::ConfinePointer(R);
    }
    int Confined = 0;
};

class FormKeys : public testing::Test {
protected:
    void SetUp() override { Driver.Create(); }
    void Keys(TControl Control, TKey Key, int Times = 1, bool Shift = false) {
        for (int I = 0; I < Times; ++I) EXPECT_TRUE(Driver.Key(Control, Key, Shift));
    }

    TKeysFrontEnd FrontEnd;
    TFormDriver Driver{FrontEnd, [](std::string_view Text) { return std::string(Text); }};
    TForm1& Form = Driver.Form();
};

// Each arrow turns 3 degrees, Shift 30, about the axes of the panel's drag.
TEST_F(FormKeys, AnArrowOnAPanelTurnsAsAOnePixelDragWouldAndNeverConfines) {
    const struct {
        TControl Panel;
        TKey Key;
        bool Shift;
        int32_t X, Y, Z;
    } Cases[] = {
        {TControl::Panel1, TKey::Right, false, 3, 0, 0}, {TControl::Panel1, TKey::Left, false, -3, 0, 0},
        {TControl::Panel1, TKey::Down, false, 0, 3, 0},  {TControl::Panel1, TKey::Up, true, 0, -30, 0},
        {TControl::Panel2, TKey::Right, true, 30, 0, 0}, {TControl::Panel2, TKey::Down, false, 0, 0, 3},
        {TControl::Panel2, TKey::Up, false, 0, 0, -3},
    };
    for (const auto& C : Cases) {
        Form.PaintBox1MouseUp(10, 10);  // a new rectangle: the angles at 0
        Keys(C.Panel, C.Key, 1, C.Shift);
        EXPECT_EQ(Form.AngleX(), C.X);
        EXPECT_EQ(Form.AngleY(), C.Y);
        EXPECT_EQ(Form.AngleZ(), C.Z);
        EXPECT_FALSE(Form.Rotating());
    }
    EXPECT_EQ(FrontEnd.Confined, 0);
    EXPECT_FALSE(FrontEnd.Captured);
    EXPECT_FALSE(Driver.Key(TControl::Panel1, TKey::Space, false));
}

TEST_F(FormKeys, SpaceArrowsAndReturnOnTheDrawingAreaSelectARectangle) {
    Keys(TControl::PaintBox1, TKey::Left, 4, true);  // from the centre (144, 144) to (104, 144)
    Keys(TControl::PaintBox1, TKey::Space);
    EXPECT_TRUE(Form.Dragging());
    EXPECT_EQ(Form.DragStart(), (TPoint{104, 144}));
    Keys(TControl::PaintBox1, TKey::Right, 6, true);
    Keys(TControl::PaintBox1, TKey::Down, 3);
    Keys(TControl::PaintBox1, TKey::Return);
    EXPECT_FALSE(Form.Dragging());
    EXPECT_EQ(Form.Rect(), (TRect{104, 144, 164, 147}));
    EXPECT_EQ(FrontEnd.Confined, 0);
    EXPECT_FALSE(FrontEnd.Captured);
}

TEST_F(FormKeys, TheFocusLeavingThePressedDrawingAreaReleasesItThere) {
    Keys(TControl::PaintBox1, TKey::Space);
    Keys(TControl::PaintBox1, TKey::Right, 2, true);
    Driver.FocusLost(TControl::PaintBox1);
    EXPECT_FALSE(Form.Dragging());
    EXPECT_EQ(Form.Rect(), (TRect{144, 144, 164, 144}));
}

// At distance 0 a turn about X fails in the key's move: the box, and the
// release still folds the turn in, so the next key goes on from there.
TEST_F(FormKeys, AnErrorInAKeysTurnGivesTheBoxAndTheKeyboardGoesOn) {
    Form.PaintBox1MouseDown(40, 190);
    Form.PaintBox1MouseUp(240, 270);
    FrontEnd.Position = 0;
    Keys(TControl::Panel1, TKey::Right);
    ASSERT_EQ(FrontEnd.Boxes.size(), 1u);
    EXPECT_NE(FrontEnd.Boxes[0].find("Floating point division by zero."), std::string::npos) << FrontEnd.Boxes[0];
    EXPECT_FALSE(Form.Rotating());
    EXPECT_EQ(Form.AngleX(), 3);
    EXPECT_FALSE(FrontEnd.Clip) << "a key's turn confined the pointer";
    FrontEnd.Position = -500;
    Keys(TControl::Panel1, TKey::Right);
    EXPECT_EQ(Form.AngleX(), 6);
    EXPECT_EQ(FrontEnd.Boxes.size(), 1u);
    EXPECT_EQ(FrontEnd.Confined, 0);
}

TEST_F(FormKeys, TheSliderAndKeysBeforeTheFormIsMadeAreNoControlsKeys) {
    EXPECT_FALSE(Driver.Key(TControl::TrackBar1, TKey::Right, false));
    TFormDriver Unmade{FrontEnd, [](std::string_view Text) { return std::string(Text); }};
    EXPECT_FALSE(Unmade.Key(TControl::Panel1, TKey::Right, false));
}

}  // namespace
