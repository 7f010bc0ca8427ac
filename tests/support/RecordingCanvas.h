// A canvas that remembers what it was asked to draw.
#pragma once

#include <vector>

#include "iRotate.h"

// Keeps each Polyline or Polygon call as its mode and a copy of its points, in call order, so that
// two drawings can be compared as plain data.
struct TDrawCall {
    iRotate::TDrawMode Mode;
    iRotate::TPointArray Points;
    friend bool operator==(const TDrawCall&, const TDrawCall&) = default;
};

class TRecordingCanvas : public iRotate::TPolyCanvas {
public:
    std::vector<TDrawCall> Calls;

    void Polyline(const iRotate::TPointArray& Points) override { Calls.push_back({iRotate::dmPolyline, Points}); }
    void Polygon(const iRotate::TPointArray& Points) override { Calls.push_back({iRotate::dmPolygon, Points}); }
};
