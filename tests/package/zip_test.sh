#!/usr/bin/env bash
# The Windows zip as a user gets it: made by CPack in a win32 build tree, it
# holds the exe, the README for users, the licence and the terms of the
# libraries built into the exe in one folder, and the exe unpacked from it
# starts (under Wine, through the build tree's runner) and shows its window.
#   zip_test.sh BUILD_TREE VERSION WINE_RUN
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
wine_run=$3
name=rotate3d-$version-win32

zip=$build/packages/$name.zip
rm -f "$zip"
(cd "$build" && cpack -G ZIP >/dev/null)
[ -f "$zip" ] || { echo "cpack made no $zip" >&2; exit 1; }

# Inside the build tree, so that the runner finds its Wine prefix.
scratch=$build/tests/package/unzipped
rm -rf "$scratch"
mkdir -p "$scratch"
unzip -q "$zip" -d "$scratch"
files=$(cd "$scratch" && find . -type f | sort | tr '\n' ' ')
echo "$(basename "$zip"): $files"
[ "$files" = "./$name/LICENSE.txt ./$name/README.txt ./$name/copyright.txt ./$name/rotate3d.exe " ] ||
  { echo "want the exe, the README for users, the licence and the copyright file only" >&2; exit 1; }
readme=$scratch/$name/README.txt
# Every line ends in CR LF, and the README speaks of Windows, not of Linux.
if [ "$(grep -c $'\r$' "$readme")" -ne "$(wc -l <"$readme")" ] || ! grep -q 'rotate3d.exe' "$readme"; then
  echo "README.txt is not the Windows README with CRLF line endings" >&2; exit 1
fi
if grep -n -E 'Wayland|X11|/usr/|Debian' "$readme"; then echo "README.txt speaks of Linux" >&2; exit 1; fi
cmp -s "$scratch/$name/LICENSE.txt" "$(dirname "$0")/../../LICENSE" || { echo "LICENSE.txt is not the licence" >&2; exit 1; }

"$wine_run" "$scratch/$name/rotate3d.exe" >"$scratch/wine.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
for _ in $(seq 600); do
  if window=$(xdotool search --onlyvisible --pid "$pid" --name '^rotate3d$' 2>/dev/null); then
    echo "the unpacked exe shows its window $window: $(xdotool getwindowname "$window")"
    exit 0
  fi
  kill -0 "$pid" 2>/dev/null || { echo "the unpacked exe ended:" >&2; cat "$scratch/wine.log" >&2; exit 1; }
  sleep 0.1
done
echo "no window from the unpacked exe within a minute" >&2
exit 1
