#!/usr/bin/env bash
# Builds the Debian packages sondara and sondara-tools with debhelper (debian/,
# dh with the CMake build) into build-deb/.
#   bash tools/package.sh                    a clean build of the source tree, tests off
#   bash tools/package.sh --prebuilt DIR     packs the programs of an existing CMake
#                                            build DIR instead of building (the package
#                                            checks of the test command)
#   --out DIR                                put the packages into DIR (default build-deb)
# The version is the one of CMakeLists.txt's project().
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
prebuilt="" out="build-deb"
while (($#)); do
  case "$1" in
    --prebuilt) prebuilt=$(cd "$2" && pwd); shift 2 ;;
    --out) out="$2"; shift 2 ;;
    *) echo "usage: tools/package.sh [--prebuilt BUILD_DIR] [--out DIR]" >&2; exit 2 ;;
  esac
done
version=$(sed -n 's/^project(Sondara VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package.sh: no version in CMakeLists.txt's project()" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

# dpkg-buildpackage works in a tree of its own under the output folder, so the
# checkout never collects debian/tmp, debian/files and the like.
src="$out/sondara-$version"
rm -rf "$src"
mkdir -p "$src"
if [ -n "$prebuilt" ]; then
  cp -r debian "$src/"
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # What is checked in or new (not ignored), as it stands in the work tree.
  git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$src"
else
  tar --exclude='./build*' -cf - . | tar -xf - -C "$src"
fi

# A native package whose version is the program's: the changelog is written from it.
cat >"$src/debian/changelog" <<CHANGELOG
sondara ($version) unstable; urgency=medium

  * Sondara $version.

 -- Sondara developers <sondara@example.org>  $(date -R -d @"${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}")
CHANGELOG

cd "$src"
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=${JOBS:-2}}"
if [ -n "$prebuilt" ]; then
  # Nothing is compiled: no need to take a turn at the build lock, nor to check the
  # build dependencies (the build that made DIR had them). Debug symbols of a test
  # build are not worth a package.
  SONDARA_PREBUILT="$prebuilt" DEB_BUILD_OPTIONS="$DEB_BUILD_OPTIONS noddebs" \
    dpkg-buildpackage -us -uc -b -d --no-sign
else
  # Builds from several work trees take turns on the two cores (see tools/build.sh).
  exec 9>/tmp/sondara-build.lock
  flock 9
  command -v ccache >/dev/null && export CMAKE_CXX_COMPILER_LAUNCHER=ccache
  dpkg-buildpackage -us -uc -b --no-sign
fi
cd "$out"
ls -1 "$out"/sondara*_"$version"_*.deb
