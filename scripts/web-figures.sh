#!/usr/bin/env bash
# Prints the browser version's figures: the page's size compressed with gzip,
# the time to the drawn title screen (from the network and from the service
# worker, also on a slow line), the screen's size at common viewports, idle
# CPU at the menu, key to frame, and the work of blinking in the entry field
# and the check state beside a floor page that only shows both phases.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

needs page chromium
# The site alone, in a folder of its own so that the test build's stays as it is.
quietly cmake --preset package-web
quietly cmake --build --preset package-web -j "$jobs" --target rooster_web_site
exec /usr/bin/python3 tools/web_figures.py --site build/package-web/site "$@"
