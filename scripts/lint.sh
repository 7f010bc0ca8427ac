#!/usr/bin/env bash
# The style checks of the test command: clang-format (.clang-format) over the
# tracked sources, then clang-tidy (.clang-tidy) over the sources of the
# native trees and of the Windows one through their compile databases, in
# parallel. Either one failing fails the run, naming the file and line.
#
#   scripts/lint.sh           check both
#   scripts/lint.sh --fix     reformat the tracked sources in place, then check tidy
#   scripts/lint.sh --format  the formatting check alone
set -euo pipefail
cd "$(dirname "$0")/.."

mode=check
case "${1:-}" in
  "") ;;
  --fix) mode=fix ;;
  --format) mode=format ;;
  *) echo "usage: $0 [--fix | --format]" >&2; exit 2 ;;
esac

format=clang-format-14
tidy=run-clang-tidy-14
jobs=$(nproc)

mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')

status=0
if [ "$mode" = fix ]; then
  "$format" -i --style=file "${sources[@]}"
  echo "lint: reformatted ${#sources[@]} files"
else
  echo "lint: clang-format over ${#sources[@]} files"
  if ! "$format" --dry-run -Werror --style=file "${sources[@]}"; then
    echo "lint: clang-format wants the changes above (scripts/lint.sh --fix makes them)" >&2
    status=1
  fi
fi
[ "$mode" = format ] && exit "$status"

# The trees' compile databases, which configuring writes: the native ones (the
# program, its tests and benchmarks; the fuzzer) for every source they build,
# the Windows one for the sources only it builds.
log=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$log" "$errors"' EXIT
for tree in release fuzz win32; do
  cmake --preset "$tree" >/dev/null
  # The headers made at build time, which some sources include.
  [ "$tree" = release ] && cmake --build --preset release --target rotate3d_generated_headers >/dev/null
  db=build/$tree
  # The database holds GCC's warning options, some of which clang does not know.
  args=(-extra-arg=-Wno-unknown-warning-option)
  files="^$PWD/(?!build/)"
  if [ "$tree" = win32 ]; then
    # Clang reads mingw-w64's headers as the cross compiler does: its target,
    # and the compiler's own search path less GCC's builtin headers, which
    # clang has its own of.
    cxx=$(sed -n 's/^ *"command": "\([^ ]*g++[^ ]*\) .*/\1/p' "$db/compile_commands.json" | head -n 1)
    mapfile -t dirs < <("$cxx" -x c++ -std=c++20 -E -v - </dev/null 2>&1 |
      sed -n '/^#include <...> search starts here:/,/^End of search list/p' | sed -n 's/^ //p' |
      grep -vE '/gcc/[^/]+/[^/]+/include(-fixed)?$' || true)
    if [ "${#dirs[@]}" = 0 ]; then
      echo "lint: no include directories from the Windows compiler '$cxx' (scripts/deps.sh installs mingw-w64)" >&2
      exit 1
    fi
    args+=(-extra-arg=--target=i686-w64-mingw32)
    for dir in "${dirs[@]}"; do args+=("-extra-arg=-isystem$dir"); done
    files="^$PWD/(win32|tests/win32)/"
  fi
  echo "lint: clang-tidy over the $(grep -c '"file"' "$db/compile_commands.json") files of $db in $jobs jobs"
  # The findings come on stdout, the tools' chatter on stderr; kept apart and
  # unbuffered, so that no line is cut by the other.
  if ! PYTHONUNBUFFERED=1 "$tidy" -p "$db" -j "$jobs" -quiet "${args[@]}" "$files" >"$log" 2>"$errors"; then
    # Each finding once, as file:line:column: message [check]. clang-tidy
    # colours its output wherever it goes.
    sed -i 's/\x1b\[[0-9;]*m//g' "$log" "$errors"
    grep -ohE "/[^ :]+:[0-9]+:[0-9]+: (warning|error): .*" "$log" "$errors" | sed "s|^$PWD/||" | sort -u >&2 ||
      cat "$log" "$errors" >&2
    echo "lint: clang-tidy found the above" >&2
    status=1
  fi
done
exit "$status"
