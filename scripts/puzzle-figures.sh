#!/usr/bin/env bash
# Prints the figures of numbered puzzles: the time from starting
# `rooster --puzzle N` to its drawn game screen, the bytes the record of games
# takes per game. The page's bytes with gzip: scripts/web-figures.sh.
#
# Usage: scripts/puzzle-figures.sh [build-dir]   (default build/figures, the figures preset's folder)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build/figures}
scripts/install-deps.sh g++ cmake make pkg-config libncurses-dev libsdl2-dev libgtest-dev \
  libvterm-dev zlib1g-dev console-data libbenchmark-dev
cmake --preset figures -B "$build_dir" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target e2e_puzzle_figures rooster >/dev/null

binary="$build_dir/src/rooster"
echo "$("$binary" --version 2>/dev/null | head -n 1), $(nproc) CPUs, $(uname -sr)"
"$build_dir/tools/e2e_puzzle_figures" "$binary"

echo "the page's bytes with gzip: scripts/web-figures.sh"
