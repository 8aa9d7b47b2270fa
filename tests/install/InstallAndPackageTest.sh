#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# InstallAndPackageTest.sh BUILD SCRATCH CMAKE CPACK BUILT_RENDER
#
# Installs the build with DESTDIR and checks what lands where; validates the desktop entry
# and the AppStream file; builds the .deb, holds it to lintian (which also checks the
# manual pages), unpacks it into a scratch root (no system install) and starts both
# programs from there. Writes only under SCRATCH, which it removes when everything passed.
set -euo pipefail

build=$1 scratch=$2 cmake=$3 cpack=$4 built_render=$5
id=org.orbilux.Orbilux
icon_sizes=(32 48 64 128 256)
start_values=(300 150 0 135 1 1 100 50 0 45 16.05 1)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in desktop-file-validate:desktop-file-utils appstreamcli:appstream \
  dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev lintian:lintian; do
  command -v "${tool%%:*}" >/dev/null ||
    fail "${tool%%:*} is missing: install ${tool#*:} (scripts/setup.sh does)"
done

rm -rf "$scratch"
mkdir -p "$scratch/home"
# Whatever the programs or the tools cache or configure goes into the scratch folder too.
export HOME=$scratch/home XDG_CACHE_HOME=$scratch/home/cache XDG_CONFIG_HOME=$scratch/home/config \
  XDG_DATA_HOME=$scratch/home/data XDG_RUNTIME_DIR=$scratch/home/runtime TMPDIR=$scratch/tmp
mkdir -m 700 "$XDG_RUNTIME_DIR" "$TMPDIR"

# Width and height of a PNG, from its header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ printf "%dx%d\n", $1 * 16777216 + $2 * 65536 + $3 * 256 + $4,
                             $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}
# The files under a root, one relative path a line, sorted.
file_list() {
  (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
}

echo "== cmake --install with DESTDIR"
DESTDIR=$scratch/stage "$cmake" --install "$build" --prefix /usr >/dev/null
stage=$scratch/stage/usr
expected=(
  bin/orbilux
  bin/orbilux-render
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  share/icons/hicolor/scalable/apps/orbilux.svg
  share/man/man1/orbilux.1.gz
  share/man/man1/orbilux-render.1.gz
  share/doc/orbilux/changelog.gz
  share/doc/orbilux/copyright
)
for size in "${icon_sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/orbilux.png")
done
diff <(printf '%s\n' "${expected[@]}" | LC_ALL=C sort) <(file_list "$stage") ||
  fail "the installed files are not the expected ones (< expected, > installed)"
for program in orbilux orbilux-render; do
  [[ -x $stage/bin/$program ]] || fail "bin/$program is not executable"
done
for size in "${icon_sizes[@]}"; do
  actual=$(png_size "$stage/share/icons/hicolor/${size}x${size}/apps/orbilux.png")
  [[ $actual == "${size}x${size}" ]] || fail "the ${size}x${size} icon is $actual"
done
grep -q '<svg' "$stage/share/icons/hicolor/scalable/apps/orbilux.svg" || fail "the SVG icon is no SVG"

echo "== desktop-file-validate and appstreamcli validate"
desktop=$stage/share/applications/$id.desktop
metainfo=$stage/share/metainfo/$id.metainfo.xml
# It exits 0 on mere hints; the entry is to have none.
remarks=$(desktop-file-validate "$desktop") || fail "desktop-file-validate: $remarks"
[[ -z $remarks ]] || fail "desktop-file-validate: $remarks"
appstreamcli validate --strict --no-net "$metainfo"
# The entry must name what was installed, and the metainfo the entry.
grep -qx "Exec=orbilux %f" "$desktop" || fail "the entry does not start bin/orbilux with a file"
grep -qx "MimeType=image/png;image/jpeg;image/svg+xml;" "$desktop" ||
  fail "the entry does not open the pictures the programs write"
grep -qx "Icon=orbilux" "$desktop" || fail "the entry does not name the installed icon"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo has another id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch the installed entry"

echo "== cpack -G DEB"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
debs=("$scratch"/package/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}
echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Package Version Architecture Depends | tr '\n' ' ')"
[[ $(dpkg-deb -f "$deb" Package) == orbilux ]] || fail "the package is not named orbilux"
version=$(dpkg-deb -f "$deb" Version)
grep -q "<release version=\"$version\"" "$metainfo" ||
  fail "the metainfo has no release $version, the package's version"
gzip -dc "$stage/share/doc/orbilux/changelog.gz" | head -1 | grep -q "^orbilux ($version) " ||
  fail "the changelog's latest entry is not $version, the package's version"
for program in orbilux orbilux-render; do
  gzip -dc "$stage/share/man/man1/$program.1.gz" | grep -q "^\.TH .* \"Orbilux $version\" " ||
    fail "the manual page of $program is not that of version $version"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6widgets6; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
# Debian's rules for a binary package: no error and no warning (informational tags pass).
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 ||
  { grep -v 'root privileges' "$scratch/lintian.log"; fail "lintian finds errors or warnings"; }
grep -v 'root privileges' "$scratch/lintian.log" || true
dpkg-deb -x "$deb" "$scratch/root"
diff <(file_list "$stage") <(file_list "$scratch/root/usr") ||
  fail "the package holds other files than the install (< install, > package)"

echo "== the programs from the package"
bin=$scratch/root/usr/bin
help=$("$bin/orbilux-render" --help) || fail "orbilux-render --help failed"
[[ $help == "Usage: orbilux-render "* ]] || fail "orbilux-render --help says: $help"
"$bin/orbilux-render" --ticks 3000 --png "$scratch/packaged.png" "${start_values[@]}" \
  >"$scratch/packaged.txt"
"$built_render" --ticks 3000 --png "$scratch/built.png" "${start_values[@]}" >"$scratch/built.txt"
[[ $(png_size "$scratch/packaged.png") == 800x600 ]] || fail "the rendered picture is not 800x600"
cmp "$scratch/packaged.png" "$scratch/built.png" || fail "the packaged renderer draws another picture"
cmp "$scratch/packaged.txt" "$scratch/built.txt" || fail "the packaged renderer reports otherwise"
status=0
# --version answers without any display, as on a terminal of a machine with no desktop.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/orbilux" --version) ||
  fail "orbilux --version failed"
[[ $version == "orbilux $(dpkg-deb -f "$deb" Version)" ]] || fail "orbilux --version says '$version'"
# The window is up once Qt's painting log shows it flushed onto the screen; then it is still
# running when it is told to end (143: ended by SIGTERM, which it does not catch).
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES=qt.widgets.painting=true "$bin/orbilux" \
  2>"$scratch/orbilux.err" &
window=$!
until grep -q 'Flushing .* of TMainForm' "$scratch/orbilux.err"; do
  kill -0 "$window" 2>/dev/null || break
  sleep 0.1
done
kill -TERM "$window" 2>/dev/null || true
wait "$window" || status=$?
[[ $status -eq 143 ]] || {
  grep -v '^qt\.widgets\.painting' "$scratch/orbilux.err"
  fail "orbilux ended with status $status before it showed its window"
}

rm -rf "$scratch"
echo "passed"
