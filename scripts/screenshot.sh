#!/usr/bin/env bash
# Makes the README's screenshot: the program in an X server of its own, a
# rectangle dragged out and turned in both panels with xdotool, then the
# window shot.
#   scripts/screenshot.sh [OUTPUT [PROGRAM]]
# Defaults: docs/screenshot.png, and the optimised build's program (built
# first, with what it needs installed).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot.png}
program=${2:-}
if [ -z "$program" ]; then
  scripts/deps.sh
  cmake --preset release >/dev/null
  cmake --build --preset release --target rotate3d
  program=build/release/qt/rotate3d
fi

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# No window manager: the window stands at its own place without a frame.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/Xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { cat "$scratch/Xvfb.log" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$scratch/display")

QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY= "$program" >"$scratch/program.log" 2>&1 &
pids+=($!)
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "${pids[1]}") ||
  { echo "no window from $program" >&2; cat "$scratch/program.log" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"

# Screen positions of the drawing area's and the panels' points: the drawing
# area lies at (8, 8) of the window, "XY" at (304, 8), "XZ" at (304, 136).
drag() {
  xdotool mousemove $((X + $1)) $((Y + $2)) mousedown 1 mousemove $((X + $3)) $((Y + $4)) mouseup 1
  sleep 0.2
}
drag $((8 + 70)) $((8 + 80)) $((8 + 220)) $((8 + 210))
drag $((304 + 60)) $((8 + 60)) $((304 + 70)) $((8 + 52))
drag $((304 + 60)) $((136 + 60)) $((304 + 60)) $((136 + 67))

# Until the turned rectangle shows (some thousands of blue pixels) and the
# picture holds still, the last drag drawn.
last=
for _ in $(seq 100); do
  sleep 0.2
  import -window "$window" "PNG24:$scratch/shot.png"
  blue=$(convert "$scratch/shot.png" -fill black +opaque '#0000FF' -fill white -opaque '#0000FF' \
    -format '%[fx:round(mean*w*h)]' info:)
  now=$(md5sum <"$scratch/shot.png")
  [ "$blue" -gt 2000 ] && [ "$now" = "$last" ] && break
  last=$now
done
mkdir -p "$(dirname "$out")"
cp "$scratch/shot.png" "$out"
echo "$out: $(identify -format '%wx%h' "$out"), $blue blue pixels"
