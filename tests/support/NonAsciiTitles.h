// Executable names with letters beyond ASCII and the application titles
// every front end's case mapping must give them.
#pragma once

namespace rotate3d {

struct TTitleCase {
    const char* Path;
    const char* Title;
};

inline constexpr TTitleCase NonAsciiTitles[] = {
    {"AÉB.EXE", "Aéb"},       {"/opt/bin/ÉCOLE.EXE", "École"},  // the first letter as it is, accent and all
    {"C:\\ÆØÅ.exe", "Æøå"},   {"ΔΕΛΤΑ.EXE", "Δελτα"},
    {"ПРИВЕТ.EXE", "Привет"}, {"ＲＯＴＡＴＥ.EXE", "Ｒｏｔａｔｅ"},  // full width
    {"Ü2ÖX.EXE", "Ü2öx"},     {"\uFFFDROT.EXE", "\uFFFDrot"},  // a name that did not decode, as the front end gives it
};

}  // namespace rotate3d
