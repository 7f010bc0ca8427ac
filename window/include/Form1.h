// The main window's logic: its state and its event handlers, free of any
// toolkit. It draws only into the back buffer and asks its host for the rest.
#pragma once

#include <memory>

#include "Canvas.h"
#include "FormHost.h"

namespace rotate3d {

class TForm1 {
public:
    // Three degrees of turn per pixel of drag.
    static constexpr int32_t DragFactor = 3;

    explicit TForm1(TFormHost& Host) : Host_(Host) {}

    void FormCreate();
    void FormDestroy();

    // Rectangle selection on the drawing area; positions in its own pixels.
    void PaintBox1MouseDown(int32_t X, int32_t Y);
    void PaintBox1MouseMove(int32_t X, int32_t Y);
    void PaintBox1MouseUp(int32_t X, int32_t Y);
    void PaintBox1Paint();

    // Shared by both panels; positions in the sender's own pixels.
    void Panel1MouseDown(TControl Sender, int32_t X, int32_t Y);
    void Panel1MouseMove(TControl Sender, int32_t X, int32_t Y);
    void Panel1MouseUp(TControl Sender, int32_t X, int32_t Y);

    void TrackBar1Change();

    // The control's client area in screen coordinates.
    TRect ClientScreenRect(TControl Control) const;

    // Views of the state, for the form core and for tests.
    const TBitmap* Bitmap() const { return FBitmap.get(); }
    TBitmap* Bitmap() { return FBitmap.get(); }
    bool Dragging() const { return FDragging; }
    TPoint DragStart() const { return FDragStart; }
    TRect Rect() const { return FRect; }
    bool Rotating() const { return FRotating; }
    TPoint RotateStart() const { return FRotateStart; }
    int32_t AngleX() const { return FAngleX; }
    int32_t AngleY() const { return FAngleY; }
    int32_t AngleZ() const { return FAngleZ; }

private:
    void RotatedRedraw(int32_t AX, int32_t AY, int32_t AZ, int32_t Distance);
    TRect PaintBoxRect() const { return Host_.ClientRect(TControl::PaintBox1); }

    TFormHost& Host_;

    std::unique_ptr<TBitmap> FBitmap;
    bool FDragging = false;
    TPoint FDragStart{0, 0};
    TRect FRect{0, 0, 1, 1};
    bool FRotating = false;
    TPoint FRotateStart{0, 0};
    int32_t FAngleX = 0;
    int32_t FAngleY = 0;
    int32_t FAngleZ = 0;
};

}  // namespace rotate3d
