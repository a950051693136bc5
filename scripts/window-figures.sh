#!/usr/bin/env bash
# Prints performance figures of the game in a window on a virtual X server:
# start to the first frame shown, CPU and wake-ups over 10 s idle at the menu,
# in the entry field and in the check state with the window filling a
# 1920 x 1080 screen, the time to render a whole frame, the time from a key to
# its frame, and the share of a 1920 x 1080 and a 1366 x 768 screen the
# picture fills, with screenshots of both in the build directory.
#
# Usage: scripts/window-figures.sh [build-dir [rooster-binary]]
#   (default build/figures, the figures preset's folder, and its own rooster; another
#   binary, such as an older build, gives its figures to compare)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build/figures}
scripts/install-deps.sh g++ cmake make pkg-config libncurses-dev libsdl2-dev libgtest-dev \
  libvterm-dev console-data xvfb libx11-dev libxtst-dev libbenchmark-dev
cmake --preset figures -B "$build_dir" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target window_figures rooster >/dev/null

binary=${2:-$build_dir/src/rooster}
echo "$("$binary" --version 2>/dev/null | head -n 1), $(nproc) CPUs, $(uname -sr)"
exec "$build_dir/tools/window_figures" "$binary" "$build_dir"
