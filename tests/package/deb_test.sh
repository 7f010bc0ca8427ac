#!/usr/bin/env bash
# Builds the Debian package of a build tree, checks it with lintian, installs
# it as a user would (apt-get install ./rotate3d_<version>_<arch>.deb) and runs
# INSTALLED_TEST against the installed program. A cross build's package is for
# its own architecture, and its INSTALLED_TEST comes after the emulator's words.
#   deb_test.sh BUILD_TREE VERSION [EMULATOR...] INSTALLED_TEST [test options]
# The install goes into a throwaway root: an overlay over / in a mount
# namespace of its own, gone with the script. Where none can be made (not
# root), the package goes onto this machine through sudo and is removed
# again however the test ends.
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
shift 2

rm -f "$build/packages/rotate3d_${version}_"*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build/packages/rotate3d_${version}_"*.deb)
deb=${debs[0]}
[ ${#debs[@]} -eq 1 ] && [ -f "$deb" ] || { echo "cpack made no rotate3d_${version}_*.deb, or more than one" >&2; exit 1; }
echo "== $(basename "$deb") for $(dpkg-deb -f "$deb" Architecture): $(dpkg-deb -f "$deb" Depends)"

echo "== lintian --pedantic"
# Nothing that is an error or a warning, and no hardening tag at any level.
lint=$(lintian --pedantic --display-info --fail-on error,warning "$deb" 2>&1) || { echo "$lint"; exit 1; }
echo "$lint"
if grep -q 'hardening-' <<<"$lint"; then
  echo "lintian finds the program short of the distribution's hardening" >&2
  exit 1
fi

# What the package holds, unpacked: the program hardened as dpkg-buildflags
# asks (PIE, full RELRO with bind now, stack protector, fortified calls), the
# README for users and the licence in its doc folder, qt6-wayland recommended.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
program=$unpacked/usr/bin/rotate3d
failures=0
want() {
  if grep -qE -- "$2" <<<"$3"; then echo "has $1"; else echo "FAIL: no $1" >&2; failures=$((failures + 1)); fi
}
want "PIE" 'Type: +DYN' "$(readelf -h "$program")"
want "bind now" 'FLAGS_1.*NOW' "$(readelf -d "$program")"
want "RELRO" 'GNU_RELRO' "$(readelf -lW "$program")"
symbols=$(readelf -sW --dyn-syms "$program")
want "the stack protector" '__stack_chk_fail' "$symbols"
want "fortified calls" '__[a-z]+_chk@' "$symbols"
here=$(cd "$(dirname "$0")" && pwd)
docs=$(cd "$unpacked/usr/share/doc/rotate3d" && ls | tr '\n' ' ')
echo "doc folder: $docs"
[ "$docs" = "README changelog.gz copyright " ] || { echo "FAIL: want README, changelog.gz and copyright" >&2; failures=$((failures + 1)); }
cmp -s "$unpacked/usr/share/doc/rotate3d/README" "$here/../../data/README.txt" ||
  { echo "FAIL: the installed README is not the one for users" >&2; failures=$((failures + 1)); }
want "the licence, Expat, in copyright" '^License: Expat$' "$(cat "$unpacked/usr/share/doc/rotate3d/copyright")"
want "qt6-wayland recommended" '^qt6-wayland$' "$(dpkg-deb -f "$deb" Recommends)"
want "the window class in the desktop entry" '^StartupWMClass=rotate3d$' \
  "$(cat "$unpacked/usr/share/applications/org.rotate3d.rotate3d.desktop")"
want "the version in the manual's footer" "^\\.TH ROTATE3D 1 [0-9-]+ \"rotate3d $version\"" \
  "$(zcat "$unpacked/usr/share/man/man1/rotate3d.1.gz")"
rm -rf "$unpacked"
trap - EXIT
[ "$failures" -eq 0 ] || exit 1

if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
  echo "== apt-get install in a throwaway root"
  # The mounts go with the namespace; the empty folder they were on stays.
  scratch=$(mktemp -d)
  trap 'rmdir "$scratch"' EXIT
  status=0
  unshare -m --propagation private bash -euo pipefail -c '
    scratch=$1 deb=$2
    shift 2
    mount -t tmpfs tmpfs "$scratch"
    mkdir "$scratch/upper" "$scratch/work" "$scratch/root"
    root=$scratch/root
    mount -t overlay overlay -o "lowerdir=/,upperdir=$scratch/upper,workdir=$scratch/work" "$root"
    for dir in /proc /sys /dev; do mount --rbind "$dir" "$root$dir"; done
    # The X servers the test starts put their sockets here.
    mkdir -p -m 1777 /tmp/.X11-unix "$root/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    mkdir -p "$root/var/tmp/deb"
    cp "$deb" "$root/var/tmp/deb/"
    DEBIAN_FRONTEND=noninteractive chroot "$root" sh -c \
      "cd /var/tmp/deb && apt-get install -y --no-install-recommends ./$(basename "$deb")" </dev/null
    ROTATE3D_INSTALLED_ROOT=$root "$@"
  ' bash "$scratch" "$deb" "$@" || status=$?
  exit "$status"
fi

echo "== apt-get install on this machine, removed afterwards"
if dpkg-query -W -f='${Status}' rotate3d 2>/dev/null | grep -q 'install ok installed'; then
  echo "rotate3d is installed here already: remove it first, this test would remove it" >&2
  exit 1
fi
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
trap '"${sudo[@]}" apt-get remove -y --purge rotate3d </dev/null >/dev/null || true' EXIT
(cd "$(dirname "$deb")" && DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends \
  "./$(basename "$deb")" </dev/null)
ROTATE3D_INSTALLED_ROOT=/ "$@"
