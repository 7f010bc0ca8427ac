// One run of the program on Qt's Wayland platform in one of the headless
// compositors: the e2e steps over that compositor's input and pictures, the
// pointer and the windows as the program's own protocol log tells them
// (WAYLAND_DEBUG=client), since no Wayland client may ask where the pointer is.
#pragma once

#include <ios>
#include <string>
#include <vector>

#include "Desktop.h"
#include "ProtocolLog.h"
#include "Steps.h"

namespace wayland_test {

class TWaylandSession : public e2e::TSteps {
public:
    // Starts the program on Desktop, logging to Dir, with Environment more of
    // its environment; waits for its window and its first paint and finds
    // where its client area lies. Check HasFatalFailure().
    void Begin(TDesktop& Desktop, const std::string& Dir, const std::vector<std::string>& Environment);
    // Stops the program; on a failure says where the logs are and what the
    // program said, but for the protocol log.
    void End(bool Failed);

    // What the program has heard so far.
    TProtocolView View() const;
    // The program's own lines on its output: what it says to the user.
    std::string Said() const;

    // Times presses of Key, until that many have reached the program: Mutter
    // drops one now and then.
    void Keys(const std::string& Key, int Repeat = 1) const override;

    // The pointer on the screen as the program last heard of it over its
    // main window; none when it is off it.
    std::optional<e2e::TPointerPos> Pointer() const override;
    // Moves to To (a few pixels aside first: a server may pass on no move to
    // where the pointer went last) until the program hears the pointer at Want.
    bool MovesTo(e2e::TPointerPos To, e2e::TPointerPos Want) const;
    // Until the program hears that its confinement is in force.
    bool ConfinedTo(const iRotate::TRect& R) override;

    bool BoxComesUp(e2e::Clock::duration Timeout = e2e::WaitTimeout) override;
    ::testing::AssertionResult BoxGoes() const;
    ::testing::AssertionResult AnswerBox() override;

    TDesktop* Desktop_ = nullptr;
    e2e::TPointerPos Surface_;  // the main window's surface on the screen

private:
    mutable TProtocolReader Reader_;
    mutable std::streamoff Read_ = 0;  // how much of the log it has read
};

}  // namespace wayland_test
