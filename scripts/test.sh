#!/usr/bin/env bash
# Checks that the play command builds and starts the game, builds everything
# with warnings as errors and runs every test, then does the same under
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, and last
# builds the browser version, runs the unit tests compiled to WebAssembly
# under node and plays the page in headless chromium, and the whole game in
# Firefox ESR and in WebKitGTK too.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

needs tests window page page-tests ncurses-term desktop-file-utils

echo "=== play command"
scripts/play.sh --version

for preset in ci sanitize; do
  echo "=== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done

echo "=== web build"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
echo "=== web tests"
status=0
ctest --preset web -j "$jobs" || status=$?
# The web build leaves this note when no working chromium was found (Ubuntu's
# chromium-browser stub without snapd): the other tests still decide the status.
if [[ -f build/web/browser-not-tested.txt ]]; then
  echo "=== NOT TESTED: the page did not run in a browser. $(cat build/web/browser-not-tested.txt)"
fi
# And each browser engine that could not be started leaves one of its own.
for note in build/web/browser-not-tested-*.txt; do
  [[ -f $note ]] || continue
  engine=${note#build/web/browser-not-tested-}
  echo "=== NOT TESTED: the page did not run in ${engine%.txt}. $(cat "$note")"
done
exit "$status"
