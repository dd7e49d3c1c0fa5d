#!/usr/bin/env bash
# The long soak: a generated input script of random play (tools/soakgen) run through the
# sanitized game headless, on a fresh play folder: from the fast launch on, or with
# --from-menu from the launcher through the intro, the main menu and the editor.
#
#   scripts/soak.sh [FRAMES] [SEED] [--from-menu]     defaults: 20000 frames, seed 1
#
# Needs the sanitized build of ./test.sh (build-test/). Prints the run time, the peak
# memory and the end of the state report; the exit status is 1 on a crash, a sanitizer
# report, an error line or a run that stopped short of its frames.
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-20000}
seed=${2:-1}
way=${3:-}
launch=(QUENDRAL_FASTLAUNCH=1)
if [ "$way" = "--from-menu" ]; then
  launch=()
elif [ -n "$way" ]; then
  echo "soak.sh: the third argument can only be --from-menu" >&2
  exit 2
fi
build=$PWD/build-test
[ -x "$build/quendral" ] && [ -x "$build/tools/soakgen/soakgen" ] ||
  { echo "soak.sh: build first (./test.sh)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/data"
ln -s "$build/game/gfx.pak" "$work/gfx.pak"
ln -s "$build/game/sound" "$work/sound"
ln -s "$build/game/music" "$work/music"
cp -r "$build/game/data/." "$work/data/"
cp "$build/test-data/maps/"* "$work/data/"
"$build/tools/soakgen/soakgen" "$frames" "$seed" $way >"$work/soak.txt"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
# GNU time reports the peak memory when it is installed.
timer=""
[ -x /usr/bin/time ] && timer="/usr/bin/time -f peak_memory_KiB=%M"
start=$(date +%s%N)
status=0
(cd "$work" && env "${launch[@]}" QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_CLOCK=16 \
  QUENDRAL_SEED=7 QUENDRAL_FRAMES="$frames" QUENDRAL_INPUT=soak.txt QUENDRAL_STATE=final.txt \
  QUENDRAL_HOME="$work/home" $timer "$build/quendral" 2>"$work/err.txt") || status=$?
end=$(date +%s%N)
ms=$(((end - start) / 1000000))
printf 'frames: %s  seed: %s  exit status: %s  run time: %d.%03d s\n' "$frames" "$seed" "$status" \
  $((ms / 1000)) $((ms % 1000))
grep -h "peak_memory" "$work/err.txt" || true
reached=$(sed -n 's/^frame: //p' "$work/final.txt" 2>/dev/null || true)
echo "frames reached: ${reached:-none}"
bad=0
[ "$status" -eq 0 ] || bad=1
[ "${reached:-0}" = "$frames" ] || bad=1
if grep -v "peak_memory" "$work/err.txt" | grep -qE "Sanitizer|runtime error|rror"; then bad=1; fi
if [ "$bad" -ne 0 ]; then
  echo "soak.sh: the soak failed; the standard error stream follows" >&2
  grep -v "peak_memory" "$work/err.txt" | head -60 >&2
fi
exit "$bad"
