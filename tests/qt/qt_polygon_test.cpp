// The Qt back buffer's polygons and polylines: however far off the picture a
// vertex lies, every pixel on the picture is the one an engine without a
// precision limit would draw; polygons near the picture are drawn by Qt alone,
// as they always were.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <QPainter>

#include "QtCanvas.h"
#include "RasterCanvas.h"

using namespace rotate3d;
using iRotate::TPoint;
using iRotate::TPointArray;

namespace {

constexpr int Size = 289;
constexpr int32_t Min32 = std::numeric_limits<int32_t>::min(), Max32 = std::numeric_limits<int32_t>::max();
constexpr QRgb Black = 0x000000;

__extension__ using Wide = __int128;  // GCC and clang both have it; -Wpedantic does not know it

Wide FloorDiv(Wide N, Wide D) {
    if (D < 0) N = -N, D = -D;
    return N >= 0 ? N / D : -((-N + D - 1) / D);
}

// Even-odd: the pixel's centre (X + 1/2, Y + 1/2) is inside when an odd
// number of edges cross its row left of it; on an edge that runs down to
// the right counts as right of it, as Qt mostly decides.
bool InsideExactly(const TPointArray& P, int X, int Y) {
    bool Inside = false;
    for (size_t I = 0; I < P.size(); ++I) {
        const TPoint A = P[I], B = P[(I + 1) % P.size()];
        const Wide Row = 2 * Wide(Y) + 1, AY = 2 * Wide(A.Y), BY = 2 * Wide(B.Y);
        if ((AY < Row) == (BY < Row)) continue;
        // The crossing's X, doubled, is 2 A.X + (Row - AY) dX / dY; left of 2 X + 1?
        const Wide DX = Wide(B.X) - A.X, DY = Wide(B.Y) - A.Y;
        Wide Crossing = 2 * Wide(A.X) * DY + (Row - AY) * DX, Centre = (2 * Wide(X) + 1) * DY;
        if (DY < 0) Crossing = -Crossing, Centre = -Centre;
        if (Crossing < Centre || (Crossing == Centre && DX * DY > 0)) Inside = !Inside;
    }
    return Inside;
}

// The pen's pixel of a segment with whole-pixel ends: one on each step
// along the longer axis (X when the two are equal), as Qt's cosmetic pen
// picks them, sampled half a step on where the other coordinate grows and
// then below a whole value.
bool OnSegmentExactly(TPoint A, TPoint B, int X, int Y) {
    if (A.X == B.X && A.Y == B.Y) return X == A.X && Y == A.Y;
    const bool Steep = std::abs(int64_t(B.Y) - A.Y) > std::abs(int64_t(B.X) - A.X);
    Wide M1 = Steep ? A.Y : A.X, N1 = Steep ? A.X : A.Y, M2 = Steep ? B.Y : B.X, N2 = Steep ? B.X : B.Y;
    if (M1 > M2) std::swap(M1, M2), std::swap(N1, N2);
    const Wide M = Steep ? Y : X, N = Steep ? X : Y;
    if (M < M1 || M > M2) return false;
    const Wide DM = M2 - M1, DN = N2 - N1;
    // The other coordinate, doubled and over DM, at M or M + 1/2.
    const Wide Twice = 2 * N1 * DM + (2 * (M - M1) + (DN > 0)) * DN;
    return DN > 0 ? N * 2 * DM < Twice && Twice <= (N + 1) * 2 * DM : FloorDiv(Twice, 2 * DM) == N;
}

struct TShape {
    const char* Name;
    TPointArray Points;
    bool Polygon = true;  // else a polyline
    TBrushStyle Brush = TBrushStyle::bsSolid;
    friend void PrintTo(const TShape& S, std::ostream* Os) { *Os << S.Name; }
};

// The picture of a blue brush and the black pen, white before.
QImage ExpectedPicture(const TShape& S) {
    // Where the brush paints at all: a diagonal cross-hatch only on its lines.
    QImage Brush(Size, Size, QImage::Format_RGB32);
    Brush.fill(Qt::white);
    if (S.Brush == TBrushStyle::bsDiagCross) {
        QPainter Painter(&Brush);
        Painter.setBackgroundMode(Qt::TransparentMode);
        Painter.fillRect(Brush.rect(), QBrush(Qt::blue, Qt::DiagCrossPattern));
    } else {
        Brush.fill(Qt::blue);
    }
    QImage Expected(Size, Size, QImage::Format_RGB32);
    Expected.fill(Qt::white);
    const size_t N = S.Points.size(), Segments = S.Polygon ? N : N - 1;
    for (int Y = 0; Y < Size; ++Y)
        for (int X = 0; X < Size; ++X) {
            bool Pen = false;
            for (size_t I = 0; I < Segments && !Pen; ++I)
                Pen = OnSegmentExactly(S.Points[I], S.Points[(I + 1) % N], X, Y);
            if (Pen)
                Expected.setPixel(X, Y, Black);
            else if (S.Polygon && InsideExactly(S.Points, X, Y))
                Expected.setPixel(X, Y, Brush.pixel(X, Y));
        }
    return Expected;
}

QImage Drawn(const TShape& S) {
    QImage Image(Size, Size, QImage::Format_RGB32);
    Image.fill(Qt::white);
    TQtCanvas Canvas(Image);
    Canvas.Brush = {clBlue, S.Brush};
    if (S.Polygon)
        Canvas.Polygon(S.Points);
    else
        Canvas.Polyline(S.Points);
    return Image;
}

// Where the two pictures differ, the first few.
std::string Differences(const QImage& Got, const QImage& Want) {
    std::string Out;
    int Count = 0;
    for (int Y = 0; Y < Size; ++Y)
        for (int X = 0; X < Size; ++X) {
            const QRgb G = Got.pixel(X, Y) & 0xFFFFFF, W = Want.pixel(X, Y) & 0xFFFFFF;
            if (G == W) continue;
            if (++Count <= 8)
                Out += " (" + std::to_string(X) + "," + std::to_string(Y) + ") " + std::to_string(G) + " for " +
                       std::to_string(W);
        }
    return Count ? std::to_string(Count) + " pixels differ:" + Out : "";
}

class FarVertices : public testing::TestWithParam<TShape> {};

TEST_P(FarVertices, DrawEveryPixelOnThePictureExactly) {
    const TShape& S = GetParam();
    EXPECT_EQ(Differences(Drawn(S), ExpectedPicture(S)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FarVertices,
    testing::Values(
        // A turned rectangle seen from close by: Qt's fill began 11 pixels right of its outline on row 0.
        TShape{"OneVertexAMillionPixelsUp", {{579, -459}, {397822, -955975}, {72, 198}, {131, 101}}},
        TShape{"AnEdgeAcrossThePictureFromFarLeftToFarRight", {{-1000000, -3}, {1000000, 290}, {-1000000, 500000}}},
        TShape{"AtThe32BitExtremes", {{Min32, Min32}, {Max32, 100}, {150, Max32}}},
        // All of the picture inside, every edge far outside it: blue, and no pen anywhere.
        TShape{"CoveringThePictureWithItsOutlineOutside",
               {{-1000000, -1000000}, {1000000, -1000000}, {1000000, 1000000}, {-1000000, 1000000}}},
        TShape{"AThinSliverAcross", {{-700000, 144}, {700000, 145}, {700000, 147}}},
        TShape{"ABowTieCrossingOnThePicture",
               {{-500000, -500000}, {500000, 500288}, {500000, -500000}, {-500000, 500288}}},
        TShape{"OneVertexOnThePicture", {{144, 144}, {2000000, 100}, {2000000, 300}}},
        TShape{"SteepAndShallowEdgesFromOnePoint", {{-3000, 20}, {200, 230000}, {100, -900000}, {300000, 10}}},
        TShape{"HatchedAcross", {{-1000000, -3}, {1000000, 290}, {-1000000, 500000}}, true, TBrushStyle::bsDiagCross},
        TShape{"AnOpenLineOneVertexFarUp", {{579, -459}, {397822, -955975}, {72, 198}, {131, 101}}, false},
        TShape{"AnOpenLineFromFarLeftToFarRight", {{-1000000, -3}, {1000000, 290}}, false},
        TShape{"AnOpenLineThroughAVertexOnThePicture", {{Min32, 0}, {100, 100}, {Max32, 200}}, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Polygons within some hundreds of pixels of the picture: exactly as Qt
// draws them with the canvas's pen and brush, which is what they always were.
class NearThePicture : public testing::TestWithParam<TShape> {};

TEST_P(NearThePicture, ComeOutAsQtDrawsThem) {
    const TShape& S = GetParam();
    QImage Plain(Size, Size, QImage::Format_RGB32);
    Plain.fill(Qt::white);
    {
        QPainter Painter(&Plain);
        Painter.setPen(QPen(Qt::black, 0, Qt::SolidLine));
        Painter.setBackgroundMode(Qt::TransparentMode);
        Painter.setClipRect(Plain.rect());
        QPolygon Polygon;
        for (const TPoint& P : S.Points) Polygon << QPoint(P.X, P.Y);
        if (S.Polygon) {
            Painter.setBrush(Qt::blue);
            Painter.drawPolygon(Polygon, Qt::OddEvenFill);
        } else {
            Painter.drawPolyline(Polygon);
        }
    }
    EXPECT_EQ(Differences(Drawn(S), Plain), "");
}

// The raster canvas draws these by the exact rule, not by Qt's fixed point.
TEST_P(NearThePicture, AreDrawnExactlyOnTheRasterCanvas) {
    const TShape& S = GetParam();
    QImage Image(Size, Size, QImage::Format_RGB32);
    Image.fill(Qt::white);
    TRasterCanvas Canvas({Image.bits(), Size, Size, Image.bytesPerLine(), TByteOrder::BGRA});
    Canvas.Brush = {clBlue, S.Brush};
    if (S.Polygon)
        Canvas.Polygon(S.Points);
    else
        Canvas.Polyline(S.Points);
    EXPECT_EQ(Differences(Image, ExpectedPicture(S)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, NearThePicture,
    testing::Values(TShape{"ATurnedRectangle", {{40, 50}, {250, 70}, {230, 220}, {60, 200}, {40, 50}}},
                    TShape{"ABowTie", {{10, 10}, {280, 280}, {280, 10}, {10, 280}}},
                    TShape{"PartlyOffEverySide", {{-300, 144}, {144, -500}, {700, 144}, {144, 900}}},
                    TShape{"ADot", {{100, 100}, {101, 101}, {100, 101}}},
                    TShape{"AnOpenLinePartlyOff", {{-200, -100}, {150, 150}, {500, 40}}, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
