#!/usr/bin/env bash
# Installs a build tree's iRotate into a scratch prefix and builds a small
# project against it out of tree, once through its CMake package and once
# through pkg-config; each must print the bounds the library's own tests expect.
#   library_test.sh BUILD_TREE SCRATCH_DIR CXX [EMULATOR...]
# A cross build's consumers run under its emulator (the words after CXX).
set -euo pipefail
build=$1
scratch=$2
cxx=$3
shift 3
emulator=("$@")
here=$(cd "$(dirname "$0")" && pwd)
want='Left -5, Top 50, Right 106, Bottom 50'

rm -rf "$scratch"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" --component library >/dev/null

check() {
  local how=$1 got=$2
  if [ "$got" != "$want" ]; then
    echo "$how: printed '$got', want '$want'" >&2
    exit 1
  fi
  echo "$how: $got"
}

cmake -S "$here/consumer" -B "$scratch/cmake" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/cmake" >/dev/null
check "find_package(iRotate)" "$("${emulator[@]}" "$scratch/cmake/consumer")"

pc_dir=$(dirname "$(find "$prefix" -name iRotate.pc)")
flags=$(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs iRotate)
# shellcheck disable=SC2086 # the flags are words
"$cxx" -std=c++20 "$here/consumer/main.cpp" $flags -o "$scratch/pkg-config-consumer"
check "pkg-config iRotate ($flags)" "$("${emulator[@]}" "$scratch/pkg-config-consumer")"
