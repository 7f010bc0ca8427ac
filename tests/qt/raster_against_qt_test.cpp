// The raster back buffer against the Qt one on the window's own pictures:
// pixel for pixel the same, but for a polygon's edge pixels, which are each
// rasteriser's own. The raster canvas is exact; Qt's pen is not quite, where
// a long edge runs off the picture (Qt steps the clipped line in fixed
// point) and a pixel past some vertices, so an edge pixel here may lie up to
// a pixel's diagonal from the edge, the band the end-to-end checks allow.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "EdgeDistance.h"
#include "FormPictures.h"
#include "QtCanvas.h"
#include "RasterCanvas.h"

using namespace rotate3d;

namespace {

constexpr int Size = FormPictureSize;

TColor QtPixel(const QImage& Image, int X, int Y) {
    const QRgb P = Image.pixel(X, Y);
    return {static_cast<uint8_t>(qRed(P)), static_cast<uint8_t>(qGreen(P)), static_cast<uint8_t>(qBlue(P))};
}

constexpr double EdgeBand = 1.5;

TEST(RasterAgainstQt, EveryPictureOfTheWindowIsQtsButForPolygonEdgePixels) {
    int Pictures = 0, Differing = 0, EdgePixels = 0, BeyondOne = 0;
    for (const TFormPicture& P : FormPictures()) {
        QImage Image(Size, Size, QImage::Format_RGB32);
        Image.fill(Qt::white);
        {
            TQtCanvas Qt(Image);
            P.Draw(Qt);
        }
        TRasterBitmap Raster(Size, Size);
        P.Draw(Raster.Canvas());
        ++Pictures;
        int Differ = 0, OffEdge = 0;
        std::string Where;
        for (int Y = 0; Y < Size; ++Y)
            for (int X = 0; X < Size; ++X) {
                if (Raster.Pixel(X, Y) == QtPixel(Image, X, Y)) continue;
                ++Differ;
                const double Distance = EdgeDistance(X, Y, P.Polygon);
                BeyondOne += Distance > 1.0;
                if (Distance > EdgeBand && ++OffEdge <= 8)
                    Where += " (" + std::to_string(X) + "," + std::to_string(Y) + ")";
            }
        EXPECT_EQ(OffEdge, 0) << P.Name << ": pixels that differ farther than " << EdgeBand
                              << " from every polygon edge:" << Where;
        Differing += Differ > 0;
        EdgePixels += Differ;
    }
    std::cout << Pictures << " pictures, " << Differing << " with pixels that differ, " << EdgePixels
              << " such pixels in all, " << BeyondOne << " of them more than a pixel from the edge\n";
}

}  // namespace
