#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine: CTest's emulator for the
# win32 build. The Wine prefix is the build tree's own (<build>/wineprefix),
# found from the program's path, created once and reused; WINEPREFIX set in
# the environment wins. Without a display it runs in a private Xvfb, since
# user32 windows need one.
set -euo pipefail

program=$1
shift

if [ -z "${WINEPREFIX:-}" ]; then
  dir=$(cd "$(dirname "$program")" && pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ -f "$dir/CMakeCache.txt" ] || { echo "wine-run.sh: $program is not in a build tree" >&2; exit 2; }
  export WINEPREFIX=$dir/wineprefix
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEARCH=win32
# No "install Mono/Gecko?" questions: nothing here needs them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# One initialisation, even when CTest starts many tests at once. Without a
# window manager, Wine's managed windows stall each close; unmanaged they don't.
(
  flock 9
  if [ ! -f "$WINEPREFIX/.rotate3d-ready" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.rotate3d-ready"
  fi
) 9>"$WINEPREFIX.lock"

# A wine server kept a few seconds past its last program: starting one with
# its services costs seconds, and CTest runs one program per test.
wineserver -p 10 </dev/null >/dev/null 2>&1 || true

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1024x768x24' wine "$program" "$@"
fi
exec wine "$program" "$@"
