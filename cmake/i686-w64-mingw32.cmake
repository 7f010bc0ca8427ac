# Cross build for 32-bit Windows with mingw-w64 (Debian's g++-mingw-w64-i686-posix: GoogleTest
# needs std::mutex, which the win32 thread model lacks).
#   cmake --preset win32
# The executables link the C, C++ and thread runtimes statically: only Windows' own
# DLLs are needed beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ROTATE3D_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ROTATE3D_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ROTATE3D_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ROTATE3D_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ROTATE3D_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Cross-built tests run under Wine, each build tree in a Wine prefix of its own.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
endif()
