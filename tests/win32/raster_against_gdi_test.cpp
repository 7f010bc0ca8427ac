// The raster back buffer against the Windows program's GDI one on the
// window's own pictures: how many pixels differ, by kind of picture. The
// turned rectangles, which the Qt and Windows programs are held to, may
// differ only on the polygon's edges, whose pixels are each rasteriser's own.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <string>

#include "EdgeDistance.h"
#include "FormPictures.h"
#include "GdiBitmap.h"
#include "RasterCanvas.h"

using namespace rotate3d;

namespace {

constexpr int Size = FormPictureSize;

struct TTally {
    int Pictures = 0;
    int Differing = 0;  // pictures with a pixel that differs
    int Pixels = 0;
    int OffEdge = 0;  // pixels more than a pixel from every polygon edge
};

TEST(RasterAgainstGdi, TurnedRectanglesDifferOnlyOnTheirEdgesAndEveryDifferenceIsCounted) {
    std::map<std::string, TTally> Kinds;
    for (const TFormPicture& P : FormPictures()) {
        TGdiBitmap Gdi(Size, Size);
        P.Draw(Gdi.Canvas());
        TRasterBitmap Raster(Size, Size);
        P.Draw(Raster.Canvas());
        int Differ = 0, OffEdge = 0;
        std::string Where;
        for (int Y = 0; Y < Size; ++Y)
            for (int X = 0; X < Size; ++X) {
                if (Raster.Pixel(X, Y) == Gdi.Pixel(X, Y)) continue;
                ++Differ;
                if (EdgeDistance(X, Y, P.Polygon) > 1.0 && ++OffEdge <= 4)
                    Where += " (" + std::to_string(X) + "," + std::to_string(Y) + ")";
            }
        const std::string Kind = P.Name.substr(0, P.Name.find_first_of(" ,"));
        if (Kind == "turned") {
            EXPECT_EQ(OffEdge, 0) << P.Name << ": off the polygon's edges:" << Where;
        }
        if (OffEdge)
            std::cout << P.Name << ": " << OffEdge << " pixels differ off the polygon's edges:" << Where << "\n";
        TTally& T = Kinds[Kind];
        ++T.Pictures;
        T.Differing += Differ > 0;
        T.Pixels += Differ;
        T.OffEdge += OffEdge;
    }
    for (const auto& [Kind, T] : Kinds)
        std::cout << Kind << ": " << T.Pictures << " pictures, " << T.Differing << " with pixels that differ, "
                  << T.Pixels << " such pixels, " << T.OffEdge << " of them off the polygon's edges\n";
}

}  // namespace
