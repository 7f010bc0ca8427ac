#!/usr/bin/env bash
# Installs the Debian packages that are missing, through sudo when not root.
#   scripts/deps.sh run    what building the program (release preset, tests
#                          and benchmarks off) and running it need
#   scripts/deps.sh [test] that and everything the tests, the benchmarks,
#                          the cross builds, the fuzzer and the lint step need
set -euo pipefail

run_packages=(
  # the compiler and the build tools; dpkg-buildflags for the release
  # preset's hardening, and rsvg-convert for the icon's PNGs
  g++ cmake ninja-build pkg-config dpkg-dev librsvg2-bin
  # Qt 6 Widgets and what the front end builds against: OpenGL's headers
  # (Qt's CMake package asks for them), XCB with XInput and MIT-SHM
  qt6-base-dev libgl-dev libxcb1-dev libxcb-xinput-dev libxcb-shm0-dev
  # Wayland: Qt's platform plugin, its private headers (the native window's
  # wl_surface), and the pointer constraints protocol bound by wayland-scanner
  qt6-wayland qt6-base-private-dev libwayland-dev libwayland-bin wayland-protocols
  # the window font's substitute
  fonts-vlgothic
)

test_packages=(
  # the tests and the benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the fonts the scaling tests measure
  fonts-ipafont-gothic fonts-dejavu-core
  # the tests in a real X server
  xvfb xauth xdotool imagemagick x11-utils
  # the controls' accessible names read as a screen reader does: AT-SPI on a
  # private session bus, from Python
  dbus-daemon at-spi2-core python3-pyatspi
  # a window manager for the tests that want one
  openbox
  # the tests in a headless Wayland compositor: its virtual pointer through a
  # VNC server, its screenshots, and a red cursor theme they find the pointer by
  sway wayvnc grim xcursor-themes
  # the same tests in headless GNOME and KDE compositors: Mutter with a
  # session bus, PipeWire and WirePlumber for its screen cast, GStreamer to
  # take a frame of it and PyGObject for its remote desktop API; KWin with the
  # XML of its fake input protocol
  mutter pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools gstreamer1.0-plugins-base
  gstreamer1.0-plugins-good python3-gi gir1.2-glib-2.0 kwin-wayland plasma-wayland-protocols
  # the latency benchmark: Xlib, XTest, XDamage
  libx11-dev libxtst-dev libxdamage-dev libxfixes-dev
  # Xlib's XCB bridge, beside the arm64 one below
  libx11-xcb-dev
  # the 32-bit Windows program: its cross compiler, and GoogleTest's sources
  # for its tests (built for Windows)
  g++-mingw-w64-i686-posix googletest
  # the Windows program's tests under Wine (32-bit; without libxi6:i386 Wine's
  # ClipCursor does nothing), a face with MS P Gothic's metrics, and the face
  # Wine draws its own boxes in where present, so they look alike everywhere
  wine wine32:i386 libxi6:i386 fonts-wine fonts-horai-umefont fonts-liberation
  # the Windows .ico; the Debian package (dpkg-shlibdeps, file) and its
  # checks; unzip for the Windows zip's test
  icoutils file desktop-file-utils appstream lintian unzip
  # the Windows installer (CPack's NSIS generator runs makensis)
  nsis
  # the program for 64-bit ARM: its cross compiler, user-mode QEMU for its
  # tests, and the arm64 Qt and X libraries beside the host's (multiarch)
  g++-aarch64-linux-gnu qemu-user
  qt6-base-dev:arm64 qt6-base-private-dev:arm64 libgl-dev:arm64 libxcb1-dev:arm64 libxcb-xinput-dev:arm64
  libx11-xcb-dev:arm64 libxcb-shm0-dev:arm64 libwayland-dev:arm64
  # the e2e harness's own X client (XTest), in the arm64 build of its tests too
  libxtst-dev:arm64
  # the geometry's fuzzer: clang with libFuzzer and the sanitizers' runtimes
  clang-14 libclang-rt-14-dev
  # the lint step: the formatter, and clang-tidy with its parallel runner
  clang-format-14 clang-tidy-14
  # the geometry and the window logic for WebAssembly: Debian's Emscripten
  # (it brings the JavaScript modules its linker runs, node-acorn)
  emscripten
  # the browser front end: fontTools to cut the embedded window font down,
  # and the two browsers its tests drive
  python3-fonttools chromium firefox-esr
)
# Node runs the WebAssembly tests, and npm brings the browser tests'
# puppeteer-core: Debian's, unless they are there already (a Node of
# another source brings its own npm, which Debian's npm package conflicts with).
command -v node >/dev/null || test_packages+=(nodejs)
command -v npm >/dev/null || test_packages+=(npm)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Packages of another architecture (name:arch) need it added first.
for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/.*:\([a-z0-9]*\)$/\1/p' | sort -u); do
  dpkg --print-foreign-architectures | grep -qx "$arch" || "${sudo[@]}" dpkg --add-architecture "$arch"
done
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
