#!/usr/bin/env bash
# Measures what the game costs at rest: the share of one core the window takes on the main menu
# under a virtual display (Xvfb, which has no vsync, so only the frame cap holds the loop), and
# while the window is hidden. Prints the figures; changes nothing.
#
#   ./scripts/idle-cpu.sh [build/app/gunsim] [extra gunsim options, e.g. --fps 30]
set -euo pipefail
cd "$(dirname "$0")/.."

GAME=${1:-build/app/gunsim}
shift || true
[ -x "$GAME" ] || { echo "idle-cpu: no game at $GAME (build it first)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "idle-cpu: Xvfb missing (./scripts/install-deps.sh)" >&2; exit 2; }

SIZE=${IDLE_SIZE:-1280x720}
WARMUP=${IDLE_WARMUP:-14}   # splash, loading bar, the first main menu
SECONDS_MEASURED=${IDLE_SECONDS:-10}
TICK=$(getconf CLK_TCK)

# A display number nobody uses.
for n in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { DISPLAY_NUMBER=$n; break; }
done
Xvfb ":$DISPLAY_NUMBER" -screen 0 "${SIZE}x24" -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  kill "$XVFB" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
sleep 1

DATA=$(mktemp -d)
DISPLAY=":$DISPLAY_NUMBER" GUNSIM_DATA_DIR="$DATA" XDG_CONFIG_HOME="$DATA" \
  "$GAME" --windowed --size "$SIZE" "$@" >/dev/null 2>&1 &
GAME_PID=$!
sleep "$WARMUP"

# utime + stime of the whole process (every thread, the software renderer's included).
ticks() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }
measure() {
  local t0 t1
  t0=$(ticks)
  sleep "$SECONDS_MEASURED"
  t1=$(ticks)
  awk -v d=$((t1 - t0)) -v s="$SECONDS_MEASURED" -v hz="$TICK" \
    'BEGIN { printf "%.1f", 100 * d / (s * hz) }'
}

echo "idle-cpu: main menu, ${SIZE}, options: ${*:-(none)}: $(measure)% of one core"
if command -v xdotool >/dev/null; then
  WINDOW=$(DISPLAY=":$DISPLAY_NUMBER" xdotool search --pid "$GAME_PID" 2>/dev/null | head -n 1 || true)
  if [ -n "$WINDOW" ]; then
    DISPLAY=":$DISPLAY_NUMBER" xdotool windowunmap "$WINDOW"
    sleep 1
    echo "idle-cpu: window hidden: $(measure)% of one core"
  fi
fi
rm -rf "$DATA"
