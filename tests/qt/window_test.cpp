// The Qt window under the offscreen platform: layout, caption, font, slider,
// mouse routing by button through Qt's own event delivery, and the error box.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QtMath>

#include "Application.h"
#include "LowerCase.h"
#include "MainWindow.h"
#include "NonAsciiTitles.h"
#include "Panel.h"
#include "Titles.h"
#include "TrackBar.h"
#include "TrackedBitmap.h"

using namespace rotate3d;

namespace {

constexpr QRgb White = 0xFFFFFF, Black = 0x000000, Blue = 0x0000FF;

QRect ToQRect(const TBounds& B) { return QRect(B.Left, B.Top, B.Width, B.Height); }

// Whatever a test leaves up is answered, so a fault fails instead of hanging.
class TStrayBoxWatch {
public:
    TStrayBoxWatch() {
        QObject::connect(&Timer_, &QTimer::timeout, [this] {
            QWidget* Modal = QApplication::activeModalWidget();
            if (Modal && Modal == Last_) {
                ADD_FAILURE() << "an unexpected box: " << qPrintable(Modal->windowTitle());
                if (auto* Box = qobject_cast<QMessageBox*>(Modal)) Box->button(QMessageBox::Ok)->click();
            }
            Last_ = Modal;
        });
        Timer_.start(200);
    }

private:
    QTimer Timer_;
    QWidget* Last_ = nullptr;
};

struct TBoxSeen {
    bool Shown = false;
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
};

// Answers the next error box with OK, first running During while it is up.
void AnswerNextBox(TBoxSeen& Seen, const std::function<void()>& During = {}) {
    QTimer::singleShot(0, [&Seen, During] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box) return;
        Seen = {true, Box->windowTitle(), Box->text(), Box->icon(), Box->standardButtons()};
        if (During) During();
        Box->button(QMessageBox::Ok)->click();
    });
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override { Open({"/usr/local/bin/rotate3d"}); }

    void Open(TMainWindowOptions Options) {
        Window.reset();
        Window = std::make_unique<TMainWindow>(std::move(Options));
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }

    TForm1& Form() { return Window->Form(); }
    const QImage& Image() { return static_cast<const TTrackedBitmap*>(Form().Bitmap())->Image(); }
    QRgb Pixel(int X, int Y) { return Image().pixel(X, Y) & 0xFFFFFF; }
    bool AllWhite() {
        for (int Y = 0; Y < Image().height(); ++Y)
            for (int X = 0; X < Image().width(); ++X)
                if (Pixel(X, Y) != White) return false;
        return true;
    }
    bool HasBlue() {
        for (int Y = 0; Y < Image().height(); ++Y)
            for (int X = 0; X < Image().width(); ++X)
                if (Pixel(X, Y) == Blue) return true;
        return false;
    }

    // The screen rectangle of a panel's client area.
    TRect ScreenRect(TControl C) {
        const QWidget* W = Window->Control(C);
        const QPoint O = W->mapToGlobal(QPoint(0, 0));
        return {O.x(), O.y(), O.x() + W->width(), O.y() + W->height()};
    }

    // Where the design layout puts a control on the screen.
    TRect Screen(TControl C) {
        const TBounds B = BoundsOf(C);
        const QPoint O = Window->geometry().topLeft();
        return {O.x() + B.Left, O.y() + B.Top, O.x() + B.Left + B.Width, O.y() + B.Top + B.Height};
    }

    // Mouse input in the window's client coordinates, delivered the way the
    // platform delivers it (Qt picks the receiver and grabs).
    QWindow* Handle() { return Window->windowHandle(); }
    void Press(Qt::MouseButton B, QPoint P) { QTest::mousePress(Handle(), B, {}, P); }
    void MoveTo(QPoint P) { QTest::mouseMove(Handle(), P); }
    void Release(Qt::MouseButton B, QPoint P) { QTest::mouseRelease(Handle(), B, {}, P); }
    void Drag(Qt::MouseButton B, QPoint From, QPoint To) {
        Press(B, From);
        MoveTo(To);
        Release(B, To);
    }

    // The slider's thumb dragged to Position, which notifies as the user's drag does.
    void SlideTo(int Position) { Window->TrackBar()->setSliderPosition(Position); }

    // Client points of the controls' own pixels.
    static QPoint On(TControl C, int X, int Y) {
        const TBounds B = BoundsOf(C);
        return {B.Left + X, B.Top + Y};
    }
    static QPoint OnPaintBox(int X, int Y) { return On(TControl::PaintBox1, X, Y); }
    static QPoint OnPanel1(int X, int Y) { return On(TControl::Panel1, X, Y); }
    static QPoint OnPanel2(int X, int Y) { return On(TControl::Panel2, X, Y); }
    static constexpr QPoint OnFace{300, 150};

    TStrayBoxWatch Watch;
    std::unique_ptr<TMainWindow> Window;
};

// ---- Layout, caption, font ----------------------------------------------------

TEST_F(WindowTest, ControlsSitAtTheDesignLayoutAndTheFrameAtItsPlace) {
    for (const TControlBounds& C : DesignLayout) EXPECT_EQ(Window->Control(C.Control)->geometry(), ToQRect(C.Bounds));
    // The outer size binds; the client area is what the frame leaves (the
    // offscreen platform draws none but reports one).
    EXPECT_EQ(Window->frameGeometry(), ToQRect(FormBounds));
    EXPECT_EQ(Window->geometry(), Window->frameGeometry().marginsRemoved(Handle()->frameMargins()));
    EXPECT_EQ(Form().Bitmap()->Width(), BoundsOf(TControl::PaintBox1).Width);
    EXPECT_EQ(Form().Bitmap()->Height(), BoundsOf(TControl::PaintBox1).Height);
}

TEST_F(WindowTest, ResizingMovesNothing) {
    Window->resize(700, 600);
    QApplication::processEvents();
    for (const TControlBounds& C : DesignLayout) EXPECT_EQ(Window->Control(C.Control)->geometry(), ToQRect(C.Bounds));
    EXPECT_EQ(Window->size(), QSize(700, 600));
    EXPECT_EQ(Form().Bitmap()->Width(), BoundsOf(TControl::PaintBox1).Width);
}

// The slider has the focus at the start; the drawing area and the panels
// take it by Tab only, so a click on them leaves it where it was.
TEST_F(WindowTest, PanelsCarryTheirCaptionsAndAClickLeavesTheSlidersFocus) {
    EXPECT_EQ(static_cast<TPanel*>(Window->Control(TControl::Panel1))->Caption(), "XY");
    EXPECT_EQ(static_cast<TPanel*>(Window->Control(TControl::Panel2))->Caption(), "XZ");
    EXPECT_EQ(QApplication::focusWidget(), Window->TrackBar());
    for (TControl C : {TControl::PaintBox1, TControl::Panel1, TControl::Panel2})
        EXPECT_EQ(Window->Control(C)->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(Window->focusPolicy(), Qt::NoFocus);
    // A click on a panel leaves the focus where it was.
    Press(Qt::LeftButton, OnPanel1(5, 5));
    Release(Qt::LeftButton, OnPanel1(5, 5));
    EXPECT_EQ(QApplication::focusWidget(), Window->TrackBar());
}

TEST_F(WindowTest, TabGoesDrawingAreaXYXZSliderAndRoundAgain) {
    const TControl Order[] = {TControl::PaintBox1, TControl::Panel1, TControl::Panel2, TControl::TrackBar1,
                              TControl::PaintBox1};
    for (const TControl C : Order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Window->Control(C)) << AccessibleText(C).Name;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Window->TrackBar());
}

// Each arrow on a focused panel turns 3 degrees (Shift: 30) and redraws,
// as a drag of one pixel; the pointer is never confined.
TEST_F(WindowTest, ArrowsOnAFocusedPanelTurnAsAOnePixelDrag) {
    Drag(Qt::LeftButton, OnPaintBox(20, 30), OnPaintBox(200, 150));
    QWidget* Panel2 = Window->Control(TControl::Panel2);
    Panel2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Panel2, Qt::Key_Right);
    QTest::keyClick(Panel2, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Form().AngleX(), 3);
    EXPECT_EQ(Form().AngleZ(), 30);
    EXPECT_TRUE(HasBlue());
    EXPECT_FALSE(Window->CursorClip().Current());
    EXPECT_EQ(QApplication::focusWidget(), Panel2);
}

// Space presses the keyboard pointer at the area's centre, the arrows drag
// it, Return releases it: the rectangle as dragged.
TEST_F(WindowTest, TheKeyboardPointerDragsOutARectangle) {
    QWidget* Area = Window->Control(TControl::PaintBox1);
    Area->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Area, Qt::Key_Space);
    for (int I = 0; I < 5; ++I) QTest::keyClick(Area, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(Area, Qt::Key_Down);
    EXPECT_TRUE(Form().Dragging());
    QTest::keyClick(Area, Qt::Key_Return);
    EXPECT_FALSE(Form().Dragging());
    EXPECT_EQ(Form().Rect(), (TRect{144, 144, 194, 145}));
    EXPECT_EQ(Pixel(144, 144), Black);
}

// The focus shows: a panel's frame inside its edge, the drawing area's on the
// face around it, and neither touches the picture.
TEST_F(WindowTest, AFocusedControlShowsAFocusFrame) {
    for (const TControl C : {TControl::PaintBox1, TControl::Panel1, TControl::Panel2}) {
        Window->TrackBar()->setFocus(Qt::TabFocusReason);
        const QImage Unfocused = Window->grab().toImage();
        Window->Control(C)->setFocus(Qt::TabFocusReason);
        const QImage Focused = Window->grab().toImage();
        EXPECT_NE(Focused, Unfocused) << AccessibleText(C).Name << " shows no focus";
        const QRect Area = Window->Control(TControl::PaintBox1)->geometry();
        EXPECT_EQ(Focused.copy(Area), Unfocused.copy(Area)) << AccessibleText(C).Name << " drew on the picture";
    }
}

TEST_F(WindowTest, PanelsShowARaisedEdgeOnTheFaceAndTheirCaptionCentred) {
    const QPalette& Colors = Window->palette();
    EXPECT_EQ(Window->backgroundRole(), QPalette::Button);
    for (TControl C : {TControl::Panel1, TControl::Panel2}) {
        const QImage Shot = Window->Control(C)->grab().toImage();
        ASSERT_EQ(Shot.size(), QSize(120, 120));
        const QRgb Light = Colors.color(QPalette::Light).rgb(), Dark = Colors.color(QPalette::Dark).rgb();
        const QRgb Face = Colors.color(QPalette::Button).rgb();
        EXPECT_EQ(Shot.pixel(0, 0), Light);
        EXPECT_EQ(Shot.pixel(60, 0), Light);
        EXPECT_EQ(Shot.pixel(0, 60), Light);
        EXPECT_EQ(Shot.pixel(119, 60), Dark);
        EXPECT_EQ(Shot.pixel(60, 119), Dark);
        EXPECT_EQ(Shot.pixel(1, 1), Face);
        EXPECT_EQ(Shot.pixel(118, 118), Face);
        // The caption's ink, inside the edge, sits around the centre.
        QRect Ink;
        for (int Y = 1; Y < 119; ++Y)
            for (int X = 1; X < 119; ++X)
                if (Shot.pixel(X, Y) != Face) Ink |= QRect(X, Y, 1, 1);
        ASSERT_FALSE(Ink.isEmpty());
        EXPECT_LE(Ink.height(), 12);
        EXPECT_NEAR(Ink.center().x(), 60, 2);
        EXPECT_NEAR(Ink.center().y(), 60, 3);
    }
}

TEST_F(WindowTest, ClosingDestroysTheFormAndFreesTheCursor) {
    Press(Qt::RightButton, OnPanel1(10, 10));
    ASSERT_TRUE(Window->CursorClip().Current());
    Window->close();
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(Form().Bitmap(), nullptr);
    EXPECT_FALSE(Window->CursorClip().Current());
    // Late events reach no handler of the destroyed form.
    Release(Qt::RightButton, OnPaintBox(10, 10));
    SlideTo(0);
}

TEST_F(WindowTest, CaptionIsTheExecutablesNameWithoutItsExtension) {
    EXPECT_EQ(Window->windowTitle(), "rotate3d");
    Open({"/opt/x/a.b.exe"});
    EXPECT_EQ(Window->windowTitle(), "a.b");
    // By default the running executable names the window.
    Open({});
    EXPECT_EQ(Window->windowTitle(), "qt_window_tests");
}

class QtTitles : public testing::TestWithParam<TTitleCase> {};

TEST_P(QtTitles, LowerEveryLetterAfterTheFirstByQtsCaseMapping) {
    EXPECT_EQ(ApplicationTitle(GetParam().Path, LowerCase), GetParam().Title);
}

INSTANTIATE_TEST_SUITE_P(Cases, QtTitles, testing::ValuesIn(NonAsciiTitles));

struct TPathBytesCase {
    const char* Bytes;  // the executable's path as the kernel has it
    const char* Caption;
    const char* Title;
};

class QtPathBytes : public testing::TestWithParam<TPathBytesCase> {};

// Qt's own path is empty for such a name, and the caption then was too.
TEST_P(QtPathBytes, DecodeWithAReplacementCharacterForWhatDoesNotDecodeThenTheRuleApplies) {
    const std::string Path = DecodedPath(QByteArray(GetParam().Bytes));
    EXPECT_EQ(CaptionFromPath(Path), GetParam().Caption);
    EXPECT_EQ(ApplicationTitle(Path, LowerCase), GetParam().Title);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QtPathBytes,
    testing::Values(TPathBytesCase{"/opt/\xffROT.exe", "\uFFFDROT", "\uFFFDrot"},
                    TPathBytesCase{"/opt/\xc3\xa9"
                                   "COLE.EXE",
                                   "\u00e9COLE", "\u00e9cole"},                            // UTF-8 decodes
                    TPathBytesCase{"/opt/A\xc3.B\xff.exe", "A\uFFFD.B\uFFFD", "A\uFFFD"},  // cut sequences
                    TPathBytesCase{"/\xff\xfe/.hidden", "", ""}, TPathBytesCase{"/opt/.hidden", "", ""}));

TEST_F(WindowTest, DesignFontMapsToVLPGothicMeasuringTwelve) {
    const QFont& Font = Window->font();
    EXPECT_EQ(Font.family(), QStringLiteral(u"ＭＳ Ｐゴシック"));
    EXPECT_EQ(QFontInfo(Font).family(), "VL PGothic");
    EXPECT_EQ(Font.pixelSize(), 12);
    EXPECT_EQ(QFontMetrics(Font).height(), 12);
    EXPECT_EQ(Window->FormLayout().TextHeight, 12);
    EXPECT_EQ(Window->Control(TControl::Panel1)->font(), Font);
}

TEST_F(WindowTest, AFontMeasuringFourteenScalesTheControlsAndTheClientAreaHoldsThem) {
    Open({"/usr/local/bin/rotate3d", "DejaVu Sans"});
    EXPECT_EQ(Window->FormLayout().TextHeight, 14);
    EXPECT_EQ(Window->Control(TControl::PaintBox1)->geometry(), QRect(9, 9, 338, 338));
    EXPECT_EQ(Window->Control(TControl::Panel1)->geometry(), QRect(355, 9, 140, 140));
    EXPECT_EQ(Window->Control(TControl::Panel2)->geometry(), QRect(355, 159, 140, 140));
    EXPECT_EQ(Window->Control(TControl::TrackBar1)->geometry(), QRect(355, 308, 141, 39));
    // The outer size would cut the slider off: the client area is the
    // design's, 436 x 308, scaled by 14 / 12 as the controls are.
    EXPECT_EQ(Window->frameGeometry().topLeft(), QPoint(220, 103));
    EXPECT_EQ(Window->size(), QSize(509, 359));
    // The back buffer takes the drawing area's actual size.
    EXPECT_EQ(Form().Bitmap()->Width(), 338);
    EXPECT_EQ(Form().Bitmap()->Height(), 338);
    // Positions reach the handlers in the scaled area's own pixels.
    Drag(Qt::LeftButton, {19, 29}, {109, 59});
    EXPECT_EQ(Form().Rect(), (TRect{10, 20, 100, 50}));
}

TEST_F(WindowTest, AFontMeasuringThirteenScalesByThirteenTwelfths) {
    Open({"/usr/local/bin/rotate3d", "IPAPGothic"});
    EXPECT_EQ(Window->FormLayout().TextHeight, 13);
    EXPECT_EQ(Window->Control(TControl::PaintBox1)->geometry(), QRect(9, 9, 313, 313));
}

TEST(FormFont, TheFontHeightFollowsTheScreenBeforeItIsMeasured) {
    struct {
        int32_t PixelsPerInch;
        int PixelSize;
    } const Cases[] = {{96, 12}, {120, 15}, {144, 18}, {72, 9}};
    for (const auto& C : Cases) {
        const TFormLayout Layout = LayoutForScreen(DesignFontFamily(), C.PixelsPerInch);
        EXPECT_EQ(Layout.Font.pixelSize(), C.PixelSize) << C.PixelsPerInch;
        EXPECT_EQ(Layout.TextHeight, QFontMetrics(Layout.Font).height()) << C.PixelsPerInch;
        if (C.PixelsPerInch == 96) {
            for (const TControlBounds& D : DesignLayout) EXPECT_EQ(BoundsOf(D.Control, Layout.Controls), D.Bounds);
        } else {
            EXPECT_NE(Layout.TextHeight, 12) << C.PixelsPerInch;
            EXPECT_NE(BoundsOf(TControl::Panel1, Layout.Controls), (TBounds{304, 8, 120, 120})) << C.PixelsPerInch;
        }
    }
}

// ---- Slider and drawing area --------------------------------------------------

TEST_F(WindowTest, SliderSettings) {
    QSlider* S = Window->TrackBar();
    EXPECT_EQ(S->orientation(), Qt::Horizontal);
    EXPECT_FALSE(S->invertedAppearance());
    EXPECT_EQ(S->minimum(), -1000);
    EXPECT_EQ(S->maximum(), 1000);
    EXPECT_EQ(S->value(), -500);
    EXPECT_EQ(S->singleStep(), 1);
    EXPECT_EQ(S->pageStep(), 2);
    EXPECT_EQ(S->tickInterval(), 100);
    EXPECT_EQ(S->tickPosition(), QSlider::TicksBothSides);
    EXPECT_EQ(Window->TrackBarPosition(), -500);
}

TEST_F(WindowTest, LoadingRaisesNoChangeButTheKeysDo) {
    QApplication::processEvents();
    EXPECT_TRUE(AllWhite());
    QTest::keyClick(Window->TrackBar(), Qt::Key_Right);
    EXPECT_EQ(Window->TrackBar()->value(), -499);
    // The initial rectangle (0, 0, 1, 1), drawn at the new distance.
    EXPECT_FALSE(AllWhite());
}

// Up and Page Up go towards the minimum, as on a Windows track bar.
TEST_F(WindowTest, SliderKeysMoveTheWindowsWayRound) {
    const std::pair<Qt::Key, int> Cases[] = {{Qt::Key_Right, -499}, {Qt::Key_Left, -501},     {Qt::Key_Down, -499},
                                             {Qt::Key_Up, -501},    {Qt::Key_PageDown, -498}, {Qt::Key_PageUp, -502},
                                             {Qt::Key_Home, -1000}, {Qt::Key_End, 1000}};
    for (const auto& [Key, Expected] : Cases) {
        Window->TrackBar()->setValue(-500);
        QTest::keyClick(Window->TrackBar(), Key);
        EXPECT_EQ(Window->TrackBar()->value(), Expected) << QTest::toString(Key);
    }
}

// Whoever moves the slider, its change runs once for the move: a key, a
// wheel notch (away from the user is Up, towards is Down, as on a track
// bar), the thumb, and a value set through accessibility as a screen reader
// sets it. A value set to what it is changes nothing.
TEST_F(WindowTest, EachWayOfMovingTheSliderNotifiesOnce) {
    TTrackBar Slider(nullptr);
    Slider.setRange(-1000, 1000);
    Slider.setPageStep(2);
    int Changes = 0;
    Slider.ConnectChange([&Changes] { ++Changes; });
    const auto Wheel = [&Slider](int Delta) {
        QWheelEvent Event(QPointF(60, 16), QPointF(60, 16), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&Slider, &Event);
    };
    const auto Accessibly = [&Slider](int Value) {
        QAccessible::queryAccessibleInterface(&Slider)->valueInterface()->setCurrentValue(Value);
    };
    const struct {
        const char* Way;
        std::function<void()> Move;
        int Value, Changes;
    } Cases[] = {
        {"Right", [&Slider] { QTest::keyClick(&Slider, Qt::Key_Right); }, -499, 1},
        {"Up", [&Slider] { QTest::keyClick(&Slider, Qt::Key_Up); }, -501, 1},
        {"a notch up", [&Wheel] { Wheel(120); }, -501, 1},
        {"a notch down", [&Wheel] { Wheel(-120); }, -499, 1},
        {"three notches up", [&Wheel] { Wheel(360); }, -503, 3},
        {"half a notch up, twice", [&Wheel] { Wheel(60), Wheel(60); }, -501, 1},
        {"the thumb", [&Slider] { Slider.setSliderPosition(-400); }, -400, 1},
        {"a value set through accessibility", [&Accessibly] { Accessibly(-30); }, -30, 1},
        {"the same value set through accessibility", [&Accessibly] { Accessibly(-500); }, -500, 0},
    };
    for (const auto& C : Cases) {
        Slider.blockSignals(true);
        Slider.setValue(-500);
        Slider.blockSignals(false);
        Changes = 0;
        C.Move();
        EXPECT_EQ(Slider.value(), C.Value) << C.Way;
        EXPECT_EQ(Changes, C.Changes) << C.Way;
    }
}

TEST_F(WindowTest, ASliderValueSetThroughAccessibilityRedraws) {
    Drag(Qt::LeftButton, OnPaintBox(20, 30), OnPaintBox(200, 150));
    ASSERT_FALSE(HasBlue());
    QAccessible::queryAccessibleInterface(Window->TrackBar())->valueInterface()->setCurrentValue(-30);
    EXPECT_EQ(Window->TrackBarPosition(), -30);
    EXPECT_TRUE(HasBlue()) << "no redraw";
}

// What the user does to the slider, at a point of its own pixels: its thumb
// is 15 pixels long in Qt's Fusion style, so it covers 0..14 at the minimum
// and 106..120 at the maximum, and the channel runs along its middle.
enum class TSliderInput { Key, Click, ThumbClick, ThumbDragPastTheEnd };

struct TEndCase {
    const char* Name;
    int End;
    TSliderInput Input;
    Qt::Key Key;
    int Position;  // where it leaves the slider
    friend void PrintTo(const TEndCase& C, std::ostream* Os) { *Os << C.Name; }
};

class SliderAtAnEnd : public WindowTest, public testing::WithParamInterface<TEndCase> {
protected:
    QPoint OnSlider(int X) { return Window->TrackBar()->geometry().topLeft() + QPoint(X, 16); }
};

// Every action redraws, also one that leaves the position where it was: the
// rectangle just dragged out (a plain outline) then shows as the rotated
// redraw does, in blue.
TEST_P(SliderAtAnEnd, EachActionRedraws) {
    const TEndCase& C = GetParam();
    Window->TrackBar()->setValue(C.End);
    Drag(Qt::LeftButton, OnPaintBox(20, 30), OnPaintBox(200, 150));
    ASSERT_FALSE(HasBlue());
    const int Thumb = C.End < 0 ? 7 : 113, Outward = C.End < 0 ? -40 : 40;
    switch (C.Input) {
        case TSliderInput::Key: QTest::keyClick(Window->TrackBar(), C.Key); break;
        case TSliderInput::Click:
            Press(Qt::LeftButton, OnSlider(60));
            Release(Qt::LeftButton, OnSlider(60));
            break;
        case TSliderInput::ThumbClick:
            Press(Qt::LeftButton, OnSlider(Thumb));
            Release(Qt::LeftButton, OnSlider(Thumb));
            break;
        case TSliderInput::ThumbDragPastTheEnd:
            Press(Qt::LeftButton, OnSlider(Thumb));
            MoveTo(OnSlider(Thumb + Outward));
            Release(Qt::LeftButton, OnSlider(Thumb + Outward));
            break;
    }
    EXPECT_EQ(Window->TrackBar()->value(), C.Position);
    EXPECT_TRUE(HasBlue()) << "no redraw";
}

INSTANTIATE_TEST_SUITE_P(
    Window, SliderAtAnEnd,
    testing::Values(TEndCase{"HomeAtTheMinimum", -1000, TSliderInput::Key, Qt::Key_Home, -1000},
                    TEndCase{"LeftAtTheMinimum", -1000, TSliderInput::Key, Qt::Key_Left, -1000},
                    TEndCase{"UpAtTheMinimum", -1000, TSliderInput::Key, Qt::Key_Up, -1000},
                    TEndCase{"PageUpAtTheMinimum", -1000, TSliderInput::Key, Qt::Key_PageUp, -1000},
                    TEndCase{"ChannelClickAtTheMinimum", -1000, TSliderInput::Click, {}, -998},
                    TEndCase{"ThumbClickAtTheMinimum", -1000, TSliderInput::ThumbClick, {}, -1000},
                    TEndCase{"ThumbDraggedPastTheMinimum", -1000, TSliderInput::ThumbDragPastTheEnd, {}, -1000},
                    TEndCase{"EndAtTheMaximum", 1000, TSliderInput::Key, Qt::Key_End, 1000},
                    TEndCase{"RightAtTheMaximum", 1000, TSliderInput::Key, Qt::Key_Right, 1000},
                    TEndCase{"DownAtTheMaximum", 1000, TSliderInput::Key, Qt::Key_Down, 1000},
                    TEndCase{"PageDownAtTheMaximum", 1000, TSliderInput::Key, Qt::Key_PageDown, 1000},
                    TEndCase{"ChannelClickAtTheMaximum", 1000, TSliderInput::Click, {}, 998},
                    TEndCase{"ThumbClickAtTheMaximum", 1000, TSliderInput::ThumbClick, {}, 1000},
                    TEndCase{"ThumbDraggedPastTheMaximum", 1000, TSliderInput::ThumbDragPastTheEnd, {}, 1000}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class SliderButton : public WindowTest, public testing::WithParamInterface<Qt::MouseButton> {};

// As on a track bar: the left button pages by the page step towards the
// click, the others do nothing, on the channel or on the thumb.
TEST_P(SliderButton, OnTheChannelPagesOnlyWithTheLeftButton) {
    const Qt::MouseButton B = GetParam();
    const bool Left = B == Qt::LeftButton;
    Drag(Qt::LeftButton, OnPaintBox(20, 30), OnPaintBox(200, 150));
    const QPoint Slider = Window->TrackBar()->geometry().topLeft();
    Press(B, Slider + QPoint(100, 16));
    Release(B, Slider + QPoint(100, 16));
    EXPECT_EQ(Window->TrackBar()->value(), Left ? -498 : -500);
    EXPECT_EQ(HasBlue(), Left);
    // The thumb, at -498 or -500, lies about 27..41.
    Press(B, Slider + QPoint(34, 16));
    MoveTo(Slider + QPoint(80, 16));
    Release(B, Slider + QPoint(80, 16));
    if (!Left) {
        EXPECT_EQ(Window->TrackBar()->value(), -500);
    }
    EXPECT_EQ(HasBlue(), Left);
}

INSTANTIATE_TEST_SUITE_P(Window, SliderButton, testing::Values(Qt::LeftButton, Qt::MiddleButton, Qt::RightButton),
                         [](const testing::TestParamInfo<Qt::MouseButton>& Info) {
                             return std::string(Info.param == Qt::LeftButton    ? "Left"
                                                : Info.param == Qt::RightButton ? "Right"
                                                                                : "Middle");
                         });

TEST_F(WindowTest, TheDrawingAreaShowsTheBackBufferOneToOne) {
    Drag(Qt::LeftButton, OnPaintBox(20, 30), OnPaintBox(200, 150));
    Drag(Qt::LeftButton, OnPanel1(60, 60), OnPanel1(70, 65));
    ASSERT_TRUE(HasBlue());
    const QImage Shown = Window->Control(TControl::PaintBox1)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Shown, Image());
}

// Run only with QT_SCALE_FACTOR set, from their own CTest entries.
using HighDpiTest = WindowTest;

// The back buffer has the drawing area's size in device pixels and shows
// pixel for pixel of the device: Qt's scaling stretches nothing. Mouse
// positions reach the handlers in those pixels too.
TEST_F(HighDpiTest, TheBackBufferIsTheDrawingAreasDevicePixelsShownOneToOne) {
    const qreal Ratio = Window->devicePixelRatioF();
    ASSERT_GT(Ratio, 1) << "QT_SCALE_FACTOR did not take";
    RecordProperty("TextHeight", Window->FormLayout().TextHeight);
    QWidget* Area = Window->Control(TControl::PaintBox1);
    const QSize DeviceSize(qRound(Area->width() * Ratio), qRound(Area->height() * Ratio));
    EXPECT_EQ(QSize(Form().Bitmap()->Width(), Form().Bitmap()->Height()), DeviceSize);
    EXPECT_EQ(DeviceSize, QSize(BoundsOf(TControl::PaintBox1, Window->FormLayout().Controls).Width,
                                BoundsOf(TControl::PaintBox1, Window->FormLayout().Controls).Height));

    const QPoint O = Area->geometry().topLeft();
    Drag(Qt::LeftButton, O + QPoint(20, 30), O + QPoint(200, 150));
    const auto Device = [&](int Logical, int Origin) {
        return qFloor((Origin + Logical) * Ratio) - qRound(Origin * Ratio);
    };
    EXPECT_EQ(Form().Rect(), (TRect{Device(20, O.x()), Device(30, O.y()), Device(200, O.x()), Device(150, O.y())}));
    Drag(Qt::LeftButton, OnPanel1(60, 60), OnPanel1(70, 75));
    ASSERT_TRUE(HasBlue());
    const QImage Shown = Area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(Shown.size(), Image().size());
    // Blending would leave colours the back buffer does not have.
    int Foreign = 0;
    for (int Y = 0; Y < Shown.height(); ++Y)
        for (int X = 0; X < Shown.width(); ++X) {
            const QRgb C = Shown.pixel(X, Y) & 0xFFFFFF;
            Foreign += C != White && C != Black && C != Blue;
        }
    EXPECT_EQ(Foreign, 0) << Ratio;
    if (Ratio == qRound(Ratio)) {
        EXPECT_TRUE(Shown == Image()) << "the picture is not the back buffer pixel for pixel";
    }
}

// Only the changed region is repainted, in Qt's larger pixels: a change that
// starts at an odd device pixel must still reach the screen from that pixel.
// grab() paints the whole area afresh, so the screen is read back instead.
// Where two pictures first differ, for a failure's message.
std::string FirstDifference(const QImage& A, const QImage& B) {
    if (A.size() != B.size())
        return "sizes " + std::to_string(A.width()) + "x" + std::to_string(A.height()) + " and " +
               std::to_string(B.width()) + "x" + std::to_string(B.height());
    for (int Y = 0; Y < A.height(); ++Y)
        for (int X = 0; X < A.width(); ++X)
            if ((A.pixel(X, Y) & 0xFFFFFF) != (B.pixel(X, Y) & 0xFFFFFF))
                return "first at (" + std::to_string(X) + ", " + std::to_string(Y) + ")";
    return "none";
}

TEST_F(HighDpiTest, AChangeStartingAtAnOddDevicePixelReachesTheScreenWhole) {
    const qreal Ratio = Window->devicePixelRatioF();
    if (Ratio != qRound(Ratio)) GTEST_SKIP() << "Qt blends where it scales by a fraction";
    QWidget* Area = Window->Control(TControl::PaintBox1);
    // What the window's backing store holds is what it last flushed.
    const auto Screen = [&] {
        QApplication::processEvents();
        const auto* Store = dynamic_cast<const QImage*>(Window->backingStore()->paintDevice());
        if (!Store) return QImage();
        const QPoint O = Area->mapTo(Window.get(), QPoint(0, 0)) * Ratio;
        return Store->copy(QRect(O, Image().size())).convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_EQ(FirstDifference(Screen(), Image()), "none") << "before";
    Form().PaintBox1MouseDown(51, 73);
    Form().PaintBox1MouseMove(181, 203);
    EXPECT_EQ(FirstDifference(Screen(), Image()), "none") << "the rubber band from (51, 73)";
    Form().PaintBox1MouseUp(181, 203);
    EXPECT_EQ(FirstDifference(Screen(), Image()), "none") << "its outline";
}

// ---- Mouse routing by button --------------------------------------------------

TEST_F(WindowTest, ALeftDragOnTheDrawingAreaEndsOutsideIt) {
    Press(Qt::LeftButton, OnPaintBox(50, 50));
    EXPECT_TRUE(Form().Dragging());
    MoveTo({400, 320});
    Release(Qt::LeftButton, {420, 330});
    EXPECT_FALSE(Form().Dragging());
    EXPECT_EQ(Form().Rect(), (TRect{50, 50, 412, 322}));
    EXPECT_EQ(Pixel(50, 50), Black);
    EXPECT_EQ(Pixel(288, 50), Black);
}

class NonLeftButton : public WindowTest, public testing::WithParamInterface<Qt::MouseButton> {};

TEST_P(NonLeftButton, DoesNotCaptureTheDrawingArea) {
    const Qt::MouseButton B = GetParam();
    Press(B, OnPaintBox(50, 50));
    MoveTo({400, 320});
    Release(B, {400, 320});
    // The release never reached the drawing area.
    EXPECT_TRUE(Form().Dragging());
    EXPECT_EQ(Form().Rect(), (TRect{0, 0, 1, 1}));
    EXPECT_TRUE(AllWhite());
    // With no button held, moves over it keep drawing the rubber band.
    MoveTo(OnPaintBox(100, 120));
    EXPECT_EQ(Pixel(50, 50), Black);
    EXPECT_EQ(Pixel(99, 119), Black);
    Press(B, OnPaintBox(100, 120));
    Release(B, OnPaintBox(100, 120));
    EXPECT_FALSE(Form().Dragging());
}

TEST_P(NonLeftButton, FromTheDrawingAreaReleasedOverAPanelRunsPanel1MouseUp) {
    const Qt::MouseButton B = GetParam();
    Press(B, OnPaintBox(50, 50));
    MoveTo(OnPanel1(10, 20));
    Release(B, OnPanel1(10, 20));
    // Folded from the stored start point (0, 0).
    EXPECT_EQ(Form().AngleX(), 30);
    EXPECT_EQ(Form().AngleY(), 60);
    EXPECT_TRUE(Form().Dragging());
}

TEST_P(NonLeftButton, InAPanelConfinesUntilAReleaseOnAPanel) {
    const Qt::MouseButton B = GetParam();
    Press(B, OnPanel2(10, 10));
    EXPECT_TRUE(Form().Rotating());
    EXPECT_EQ(Window->CursorClip().Current(), ScreenRect(TControl::Panel2));
    EXPECT_EQ(ScreenRect(TControl::Panel2), Screen(TControl::Panel2));
    // Released where no panel hears it (the confinement prevents this on X11).
    MoveTo(OnFace);
    Release(B, OnFace);
    EXPECT_TRUE(Form().Rotating());
    EXPECT_TRUE(Window->CursorClip().Current());
    // The next press and release on a panel end the drag.
    Press(B, OnPanel1(20, 20));
    EXPECT_EQ(Window->CursorClip().Current(), ScreenRect(TControl::Panel1));
    Release(B, OnPanel1(30, 20));
    EXPECT_FALSE(Form().Rotating());
    EXPECT_FALSE(Window->CursorClip().Current());
    EXPECT_EQ(Form().AngleX(), 30);
}

INSTANTIATE_TEST_SUITE_P(Window, NonLeftButton, testing::Values(Qt::RightButton, Qt::MiddleButton),
                         [](const testing::TestParamInfo<Qt::MouseButton>& Info) {
                             return std::string(Info.param == Qt::RightButton ? "Right" : "Middle");
                         });

TEST_F(WindowTest, ALeftDragInAPanelCapturesAndConfinesUntilItsRelease) {
    Drag(Qt::LeftButton, OnPaintBox(20, 30), OnPaintBox(120, 100));
    Press(Qt::LeftButton, OnPanel1(60, 60));
    EXPECT_EQ(Window->CursorClip().Current(), ScreenRect(TControl::Panel1));
    EXPECT_EQ(ScreenRect(TControl::Panel1), Screen(TControl::Panel1));
    MoveTo(OnPaintBox(100, 100));
    EXPECT_TRUE(HasBlue());
    Release(Qt::LeftButton, OnPaintBox(100, 100));
    EXPECT_FALSE(Form().Rotating());
    EXPECT_FALSE(Window->CursorClip().Current());
    // Offsets from (60, 60) in Panel1's pixels: (-256, 40).
    EXPECT_EQ(Form().AngleX(), -768 % 360);
    EXPECT_EQ(Form().AngleY(), 120);
}

TEST_F(WindowTest, ADoubleClickPressesTwice) {
    QTest::mouseDClick(Handle(), Qt::LeftButton, {}, OnPaintBox(40, 40));
    EXPECT_FALSE(Form().Dragging());
    EXPECT_EQ(Form().Rect(), (TRect{40, 40, 40, 40}));
}

// Counts the mouse presses, moves and releases Qt hands a widget.
class TMouseEventCount final : public QObject {
public:
    explicit TMouseEventCount(QWidget* Widget) { Widget->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        const QEvent::Type T = Event->type();
        Count += T == QEvent::MouseButtonPress || T == QEvent::MouseButtonRelease || T == QEvent::MouseMove;
        return false;
    }
};

// The handlers hear the drawing area's and the panels' events from the
// router; Qt hands none of them to a widget besides. The slider still hears
// its own from Qt.
TEST_F(WindowTest, WhatTheRouterTakesReachesNoWidget) {
    TMouseEventCount PaintBox(Window->Control(TControl::PaintBox1)), Panel1(Window->Control(TControl::Panel1)),
        Panel2(Window->Control(TControl::Panel2)), Face(Window.get()), Slider(Window->TrackBar());
    Drag(Qt::LeftButton, OnPaintBox(20, 30), OnPaintBox(120, 100));
    Drag(Qt::LeftButton, OnPanel1(60, 60), OnPanel2(60, 60));
    Press(Qt::RightButton, OnPanel2(10, 10));
    Release(Qt::RightButton, OnPanel2(10, 10));
    EXPECT_EQ(Form().Rect(), (TRect{20, 30, 120, 100}));
    EXPECT_NE(Form().AngleY(), 0);
    for (const auto& [Name, Seen] : {std::pair{"the drawing area", &PaintBox}, std::pair{"Panel1", &Panel1},
                                     std::pair{"Panel2", &Panel2}, std::pair{"the face", &Face}})
        EXPECT_EQ(Seen->Count, 0) << Name;
    EXPECT_EQ(Slider.Count, 0);

    const QPoint OnSlider = Window->TrackBar()->geometry().topLeft() + QPoint(60, 16);
    Press(Qt::LeftButton, OnSlider);
    Release(Qt::LeftButton, OnSlider);
    EXPECT_EQ(Slider.Count, 2);
}

// ---- The error report ---------------------------------------------------------

class ErrorReportTest : public WindowTest {
protected:
    // The path gives a title that differs from the caption, in letters
    // beyond ASCII too.
    void SetUp() override { Open({"/opt/bin/DÉMO.EXE"}); }

    // A rectangle turned 30 degrees about X: at distance 0 it cannot be projected.
    void TurnedAboutX() {
        Drag(Qt::LeftButton, OnPaintBox(20, 30), OnPaintBox(120, 100));
        Drag(Qt::LeftButton, OnPanel1(60, 60), OnPanel1(70, 60));
        ASSERT_EQ(Form().AngleX(), 30);
    }

    // The centre of the slider's thumb, in the window, by the slider's own style.
    QPoint ThumbCentre() {
        TTrackBar* Slider = Window->TrackBar();
        QStyleOptionSlider Option;
        Option.initFrom(Slider);
        Option.orientation = Slider->orientation();
        Option.minimum = Slider->minimum();
        Option.maximum = Slider->maximum();
        Option.sliderPosition = Slider->sliderPosition();
        Option.sliderValue = Slider->value();
        Option.singleStep = Slider->singleStep();
        Option.pageStep = Slider->pageStep();
        Option.tickPosition = Slider->tickPosition();
        Option.tickInterval = Slider->tickInterval();
        Option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        const QRect Handle = Slider->style()->subControlRect(QStyle::CC_Slider, &Option, QStyle::SC_SliderHandle,
                                                             Slider);
        return Slider->geometry().topLeft() + Handle.center();
    }

    // The error boxes that come up while Act runs and shortly after, each answered with OK.
    static int BoxesDuring(const std::function<void()>& Act) {
        int Boxes = 0;
        QTimer Answer;
        QObject::connect(&Answer, &QTimer::timeout, [&] {
            if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++Boxes;
                Box->button(QMessageBox::Ok)->click();
            }
        });
        Answer.start(10);
        Act();
        QTest::qWait(100);
        return Boxes;
    }
};

TEST_F(ErrorReportTest, ShowsAStopBoxAndTheProgramGoesOn) {
    TurnedAboutX();
    TBoxSeen Seen;
    AnswerNextBox(Seen);
    SlideTo(0);
    ASSERT_TRUE(Seen.Shown);
    EXPECT_EQ(Window->windowTitle(), "DÉMO");
    EXPECT_EQ(Seen.Title.toStdString(), "Démo");
    EXPECT_EQ(Seen.Text, "Floating point division by zero.");
    EXPECT_EQ(Seen.Icon, QMessageBox::Critical);
    EXPECT_EQ(Seen.Buttons, QMessageBox::Ok);
    // Cleared, nothing drawn; the window goes on and draws again.
    EXPECT_TRUE(AllWhite());
    EXPECT_TRUE(Window->isVisible());
    SlideTo(-500);
    EXPECT_TRUE(HasBlue());
}

TEST_F(ErrorReportTest, DuringALeftDragOnTheDrawingAreaReleasesItAtMinusOneFirst) {
    TurnedAboutX();
    Press(Qt::LeftButton, OnPaintBox(40, 50));
    MoveTo(OnPaintBox(60, 70));
    TBoxSeen Seen;
    bool DraggingDuring = true;
    TRect RectDuring{};
    AnswerNextBox(Seen, [&] {
        DraggingDuring = Form().Dragging();
        RectDuring = Form().Rect();
    });
    SlideTo(0);
    ASSERT_TRUE(Seen.Shown);
    EXPECT_FALSE(DraggingDuring);
    EXPECT_EQ(RectDuring, (TRect{40, 50, -1, -1}));
    EXPECT_EQ(Form().AngleX(), 0);
    // The capture is gone: moving off the area with the button still held
    // reaches nobody, and nor does the release there.
    MoveTo({400, 320});
    Release(Qt::LeftButton, {400, 320});
    EXPECT_EQ(Form().Rect(), (TRect{40, 50, -1, -1}));
}

TEST_F(ErrorReportTest, DuringAPanelDragLiftsTheConfinementWhileTheBoxIsUp) {
    Drag(Qt::LeftButton, OnPaintBox(20, 30), OnPaintBox(120, 100));
    SlideTo(0);  // angles 0: the rectangle stays flat
    ASSERT_TRUE(HasBlue());
    const TRect Panel1 = ScreenRect(TControl::Panel1);

    Press(Qt::LeftButton, OnPanel1(60, 60));
    TBoxSeen Seen;
    std::optional<TRect> ClipDuring = Panel1;
    AnswerNextBox(Seen, [&] { ClipDuring = Window->CursorClip().Current(); });
    MoveTo(OnPanel1(70, 60));
    ASSERT_TRUE(Seen.Shown);
    EXPECT_EQ(Seen.Text, "Floating point division by zero.");
    EXPECT_FALSE(ClipDuring);
    // After OK the drag goes on, confined again, from its start point.
    EXPECT_TRUE(Form().Rotating());
    EXPECT_EQ(Form().RotateStart(), (iRotate::TPoint{60, 60}));
    EXPECT_EQ(Window->CursorClip().Current(), Panel1);
    EXPECT_EQ(Form().AngleX(), 0);
    // The panel lost its capture: with the button still held, a move off it
    // reaches nobody; the next one over it turns from the start point again
    // and fails again.
    MoveTo(OnFace);
    TBoxSeen Again;
    AnswerNextBox(Again);
    MoveTo(OnPanel1(75, 60));
    EXPECT_TRUE(Again.Shown);
    // The held button's release on the panel ends the drag.
    Release(Qt::LeftButton, OnPanel1(75, 60));
    EXPECT_FALSE(Form().Rotating());
    EXPECT_FALSE(Window->CursorClip().Current());
    EXPECT_EQ(Form().AngleX(), 45);
}

// Each notification at 0 reports again: a key that comes back to 0, and a
// click on the thumb there, which leaves the position as it was.
TEST_F(ErrorReportTest, AtZeroEachFurtherNotificationReportsAgain) {
    TurnedAboutX();
    SlideTo(1);
    ASSERT_TRUE(HasBlue());
    const QPoint Thumb = Window->TrackBar()->geometry().topLeft() + QPoint(60, 16);
    const struct {
        const char* What;
        Qt::Key Key;  // none: a click on the thumb
        bool Reports;
    } Steps[] = {
        {"Left to 0", Qt::Key_Left, true},
        {"Left to -1", Qt::Key_Left, false},
        {"Right to 0", Qt::Key_Right, true},
        {"a click on the thumb at 0", {}, true},
        {"another click on the thumb at 0", {}, true},
    };
    for (const auto& S : Steps) {
        TBoxSeen Seen;
        if (S.Key) {
            AnswerNextBox(Seen);
            QTest::keyClick(Window->TrackBar(), S.Key);
        } else {
            Press(Qt::LeftButton, Thumb);
            AnswerNextBox(Seen);  // the release notifies
            Release(Qt::LeftButton, Thumb);
        }
        QApplication::processEvents();
        EXPECT_EQ(Seen.Shown, S.Reports) << S.What;
        if (S.Reports) {
            EXPECT_EQ(Seen.Text.toStdString(), "Floating point division by zero.") << S.What;
        }
    }
    EXPECT_EQ(Window->TrackBar()->value(), 0);
}

// An error while the thumb is held ends the thumb's drag; that ending is no
// change of the user's and reports nothing more.
TEST_F(ErrorReportTest, ReachingZeroWithTheThumbHeldReportsOnce) {
    TurnedAboutX();
    SlideTo(1);
    ASSERT_TRUE(HasBlue());
    TTrackBar* Slider = Window->TrackBar();
    const QPoint Thumb = ThumbCentre();
    const int Boxes = BoxesDuring([&] {
        Press(Qt::LeftButton, Thumb);
        ASSERT_TRUE(Slider->isSliderDown());
        QTest::keyClick(Slider, Qt::Key_Left);
        Release(Qt::LeftButton, Thumb);
    });
    EXPECT_EQ(Boxes, 1);
    EXPECT_EQ(Slider->value(), 0);
}

// Where a style sets the thumb where the left button presses (GTK's, which
// warps the slider), the press itself moves it and fails; the press is ended
// after the box, and that ending is no change of the user's.
TEST_F(ErrorReportTest, APressThatSetsTheThumbAtZeroReportsOnce) {
    class TLeftButtonSetsTheThumb : public QProxyStyle {
    public:
        int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                      QStyleHintReturn* Return) const override {
            if (Hint == SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
            return QProxyStyle::styleHint(Hint, Option, Widget, Return);
        }
    } Style;
    TTrackBar* Slider = Window->TrackBar();
    Slider->setStyle(&Style);
    struct TOwnStyleBack {
        QWidget* Widget;
        ~TOwnStyleBack() { Widget->setStyle(nullptr); }
    } Back{Slider};
    TurnedAboutX();
    TBoxSeen AtZero;
    AnswerNextBox(AtZero);
    SlideTo(0);
    ASSERT_TRUE(AtZero.Shown);
    const QPoint Thumb = ThumbCentre();
    EXPECT_EQ(BoxesDuring([&] {
                  Press(Qt::LeftButton, Thumb);
                  Release(Qt::LeftButton, Thumb);
              }),
              1);
    EXPECT_EQ(Slider->value(), 0);
    EXPECT_FALSE(Slider->isSliderDown());
}

// A press on the slider's groove pages towards the press and then repeats;
// the error report ends that press, so nothing pages behind the box or after.
TEST_F(ErrorReportTest, ASliderPressThatFailsStopsPaging) {
    TurnedAboutX();
    SlideTo(-2);
    ASSERT_TRUE(HasBlue());
    const QPoint GrooveRightEnd = Window->TrackBar()->geometry().topLeft() + QPoint(115, 16);
    TBoxSeen Seen;
    AnswerNextBox(Seen);
    Press(Qt::LeftButton, GrooveRightEnd);
    ASSERT_TRUE(Seen.Shown);
    EXPECT_EQ(Window->TrackBar()->value(), 0);
    QTest::qWait(800);  // past the repeat's first delay
    EXPECT_EQ(Window->TrackBar()->value(), 0);
    Release(Qt::LeftButton, GrooveRightEnd);
    EXPECT_EQ(Window->TrackBar()->value(), 0);
}

TEST_F(ErrorReportTest, TheConfinementAfterTheBoxFollowsAWindowMovedMeanwhile) {
    Drag(Qt::LeftButton, OnPaintBox(20, 30), OnPaintBox(120, 100));
    SlideTo(0);
    Press(Qt::LeftButton, OnPanel2(60, 60));
    TBoxSeen Seen;
    AnswerNextBox(Seen, [&] { Window->move(Window->pos() + QPoint(37, 21)); });
    MoveTo(OnPanel2(70, 60));
    ASSERT_TRUE(Seen.Shown);
    EXPECT_EQ(Window->CursorClip().Current(), ScreenRect(TControl::Panel2));
    // Qt may make up a move for the pointer over the moved window, which turns
    // and fails once more: answered too.
    TBoxSeen Again;
    AnswerNextBox(Again);
    Release(Qt::LeftButton, OnPanel2(70, 60));
    EXPECT_FALSE(Form().Rotating());
}

TEST_F(ErrorReportTest, AfterAPanelErrorAReleaseOffThePanelLeavesTheDragOn) {
    Drag(Qt::LeftButton, OnPaintBox(20, 30), OnPaintBox(120, 100));
    SlideTo(0);
    Press(Qt::RightButton, OnPanel2(60, 60));
    TBoxSeen Seen;
    AnswerNextBox(Seen);
    MoveTo(OnPanel2(70, 60));
    ASSERT_TRUE(Seen.Shown);
    Release(Qt::RightButton, OnPanel2(70, 60) + QPoint(0, 100));
    EXPECT_TRUE(Form().Rotating());
    EXPECT_EQ(Window->CursorClip().Current(), ScreenRect(TControl::Panel2));
    // The next release on a panel ends it.
    Press(Qt::RightButton, OnPanel1(60, 60));
    Release(Qt::RightButton, OnPanel1(60, 60));
    EXPECT_FALSE(Form().Rotating());
    EXPECT_FALSE(Window->CursorClip().Current());
}

// Once the box has gone, Qt may hand the window the move that failed again:
// the same time stamp, the same place. That is no move of the user's and
// raises nothing; a later move at the same place is one, and fails again.
TEST_F(ErrorReportTest, TheFailedMoveHandedOnAgainRaisesNoBox) {
    Drag(Qt::LeftButton, OnPaintBox(20, 30), OnPaintBox(120, 100));
    SlideTo(0);
    Press(Qt::LeftButton, OnPanel1(60, 60));
    const QPoint At = OnPanel1(70, 60);
    const auto MoveStamped = [&](quint64 Time) {
        QMouseEvent Move(QEvent::MouseMove, At, Window->mapToGlobal(At), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        Move.setTimestamp(Time);
        QCoreApplication::sendEvent(Handle(), &Move);
    };
    TBoxSeen Seen;
    AnswerNextBox(Seen);
    MoveStamped(5000);
    ASSERT_TRUE(Seen.Shown);
    TBoxSeen Again;
    AnswerNextBox(Again);
    MoveStamped(5000);
    EXPECT_FALSE(Again.Shown) << "the failed move handed on again raised the error again";
    MoveStamped(5001);
    EXPECT_TRUE(Again.Shown) << "a later move at the same place raised nothing";
    // Where Qt last saw the pointer: a release elsewhere would come with a move.
    Release(Qt::LeftButton, OnPanel1(60, 60));
    EXPECT_FALSE(Form().Rotating());
}

// The Qt application lives as long as the tests; listing them needs none.
class QtEnvironment : public testing::Environment {
public:
    QtEnvironment(int& Argc, char** Argv) : Argc_(Argc), Argv_(Argv) {}
    void SetUp() override {
        KeepDevicePixels();
        App_ = std::make_unique<QApplication>(Argc_, Argv_);
    }
    void TearDown() override { App_.reset(); }

private:
    int& Argc_;
    char** Argv_;
    std::unique_ptr<QApplication> App_;
};

}  // namespace

int main(int Argc, char** Argv) {
    testing::InitGoogleTest(&Argc, Argv);
    testing::AddGlobalTestEnvironment(new QtEnvironment(Argc, Argv));
    return RUN_ALL_TESTS();
}
