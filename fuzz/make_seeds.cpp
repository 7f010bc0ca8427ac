// Writes the fuzzer's seed corpus: make_seeds <directory>. Each seed is an
// input built field by field through the layout the fuzzer reads, and read
// back before it is written, so a seed always decodes to what it says.
#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Input.h"
#include "Reader.h"

using fuzz::TInput;

namespace {

// The inverse of FuzzedDataProvider's integers: it takes bytes from the end
// of the data, the most significant first, as many as the range needs.
class TWriter {
public:
    std::vector<uint8_t> Tail;  // in the order they are read

    template <class T>
    void Int(T& V, fuzz::Same<T> Lo, fuzz::Same<T> Hi) {
        if (V < Lo || V > Hi) {
            std::fprintf(stderr, "make_seeds: a field out of its range\n");
            std::exit(1);
        }
        const uint64_t Range = static_cast<uint64_t>(Hi) - static_cast<uint64_t>(Lo);
        const uint64_t Offset = static_cast<uint64_t>(V) - static_cast<uint64_t>(Lo);
        int Bytes = 0;
        while (Bytes < static_cast<int>(sizeof(T)) && (Range >> (8 * Bytes)) > 0) ++Bytes;
        for (int I = Bytes - 1; I >= 0; --I) Tail.push_back(static_cast<uint8_t>(Offset >> (8 * I)));
    }
};

bool Identical(long double A, long double B) { return std::memcmp(&A, &B, 10) == 0; }

bool Identical(const fuzz::TPoint3D& A, const fuzz::TPoint3D& B) {
    return Identical(A.X, B.X) && Identical(A.Y, B.Y) && Identical(A.Z, B.Z);
}

bool Identical(const TInput& A, const TInput& B) {
    bool Same = A.Nice == B.Nice && A.R == B.R && A.Mode == B.Mode && Identical(A.Distance, B.Distance) &&
                Identical(A.P, B.P) && Identical(A.C, B.C) && Identical(A.E, B.E) && Identical(A.Theta, B.Theta) &&
                A.PIsCenter == B.PIsCenter && A.Points == B.Points && A.Points3D.size() == B.Points3D.size();
    for (int I = 0; I < 3; ++I)
        Same = Same && Identical(A.Angle[I], B.Angle[I]) && Identical(A.Radians[I], B.Radians[I]);
    for (size_t I = 0; Same && I < A.Points3D.size(); ++I) Same = Identical(A.Points3D[I], B.Points3D[I]);
    return Same;
}

void Write(const std::string& Directory, const std::string& Name, TInput In) {
    if (In.Nice)
        for (int I = 0; I < 3; ++I) In.Radians[I] = In.Angle[I] * iRotate::DegToRad;
    TWriter Writer;
    TInput Copy = In;
    fuzz::Transfer(Writer, Copy);
    std::vector<uint8_t> Bytes{static_cast<uint8_t>(In.Nice ? 0 : 1)};
    Bytes.insert(Bytes.end(), Writer.Tail.rbegin(), Writer.Tail.rend());

    TInput Read;
    Read.Nice = In.Nice;
    FuzzedDataProvider Provider(Bytes.data() + 1, Bytes.size() - 1);
    fuzz::TReader Reader(Provider);
    fuzz::Transfer(Reader, Read);
    if (!Identical(Read, In)) {
        std::fprintf(stderr, "make_seeds: %s does not read back as written\n", Name.c_str());
        std::exit(1);
    }
    std::ofstream(Directory + "/" + Name, std::ios::binary)
        .write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
}

TInput Nice(fuzz::TRect R, uint8_t Mode, long double AX, long double AY, long double AZ, long double Distance) {
    TInput In;
    In.R = R;
    In.Mode = Mode;
    In.Angle[0] = AX;
    In.Angle[1] = AY;
    In.Angle[2] = AZ;
    In.Distance = Distance;
    In.C = {(R.Left + R.Right) / 2.0L, (R.Top + R.Bottom) / 2.0L, 0};
    In.E = {In.C.X, In.C.Y, Distance};
    In.P = {static_cast<long double>(R.Left), static_cast<long double>(R.Top), 0};
    In.Theta = AX;
    In.Points = iRotate::RectToPointArray(R);
    In.Points3D = iRotate::RectToPoint3DArray(R);
    return In;
}

}  // namespace

int main(int Argc, char** Argv) {
    if (Argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <directory>\n");
        return 2;
    }
    const std::string Dir = Argv[1];
    constexpr int32_t Min32 = INT32_MIN, Max32 = INT32_MAX;

    // A rotation drag as the window makes it.
    TInput In = Nice({20, 30, 250, 200}, iRotate::dmPolygon, 45, -30, 10, -500);
    In.Points3D.push_back({0.5L, 1.5L, 7});
    In.Points3D.push_back({-2.5L, 3.5L, -40});
    Write(Dir, "nice-drag", In);

    // Seen edge-on: the vertices round outward past the truncated left edge.
    In = Nice({0, 0, 100, 100}, iRotate::dmPolyline, 90, 0, 0, -500);
    In.Theta = 90;
    Write(Dir, "nice-edge-on", In);

    // Unturned at distance 0: flat, so nothing divides.
    In = Nice({110, 70, 10, 20}, iRotate::dmPolygon, 0, 0, 0, 0);
    In.PIsCenter = true;
    In.P = In.C;
    Write(Dir, "nice-flat-distance-0", In);

    // Distance 0 with a corner lifted off the plane: division by zero.
    In = Nice({10, 10, 100, 80}, iRotate::dmPolygon, 30, 0, 0, 0);
    In.P = {10, 20, 5};
    In.Points.clear();
    Write(Dir, "nice-distance-0-lifted", In);

    // A corner at Z = -distance: the eye plane. X = 0 there makes it 0/0.
    In = Nice({0, 0, 100, 100}, iRotate::dmPolygon, 90, 0, 0, -50);
    In.P = {0, 7, 500};
    In.E = {0, 0, -500};
    Write(Dir, "nice-corner-in-eye-plane", In);
    In = Nice({10, 0, 110, 100}, iRotate::dmPolyline, -270, 720, 360, -50);
    In.P = {10, 0, 500};
    In.E = {0, 0, -500};
    Write(Dir, "nice-corner-in-eye-plane-2", In);

    // Beyond the extended range: sums, products and quotients overflow.
    In = TInput{};
    In.Nice = false;
    In.R = {Min32, Min32, Max32, Max32};
    In.Mode = iRotate::dmPolygon;
    In.Angle[0] = 1e4000L;
    In.Angle[1] = LDBL_TRUE_MIN;
    In.Angle[2] = -LDBL_MAX;
    In.Radians[0] = 0x1p63L;
    In.Radians[1] = -1e30L;
    In.Radians[2] = 1.5L;
    In.Distance = LDBL_TRUE_MIN;
    In.P = {LDBL_MAX / 2, -LDBL_MAX, 1};
    In.C = {-LDBL_MAX / 2, 3, LDBL_MAX};
    In.E = {0, 0, -1.0000001L};
    In.Theta = 1e300L;
    In.Points = {{Min32, Max32}, {Max32, Max32}};
    In.Points3D = {{LDBL_MAX / 2, 0, 1}, {static_cast<long double>(DBL_MAX) + 0x1p970L, -1e4000L, 0}};
    Write(Dir, "evil-overflow", In);

    // A corner just short of the eye plane flies out past the 32- and 64-bit
    // ranges; the rounding ties at the ends of the ranges.
    In = TInput{};
    In.Nice = false;
    In.R = {10, 0, 110, 100};
    In.Mode = 7;  // past the table of drawing procedures
    In.Angle[0] = 90;
    In.Radians[0] = 90 * iRotate::DegToRad;
    In.Radians[1] = 30 * iRotate::DegToRad;
    In.Distance = -(50 + 1e-9L);
    In.P = {2147483647.5L, 0x1p63L - 0.5L, 0};
    In.C = {-2147483648.5L, 2147483646.5L, 0};
    In.E = {1, 2, 0};
    In.Theta = -0.0L;
    In.Points3D = {{-2147483648.5L, 2147483646.5L, 1e-4000L}, {1e19L, 3e9L, 0}, {3e9L, 1e19L, 0}};
    Write(Dir, "evil-far-corner", In);

    // Bottom beyond the 64-bit range and Left beyond the 32-bit one: the
    // edge computed first names the error.
    In = TInput{};
    In.Nice = false;
    In.R = {0, 0, 100, 100};
    In.Angle[0] = 90;
    In.Angle[1] = 30;
    In.Angle[2] = 90.001L;
    for (int I = 0; I < 3; ++I) In.Radians[I] = In.Angle[I] * iRotate::DegToRad;
    {
        const fuzz::TPoint3D C = iRotate::CenterOfRect(In.R);
        const fuzz::TPoint3D Corner = iRotate::RotateZDeg(
            iRotate::RotateYDeg(iRotate::RotateXDeg({0, 100, 0}, C, In.Angle[0]), C, In.Angle[1]), C, In.Angle[2]);
        In.Distance = -Corner.Z + 1e-16L;
    }
    Write(Dir, "evil-bottom-before-left", In);

    // Angles at the edge of the hardware sine and denormal distances.
    In = TInput{};
    In.Nice = false;
    In.R = {-7, 3, 4099, -1};
    In.Mode = iRotate::dmPolyline;
    In.Angle[0] = 0x1p63L / iRotate::DegToRad;
    In.Angle[1] = -180;
    In.Angle[2] = 1e-20L;
    In.Radians[0] = 0x1p63L - 1024;
    In.Radians[1] = 0x1p64L;
    In.Radians[2] = -1.5707963267948966192313216916397514L;
    In.Distance = -LDBL_TRUE_MIN;
    In.P = {12.5L, -7, 3};
    In.C = In.P;
    In.PIsCenter = true;
    In.E = {60, 45, 400};
    In.Theta = 0x1p63L;
    In.Points = {};
    In.Points3D = {{20, 30, 100}, {100.25L, -50, 0}};
    Write(Dir, "evil-huge-angles", In);
    return 0;
}
