// Prints iRotate's version and the bounds of a square turned edge-on, through
// bounds.cpp, linked in or from a shared library.
extern "C" void PrintEdgeOnBounds();

int main() { PrintEdgeOnBounds(); }
