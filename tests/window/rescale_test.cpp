// The form laid out again for a screen of another scale, through the form
// core: a new back buffer of the drawing area's new size that shows what the
// old one showed, pixel for pixel as a form made at that layout from the
// start would after the same events.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeFrontEnd.h"
#include "TrackedRasterBitmap.h"

using namespace rotate3d;

namespace {

// The fake front end with the raster back buffer.
class TRasterFakeFrontEnd final : public TFakeFrontEnd {
public:
    using TFakeFrontEnd::TFakeFrontEnd;

    std::unique_ptr<TBitmap> CreateBitmap(int32_t W, int32_t H) override {
        ++Buffers;
        if (FailBuffer) throw std::runtime_error("No room for the buffer");
        return std::make_unique<TTrackedRasterBitmap>(W, H, Changes);
    }

    TRect Changes{};
    int Buffers = 0;
    bool FailBuffer = false;
};

std::string Same(std::string_view Text) { return std::string(Text); }

// The design layout, and the one at twice its dpi (a font of 24 pixels).
const TLayout Small = DesignLayout;
const TLayout Large = ScaledLayout(24);

struct TForm {
    explicit TForm(const TLayout& Layout) : FrontEnd(Layout) { Driver.Create(); }
    ~TForm() { Driver.Destroy(); }

    const TRasterBitmap& Image() const {
        return static_cast<const TTrackedRasterBitmap*>(Driver.Form().Bitmap())->Raster();
    }
    // Each step runs through the edge, as the handlers of real events do.
    void Run(const std::function<void(TForm1&, TRasterFakeFrontEnd&)>& Step) {
        Driver.Edge().Guarded([&] { Step(Driver.Form(), FrontEnd); });
    }

    TRasterFakeFrontEnd FrontEnd;
    TFormDriver Driver{FrontEnd, Same};
};

using TStep = std::function<void(TForm1&, TRasterFakeFrontEnd&)>;

const TStep Select = [](TForm1& F, TRasterFakeFrontEnd&) {
    F.PaintBox1MouseDown(50, 60);
    F.PaintBox1MouseMove(230, 210);
    F.PaintBox1MouseUp(230, 210);
};
const TStep Turn = [](TForm1& F, TRasterFakeFrontEnd&) {
    F.Panel1MouseDown(TControl::Panel1, 60, 60);
    F.Panel1MouseMove(TControl::Panel1, 75, 52);
    F.Panel1MouseUp(TControl::Panel1, 75, 52);
};

struct TRescaleCase {
    const char* Name;
    std::vector<TStep> Steps;
};

const TRescaleCase RescaleCases[] = {
    {"WhiteBeforeAnything", {}},
    {"TheRubberBandWhileTheButtonIsHeld", {[](TForm1& F, TRasterFakeFrontEnd&) {
         F.PaintBox1MouseDown(200, 40);
         F.PaintBox1MouseMove(30, 250);
     }}},
    {"ThePlainOutlineOfAFreshSelection", {Select}},
    {"TheTurnedRectangle", {Select, Turn}},
    {"TheTurnOfADragNotYetReleased",
     {Select,
      [](TForm1& F, TRasterFakeFrontEnd&) {
          F.Panel1MouseDown(TControl::Panel2, 60, 60);
          F.Panel1MouseMove(TControl::Panel2, 40, 71);
      }}},
    {"TheSlidersRedrawOfTheFirstRectangle", {[](TForm1& F, TRasterFakeFrontEnd& E) {
         E.Position = 300;
         F.TrackBar1Change();
     }}},
    // At distance 0 the tilted rectangle fails after the clear: white, and
    // the new buffer raises no error again.
    {"WhiteAfterATurnThatFailed",
     {Select, Turn,
      [](TForm1& F, TRasterFakeFrontEnd& E) {
          E.Position = 0;
          F.TrackBar1Change();
      }}},
};

class Rescaling : public testing::TestWithParam<TRescaleCase> {};

TEST_P(Rescaling, ShowsThePictureAFormMadeAtTheNewLayoutWouldAfterTheSameEvents) {
    for (const auto& [From, To] : {std::pair{Small, Large}, std::pair{Large, Small}}) {
        TForm Moved(From), Made(To);
        for (const TStep& Step : GetParam().Steps) {
            Moved.Run(Step);
            Made.Run(Step);
        }
        const size_t Boxes = Moved.FrontEnd.Boxes.size();
        const int Repaints = Moved.FrontEnd.Repaints;

        Moved.FrontEnd.Layout = To;
        Moved.Driver.Place(To);
        Moved.Driver.Rescale();

        const TBounds Area = BoundsOf(TControl::PaintBox1, To);
        ASSERT_EQ(Moved.Image().Width(), Area.Width);
        ASSERT_EQ(Moved.Image().Height(), Area.Height);
        EXPECT_TRUE(Moved.Image().Bytes() == Made.Image().Bytes())
            << "from a drawing area " << BoundsOf(TControl::PaintBox1, From).Width;
        EXPECT_EQ(Moved.FrontEnd.Boxes.size(), Boxes) << "an error box for the new buffer";
        EXPECT_EQ(Moved.FrontEnd.Repaints, Repaints + 1);
        EXPECT_EQ(Moved.FrontEnd.Buffers, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(FormDriver, Rescaling, testing::ValuesIn(RescaleCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The state stays: the selection, the stored angles and a drag under way, in
// the drawing area's pixels as they were.
TEST(FormDriverRescale, KeepsTheSelectionTheAnglesAndADragUnderWay) {
    TForm F(Small);
    F.Run(Select);
    F.Run(Turn);
    F.Run([](TForm1& Form, TRasterFakeFrontEnd&) { Form.Panel1MouseDown(TControl::Panel2, 10, 10); });
    F.FrontEnd.Layout = Large;
    F.Driver.Place(Large);
    F.Driver.Rescale();
    const TForm1& Form = F.Driver.Form();
    EXPECT_EQ(Form.Rect(), (TRect{50, 60, 230, 210}));
    EXPECT_EQ(Form.AngleX(), 45);
    EXPECT_EQ(Form.AngleY(), -24);
    EXPECT_TRUE(Form.Rotating());
    EXPECT_EQ(Form.RotateStart(), (TPoint{10, 10}));
}

TEST(FormDriverRescale, AFailedBufferIsReportedThroughTheEdgeAndTheFormGoesOn) {
    TForm F(Small);
    F.FrontEnd.Layout = Large;
    F.FrontEnd.FailBuffer = true;
    F.Driver.Rescale();
    EXPECT_EQ(F.FrontEnd.Boxes, (std::vector<std::string>{"rotate3d: No room for the buffer."}));
    F.FrontEnd.FailBuffer = false;
    F.Driver.Rescale();
    EXPECT_EQ(F.Image().Width(), BoundsOf(TControl::PaintBox1, Large).Width);
}

TEST(FormDriverRescale, MakesNoBufferBeforeCreateNorAfterDestroy) {
    TRasterFakeFrontEnd FrontEnd;
    TFormDriver Driver{FrontEnd, Same};
    Driver.Rescale();
    EXPECT_EQ(FrontEnd.Buffers, 0);
    Driver.Create();
    Driver.Destroy();
    Driver.Rescale();
    EXPECT_EQ(FrontEnd.Buffers, 1);
    EXPECT_EQ(Driver.Form().Bitmap(), nullptr);
    EXPECT_EQ(FrontEnd.Repaints, 0);
}

}  // namespace
