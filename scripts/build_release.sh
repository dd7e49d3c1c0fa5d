#!/usr/bin/env bash
# Builds what ./run.sh plays, in build-release/ of this checkout: installs what is missing,
# builds the game optimised with CMake's default generator and generates its working
# folder build-release/game/ (pictures, sounds, music, maps, the pre-made characters), the
# map atlas and the gallery of screens. ./run.sh starts the game after it; CI runs it
# alone in a fresh clone (.ci/run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQUENDRAL_TESTS=OFF -DQUENDRAL_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)"
