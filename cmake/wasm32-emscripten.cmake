# Build for WebAssembly with Debian's Emscripten (apt-get install emscripten);
# its tests run under Node.
#   cmake --preset wasm
# Emscripten's link runs its JavaScript tools under Node, which finds their
# modules (acorn) in Debian's /usr/share/nodejs only through NODE_PATH: the
# preset sets it for configuring, building and testing.

# Before Debian's file, which would make plain node the emulator and call the
# processor x86, which has an x87 unit.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/node-run.sh CACHE FILEPATH "Runs the tests under Node")
set(EMSCRIPTEN_SYSTEM_PROCESSOR wasm32)
set(debian_emscripten /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${debian_emscripten})
  message(FATAL_ERROR "No Emscripten at ${debian_emscripten}: apt-get install emscripten (scripts/deps.sh)")
endif()
include(${debian_emscripten})

# Exceptions on at compile and link: Emscripten's default, -fignore-exceptions,
# turns every throw into an abort.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
