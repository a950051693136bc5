#!/usr/bin/env bash
# Builds the game and starts it. Arguments go to the game (--mono, --silent, --help).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh g++ cmake make pkg-config libncurses-dev libsdl2-dev console-data
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake --preset play && cmake --build --preset play -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "play.sh: the build failed" >&2
  exit 1
fi
rm -f "$log"
trap - EXIT
exec build/play/src/rooster "$@"
