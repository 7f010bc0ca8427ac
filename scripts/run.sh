#!/usr/bin/env bash
# Installs what building and running need and is missing, builds the program
# optimised (without the tests and the benchmarks) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh run

cmake --preset release -DBUILD_TESTING=OFF -DROTATE3D_BENCHMARKS=OFF >/dev/null
cmake --build --preset release --target rotate3d
exec build/release/qt/rotate3d "$@"
