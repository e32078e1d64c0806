#!/usr/bin/env bash
# Installing and packaging, as a packager and a player meet them: `cmake --install` into a staging
# folder puts every file in its place, the desktop entry and the AppStream metainfo validate, the
# .deb carries the same files with its library dependencies filled in, and the game installed from
# it plays its demo offscreen. As root the .deb is installed for real with dpkg and removed again
# (unless a gunsim package was there before, which is left alone); otherwise it is unpacked into a
# scratch folder and run from there.
#   scripts/test-install.sh [BUILD_DIR]   (default: build, configured and built already)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD="${1:-build}"
scratch="$(mktemp -d)"
installed_here=0
cleanup() {
  if [ "$installed_here" -eq 1 ]; then dpkg -r gunsim >/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "test-install: $*" >&2
  exit 1
}

APP_ID=example.gunsmith_games.gunsim
EXPECTED=(
  bin/gunsim
  share/applications/$APP_ID.desktop
  share/doc/gunsim/CHANGELOG.md
  share/doc/gunsim/LICENSE
  share/doc/gunsim/README.md
  share/doc/gunsim/controls.md
  share/gunsim/demo/demo.replay
  share/icons/hicolor/128x128/apps/gunsim.png
  share/icons/hicolor/256x256/apps/gunsim.png
  share/icons/hicolor/48x48/apps/gunsim.png
  share/icons/hicolor/64x64/apps/gunsim.png
  share/man/man6/gunsim.6.gz
  share/metainfo/$APP_ID.metainfo.xml
)

echo "test-install: cmake --install into a staging folder"
stage="$scratch/stage"
cmake --install "$BUILD" --prefix "$stage" >/dev/null
listed="$(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
wanted="$(printf '%s\n' "${EXPECTED[@]}" | LC_ALL=C sort)"
if [ "$listed" != "$wanted" ]; then
  diff <(echo "$wanted") <(echo "$listed") >&2 || true
  fail "the staged files (right) are not the expected ones (left)"
fi
printf '  %s\n' $listed

desktop-file-validate "$stage/share/applications/$APP_ID.desktop" ||
  fail "desktop-file-validate rejects the desktop entry"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$stage/share/metainfo/$APP_ID.metainfo.xml" >"$scratch/as.log" ||
    { cat "$scratch/as.log" >&2; fail "appstreamcli rejects the metainfo"; }
fi
for size in 48 64 128 256; do
  file "$stage/share/icons/hicolor/${size}x${size}/apps/gunsim.png" |
    grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "the ${size}x${size} icon is not a ${size}x${size} RGBA PNG"
done
zcat "$stage/share/man/man6/gunsim.6.gz" | grep -q '^\.TH GUNSIM "\?6' ||
  fail "the man page is not a section 6 page"
zcat "$stage/share/man/man6/gunsim.6.gz" | grep -q 'headless' ||
  fail "the man page lacks the options of --help"

echo "test-install: cpack makes the .deb"
cpack --config "$BUILD/CPackConfig.cmake" -B "$scratch/package" >/dev/null
deb="$(ls "$scratch"/package/gunsim_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "  Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libc6; do
  grep -q "$lib" <<<"$depends" || fail "the .deb does not depend on $lib"
done
in_deb="$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort)"
[ "$in_deb" = "$wanted" ] || fail "the .deb's files are not the staged ones"

pictures="$scratch/pictures"
mkdir -p "$pictures"
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W gunsim >/dev/null 2>&1; then
  echo "test-install: dpkg -i, then the installed game plays its demo offscreen"
  dpkg -i "$deb" >/dev/null
  installed_here=1
  game=/usr/bin/gunsim
  demo=/usr/share/gunsim/demo/demo.replay
else
  echo "test-install: the .deb unpacked into a scratch folder plays its demo offscreen"
  dpkg-deb -x "$deb" "$scratch/root"
  game="$scratch/root/usr/bin/gunsim"
  demo="$scratch/root/usr/share/gunsim/demo/demo.replay"
fi
HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" XDG_CONFIG_HOME="$scratch/home/config" \
  XDG_STATE_HOME="$scratch/home/state" \
  "$game" --offscreen --size 640x360 --replay "$demo" --capture-dir "$pictures" \
  --state-out "$scratch/state.json" >"$scratch/run.log" 2>&1 ||
  { cat "$scratch/run.log" >&2; fail "the installed game's demo failed"; }
shots="$(grep -c '^shot ' "$demo")"
made="$(find "$pictures" -name '*.png' | wc -l)"
[ "$made" -eq "$shots" ] || fail "the demo wrote $made pictures, not $shots"
echo "test-install: passed ($made pictures from the installed game)"
