#!/usr/bin/env bash
# Builds the game for a phone's browser (WebAssembly, WebGL 2) and serves it.
#
#   ./scripts/web.sh                 build, serve on 127.0.0.1 and print the address to open
#   ./scripts/web.sh --host ADDR     serve on ADDR (this machine's address on the local network,
#                                    or 0.0.0.0 for every one) so that a phone can open it
#   ./scripts/web.sh --port N        another port than 8080
#   ./scripts/web.sh --build-only    build, print the folder of the page, serve nothing
#
# The libraries (SDL2, SDL2_ttf, freetype, Bullet) are built from Debian's source
# packages into ~/.cache/gunsim-web once, and again only when their versions change.
set -euo pipefail
cd "$(dirname "$0")/.."

HOST=127.0.0.1
PORT=8080
SERVE=1
while [ $# -gt 0 ]; do
  case "$1" in
    --host) HOST="${2:?--host wants an address}"; shift 2 ;;
    --port) PORT="${2:?--port wants a number}"; shift 2 ;;
    --build-only) SERVE=0; shift ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done
case "$PORT" in ''|*[!0-9]*) echo "web.sh: --port wants a number, not $PORT" >&2; exit 2 ;; esac

./scripts/install-web-deps.sh
PREFIX="$(./scripts/web-libs.sh | tail -n 1)"

BUILD=build-web
export NODE_PATH=/usr/share/nodejs
mkdir -p "$BUILD"
echo "web.sh: building the game for the browser in $BUILD"
emcmake cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DGUNSIM_WEB_PREFIX="$PREFIX" -DGUNSIM_WERROR="${GUNSIM_WERROR:-OFF}" >"$BUILD/configure.log" 2>&1 ||
  { cat "$BUILD/configure.log" >&2; exit 1; }
cmake --build "$BUILD" -j "${GUNSIM_WEB_JOBS:-$(nproc)}"

# Only what the page loads is served.
SITE="$BUILD/site"
rm -rf "$SITE"
mkdir -p "$SITE"
cp "$BUILD"/app/index.html "$BUILD"/app/gunsim.js "$BUILD"/app/gunsim.wasm "$BUILD"/app/gunsim.data \
  "$SITE"/
gzip -9 -k "$SITE"/gunsim.js "$SITE"/gunsim.wasm "$SITE"/gunsim.data
echo "web.sh: the page is in $SITE ($(du -cb "$SITE"/*.gz | tail -n 1 | cut -f1) bytes to download, compressed)"

[ "$SERVE" = 1 ] || exit 0
if [ "$HOST" = 0.0.0.0 ]; then
  for a in $(hostname -I 2>/dev/null); do echo "web.sh: open http://$a:$PORT/ on the phone"; done
fi
echo "web.sh: serving on http://$HOST:$PORT/ (Ctrl-C stops it)"
exec python3 scripts/web-serve.py --bind "$HOST" --port "$PORT" "$SITE"
