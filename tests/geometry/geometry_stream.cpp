// A seeded stream of inputs through the geometry's entry points, one line of
// output per input, so that two builds (x86 and another CPU, or under an
// emulator) can be compared line by line: stream_compare.sh does.
//   geometry_stream window|arbitrary COUNT SEED
//       a 64-bit digest of each input's outcomes, in hex
//   geometry_stream window|arbitrary COUNT SEED INDEX_FILE
//       for each index in the file (ascending): index, class, input, outcomes
// window: what the window makes (integer rectangles, whole degrees -359..359,
// integer distances -1000..1000). arbitrary: any rectangle, angles and
// distances with full 64-bit significands, huge and non-finite values.
// The stream depends on nothing but the seed: splitmix64 and integer
// arithmetic, and long doubles made exactly from 64-bit integers.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "RecordingCanvas.h"
#include "iRotate.h"

namespace {

using iRotate::TRect;

struct TRandom {
    uint64_t State;
    uint64_t Next() {
        uint64_t Z = (State += 0x9E3779B97F4A7C15u);
        Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9u;
        Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBu;
        return Z ^ (Z >> 31);
    }
    // Uniform enough in [Low, High] for a test stream.
    int64_t Between(int64_t Low, int64_t High) {
        return Low + static_cast<int64_t>(Next() % static_cast<uint64_t>(High - Low + 1));
    }
    bool OneIn(uint64_t N) { return Next() % N == 0; }
};

struct TInput {
    TRect Rect;
    long double Angles[3];
    long double Distance;
    std::string Class;
};

int32_t WindowCoordinate(TRandom& Random) {
    // Mostly inside the drawing area; a drag may also end far out on the screen.
    return static_cast<int32_t>(Random.OneIn(2) ? Random.Between(-10, 400) : Random.Between(-4000, 4000));
}

TInput WindowInput(TRandom& Random) {
    TInput In;
    In.Rect = {WindowCoordinate(Random), WindowCoordinate(Random), WindowCoordinate(Random), WindowCoordinate(Random)};
    bool Quarter = false;
    for (long double& Angle : In.Angles) {
        // Quarter turns are where x87's sines and cosines are least like the exact ones.
        const int64_t Degrees = Random.OneIn(8) ? 90 * Random.Between(-3, 3) : Random.Between(-359, 359);
        Quarter = Quarter || (Degrees != 0 && Degrees % 90 == 0);
        Angle = static_cast<long double>(Degrees);
    }
    In.Distance = static_cast<long double>(Random.Between(-1000, 1000));
    In.Class = Quarter ? "quarter turn" : "whole degrees";
    return In;
}

// A value with a full 64-bit significand, Scale powers of two either way.
long double Scaled(TRandom& Random, int Scale) {
    const auto Significand = static_cast<int64_t>(Random.Next());
    return std::ldexp(static_cast<long double>(Significand),
                      static_cast<int>(Random.Between(-63 - Scale, -63 + Scale)));
}

const long double Infinity = std::numeric_limits<long double>::infinity();
const long double NaN = std::numeric_limits<long double>::quiet_NaN();

// Kinds of angle, worst first in the class name.
enum TAngleKind { akWhole, akWideWhole, akFraction, akHuge, akNonFinite };
const char* const AngleKindNames[] = {"whole degrees -359..359", "whole degrees beyond 359", "fractional degrees",
                                      "beyond 2^63 radians", "non-finite angle"};

long double ArbitraryAngle(TRandom& Random, TAngleKind& Kind) {
    switch (Random.Next() % 8) {
        case 0:
        case 1:
        case 2: Kind = akWhole; return static_cast<long double>(Random.Between(-359, 359));
        case 3: Kind = akWideWhole; return static_cast<long double>(Random.Between(-100000000, 100000000));
        case 4:
        case 5: Kind = akFraction; return Scaled(Random, 10);
        case 6:
            Kind = akHuge;
            return std::ldexp(static_cast<long double>(Random.Between(1, 1 << 20)),
                              63 + static_cast<int>(Random.Between(0, 200)));
        default: Kind = akNonFinite; return Random.OneIn(2) ? NaN : (Random.OneIn(2) ? Infinity : -Infinity);
    }
}

TInput ArbitraryInput(TRandom& Random) {
    TInput In;
    const auto Coordinate = [&] {
        return static_cast<int32_t>(Random.OneIn(2) ? Random.Between(-5000, 5000)
                                                    : static_cast<int32_t>(Random.Next()));
    };
    In.Rect = {Coordinate(), Coordinate(), Coordinate(), Coordinate()};
    TAngleKind Worst = akWhole;
    for (long double& Angle : In.Angles) {
        TAngleKind Kind = akWhole;
        Angle = ArbitraryAngle(Random, Kind);
        if (Kind > Worst) Worst = Kind;
    }
    const char* DistanceKind = "whole distance";
    switch (Random.Next() % 6) {
        case 0:
        case 1: In.Distance = static_cast<long double>(Random.Between(-1000, 1000)); break;
        case 2: In.Distance = static_cast<long double>(Random.Between(-2000000000, 2000000000)); break;
        case 3:
            In.Distance = Scaled(Random, 40);
            DistanceKind = "fractional distance";
            break;
        case 4:
            In.Distance = Scaled(Random, 16000);
            DistanceKind = "distance of any size";
            break;
        default: In.Distance = Random.OneIn(2) ? Infinity : NaN; DistanceKind = "non-finite distance";
    }
    In.Class = std::string(AngleKindNames[Worst]) + ", " + DistanceKind;
    return In;
}

// What each entry point gave for one input: "Name: numbers" or "Name: error".
using TOutcome = std::vector<std::string>;

std::string Numbers(const TRect& R) {
    return std::to_string(R.Left) + " " + std::to_string(R.Top) + " " + std::to_string(R.Right) + " " +
           std::to_string(R.Bottom);
}

std::string Numbers(const TRecordingCanvas& Canvas) {
    std::string S;
    for (const TDrawCall& Call : Canvas.Calls)
        for (const iRotate::TPoint& P : Call.Points) S += " " + std::to_string(P.X) + " " + std::to_string(P.Y);
    return S;
}

TOutcome Outcomes(const TInput& In, bool Radians) {
    TOutcome Out;
    const long double AX = In.Angles[0], AY = In.Angles[1], AZ = In.Angles[2];
    const auto Attempt = [&](const char* Name, auto&& Call) {
        try {
            Out.push_back(std::string(Name) + ": " + Call());
        } catch (const iRotate::EError& E) {
            Out.push_back(std::string(Name) + ": " + E.what());
        }
    };
    Attempt("RotatedRectBoundsDeg",
            [&] { return Numbers(iRotate::RotatedRectBoundsDeg(In.Rect, AX, AY, AZ, In.Distance)); });
    Attempt("DrawRotatedRect", [&] {
        TRecordingCanvas Canvas;
        iRotate::DrawRotatedRect(Canvas, In.Rect, iRotate::dmPolygon, AX, AY, AZ, In.Distance);
        return Numbers(Canvas);
    });
    Attempt("DrawRotatedRectAndBounds", [&] {
        TRecordingCanvas Canvas;
        const TRect Bounds = iRotate::DrawRotatedRectAndBounds(Canvas, In.Rect, iRotate::dmPolyline, AX, AY, AZ,
                                                               In.Distance);
        return Numbers(Bounds) + Numbers(Canvas);
    });
    if (Radians)
        Attempt("RotatedRectBounds",
                [&] { return Numbers(iRotate::RotatedRectBounds(In.Rect, AX, AY, AZ, In.Distance)); });
    return Out;
}

uint64_t Digest(const TOutcome& Out) {
    uint64_t Hash = 0xCBF29CE484222325u;
    for (const std::string& Part : Out)
        for (const char C : Part + ";") Hash = (Hash ^ static_cast<unsigned char>(C)) * 0x100000001B3u;
    return Hash;
}

std::string Described(const TInput& In) {
    char Buffer[256];
    std::snprintf(Buffer, sizeof Buffer, "rect (%d, %d, %d, %d) angles %.21Lg %.21Lg %.21Lg distance %.21Lg",
                  In.Rect.Left, In.Rect.Top, In.Rect.Right, In.Rect.Bottom, In.Angles[0], In.Angles[1], In.Angles[2],
                  In.Distance);
    return Buffer;
}

std::string Described(const TOutcome& Out) {
    std::string S;
    for (const std::string& Part : Out) S += (S.empty() ? "" : "; ") + Part;
    return S;
}

}  // namespace

int main(int Argc, char** Argv) {
    if (Argc != 4 && Argc != 5) {
        std::fprintf(stderr, "usage: %s window|arbitrary COUNT SEED [INDEX_FILE]\n", Argv[0]);
        return 2;
    }
    const bool Window = std::strcmp(Argv[1], "window") == 0;
    if (!Window && std::strcmp(Argv[1], "arbitrary") != 0) {
        std::fprintf(stderr, "%s: no stream of kind %s\n", Argv[0], Argv[1]);
        return 2;
    }
    const uint64_t Count = std::strtoull(Argv[2], nullptr, 10);
    TRandom Random{std::strtoull(Argv[3], nullptr, 10)};
    std::vector<uint64_t> Wanted;
    if (Argc == 5) {
        std::ifstream In(Argv[4]);
        for (uint64_t Index; In >> Index;) Wanted.push_back(Index);
    }
    size_t Next = 0;
    for (uint64_t Index = 0; Index < Count; ++Index) {
        const TInput In = Window ? WindowInput(Random) : ArbitraryInput(Random);
        if (Argc == 4) {
            std::printf("%016" PRIx64 "\n", Digest(Outcomes(In, !Window)));
            continue;
        }
        if (Next == Wanted.size()) break;
        if (Wanted[Next] != Index) continue;
        ++Next;
        std::printf("%" PRIu64 "\t%s\t%s\t%s\n", Index, In.Class.c_str(), Described(In).c_str(),
                    Described(Outcomes(In, !Window)).c_str());
    }
    return 0;
}
