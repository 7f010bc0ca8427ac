// The Qt program and the Windows program under Wine, given the same input in
// their own pixels, must draw the same back buffer: pixel for pixel, but for
// the polygon's edge pixels, which are each rasteriser's own.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Session.h"
#include "Win32FrontEnd.h"

namespace e2e {
namespace {

using iRotate::TPoint;
using iRotate::TRect;
using rotate3d::TControl;

// One step of the shared input and the picture it leaves.
struct TStep {
    const char* Name;
    std::function<void(TSession&)> Do;
    std::function<std::string(const QImage&)> Check;
    iRotate::TPointArray Polygon;  // the turned outline drawn, empty for a plain rectangle
};

TStep Turned(const char* Name, std::function<void(TSession&)> Do, const TTurned& T) {
    return {Name, std::move(Do), [T](const QImage& I) { return CheckTurned(I, T); }, Expect(T).Polygon};
}

TStep Outline(const char* Name, const TRect& R) {
    return {Name,
            [R](TSession& S) {
                S.Drag(TControl::PaintBox1, {R.Left, R.Top}, {R.Right, R.Bottom});
            },
            [R](const QImage& I) {
                return CheckDraggedRect(I, {R.Left, R.Top}, {R.Right, R.Bottom}, TFill::Plain);
            },
            {}};
}

std::function<void(TSession&)> PanelDrag(TControl Panel, TPoint From, TPoint To) {
    return [=](TSession& S) { S.Drag(Panel, From, To); };
}

std::function<void(TSession&)> Key(const char* K, int Repeat = 1) {
    return [=](TSession& S) { S.Keys(K, Repeat); };
}

std::string ColourName(QRgb C) {
    switch (C & 0xFFFFFFu) {
        case White: return "white";
        case Black: return "black";
        case Blue: return "blue";
        default: return "other";
    }
}

// Runs the steps on one front end; the drawing area after each, once it shows what it should.
std::vector<QImage> Pictures(const TFrontEnd& Front, const std::vector<TStep>& Steps) {
    TSession S;
    std::vector<QImage> Result;
    const std::string Dir = TestDir() + "/" + Front.Name();
    std::filesystem::create_directories(Dir);
    S.Begin(Front, Dir);
    for (const TStep& Step : Steps) {
        if (::testing::Test::HasFatalFailure()) break;
        Step.Do(S);
        EXPECT_TRUE(S.WaitForArea(Step.Name, Step.Check));
        Result.push_back(S.LastArea_);
    }
    S.End(::testing::Test::HasFailure());
    return Result;
}

TEST(Agreement, QtAndWin32DrawTheSameBackBuffer) {
    const TRect R{50, 60, 230, 210}, Up{240, 250, 70, 40};
    const std::vector<TStep> Steps{
        Outline("outline", R),
        Turned("xy", PanelDrag(TControl::Panel1, {40, 60}, {55, 64}), {R, 45, 12, 0}),
        Turned("xz", PanelDrag(TControl::Panel2, {60, 40}, {52, 61}), {R, 21, 12, 63}),
        Turned("slider", Key("Right", 400), {R, 21, 12, 63, -100}),
        Turned("page", Key("Page_Up"), {R, 21, 12, 63, -102}),
        Outline("outline_up_left", Up),
        Turned("up_xy", PanelDrag(TControl::Panel1, {60, 60}, {45, 40}), {Up, -45, -60, 0, -102}),
        Turned("up_xz", PanelDrag(TControl::Panel2, {60, 60}, {70, 85}), {Up, -15, -60, 75, -102}),
    };
    const std::vector<QImage> Qt = Pictures(QtFrontEnd(), Steps);
    const std::vector<QImage> Win32 = Pictures(Win32FrontEnd(), Steps);
    ASSERT_EQ(Qt.size(), Steps.size());
    ASSERT_EQ(Win32.size(), Steps.size());

    for (size_t I = 0; I < Steps.size(); ++I) {
        const QImage &A = Qt[I], &B = Win32[I];
        const int W = std::min(A.width(), B.width()), H = std::min(A.height(), B.height());
        std::map<std::string, int> Kinds;
        int Differ = 0, OffEdge = 0;
        double Farthest = 0;
        std::string Where;
        // The differing pixels in red over a pale copy, for a person to look at.
        QImage Diff = A.copy(0, 0, W, H);
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X) {
                const QRgb C = A.pixel(X, Y);
                Diff.setPixel(X, Y, qRgb(128 + qRed(C) / 2, 128 + qGreen(C) / 2, 128 + qBlue(C) / 2));
                if ((C & 0xFFFFFFu) == (B.pixel(X, Y) & 0xFFFFFFu)) continue;
                Diff.setPixel(X, Y, qRgb(255, 0, 0));
                ++Differ;
                ++Kinds[ColourName(C) + " in Qt, " + ColourName(B.pixel(X, Y)) + " in Win32"];
                const double D = EdgeDistance(X, Y, Steps[I].Polygon);
                Farthest = std::max(Farthest, D);
                if (D > 1.0 && ++OffEdge <= 8) Where += " (" + std::to_string(X) + "," + std::to_string(Y) + ")";
            }
        Diff.save(QString::fromStdString(TestDir() + "/diff_" + Steps[I].Name + ".png"));
        std::cout << Steps[I].Name << ": " << Differ << " of " << W * H << " pixels differ, the farthest "
                  << (Differ ? Farthest : 0.0) << " from a polygon edge";
        for (const auto& [Kind, N] : Kinds) std::cout << "; " << N << " " << Kind;
        std::cout << "\n";
        EXPECT_EQ(OffEdge, 0) << Steps[I].Name
                              << ": pixels that differ more than a pixel away from every polygon edge:" << Where
                              << "; see the screenshots in " << TestDir();
    }
}

}  // namespace
}  // namespace e2e
