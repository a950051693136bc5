#!/usr/bin/env bash
# Draws the README's screenshots (docs/screenshot-*.png) and the desktop icons
# (data/icons/rooster-*.png) through the VGA pixel renderer, from real games
# on fixed seeds, so they change only when the game's screens do.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

needs tests
quietly cmake --preset ci
quietly cmake --build --preset ci -j "$jobs" --target rooster_screenshots
mkdir -p docs data/icons
build/ci/tools/rooster_screenshots docs data/icons
