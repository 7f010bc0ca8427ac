/*
 * Judges a screenshot by walking its pixels and asking, for each coordinate, which part of the
 * expected picture it belongs to and which colours that part allows. The pixel checks gather their
 * findings in a TReport, whose text stays empty while nothing is wrong. For a turned rectangle,
 * Expect first gets vertices and bounds from the geometry library, and CheckTurned then compares
 * the image with them. Rectangles are half-open: Left and Top belong to them, Right and Bottom do
 * not.
 */
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "EdgeDistance.h"
#include "Hatch.h"
#include "RecordingCanvas.h"

namespace e2e {

namespace {

using iRotate::TPoint;
using iRotate::TPointArray;
using iRotate::TRect;

// Six digits are a minimum, not a limit: 0x0000FF gives "0000FF", while a value with its alpha
// byte set gives eight digits.
std::string Hex(unsigned C) {
    char S[16];
    std::snprintf(S, sizeof S, "%06X", C);
    return S;
}

// Collects the first few mismatches; more would only bury the first.
class TReport {
public:
    void Bad(int X, int Y, unsigned Got, const char* Want) {
        // The count goes on past the eight listed, so Result still states the true total.
        if (++Count_ <= 8)
            Text_ += "(" + std::to_string(X) + "," + std::to_string(Y) + ") is " + Hex(Got) + ", want " + Want + "\n";
    }
    // Not capped like Bad, so a finding about the whole picture still shows after many bad pixels.
    void Note(const std::string& S) {
        ++Count_;
        Text_ += S + "\n";
    }
    std::string Result() const {
        if (Count_ == 0) return "";
        return std::to_string(Count_) + " mismatch(es):\n" + Text_;
    }

private:
    int Count_ = 0;
    std::string Text_;
};

// Drops the alpha byte, since the colour constants have none: 0xFFFFFFFF compares equal to White.
unsigned Pixel(const QImage& Area, int X, int Y) { return Area.pixel(X, Y) & 0xFFFFFFu; }

// An empty rectangle has no border, and in one a single pixel wide the left and right sides
// coincide.
bool OnBorder(int X, int Y, int L, int T, int R, int B) {
    if (X < L || X >= R || Y < T || Y >= B) return false;
    return X == L || X == R - 1 || Y == T || Y == B - 1;
}

bool Inside(const TRect& R, int X, int Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

// Odd-even rule, as the polygon is filled.
bool InPolygon(double PX, double PY, const TPointArray& P) {
    bool In = false;
    for (size_t I = 0; I + 1 < P.size(); ++I) {
        const double AX = P[I].X, AY = P[I].Y, BX = P[I + 1].X, BY = P[I + 1].Y;
        // Flips for each edge crossed by a ray running right from the point. The first test also
        // drops horizontal edges, so the division never meets a zero BY - AY. For the edge (0,0)
        // to (10,10) and PY 4 the crossing is at 4: PX 3 flips, PX 5 does not.
        if ((AY > PY) != (BY > PY) && PX < AX + (PY - AY) * (BX - AX) / (BY - AY)) In = !In;
    }
    return In;
}

// Edge pixels may land half a pixel either way depending on the rasteriser.
constexpr double EdgeBand = 1.5;

}  // namespace

int CountRed(const QImage& Image) {
    int N = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X) {
            const QRgb C = Image.pixel(X, Y);
            N += qRed(C) >= 180 && qGreen(C) <= 90 && qBlue(C) <= 90;
        }
    return N;
}

// The qualifier is needed: without it the call would find this function itself and recurse.
double EdgeDistance(double PX, double PY, const TPointArray& P) { return rotate3d::EdgeDistance(PX, PY, P); }

std::string CheckWhite(const QImage& Area) {
    TReport Report;
    for (int Y = 0; Y < Area.height(); ++Y)
        for (int X = 0; X < Area.width(); ++X)
            if (Pixel(Area, X, Y) != White) Report.Bad(X, Y, Pixel(Area, X, Y), "white");
    return Report.Result();
}

std::string CheckSameIcon(const QImage& Shown, const QImage& File) {
    if (Shown.size() != File.size())
        return "the icon is " + std::to_string(Shown.width()) + "x" + std::to_string(Shown.height()) + ", want " +
               std::to_string(File.width()) + "x" + std::to_string(File.height());
    // Premultiplied, a fully transparent pixel is all zeros whatever colour was stored with it, so
    // invisible differences do not count.
    const QImage A = Shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage B = File.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    TReport Report;
    for (int Y = 0; Y < A.height(); ++Y)
        for (int X = 0; X < A.width(); ++X) {
            const QRgb P = A.pixel(X, Y), Q = B.pixel(X, Y);
            const bool Near = std::abs(qAlpha(P) - qAlpha(Q)) <= 2 && std::abs(qRed(P) - qRed(Q)) <= 2 &&
                              std::abs(qGreen(P) - qGreen(Q)) <= 2 && std::abs(qBlue(P) - qBlue(Q)) <= 2;
            if (!Near) Report.Bad(X, Y, P, Hex(Q).c_str());  // AARRGGBB
        }
    return Report.Result();
}

// Checks both ways: a size in Sizes that no icon has is reported, and an icon of a size not in
// Sizes must still match its file. Icons are looked up by width alone; CheckSameIcon then compares
// the height too.
std::string CheckWindowIcons(const std::vector<QImage>& Icons, const std::vector<int>& Sizes,
                             const std::function<std::string(int)>& FileOf) {
    std::string Result;
    for (int Size : Sizes)
        if (std::none_of(Icons.begin(), Icons.end(), [&](const QImage& I) { return I.width() == Size; }))
            Result += "no " + std::to_string(Size) + "x" + std::to_string(Size) + " icon offered\n";
    for (const QImage& I : Icons) {
        const std::string Path = FileOf(I.width());
        const QImage File(QString::fromStdString(Path));
        const std::string Error = File.isNull() ? "no such icon file" : CheckSameIcon(I, File);
        if (Error.empty()) continue;
        Result += "the " + std::to_string(I.width()) + " icon against ";
        Result += Path;
        Result += ": ";
        Result += Error;
    }
    return Result;
}

std::string CheckDraggedRect(const QImage& Area, TPoint A, TPoint B, TFill Fill, std::optional<TRect> Ignore) {
    // The corners may come in any order and lie off the area. From (200,180) to (60,70) gives L
    // 60, R 200, T 70, Bt 180, with the outline on columns 60 and 199 and rows 70 and 179.
    const int L = std::min(A.X, B.X), R = std::max(A.X, B.X), T = std::min(A.Y, B.Y), Bt = std::max(A.Y, B.Y);
    TReport Report;
    int InsideBlack = 0, InsideWhite = 0;
    for (int Y = 0; Y < Area.height(); ++Y)
        for (int X = 0; X < Area.width(); ++X) {
            if (Ignore && Inside(*Ignore, X, Y)) continue;
            const unsigned C = Pixel(Area, X, Y);
            if (OnBorder(X, Y, L, T, R, Bt)) {
                if (C != Black) Report.Bad(X, Y, C, "black (outline)");
            } else if (X > L && X < R - 1 && Y > T && Y < Bt - 1) {
                if (Fill == TFill::Plain && C != White) Report.Bad(X, Y, C, "white (inside)");
                if (Fill == TFill::Hatch && C != White && C != Black) Report.Bad(X, Y, C, "black or white (hatch)");
                (C == Black ? InsideBlack : InsideWhite)++;
            } else if (C != White) {
                Report.Bad(X, Y, C, "white (outside)");
            }
        }
    if (Fill == TFill::Hatch && (InsideBlack == 0 || InsideWhite == 0))
        Report.Note("hatch: " + std::to_string(InsideBlack) + " black and " + std::to_string(InsideWhite) +
                    " white pixels inside, want some of each");
    // Where nothing inside is ignored, the hatch's direction as well.
    const int IL = std::max(L + 1, 0), IT = std::max(T + 1, 0);
    // The interior without its outline, clipped to the image so that IsBlack is asked about
    // existing pixels. A drag from (150,100) to (-40,200) leaves columns 0 to 148 and rows 101 to
    // 198.
    const int IR = std::min(R - 1, Area.width()), IB = std::min(Bt - 1, Area.height());
    // A half-open overlap test: an ignored rectangle that merely touches the interior hides
    // nothing.
    const bool Hidden = Ignore && Ignore->Left < IR && IL < Ignore->Right && Ignore->Top < IB && IT < Ignore->Bottom;
    if (Fill == TFill::Hatch && !Hidden) {
        const auto IsBlack = [&](int X, int Y) { return Pixel(Area, X, Y) == Black; };
        if (const std::string Fault = rotate3d::DiagonalCrossHatchFault(IsBlack, IL, IT, IR, IB); !Fault.empty())
            Report.Note("hatch: " + Fault);
    }
    return Report.Result();
}

TExpectedTurn Expect(const TTurned& T) {
    TRecordingCanvas Canvas;
    iRotate::DrawRotatedRect(Canvas, T.Rect, iRotate::dmPolygon, T.AX, T.AY, T.AZ, T.Distance);
    // The polygon is taken from the first recorded call, so DrawRotatedRect has to draw it before
    // anything else.
    return {Canvas.Calls.at(0).Points, iRotate::RotatedRectBoundsDeg(T.Rect, T.AX, T.AY, T.AZ, T.Distance)};
}

std::string CheckTurned(const QImage& Area, const TTurned& T, std::optional<TRect> Ignore) {
    return CheckTurned(Area, Expect(T), Ignore);
}

std::string CheckTurned(const QImage& Area, const TExpectedTurn& E, std::optional<TRect> Ignore) {
    const TRect& F = E.Bounds;
    // Empty bounds mean no frame; every pixel beyond the edge band must then be white.
    const bool Framed = F.Left < F.Right && F.Top < F.Bottom;
    TReport Report;
    for (int Y = 0; Y < Area.height(); ++Y)
        for (int X = 0; X < Area.width(); ++X) {
            if (Ignore && Inside(*Ignore, X, Y)) continue;
            const unsigned C = Pixel(Area, X, Y);
            const double D = EdgeDistance(X, Y, E.Polygon);
            // The order of these cases matters. The frame comes first because it covers the pen
            // where they meet. The edge band comes before the outside test because the pen may
            // leave the frame: with bounds (7,63,265,206) the vertex (197,206) lies one row below
            // the frame's last row, 205.
            if (Framed && OnBorder(X, Y, F.Left, F.Top, F.Right, F.Bottom)) {
                if (C != Blue) Report.Bad(X, Y, C, "blue (frame)");
            } else if (D <= EdgeBand) {
                if (C != Black && C != Blue && C != White) Report.Bad(X, Y, C, "black, blue or white (edge)");
            } else if (!Inside(F, X, Y)) {
                if (C != White) Report.Bad(X, Y, C, "white (outside the frame)");
            } else if (InPolygon(X, Y, E.Polygon)) {
                if (C != Blue) Report.Bad(X, Y, C, "blue (polygon)");
            } else if (C != White) {
                Report.Bad(X, Y, C, "white (inside the frame, outside the polygon)");
            }
        }
    // The pen: a black pixel near every quarter point of every edge, where
    // that neighbourhood is on the area, away from the frame and not ignored.
    for (size_t I = 0; I + 1 < E.Polygon.size(); ++I) {
        const TPoint A = E.Polygon[I], B = E.Polygon[I + 1];
        // On so short an edge the three sample points would crowd together near the corners.
        if (std::hypot(double(B.X) - A.X, double(B.Y) - A.Y) < 4) continue;
        for (double S : {0.25, 0.5, 0.75}) {
            // For the edge (94,63) to (8,150) the first quarter point is (72.5, 84.75), rounded to
            // (73,85).
            const int CX = int(std::lround(A.X + S * (B.X - A.X))), CY = int(std::lround(A.Y + S * (B.Y - A.Y)));
            bool Usable = true, SawBlack = false;
            for (int Y = CY - 1; Y <= CY + 1; ++Y)
                for (int X = CX - 1; X <= CX + 1; ++X) {
                    if (X < 0 || Y < 0 || X >= Area.width() || Y >= Area.height() ||
                        (Ignore && Inside(*Ignore, X, Y)) ||
                        (Framed && OnBorder(X, Y, F.Left, F.Top, F.Right, F.Bottom))) {
                        // One such pixel rules out the whole sample, as the pen may have passed
                        // through just that one. The loop goes on without reading it, since it may
                        // lie off the image.
                        Usable = false;
                        continue;
                    }
                    if (Pixel(Area, X, Y) == Black) SawBlack = true;
                }
            if (Usable && !SawBlack)
                Report.Note("no black pen pixel around (" + std::to_string(CX) + "," + std::to_string(CY) +
                            ") on the edge " + std::to_string(I));
        }
    }
    return Report.Result();
}

}  // namespace e2e
