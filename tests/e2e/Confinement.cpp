#include "Confinement.h"

#include <cstdlib>
#include <vector>

namespace e2e {

using iRotate::TRect;
using rotate3d::TControl;

namespace {

TTurned TurnedBy(const TTurned& Before, TControl Panel, int Across, int Down) {
    TTurned T = Before;
    T.AX = (T.AX + 3 * Across) % 360;
    int& Other = Panel == TControl::Panel1 ? T.AY : T.AZ;
    Other = (Other + 3 * Down) % 360;
    return T;
}

}  // namespace

TTurned PanelDragStopsAtItsEdges(TSteps& S, TControl Panel, int Button, const TTurned& Before) {
    const TRect R = S.ScreenRect(Panel);
    const TPointerPos Press = S.At(Panel, 60, 60);
    const int Left = R.Left, Top = R.Top, Right = R.Right - 1, Bottom = R.Bottom - 1;
    // Far out, short of the screen's last pixels, which a headless sway does not outlive.
    const int ScreenRight = S.Screen_.Width - 10, ScreenBottom = S.Screen_.Height - 10;
    TDisplayServer& D = *S.Display_;
    S.MoveTo(Press);
    EXPECT_TRUE(S.PointerAt("at the press", Press));
    S.Down(Button);
    S.MoveTo({Press.X + 1, Press.Y});
    // The program confines the pointer once it has handled the press.
    EXPECT_TRUE(S.ConfinedTo(R)) << "the drag is not confined";

    struct TMove {
        const char* What;
        enum { Absolute, Jump, Steps } How;
        TPointerPos To;    // where to, or by how much in all for Jump and Steps
        TPointerPos Want;  // for an absolute move
    };
    // The pointer stops at the nearest point of the panel, which shows the
    // confinement covers its client area exactly.
    const std::vector<TMove> Moves{
        {"far right", TMove::Absolute, {ScreenRight, Top + 60}, {Right, Top + 60}},
        {"far down", TMove::Absolute, {Right, ScreenBottom}, {Right, Bottom}},
        {"far left", TMove::Absolute, {5, Bottom}, {Left, Bottom}},
        {"far up", TMove::Absolute, {Left, 5}, {Left, Top}},
        {"to the far corner", TMove::Absolute, {ScreenRight, ScreenBottom}, {Right, Bottom}},
        // Relative moves stop where the pointer meets the edge they go to.
        {"relative far up and left", TMove::Jump, {-2000, -2000}, {}},
        {"relative far right", TMove::Jump, {3000, 0}, {}},
        {"relative far down", TMove::Jump, {0, 3000}, {}},
        {"a pixel at a time out of the right edge", TMove::Steps, {Right - Left + 5, 0}, {}},
        {"a pixel at a time out of the bottom edge", TMove::Steps, {0, Bottom - Top + 5}, {}},
        {"a pixel at a time out of the left edge", TMove::Steps, {-(Right - Left + 5), 0}, {}},
        {"a pixel at a time out of the top edge", TMove::Steps, {0, -(Bottom - Top + 5)}, {}},
        {"just left of the panel", TMove::Absolute, {Left - 1, Top + 60}, {Left, Top + 60}},
        {"just right of the panel", TMove::Absolute, {Right + 1, Top + 30}, {Right, Top + 30}},
        {"just below the panel", TMove::Absolute, {Left + 40, Bottom + 1}, {Left + 40, Bottom}},
    };
    TPointerPos Last = Press;
    for (const TMove& M : Moves) {
        const bool Absolute = M.How == TMove::Absolute || M.How == TMove::Jump;
        if ((Absolute && !D.ConfinesAbsoluteMoves()) || (M.How != TMove::Absolute && !D.HasRelativeMoves())) continue;
        TPointerPos Want = M.Want;
        if (M.How != TMove::Absolute) {
            const TPointerPos From = S.Pointer().value_or(Last);
            Want = {M.To.X < 0 ? Left : M.To.X > 0 ? Right : From.X, M.To.Y < 0 ? Top : M.To.Y > 0 ? Bottom : From.Y};
        }
        if (M.How == TMove::Absolute) {
            S.MoveTo(M.To);
        } else if (M.How == TMove::Jump) {
            EXPECT_TRUE(D.MoveBy(M.To.X, M.To.Y, 1)) << D.Error();
        } else {
            const int Times = M.To.X != 0 ? std::abs(M.To.X) : std::abs(M.To.Y);
            EXPECT_TRUE(D.MoveBy(M.To.X / Times, M.To.Y / Times, Times)) << D.Error();
        }
        EXPECT_TRUE(S.PointerAt(M.What, Want));
        Last = Want;
    }
    const TTurned After = TurnedBy(Before, Panel, Last.X - Press.X, Last.Y - Press.Y);
    if (Button == 1) {
        EXPECT_TRUE(S.WaitForTurn("held_picture", After));
    }

    S.Up(Button);
    EXPECT_TRUE(S.PointerReaches(S.Outside_.X, S.Outside_.Y)) << "still confined after the release";
    if (Button == 1) {
        EXPECT_TRUE(S.WaitForTurn("released_picture", After));
    }
    if (const std::optional<TPointerPos> From = S.Pointer(); From && D.HasRelativeMoves()) {
        EXPECT_TRUE(D.MoveBy(10, 9, 100)) << D.Error();
        EXPECT_TRUE(S.PointerAt("a relative move after the release", {From->X + 1000, From->Y + 900}));
    }
    return Button == 1 ? After : Before;
}

void BoxFreesThePointerAndAfterOkTheDragIsConfinedAgain(TSteps& S) {
    const TRect ErrorRect{40, 190, 240, 270};
    TDisplayServer& D = *S.Display_;
    S.Keys("Right", 500);
    ASSERT_TRUE(S.WaitForTurn("distance0", {{0, 0, 1, 1}, 0, 0, 0, 0}));
    S.SelectRect(ErrorRect);
    const TRect Panel = S.ScreenRect(TControl::Panel1);
    const TPointerPos Start = S.At(TControl::Panel1, 60, 60);
    S.MoveTo(Start);
    ASSERT_TRUE(S.PointerAt("at the press", Start));
    S.Down();
    if (D.ConfinesAbsoluteMoves())
        S.MoveTo({Start.X + 5, Start.Y});
    else
        EXPECT_TRUE(D.MoveBy(1, 0, 5)) << D.Error();
    ASSERT_TRUE(S.BoxComesUp()) << "no error box for a turn about X at distance 0";
    EXPECT_TRUE(S.PointerReaches(S.Outside_.X, S.Outside_.Y)) << "the pointer is held in the panel while the box is up";
    ASSERT_TRUE(S.AnswerBox());
    // Confining again may put the pointer back into the panel. That jump is
    // not a move of the user's: were it turned, the same error would come
    // back at once, after every OK, and the user could never get out.
    EXPECT_FALSE(S.BoxComesUp(2s)) << "another box came up after OK, with no move of the user's";

    S.MoveTo(Start);
    ASSERT_TRUE(S.PointerAt("back in the panel", Start));
    S.MoveTo({Start.X + 10, Start.Y});
    ASSERT_TRUE(S.BoxComesUp()) << "the next move with the button held did not report the error again";
    ASSERT_TRUE(S.AnswerBox());

    // The slider off 0, so that the drag turns again without a box.
    S.Keys("Left");
    S.MoveTo(Start);
    ASSERT_TRUE(S.PointerAt("back in the panel", Start));
    EXPECT_TRUE(S.ConfinedTo(Panel)) << "the confinement is not back after OK";
    const int Right = Panel.Right - 1;
    const TPointerPos Now = S.Pointer().value_or(Start);
    if (D.ConfinesAbsoluteMoves())
        S.MoveTo({S.Screen_.Width - 10, Now.Y});
    else
        EXPECT_TRUE(D.MoveBy(1, 0, Right - Now.X + 4)) << D.Error();
    EXPECT_TRUE(S.PointerAt("confined again", {Right, Now.Y})) << "the confinement is not back";
    EXPECT_FALSE(S.BoxComesUp(1s)) << "a box at a distance off 0";
    S.Up();
    EXPECT_TRUE(S.PointerReaches(S.Outside_.X, S.Outside_.Y)) << "still confined after the release";
    EXPECT_TRUE(S.App_.Alive());
}

}  // namespace e2e
