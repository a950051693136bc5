#!/usr/bin/env bash
# Prints performance figures of the game in a window on a virtual X server:
# start to the first frame shown, CPU and wake-ups while idle at the menu over
# 10 s, the time to render a whole frame, and the time from a key to its frame.
#
# Usage: scripts/window-figures.sh [build-dir]   (default build/figures, an optimised build)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build/figures}
scripts/install-deps.sh g++ cmake make pkg-config libncurses-dev libsdl2-dev libgtest-dev \
  libvterm-dev console-data xvfb libx11-dev libxtst-dev
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DROOSTER_TESTS=ON >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target window_figures rooster >/dev/null

binary="$build_dir/src/rooster"
echo "$("$binary" --version 2>/dev/null | head -n 1), $(nproc) CPUs, $(uname -sr)"
exec "$build_dir/tests/platform/window/window_figures" "$binary"
