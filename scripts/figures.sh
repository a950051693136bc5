#!/usr/bin/env bash
# Prints performance figures of the game running in a pseudo-terminal: wake-ups
# and CPU use when idle at the menu, the time from a key to its beep after
# silence and from a key after a long paste to the end, time to the drawn
# menu, peak memory, bytes written to the terminal per key, and the time from a
# key to its effect on the screen.
#
# Usage: scripts/figures.sh [build-dir]   (default build/figures, the figures preset's folder)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build/figures}
scripts/install-deps.sh g++ cmake make pkg-config libncurses-dev libsdl2-dev libgtest-dev \
  libvterm-dev zlib1g-dev console-data libbenchmark-dev
cmake --preset figures -B "$build_dir" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target e2e_figures rooster >/dev/null

binary="$build_dir/src/rooster"
echo "$("$binary" --version 2>/dev/null | head -n 1), $(nproc) CPUs, $(uname -sr)"
exec "$build_dir/tools/e2e_figures" "$binary"
