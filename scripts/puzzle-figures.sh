#!/usr/bin/env bash
# Prints the figures of numbered puzzles: the time from starting
# `rooster --puzzle N` to its drawn game screen, the bytes the record of games
# takes per game, and the page's bytes compressed with gzip.
#
# Usage: scripts/puzzle-figures.sh [build-dir]   (default build/figures, an optimised build)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build/figures}
scripts/install-deps.sh g++ cmake make pkg-config libncurses-dev libsdl2-dev libgtest-dev \
  libvterm-dev zlib1g-dev console-data emscripten
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DROOSTER_TESTS=ON >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target e2e_puzzle_figures rooster >/dev/null

binary="$build_dir/src/rooster"
echo "$("$binary" --version 2>/dev/null | head -n 1), $(nproc) CPUs, $(uname -sr)"
"$build_dir/tests/e2e/e2e_puzzle_figures" "$binary"

# The page as a static host serves it: every file of the site, each with gzip -9.
cmake --preset web -DROOSTER_TESTS=OFF >/dev/null
cmake --build --preset web -j "$(nproc)" --target rooster_web_site >/dev/null
total=0
total_gzip=0
for file in build/web/site/*; do
  bytes=$(stat -c %s "$file")
  packed=$(gzip -9 -c "$file" | wc -c)
  printf '  %-14s %7d bytes, %6d with gzip\n' "$(basename "$file")" "$bytes" "$packed"
  total=$((total + bytes))
  total_gzip=$((total_gzip + packed))
done
echo "page: $total bytes, $total_gzip with gzip"
