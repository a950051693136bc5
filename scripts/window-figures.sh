#!/usr/bin/env bash
# Prints performance figures of the game in a window on a virtual X server:
# start to the first frame shown, CPU and wake-ups over 10 s idle at the menu,
# in the entry field and in the check state with the window filling a
# 1920 x 1080 screen, the time to render a whole frame, the time from a key to
# its frame, and the share of a 1920 x 1080 and a 1366 x 768 screen the
# picture fills, with screenshots of both in the build directory; beside them
# the same figures of a floor program that only shows both blink phases, drawn
# once, and their ratios. With openbox where it is installed.
#
# Usage: scripts/window-figures.sh [build-dir [rooster-binary]]
#   (default build/figures, the figures preset's folder, and its own rooster; another
#   binary, such as an older build, gives its figures to compare)
set -euo pipefail
source "$(dirname "$0")/lib.sh"

build_dir=${1:-build/figures}
needs tests window openbox
build_figures "$build_dir" window_figures

binary=${2:-$build_dir/src/rooster}
print_machine "$binary"
exec "$build_dir/tools/window_figures" "$binary" "$build_dir"
