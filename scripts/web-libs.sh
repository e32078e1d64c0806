#!/usr/bin/env bash
# Builds the libraries the phone build links (SDL2, freetype, SDL2_ttf, Bullet) for
# wasm from Debian's own source packages, into a cache outside the work tree. The cache folder is
# named after the source versions and this script, so a build is redone only when one of them
# changes. Prints the install prefix as its last line.
#
#   scripts/web-libs.sh            build (or reuse) and print the prefix
#   scripts/web-libs.sh --offline  reuse the newest complete build without asking the archive
set -euo pipefail
cd "$(dirname "$0")/.."

ROOT="${GUNSIM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/gunsim-web}"
JOBS="${GUNSIM_WEB_JOBS:-$(nproc)}"
SOURCES=(libsdl2 freetype libsdl2-ttf bullet)
OFFLINE=0
[ "${1:-}" = "--offline" ] && OFFLINE=1

say() { printf 'web-libs: %s\n' "$*" >&2; }

newest_complete() {
  ls -1dt "$ROOT"/libs-*/prefix/.complete 2>/dev/null | head -n 1 | xargs -r dirname
}

if [ "$OFFLINE" = 1 ]; then
  prefix="$(newest_complete)"
  [ -n "$prefix" ] || { say "no complete library build in $ROOT"; exit 1; }
  echo "$prefix"
  exit 0
fi

# apt-get source needs deb-src lines, which the machine's own configuration may lack. A private
# configuration (same archive, suites and signing keys) leaves the system's untouched.
APT="$ROOT/apt"
mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/cache/archives/partial"
rm -f "$APT"/sources.list.d/*
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -E 's/^Types:.*/Types: deb deb-src/' "$f" >"$APT/sources.list.d/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  { grep -E '^deb ' /etc/apt/sources.list || true; } | sed 's/^deb /deb-src /' \
    >"$APT/sources.list.d/system-src.list"
  { grep -E '^deb ' /etc/apt/sources.list || true; } >>"$APT/sources.list.d/system-src.list"
fi
cat >"$APT/apt.conf" <<CONF
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$APT/sources.list.d";
Dir::State::Lists "$APT/lists";
Dir::Cache "$APT/cache";
APT::Sandbox::User "$(id -un)";
CONF
export APT_CONFIG="$APT/apt.conf"

say "asking the archive for the library sources' versions"
if ! apt-get update -qq >"$APT/update.log" 2>&1; then
  prefix="$(newest_complete)"
  if [ -n "$prefix" ]; then
    say "the archive cannot be reached (see $APT/update.log); using $prefix"
    echo "$prefix"
    exit 0
  fi
  cat "$APT/update.log" >&2
  exit 1
fi

dscs=()
for s in "${SOURCES[@]}"; do
  dsc="$(apt-get source --print-uris -qq "$s" | awk '{print $2}' | grep '\.dsc$' | head -n 1)"
  [ -n "$dsc" ] || { say "no source package for $s"; exit 1; }
  dscs+=("$dsc")
done
emver="$(dpkg-query -W -f='${Version}' emscripten)"
key="$(printf '%s\n' "${dscs[@]}" "emscripten $emver" | cat - "$0" | sha256sum | cut -c1-12)"
DIR="$ROOT/libs-$key"
PREFIX="$DIR/prefix"
if [ -f "$PREFIX/.complete" ]; then
  say "libraries up to date in $PREFIX"
  echo "$PREFIX"
  exit 0
fi

say "building ${dscs[*]} for wasm (emscripten $emver) into $DIR; this takes several minutes"
rm -rf "$DIR"
mkdir -p "$DIR/src" "$DIR/build" "$PREFIX"
printf '%s\n' "${dscs[@]}" "emscripten $emver" >"$DIR/versions.txt"
(cd "$DIR/src" && for s in "${SOURCES[@]}"; do
  apt-get source -qq "$s" >"$DIR/src/$s.log" 2>&1 || { cat "$DIR/src/$s.log" >&2; exit 1; }
done)

# Debian's emscripten needs Debian's node modules (acorn) at link time.
export NODE_PATH=/usr/share/nodejs
COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  "-DCMAKE_INSTALL_PREFIX=$PREFIX" "-DCMAKE_PREFIX_PATH=$PREFIX" "-DCMAKE_FIND_ROOT_PATH=$PREFIX"
  -DCMAKE_POLICY_DEFAULT_CMP0077=NEW)

build() {
  local name="$1" src="$2"
  shift 2
  local log="$DIR/build/$name.log"
  say "  $name: configure"
  if ! emcmake cmake -S "$src" -B "$DIR/build/$name" "${COMMON[@]}" "$@" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    say "  $name: configure failed (whole log: $log)"
    exit 1
  fi
  say "  $name: build"
  if ! cmake --build "$DIR/build/$name" -j "$JOBS" >>"$log" 2>&1 ||
    ! cmake --install "$DIR/build/$name" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    say "  $name: build failed (whole log: $log)"
    exit 1
  fi
  say "  $name: done"
}

srcdir() { ls -1d "$DIR/src/$1"-*/ | head -n 1; }

build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
build freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF
build bullet "$(srcdir bullet)" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF \
  -DBUILD_CLSOCKET=OFF

touch "$PREFIX/.complete"
rm -rf "$DIR/src" "$DIR/build"
say "libraries ready in $PREFIX"
echo "$PREFIX"
