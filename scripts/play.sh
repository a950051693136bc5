#!/usr/bin/env bash
# Builds the game and starts it. Arguments go to the game (--mono, --silent, --help).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh g++ cmake make pkg-config libncurses-dev libsdl2-dev
cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc)" >/dev/null
exec build/play/rooster "$@"
