#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine: CTest's emulator for the
# win32 build. The Wine prefix is the build tree's own (<build>/wineprefix),
# found from the program's path, created once and reused; WINEPREFIX set in
# the environment wins, and ROTATE3D_WINE_DPI sets a new prefix's screen. Without a display it runs in a private Xvfb, since
# user32 windows need one.
#   wine-run.sh <program.exe> [arguments]
#   wine-run.sh --init <a path in the build tree>   only makes the prefix
set -euo pipefail

init_only=
if [ "$1" = --init ]; then
  init_only=1
  shift
fi
program=$1
shift

if [ -z "${WINEPREFIX:-}" ]; then
  dir=$(cd "$(dirname "$program")" && pwd)
  [ -d "$program" ] && dir=$(cd "$program" && pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ -f "$dir/CMakeCache.txt" ] || { echo "wine-run.sh: $program is not in a build tree" >&2; exit 2; }
  export WINEPREFIX=$dir/wineprefix
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEARCH=win32
# No "install Mono/Gecko?" questions: nothing here needs them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# One initialisation, even when CTest starts many tests at once. Without a
# window manager, Wine's managed windows stall each close; unmanaged they
# don't. The window's face is missing under Wine, whose own choice (IPAGothic)
# measures 13 pixels and scales the layout; Ume P Gothic has the face's
# metrics, as a Windows with it installed would show the window.
ready=$WINEPREFIX/.rotate3d-prefix-2
(
  flock 9
  if [ ! -f "$ready" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    # Through a UTF-16 file, the face's name in UTF-8 bytes: it is not ASCII,
    # whatever the locale.
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF"="Ume P Gothic"\r\n' \
      | iconv -f UTF-8 -t UTF-16 >"$WINEPREFIX/face.reg"
    wine regedit /S "$(winepath -w "$WINEPREFIX/face.reg")" >/dev/null 2>&1
    # A screen of other than 96 pixels per inch, for the tests of the scaling.
    if [ -n "${ROTATE3D_WINE_DPI:-}" ]; then
      wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$ROTATE3D_WINE_DPI" /f >/dev/null 2>&1
    fi
    wineserver -w
    touch "$ready"
  fi
) 9>"$WINEPREFIX.lock"
[ -z "$init_only" ] || exit 0

# A wine server kept ten seconds past its last program (-p10, no space: a
# bare -p keeps it for ever): starting one with its services costs seconds,
# and CTest runs one program per test.
# The first program started on a new server also starts Wine's services,
# which inherit its output and hold it open as long as the server lives; a
# caller reading that output (CTest) would wait for them. They start here,
# on a throwaway program, with nothing to hold. (Status 2: one was running.)
if wineserver -p10 </dev/null >/dev/null 2>&1; then
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
fi

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1024x768x24' wine "$program" "$@"
fi
exec wine "$program" "$@"
