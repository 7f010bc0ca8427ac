#!/usr/bin/env bash
# The style checks of the test command: clang-format (.clang-format) over the
# tracked sources, then clang-tidy (.clang-tidy) over the native trees'
# sources through their compile databases, in parallel. Either one failing
# fails the run, naming the file and line.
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

# The native trees' compile databases (the program, its tests and benchmarks;
# the fuzzer), which configuring writes.
log=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$log" "$errors"' EXIT
for tree in release fuzz; do
  cmake --preset "$tree" >/dev/null
  # The headers made at build time, which some sources include.
  [ "$tree" = release ] && cmake --build --preset release --target rotate3d_generated_headers >/dev/null
  db=build/$tree
  echo "lint: clang-tidy over the $(grep -c '"file"' "$db/compile_commands.json") files of $db in $jobs jobs"
  # The database holds GCC's warning options, some of which clang does not know.
  # The findings come on stdout, the tools' chatter on stderr; kept apart and
  # unbuffered, so that no line is cut by the other.
  if ! PYTHONUNBUFFERED=1 "$tidy" -p "$db" -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option "^$PWD/(?!build/)" \
      >"$log" 2>"$errors"; then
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
