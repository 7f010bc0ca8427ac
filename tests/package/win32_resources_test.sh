#!/usr/bin/env bash
# What the Windows exe carries, read back as Windows would find it: the icon at
# 16, 32, 48 and 256 pixels, each the PNG made from the SVG; the version
# information, whose description is the short name Task Manager shows, and
# the licence; the manifest (common controls 6, asInvoker, system dpi aware,
# Windows 7 to 11 named as supported).
#   win32_resources_test.sh EXE ICON_DIR VERSION
set -euo pipefail
exe=$1
icon_dir=$2
version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The resource types in the .rsrc section's top table: 3 icon, 14 group icon,
# 16 version, 24 manifest.
types=$(i686-w64-mingw32-objdump -p "$exe" | sed -n '/^The .rsrc Resource Directory section/,$p' |
  sed -n 's/^[0-9a-f]*   Entry: ID: 0x\([0-9a-f]*\),.*/\1/p' | while read -r id; do printf "%d " "0x$id"; done)
echo "resource types: $types"
[ "$types" = "3 14 16 24 " ] || fail "resource types are '$types', want '3 14 16 24 '"

rc=$(i686-w64-mingw32-windres -i "$exe" -O rc)
commas=$(echo "$version" | awk -F. '{ printf "%d, %d, %d, %d", $1, $2, $3, $4 }')
for want in "FILEVERSION $commas" "PRODUCTVERSION $commas" \
  "VALUE \"ProductName\", \"rotate3d\"" "VALUE \"FileVersion\", \"$version\"" \
  "VALUE \"ProductVersion\", \"$version\"" "VALUE \"FileDescription\", \"rotate3d\"" \
  "VALUE \"LegalCopyright\", \"Copyright (c) 2026 the rotate3d developers. MIT licence.\"" \
  'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""' \
  'requestedExecutionLevel level=""asInvoker""' \
  '<dpiAware xmlns=""http://schemas.microsoft.com/SMI/2005/WindowsSettings"">true</dpiAware>' \
  '<supportedOS Id=""{35138b9a-5d96-4fbd-8e2d-a2440225f93a}""/>' \
  '<supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""/>'; do
  grep -qF -- "$want" <<<"$rc" && echo "has: $want" || fail "windres shows no $want"
done

wrestool -x -t 14 -n 1 "$exe" >"$scratch/icon.ico" || fail "no group icon 1"
sizes=$(icotool -l "$scratch/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | tr '\n' ' ')
echo "icon sizes: $sizes"
[ "$sizes" = "16 32 48 256 " ] || fail "the icon's sizes are '$sizes', want '16 32 48 256 '"
icotool -x -o "$scratch" "$scratch/icon.ico"
for png in "$scratch"/icon_*.png; do
  size=$(basename "$png" | sed 's/icon_[0-9]*_\([0-9]*\)x.*/\1/')
  differ=$(compare -metric AE "$png" "$icon_dir/$size.png" null: 2>&1 || true)
  [ "$differ" = 0 ] && echo "the $size icon is $icon_dir/$size.png" ||
    fail "the $size icon differs from $icon_dir/$size.png in $differ pixels"
done

[ "$failures" -eq 0 ]
