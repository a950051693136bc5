#!/usr/bin/env bash
# Prints the figures of numbered puzzles: the time from starting
# `rooster --puzzle N` to its drawn game screen, the bytes the record of games
# takes per game. The page's bytes with gzip: scripts/web-figures.sh.
#
# Usage: scripts/puzzle-figures.sh [build-dir]   (default build/figures, the figures preset's folder)
set -euo pipefail
source "$(dirname "$0")/lib.sh"

build_dir=${1:-build/figures}
needs tests
build_figures "$build_dir" e2e_puzzle_figures

binary="$build_dir/src/rooster"
print_machine "$binary"
"$build_dir/tools/e2e_puzzle_figures" "$binary"

echo "the page's bytes with gzip: scripts/web-figures.sh"
