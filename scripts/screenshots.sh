#!/usr/bin/env bash
# Draws the README's screenshots (docs/screenshot-*.png) and the desktop icons
# (data/icons/rooster-*.png) through the VGA pixel renderer, from real games
# on fixed seeds, so they change only when the game's screens do.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh g++ cmake make pkg-config libncurses-dev libsdl2-dev libgtest-dev \
  libvterm-dev zlib1g-dev console-data libbenchmark-dev
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake --preset ci && cmake --build --preset ci -j "$(nproc)" --target rooster_screenshots; } \
  >"$log" 2>&1; then
  cat "$log" >&2
  echo "screenshots.sh: the build failed" >&2
  exit 1
fi
mkdir -p docs data/icons
build/ci/tools/rooster_screenshots docs data/icons
