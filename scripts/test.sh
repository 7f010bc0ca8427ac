#!/usr/bin/env bash
# Installs what is missing, checks the style, then builds and runs every
# test: once under AddressSanitizer and UndefinedBehaviorSanitizer, once
# optimised (-O2), and the cross builds' under Wine, QEMU and Node.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test

# clang-format and clang-tidy (.clang-format, .clang-tidy); either failing
# fails the run.
scripts/lint.sh

# The 32-bit Windows program (mingw-w64) and its tests under Wine, in an X
# server of their own. First, since the native tree's Wine tests run its exe.
cmake --preset win32
cmake --build --preset win32
xvfb-run -a -s '-screen 0 1280x1024x24' ctest --preset win32

# Without the Qt front end too (the geometry and the window logic alone), so
# that such a build keeps configuring and passing.
for preset in no-qt asan release; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

# The program for 64-bit ARM (g++-aarch64-linux-gnu), its tests under
# qemu-aarch64. After the native optimised build: its geometry is compared
# with that build's, input by input.
cmake --preset aarch64
cmake --build --preset aarch64
ctest --preset aarch64

# The geometry, the window logic and the browser front end for WebAssembly
# (Emscripten): their tests under Node, and the page in Chromium and Firefox
# ESR through puppeteer-core, pinned in tests/web/package-lock.json and never
# downloading a browser. After the native optimised build too: its geometry
# is compared with that build's, input by input.
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
cmake --preset wasm
cmake --build --preset wasm
ctest --preset wasm

# The geometry's fuzzer (clang, libFuzzer): a bounded run of about a minute.
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz
