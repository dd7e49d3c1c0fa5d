#!/usr/bin/env bash
# What a game window costs the machine without a GPU: the release build on Xvfb (Mesa's
# software OpenGL), windowed and full screen, in three cases: the player standing still
# after the fast launch, the player walking to and fro on the start map (the left button
# held, the pointer moved from one side of the view to the other every two seconds), and
# the animated main menu. Each case runs twice, for 120 and for 720 frames; the
# difference of the two runs' CPU time (user + system, the whole process) over the 600
# frames between them leaves start-up out. Prints CPU seconds per frame and the cores
# that costs at 60 frames a second.
#   scripts/window_cpu.sh [BUILD_DIR] [CASES]   (default build-release, built when
#                                                missing; CASES default "still walking menu")
# On Xvfb the window's frame is drawn in memory; QUENDRAL_RASTER=renderer in the
# environment measures it drawn by OpenGL instead, as on a GPU.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
if [ ! -x "$build/quendral" ] || [ ! -f "$build/game/gfx.pak" ]; then
  bash scripts/deps.sh
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUENDRAL_TESTS=OFF -DQUENDRAL_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)"
fi
build=$(cd "$build" && pwd)
scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# A server of our own on a display number it picks itself.
exec 3> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -br -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"

cases=${2:-still walking menu}

# Past the launcher by its launch area, then nothing: the player stands still.
printf '1 move 165 400\n2 down 1\n3 up 1\n' > "$scratch/still.txt"
# The same, then the left button held on the map and the pointer moved between a point
# north-west and one south-east of the player every 120 frames: a walk to and fro.
{
  cat "$scratch/still.txt"
  echo "20 move 150 120"
  echo "21 down 1"
  for f in $(seq 140 240 960); do
    echo "$f move 420 330"
    echo "$((f + 120)) move 150 120"
  done
} > "$scratch/walking.txt"
# Past the launcher and the title (Esc), then the main menu's own animation.
printf '1 move 165 400\n2 down 1\n3 up 1\n8 key 27\n9 keyup 27\n12 move 700 560\n' > "$scratch/menu.txt"

# CPU seconds of one run of N frames of a case in the given screen mode (1 full, 2 windowed).
cpu_of_run() {
  local case=$1 screen=$2 frames=$3 home="$scratch/home$2-$1"
  local fast=1
  [ "$case" = menu ] && fast=0
  mkdir -p "$home/Quendral Book 1 Saved Games"
  printf 'Renderer\r\n2\r\nBitDepth\r\n32\r\nScreen\r\n%s\r\nRefreshHz\r\n60\r\n' "$screen" \
    > "$home/Quendral Book 1 Saved Games/quendral.cfg"
  local TIMEFORMAT='%U %S'
  local t
  t=$( { time (cd "$build/game" && env -u QUENDRAL_VIDEO SDL_VIDEODRIVER=x11 \
        QUENDRAL_FASTLAUNCH=$fast QUENDRAL_AUDIO=null QUENDRAL_SEED=1 QUENDRAL_HOME="$home" \
        QUENDRAL_INPUT="$scratch/$case.txt" QUENDRAL_FRAMES="$frames" ${WINDOW_CPU_SHOTS:+QUENDRAL_SHOTS="$WINDOW_CPU_SHOTS/$case-$screen-$frames"} \
        "$build/quendral" >/dev/null 2>&1) ; } 2>&1 )
  echo "$t" | awk '{print $1 + $2}'
}

printf '%-10s %-10s %14s %14s\n' case mode "CPU s/frame" "cores at 60 Hz"
for case in $cases; do
  for mode in windowed full; do
    screen=2
    [ $mode = full ] && screen=1
    short=$(cpu_of_run "$case" $screen 120)
    long=$(cpu_of_run "$case" $screen 720)
    awk -v c="$case" -v m=$mode -v a="$short" -v b="$long" \
      'BEGIN { f = (b - a) / 600; printf "%-10s %-10s %14.5f %14.3f\n", c, m, f, f * 60 }'
  done
done
