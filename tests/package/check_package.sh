#!/usr/bin/env bash
# Packs this build into sondara and sondara-tools with debian/ (tools/package.sh
# --prebuilt), then checks what a mine office would get: the files and where they lie,
# the dependencies, lintian (no errors; warnings listed), and the packaged programs
# run from a throwaway root made by dpkg -x, with LD_LIBRARY_PATH left alone.
set -euo pipefail
source_dir=$1
build_dir=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^project(Sondara VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
bash "$source_dir/tools/package.sh" --prebuilt "$build_dir" --out "$tmp/deb" >"$tmp/build.log" 2>&1 ||
  { cat "$tmp/build.log" >&2; fail "the package build failed"; }
arch=$(dpkg --print-architecture)
main="$tmp/deb/sondara_${version}_${arch}.deb"
tools="$tmp/deb/sondara-tools_${version}_${arch}.deb"
[ -f "$main" ] || fail "no $(basename "$main")"
[ -f "$tools" ] || fail "no $(basename "$tools")"

# --- Files: "path" must be a file, "path -> target" a symbolic link to target.
dpkg-deb -c "$main" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }' | sed 's|^\./|/|' >"$tmp/main.list"
dpkg-deb -c "$tools" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }' | sed 's|^\./|/|' >"$tmp/tools.list"
while read -r package path; do
  grep -qxF "$path" "$tmp/$package.list" || fail "$package lacks $path"
done <<'TABLE'
main  /usr/bin/sondara
main  /usr/bin/sondara-cli
main  /usr/bin/gpv
main  /usr/bin/gpv32 -> gpv
main  /usr/share/applications/sondara.desktop
main  /usr/share/applications/gpv.desktop
main  /usr/share/icons/hicolor/scalable/apps/sondara.svg
main  /usr/share/mime/packages/sondara.xml
main  /usr/share/man/man1/sondara.1.gz
main  /usr/share/man/man1/sondara-cli.1.gz
main  /usr/share/man/man1/gpv.1.gz
main  /usr/share/man/man1/gpv32.1.gz -> gpv.1.gz
main  /usr/share/doc/sondara/README.Debian
main  /usr/share/doc/sondara/copyright
main  /usr/share/doc/sondara/manual_zh.html
tools /usr/libexec/sondara/sondara-sim
TABLE
# The simulator stays off the command path, in either package.
! grep -q 'sondara-sim' "$tmp/main.list" || fail "sondara carries the simulator"
! grep -q '^/usr/bin/' "$tmp/tools.list" || fail "sondara-tools puts a program on the command path"
# The translations, where the source has them, are installed with the window.
if [ -d "$source_dir/translations" ]; then
  grep -q '^/usr/share/sondara/translations/.*\.qm$' "$tmp/main.list" || fail "sondara lacks the translations (.qm)"
fi

# --- File associations: a survey file opens in Sondara. Only the window's entry claims
# the survey types (with two claimants the desktop picks whichever its cache lists
# first), and no entry claims plain text, which would open every .txt in a viewer.
entries="$tmp/entries"
mkdir "$entries"
dpkg --fsys-tarfile "$main" | tar -xf - -C "$entries" ./usr/share/applications
while read -r type claimants; do
  found=$({ grep -l "^MimeType=\(.*;\)\?${type};" "$entries"/usr/share/applications/*.desktop || true; } |
    xargs -r -n1 basename | paste -sd' ')
  [ "$found" = "$claimants" ] || fail "$type is claimed by '$found', not '$claimants'"
done <<'TABLE'
application/x-sondara-bhx sondara.desktop
application/json sondara.desktop
text/plain
TABLE

# --- Dependencies: the libraries from shlibs, and what no library pulls in: a CJK
# font, Qt's own translations, the SQLite driver of the default archive.
# (libpq5 comes from shlibs: the archive talks to PostgreSQL through it beside Qt.)
depends=$(dpkg-deb -f "$main" Depends)
recommends=$(dpkg-deb -f "$main" Recommends)
tools_depends=$(dpkg-deb -f "$tools" Depends)
echo "sondara Depends: $depends"
echo "sondara-tools Depends: $tools_depends"
while read -r field package; do
  case "$field" in
    depends) value=$depends ;; recommends) value=$recommends ;; tools) value=$tools_depends ;;
  esac
  # One package name a line: alternatives and version constraints set apart.
  tr ',|' '\n\n' <<<"$value" | sed 's/(.*//; s/ //g' | grep -qxF "$package" || fail "$field lacks $package"
done <<'TABLE'
depends     libqt6widgets6
depends     libqt6gui6
depends     libqt6printsupport6
depends     libqt6serialport6
depends     libqt6svg6
depends     libqt6sql6
depends     libc6
depends     fonts-wqy-microhei
depends     qt6-translations-l10n
depends     libqt6sql6-sqlite
depends     libpq5
recommends  libqt6sql6-psql
tools       libstdc++6
tools       libc6
TABLE
! grep -q 'libqt6widgets6' <<<"$tools_depends" || fail "the simulator depends on the widget library"

# --- The note on the dialout group reaches the user at install and in the docs.
dpkg-deb -e "$main" "$tmp/control"
grep -q dialout "$tmp/control/postinst" || fail "the postinst says nothing of dialout"

# --- lintian: errors fail, warnings are listed.
lintian --fail-on error --tag-display-limit 0 "$main" "$tools" >"$tmp/lintian.txt" 2>&1 || {
  cat "$tmp/lintian.txt" >&2
  fail "lintian found errors"
}
echo "lintian:"
sed 's/^/  /' "$tmp/lintian.txt"

# --- A throwaway root: the packaged programs run from where the package puts them.
root="$tmp/root"
dpkg -x "$main" "$root"
dpkg -x "$tools" "$root"
missing=$(for f in "$root"/usr/bin/* "$root"/usr/libexec/sondara/*; do ldd "$f" 2>&1; done | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries not found: $missing"
[ "$("$root/usr/bin/sondara-cli" --version)" = "sondara-cli $version" ] || fail "sondara-cli --version"
python3 "$source_dir/tools/make_sample_survey.py" >"$tmp/s.json"
"$root/usr/bin/sondara-cli" dump "$tmp/s.json" >"$tmp/dump.json"
python3 - "$tmp/dump.json" <<'PY' || fail "the packaged sondara-cli dump"
import json, sys
store = json.load(open(sys.argv[1]))
names = [h["name"] for h in store["holes"]]
assert names == ["1#", "2#"], names
PY
"$root/usr/bin/sondara-cli" report "$tmp/s.json" -o "$tmp/r.pdf"
[ "$(pdfinfo "$tmp/r.pdf" | awk '/^Pages:/ {print $2}')" = 3 ] || fail "the packaged report"
"$root/usr/bin/gpv" --export plan -o "$tmp/plan.png" "$tmp/s.json" || fail "the packaged gpv --export"
[ -s "$tmp/plan.png" ] || fail "gpv wrote no plan"
"$root/usr/libexec/sondara/sondara-sim" --help >/dev/null || fail "the packaged sondara-sim"
echo "ok"
