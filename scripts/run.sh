#!/usr/bin/env bash
# Installs what is missing, builds the program optimised and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

cmake --preset release >/dev/null
cmake --build --preset release --target rotate3d
exec build/release/qt/rotate3d "$@"
