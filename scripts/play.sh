#!/usr/bin/env bash
# Builds the game and starts it. Arguments go to the game (--mono, --silent, --help).
set -euo pipefail
source "$(dirname "$0")/lib.sh"

needs game
quietly cmake --preset play
quietly cmake --build --preset play -j "$jobs"
exec build/play/src/rooster "$@"
