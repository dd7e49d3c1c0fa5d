#!/usr/bin/env bash
# Checks that contentgen draws the same pictures, sounds and music whichever compiler
# built it: the players' build uses the system's gcc, the test build clang, and the
# tests measure the pictures. Builds contentgen alone with gcc (build-cg-gcc/) and
# with clang (build-cg-clang/), generates the working folder with each and compares
# them file by file. Run it after changing tools/contentgen. The exit status is 1
# when a file differs (each is listed), 2 when a compiler or the build is missing.
#
#   scripts/content_compilers.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
for c in gcc g++ clang clang++; do
  command -v "$c" >/dev/null || { echo "content_compilers.sh: $c is not installed" >&2; exit 2; }
done

out=build-cg-compare
rm -rf "$out"
mkdir -p "$out"
for cc in gcc clang; do
  cxx=g++
  [ "$cc" = clang ] && cxx=clang++
  generator=()
  command -v ninja >/dev/null && [ ! -f "build-cg-$cc/Makefile" ] && generator=(-G Ninja)
  CC=$cc CXX=$cxx cmake -S . -B "build-cg-$cc" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DQUENDRAL_TESTS=OFF -DQUENDRAL_BENCH=OFF -DQUENDRAL_CONTENT=OFF >/dev/null
  cmake --build "build-cg-$cc" -j "$jobs" --target contentgen >"$out/build-$cc.log" 2>&1 ||
    { tail -40 "$out/build-$cc.log"; exit 2; }
done
for cc in gcc clang; do
  "build-cg-$cc/tools/contentgen/contentgen" --manifest content/assets.tsv --fonts build-cg-gcc/fonts \
    --gfx "$out/$cc/content-gfx" --out "$out/$cc/game" --items content/items/master_item_sheet.csv \
    --sheet "$out/$cc/contact-sheet.png" --item-sheet "$out/$cc/items-contact-sheet.png" --labels "$out/$cc/art-labels.tsv" \
    --jobs "$jobs" >"$out/run-$cc.log" 2>&1 || { tail -20 "$out/run-$cc.log"; exit 2; }
done

differ=$(diff -rq "$out/gcc" "$out/clang" || true)
if [ -n "$differ" ]; then
  echo "$differ"
  echo "content_compilers.sh: gcc and clang drew different content"
  exit 1
fi
echo "content_compilers.sh: $(find "$out/gcc" -type f | wc -l) files, the same from gcc and clang"
