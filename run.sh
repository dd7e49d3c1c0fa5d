#!/usr/bin/env bash
# Builds the game optimised, generates its content and starts it from the working folder.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/build_release.sh
cd build-release/game
exec ../quendral "$@"
