#!/usr/bin/env bash
# Makes the one Wine prefix the tests of a build share: fresh each run, 32-bit,
# unmanaged windows (without a window manager Wine's managed windows stall
# every close for two seconds), its screen at DPI pixels per inch (96 unless
# given). With BASE, a prefix this made at 96, the new one is a copy of it
# with only the screen's dpi changed: a fresh one takes three times as long.
# Fails loudly when the program is missing.
#   make_prefix.sh PREFIX EXE [DPI [BASE]]
set -euo pipefail
prefix=$1
exe=$2
dpi=${3:-96}
base=${4:-}

if [ ! -f "$exe" ]; then
  echo "no Windows program at $exe: build it first (cmake --preset win32 && cmake --build --preset win32)," >&2
  echo "or point ROTATE3D_WIN32_EXE at it" >&2
  exit 1
fi
for tool in wine wineboot wineserver; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/deps.sh installs Wine" >&2; exit 1; }
done

if [ -n "$base" ]; then
  rm -rf "$prefix"
  cp -a "$base" "$prefix"
  # As wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels would write
  # it, with no Wine started; Wine settles the rest at the first program.
  value=$(printf '"LogPixels"=dword:%08x' "$dpi")
  awk -v value="$value" '{ print } /^\[Control Panel\\\\Desktop\]/ { print value }' "$base/user.reg" >"$prefix/user.reg"
  grep -qxF "$value" "$prefix/user.reg" || { echo "no Control Panel\\Desktop key in $base/user.reg" >&2; exit 1; }
  exit 0
fi

export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
# No "install Mono/Gecko?" questions: nothing here needs them.
export WINEDLLOVERRIDES=mscoree,mshtml=
unset DISPLAY
rm -rf "$prefix"
wineboot -i
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
# The window font, as Japanese Windows names MS P Gothic, to a face of the
# same metrics (12 pixels high at 12, no leading), so that the layout keeps
# its design size as it does on Windows; Wine's own pick measures 13 and
# scales the controls past the window's edge. The name is read as UTF-8.
LC_ALL=C.UTF-8 wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
  /v 'ＭＳ Ｐゴシック' /d 'Ume P Gothic' /f
if [ "$dpi" != 96 ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f
fi
wineserver -w
