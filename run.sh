#!/usr/bin/env bash
# Builds the game optimised, generates its content and starts it from the working folder.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQUENDRAL_TESTS=OFF -DQUENDRAL_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)"
cd build-release/game
exec ../quendral "$@"
