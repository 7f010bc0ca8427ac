# Build for WebAssembly with Debian's Emscripten (apt-get install emscripten);
# its tests run under Node.
#   cmake --preset wasm
# Emscripten's link runs its JavaScript tools under Node, which finds their
# modules (acorn) in Debian's /usr/share/nodejs only through NODE_PATH: the
# preset sets it for configuring, building and testing.
# Before Debian's file, which would make plain node the emulator.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/node-run.sh CACHE FILEPATH "Runs the tests under Node")
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Exceptions on at compile and link: Emscripten's default, -fignore-exceptions,
# turns every throw into an abort.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
