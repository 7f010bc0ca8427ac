// What the rubber band's diagonal cross-hatch leaves inside it, whichever
// front end drew it: its lines run diagonally both ways, so no row or column
// is all black, every black pixel has a black diagonal neighbour, and both
// diagonals show. A grid of horizontal and vertical lines fails the first
// two, a hatch of one direction the last.
#pragma once

#include <string>

namespace rotate3d {

// The faults of the hatch inside [Left, Right) x [Top, Bottom), at most one
// line for each kind; empty when it fits. IsBlack(X, Y) is asked there only.
// An area under 16 pixels either way may be too small to show a hatch's
// gaps, and is not judged.
template <typename TIsBlack>
std::string DiagonalCrossHatchFault(TIsBlack IsBlack, int Left, int Top, int Right, int Bottom) {
    if (Right - Left < 16 || Bottom - Top < 16) return "";
    const auto At = [](int X, int Y) { return "(" + std::to_string(X) + "," + std::to_string(Y) + ")"; };
    std::string Fault;
    for (int Y = Top; Y < Bottom; ++Y) {
        bool All = true;
        for (int X = Left; X < Right && All; ++X) All = IsBlack(X, Y);
        if (All) {
            Fault += "the row through " + At(Left, Y) + " is all black\n";
            break;
        }
    }
    for (int X = Left; X < Right; ++X) {
        bool All = true;
        for (int Y = Top; Y < Bottom && All; ++Y) All = IsBlack(X, Y);
        if (All) {
            Fault += "the column through " + At(X, Top) + " is all black\n";
            break;
        }
    }
    int Falling = 0, Rising = 0, Lone = 0;
    std::string FirstLone;
    for (int Y = Top + 1; Y < Bottom - 1; ++Y)
        for (int X = Left + 1; X < Right - 1; ++X) {
            if (!IsBlack(X, Y)) continue;
            const bool F = IsBlack(X - 1, Y - 1) || IsBlack(X + 1, Y + 1);
            const bool R = IsBlack(X + 1, Y - 1) || IsBlack(X - 1, Y + 1);
            Falling += F;
            Rising += R;
            if (!F && !R && Lone++ == 0) FirstLone = At(X, Y);
        }
    if (Lone > 0)
        Fault += std::to_string(Lone) + " black pixels have no black diagonal neighbour, the first at " + FirstLone +
                 "\n";
    if (Falling == 0 || Rising == 0)
        Fault += "black runs " + std::to_string(Falling) + " times down to the right and " + std::to_string(Rising) +
                 " times up to the right, want both\n";
    return Fault;
}

}  // namespace rotate3d
