# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu; its
# tests run under qemu-aarch64.
#   cmake --preset aarch64
# Target libraries come from Debian's multiarch packages (qt6-base-dev:arm64
# and the like, installed beside the host's); the code generators (moc, rcc,
# wayland-scanner) are the host's.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(ROTATE3D_TARGET_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${ROTATE3D_TARGET_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${ROTATE3D_TARGET_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${ROTATE3D_TARGET_TRIPLET})

# The cross compiler's own root, and / for the multiarch libraries under
# /usr/lib/aarch64-linux-gnu; programs are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${ROTATE3D_TARGET_TRIPLET} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(PKG_CONFIG_EXECUTABLE ${ROTATE3D_TARGET_TRIPLET}-pkg-config CACHE FILEPATH "")

# Qt's cross build takes moc and rcc from the host's Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

# The executables run under user-mode QEMU. Their loader and C library must come
# from one place: Debian's libc6:arm64 where it is installed (the arm64 Qt
# brings it), else the cross compiler's root. With -L on that root but
# libc6:arm64 present, QEMU finds the loader in the root and the C library in
# /lib/aarch64-linux-gnu, and a child hangs after fork().
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  if(EXISTS /lib/ld-linux-aarch64.so.1)
    set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
  else()
    set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/${ROTATE3D_TARGET_TRIPLET})
  endif()
endif()
