// The steps of a run of the program, on any display server: where its
// controls lie on the screen, input to them, the drawing area read back and
// waited for, the pointer's confinement. The X11 session (Session.h) and the
// Wayland tests' compositors each say only how the server is reached, where
// the window is and how the pointer and the boxes are seen.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "DisplayServer.h"
#include "Harness.h"
#include "Layout.h"
#include "Pictures.h"

namespace e2e {

class TSteps {
public:
    TSteps() = default;
    TSteps(const TSteps&) = delete;
    TSteps& operator=(const TSteps&) = delete;
    virtual ~TSteps() = default;

    // The program's output so far.
    std::string Log() const;

    // A control's place in the program's layout.
    rotate3d::TBounds Bounds(rotate3d::TControl Control) const { return rotate3d::BoundsOf(Control, Layout_); }
    // Screen position of a control's client point.
    TPointerPos At(rotate3d::TControl Control, int X, int Y) const;
    iRotate::TRect ScreenRect(rotate3d::TControl Control) const;

    void MoveTo(TPointerPos P) const;
    void MoveTo(rotate3d::TControl Control, iRotate::TPoint P) const;
    void Down(int Button = 1) const;
    void Up(int Button = 1) const;
    void Drag(rotate3d::TControl Control, iRotate::TPoint From, iRotate::TPoint To, int Button = 1) const;

    // A screenshot of the window, saved as Name.png, cut to the drawing area;
    // null when it cannot be taken.
    QImage Area(const std::string& Name);

    // Takes screenshots until the drawing area passes Check; passes at once
    // where the server gives no pixels.
    ::testing::AssertionResult WaitForArea(const std::string& Name,
                                           const std::function<std::string(const QImage&)>& Check);
    ::testing::AssertionResult WaitForOutline(const std::string& Name, iRotate::TPoint A, iRotate::TPoint B,
                                              TFill Fill = TFill::Plain);
    ::testing::AssertionResult WaitForTurn(const std::string& Name, const TTurned& T);
    ::testing::AssertionResult WaitForTurn(const std::string& Name, const TExpectedTurn& E);

    // A left-button drag on the drawing area that must leave its outline.
    void SelectRect(const iRotate::TRect& R, const std::string& Name = "rect");

    // Keys to the slider, which holds the keyboard focus whenever the window does.
    virtual void Keys(const std::string& Key, int Repeat = 1) const = 0;

    // Where the pointer is, as far as the server or the program tells;
    // none where it is off the main window and only the program can tell.
    virtual std::optional<TPointerPos> Pointer() const = 0;
    // Moves the pointer to (X, Y) until it gets there (to Outside_: off the
    // window, where only the program can tell), for as long as the program
    // may take to free it.
    bool PointerReaches(int X, int Y) const;
    // Until the program's confinement to R is in force.
    virtual bool ConfinedTo(const iRotate::TRect& R) = 0;
    bool PointerIn(const iRotate::TRect& R) const;
    // Until the pointer is at Want, for as long as the program may take to hear it.
    ::testing::AssertionResult PointerAt(const std::string& What, TPointerPos Want) const;

    // Whether an error box comes up within Timeout.
    virtual bool BoxComesUp(Clock::duration Timeout = WaitTimeout) = 0;
    // OK by the keyboard on the box up, then until it is gone.
    virtual ::testing::AssertionResult AnswerBox() = 0;

    // Stops the program; on a failure says where the screenshots and logs
    // are and what the program said (Said, where given, picks it from Log()).
    void StopProgram(bool Failed, const std::function<std::string(const std::string&)>& Said = {});

    TDisplayServer* Display_ = nullptr;
    std::string Name_ = "rotate3d";  // the program, in messages
    std::string Dir_;                // its screenshots and logs
    std::string LogPath_;            // its output
    TChild App_;
    TGeometry Screen_{0, 0, 1280, 1024};
    TGeometry Window_;                                   // the screen rectangle screenshots are taken of
    TPointerPos Client_;                                 // the main window's client origin on the screen
    int TextHeight_ = rotate3d::DesignFontHeight;        // the font's, as the drawing area's size shows it
    rotate3d::TLayout Layout_ = rotate3d::DesignLayout;  // the controls' places for that font
    // A place off the window, where the pointer is free and out of the pictures.
    TPointerPos Outside_{2, 2};
    // Whether the pointer shows in screenshots, so that it is moved Outside_ before one.
    bool CursorInShots_ = false;
    QImage LastArea_;
    std::string ShotError_;
};

}  // namespace e2e
