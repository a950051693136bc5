#!/usr/bin/env bash
# Prints performance figures of the game running in a pseudo-terminal: wake-ups
# and CPU use when idle at the menu, the time from a key to its beep after
# silence and from a key after a long paste to the end, time to the drawn
# menu, peak memory, bytes written to the terminal per key, and the time from a
# key to its effect on the screen.
#
# Usage: scripts/figures.sh [build-dir]   (default build/figures, the figures preset's folder)
set -euo pipefail
source "$(dirname "$0")/lib.sh"

build_dir=${1:-build/figures}
needs tests
build_figures "$build_dir" e2e_figures

binary="$build_dir/src/rooster"
print_machine "$binary"
exec "$build_dir/tools/e2e_figures" "$binary"
