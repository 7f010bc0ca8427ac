/*
 * Turns mouse, slider and resize events into pictures on a back buffer, which the paint handler
 * copies to the screen. A drag in the drawing area sets FRect and zeroes the angles; panel drags
 * then add to those angles, and the slider redraws them at its new distance. The draw routines
 * record in FPicture what the buffer holds, so that a resize can rebuild it. FormCreate has to run
 * first, since drawing and painting go through FBitmap.
 */
#include "Form1.h"

#include "Application.h"

namespace rotate3d {

namespace {

// Integer arithmetic is checked, as everywhere in this program.
int32_t Add(int32_t A, int32_t B) {
    int32_t R;
    // Throws before a wrapped result can be used; plain signed overflow would be undefined.
    if (__builtin_add_overflow(A, B, &R)) throw iRotate::EIntOverflow();
    return R;
}

int32_t Sub(int32_t A, int32_t B) {
    int32_t R;
    if (__builtin_sub_overflow(A, B, &R)) throw iRotate::EIntOverflow();
    return R;
}

int32_t Mul(int32_t A, int32_t B) {
    int32_t R;
    if (__builtin_mul_overflow(A, B, &R)) throw iRotate::EIntOverflow();
    return R;
}

// The turn a drag of Offset pixels adds to Angle. Truncating remainder: the
// result keeps the sign and lies in -359..359.
int32_t Turned(int32_t Angle, int32_t Offset) { return Add(Mul(Offset, TForm1::DragFactor), Angle); }

// Drops whole turns: 370 becomes 10 and -370 becomes -10, so stored angles stay small however many
// drags add up.
int32_t Reduced(int32_t Angle) { return Angle % 360; }

}  // namespace

void TForm1::FormCreate() {
    Host_.SetCaption(CaptionFromPath(Host_.ExecutablePath()));
    FDragging = false;
    // Gives the panels and the slider a rectangle to turn before anything is selected.
    FRect = {0, 0, 1, 1};
    FRotating = false;
    FPicture = TPicture::White;
    const TRect Area = PaintBoxRect();
    FBitmap = Host_.CreateBitmap(Area.Right - Area.Left, Area.Bottom - Area.Top);
}

void TForm1::FormDestroy() { FBitmap.reset(); }

// ---- Rectangle selection ----------------------------------------------------

void TForm1::PaintBox1MouseDown(int32_t X, int32_t Y) {
    FDragging = true;
    FDragStart = {X, Y};
    // The press leaves the buffer as it was; the old picture goes with the first move.
    Host_.RepaintPaintBox();
}

void TForm1::PaintBox1MouseMove(int32_t X, int32_t Y) {
    if (!FDragging) return;
    DrawBand(X, Y);
    Host_.RepaintPaintBox();
}

void TForm1::DrawBand(int32_t X, int32_t Y) {
    TCanvas& Canvas = FBitmap->Canvas();
    Canvas.Brush = {clWhite, TBrushStyle::bsSolid};
    // Each band starts from a cleared buffer, or the previous one would show through.
    Canvas.FillRect(PaintBoxRect());
    Canvas.Brush = {clBlack, TBrushStyle::bsDiagCross};
    Canvas.Rectangle(FDragStart.X, FDragStart.Y, X, Y);
    FPicture = TPicture::Band;
    FBandEnd = {X, Y};
}

void TForm1::PaintBox1MouseUp(int32_t X, int32_t Y) {
    FDragging = false;
    // A cancelled capture also ends here, with (-1, -1) as the second corner.
    FRect = {FDragStart.X, FDragStart.Y, X, Y};
    // A new rectangle starts unturned; otherwise the next panel drag would add to the old one's
    // turn.
    FAngleX = 0;
    FAngleY = 0;
    FAngleZ = 0;
    DrawOutline();
    Host_.RepaintPaintBox();
}

void TForm1::DrawOutline() {
    TCanvas& Canvas = FBitmap->Canvas();
    Canvas.Brush = {clWhite, TBrushStyle::bsSolid};
    Canvas.FillRect(PaintBoxRect());
    Canvas.Rectangle(FRect);
    FPicture = TPicture::Outline;
}

void TForm1::PaintBox1Paint() {
    const TRect Area = PaintBoxRect();
    Host_.BitBlt(Area.Right - Area.Left, Area.Bottom - Area.Top, *FBitmap);
}

void TForm1::PaintBox1Resize() {
    const TRect Area = PaintBoxRect();
    // The new buffer is white, so any other picture is drawn again from its kept data.
    FBitmap = Host_.CreateBitmap(Area.Right - Area.Left, Area.Bottom - Area.Top);
    switch (FPicture) {
        case TPicture::White: break;
        case TPicture::Band: DrawBand(FBandEnd.X, FBandEnd.Y); break;
        case TPicture::Outline: DrawOutline(); break;
        // FShownTurn may hold the angles of an unfinished drag, which FAngleX to FAngleZ do not
        // have yet.
        case TPicture::Turned: DrawRotated(FShownTurn); break;
    }
    Host_.RepaintPaintBox();
}

// ---- Rotation panels and distance slider ------------------------------------

TRect TForm1::ClientScreenRect(TControl Control) const {
    const TPoint Origin = Host_.ClientOrigin(Control);
    const TRect Client = Host_.ClientRect(Control);
    // An origin of (500, 200) and a 120 x 120 client area give {500, 200, 620, 320}.
    return {Origin.X, Origin.Y, Add(Origin.X, Sub(Client.Right, Client.Left)),
            Add(Origin.Y, Sub(Client.Bottom, Client.Top))};
}

void TForm1::Panel1MouseDown(TControl Sender, int32_t X, int32_t Y) {
    const TRect Clip = ClientScreenRect(Sender);
    Host_.ClipCursor(&Clip);
    FRotateStart = {X, Y};
    // Set last, so an overflow in the screen rectangle starts no rotation.
    FRotating = true;
}

void TForm1::Panel1MouseMove(TControl Sender, int32_t X, int32_t Y) {
    if (!FRotating) return;
    const int32_t Distance = Host_.TrackBarPosition();
    int32_t AX, AY, AZ;
    if (Sender == TControl::Panel1) {
        // The offset runs from the press, not from the last move, so the stored angles stay
        // untouched until release; storing them here would count the same pixels repeatedly.
        AX = Turned(FAngleX, Sub(X, FRotateStart.X));
        AY = Turned(FAngleY, Sub(Y, FRotateStart.Y));
        AZ = FAngleZ;
    } else if (Sender == TControl::Panel2) {
        AX = Turned(FAngleX, Sub(X, FRotateStart.X));
        AY = FAngleY;
        AZ = Turned(FAngleZ, Sub(Y, FRotateStart.Y));
    } else {
        return;
    }
    RotatedRedraw(Reduced(AX), Reduced(AY), Reduced(AZ), Distance);
}

void TForm1::Panel1MouseUp(TControl Sender, int32_t X, int32_t Y) {
    // All worked out before any is stored: an overflow in the second leaves
    // the first as it was, not unreduced.
    int32_t AX = FAngleX, AY = FAngleY, AZ = FAngleZ;
    if (Sender == TControl::Panel1) {
        AX = Turned(FAngleX, Sub(X, FRotateStart.X));
        AY = Turned(FAngleY, Sub(Y, FRotateStart.Y));
    } else if (Sender == TControl::Panel2) {
        AX = Turned(FAngleX, Sub(X, FRotateStart.X));
        AZ = Turned(FAngleZ, Sub(Y, FRotateStart.Y));
    }
    // Stores the turn without drawing; the picture of the last move stays.
    FAngleX = Reduced(AX);
    FAngleY = Reduced(AY);
    FAngleZ = Reduced(AZ);
    Host_.ClipCursor(nullptr);
    FRotating = false;
}

void TForm1::TrackBar1Change() {
    const int32_t Distance = Host_.TrackBarPosition();
    RotatedRedraw(FAngleX, FAngleY, FAngleZ, Distance);
}

void TForm1::RotatedRedraw(int32_t AX, int32_t AY, int32_t AZ, int32_t Distance) {
    DrawRotated({AX, AY, AZ, Distance});
    Host_.RepaintPaintBox();
}

void TForm1::DrawRotated(const TTurn& Turn) {
    TCanvas& Canvas = FBitmap->Canvas();
    Canvas.Brush = {clWhite, TBrushStyle::bsSolid};
    Canvas.FillRect(PaintBoxRect());
    // A turn that fails is not drawn again on a new buffer.
    FPicture = TPicture::White;
    Canvas.Brush.Color = clBlue;
    const TRect Bounds = iRotate::DrawRotatedRectAndBounds(Canvas, FRect, iRotate::dmPolygon, Turn.AX, Turn.AY, Turn.AZ,
                                                           Turn.Distance);
    Canvas.FrameRect(Bounds);
    FPicture = TPicture::Turned;
    FShownTurn = Turn;
}

}  // namespace rotate3d
