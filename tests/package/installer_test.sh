#!/usr/bin/env bash
# The Windows installer as a user runs it, under Wine in a prefix of its own:
# made by CPack's NSIS generator in a win32 build tree, it installs silently
# (/S) the exe, the README and the licence into Program Files, with a
# Start-menu shortcut and an entry in the installed programs (icon,
# publisher, version); the installed exe starts and shows its window; the
# silent uninstall then leaves the prefix as it was.
#   installer_test.sh BUILD_TREE VERSION WINE_RUN
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
wine_run=$3

setup=$build/packages/rotate3d-$version-win32-setup.exe
rm -f "$setup"
(cd "$build" && cpack -G NSIS >/dev/null)
[ -f "$setup" ] || { echo "cpack made no $setup" >&2; exit 1; }
echo "== $(basename "$setup")"

scratch=$build/tests/package/installer
export WINEPREFIX=$scratch/prefix
# No menu entries on this machine's desktop for the Start menu's shortcut.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
rm -rf "$scratch"
mkdir -p "$scratch"
"$wine_run" --init "$scratch"
wineserver -w

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# What a Windows prefix holds that rotate3d could leave behind: every file
# and folder of drive C, and the registry's lines that name it (saved once the
# server has ended).
snapshot() {
  wineserver -w
  (cd "$WINEPREFIX/drive_c" && find . -path './users/*/Temp/~nsu*.tmp' -prune -o -print | LC_ALL=C sort) \
    >"$scratch/$1.files"
  grep -i -h rotate3d "$WINEPREFIX"/*.reg >"$scratch/$1.registry" || true
}
snapshot before

program_files=$WINEPREFIX/drive_c/Program\ Files/rotate3d
start_menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/rotate3d
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\rotate3d'

echo "== silent install: $(basename "$setup") /S"
"$wine_run" "$setup" /S
wineserver -w

files=$(cd "$program_files" 2>/dev/null && find . -type f | LC_ALL=C sort | tr '\n' ' ' || true)
echo "installed in Program Files/rotate3d: $files"
[ "$files" = "./LICENSE.txt ./README.txt ./Uninstall.exe ./copyright.txt ./rotate3d.exe " ] ||
  fail "want the exe, the README, the licence, the copyright file and the uninstaller"
# CPack strips what it packs, which stamps a new time in the header: the
# code is the one built.
for exe in "$program_files/rotate3d.exe" "$build/win32/rotate3d.exe"; do
  i686-w64-mingw32-objcopy -O binary --only-section=.text "$exe" "$scratch/$(basename "$(dirname "$exe")").text"
done
cmp -s "$scratch/rotate3d.text" "$scratch/win32.text" || fail "the installed exe's code is not the one built"
cmp -s "$program_files/LICENSE.txt" "$(dirname "$0")/../../LICENSE" || fail "LICENSE.txt is not the licence"

shortcuts=$(cd "$start_menu" 2>/dev/null && find . -type f | LC_ALL=C sort | tr '\n' ' ' || true)
echo "Start menu, Programs/rotate3d: $shortcuts"
[ "$shortcuts" = "./Uninstall.lnk ./rotate3d.lnk " ] || fail "want the shortcuts rotate3d.lnk and Uninstall.lnk"
if [ -f "$start_menu/rotate3d.lnk" ]; then
  # A shell link holds its target's path.
  strings -a "$start_menu/rotate3d.lnk" | grep -qF 'C:\Program Files\rotate3d\rotate3d.exe' ||
    fail "rotate3d.lnk does not point at C:\\Program Files\\rotate3d\\rotate3d.exe"
fi

entry=$("$wine_run" reg query "$uninstall_key" 2>&1 | tr -d '\r' || true)
echo "$uninstall_key:"
echo "$entry"
for want in 'DisplayName    REG_SZ    rotate3d' "DisplayVersion    REG_SZ    $version" \
  'Publisher    REG_SZ    The rotate3d developers' \
  'DisplayIcon    REG_SZ    C:\Program Files\rotate3d\rotate3d.exe' \
  'UninstallString    REG_SZ    "C:\Program Files\rotate3d\Uninstall.exe"'; do
  grep -qF -- "$want" <<<"$entry" || fail "the installed programs' entry has no $want"
done

echo "== the installed exe"
"$wine_run" "$program_files/rotate3d.exe" >"$scratch/wine.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
shown=
for _ in $(seq 600); do
  if window=$(xdotool search --onlyvisible --pid "$pid" --name '^rotate3d$' 2>/dev/null); then
    shown=$window
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -n "$shown" ]; then
  echo "it shows its window $shown: $(xdotool getwindowname "$shown")"
else
  fail "no window from the installed exe within a minute:"
  cat "$scratch/wine.log" >&2
fi
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
trap - EXIT

echo "== silent uninstall: Uninstall.exe /S"
# The uninstaller runs from a copy of itself in the temporary folder, so that
# it can remove its own file; the server's end is that copy's end. That copy
# (Temp\~nsu<n>.tmp\Un.exe) is NSIS's own, left for Windows to remove at
# its next start: the snapshots leave it out.
"$wine_run" "$program_files/Uninstall.exe" /S
snapshot after
before_uninstall_failures=$failures
[ ! -e "$program_files" ] || fail "Program Files/rotate3d is still there"
[ ! -e "$start_menu" ] || fail "the Start menu's rotate3d folder is still there"
if "$wine_run" reg query "$uninstall_key" >/dev/null 2>&1; then fail "the installed programs' entry is still there"; fi
if ! diff -u "$scratch/before.files" "$scratch/after.files"; then fail "drive C is not as it was before the install"; fi
if ! diff -u "$scratch/before.registry" "$scratch/after.registry"; then fail "the registry still names rotate3d"; fi
[ "$failures" -ne "$before_uninstall_failures" ] ||
  echo "after the uninstall: drive C and the registry's mentions of rotate3d as before the install"

[ "$failures" -eq 0 ]
