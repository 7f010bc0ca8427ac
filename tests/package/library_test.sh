#!/usr/bin/env bash
# Installs a build tree's iRotate into a scratch prefix and builds a small
# project against it out of tree, once through its CMake package and once
# through pkg-config, each into a program and into a shared library a program
# loads; each must print the header's version, the package's, and the bounds
# the library's own tests expect. Below C++20 the header stops with one error
# of its own.
#   library_test.sh BUILD_TREE SCRATCH_DIR CXX [EMULATOR...]
# A cross build's consumers run under its emulator (the words after CXX).
set -euo pipefail
build=$1
scratch=$2
cxx=$3
shift 3
emulator=("$@")
here=$(cd "$(dirname "$0")" && pwd)
bounds='Left -5, Top 50, Right 106, Bottom 50'

rm -rf "$scratch"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" --component library >/dev/null

check() {
  local how=$1 got=$2 want="iRotate $version"$'\n'"$bounds"
  if [ "$got" != "$want" ]; then
    printf '%s: printed\n%s\nwant\n%s\n' "$how" "$got" "$want" >&2
    exit 1
  fi
  echo "$how: $(tr '\n' ' ' <<<"$got")"
}

pc_dir=$(dirname "$(find "$prefix" -name iRotate.pc)")
version=$(PKG_CONFIG_PATH=$pc_dir pkg-config --modversion iRotate)

cmake -S "$here/consumer" -B "$scratch/cmake" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/cmake" >/dev/null
cmake_version=$(cat "$scratch/cmake/package_version")
[ "$cmake_version" = "$version" ] || { echo "the CMake package is $cmake_version, iRotate.pc $version" >&2; exit 1; }
check "find_package(iRotate)" "$("${emulator[@]}" "$scratch/cmake/consumer")"
check "find_package(iRotate) in a shared library" "$("${emulator[@]}" "$scratch/cmake/consumer_of_shared")"

flags=$(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs iRotate)
# shellcheck disable=SC2086 # the flags are words
"$cxx" -std=c++20 "$here/consumer/main.cpp" "$here/consumer/bounds.cpp" $flags -o "$scratch/pkg-config-consumer"
check "pkg-config iRotate ($flags)" "$("${emulator[@]}" "$scratch/pkg-config-consumer")"
# shellcheck disable=SC2086
"$cxx" -std=c++20 -shared -fPIC "$here/consumer/bounds.cpp" $flags -o "$scratch/libbounds.so"
"$cxx" "$here/consumer/main.cpp" -L"$scratch" -lbounds -Wl,-rpath,"$scratch" -o "$scratch/pkg-config-consumer-of-shared"
check "pkg-config iRotate in a shared library" "$("${emulator[@]}" "$scratch/pkg-config-consumer-of-shared")"

# One error, the header's own, for a project still on C++17.
include_dir=$(PKG_CONFIG_PATH=$pc_dir pkg-config --variable=includedir iRotate)
status=0
out=$(echo '#include "iRotate.h"' | "$cxx" -std=c++17 -fsyntax-only -I"$include_dir" -x c++ - 2>&1) || status=$?
# The compiler's diagnostics (file:line:column), not a driver's summary of them (em++'s).
errors=$(grep -cE ':[0-9]+:[0-9]+: error: ' <<<"$out" || true)
if [ "$status" -eq 0 ] || [ "$errors" -ne 1 ] || ! grep -q 'iRotate.h needs C++20' <<<"$out"; then
  printf 'under -std=c++17 (status %s, %s errors):\n%s\n' "$status" "$errors" "$out" >&2
  exit 1
fi
echo "-std=c++17: $(grep -E ':[0-9]+:[0-9]+: error: ' <<<"$out")"
