#!/usr/bin/env bash
# Builds the browser version and serves it at http://127.0.0.1:8437/ until
# Ctrl-C. The folder served (build/web/site) can be copied to any static host.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

needs page python3
# Without the tests, which would want googletest and chromium only to build.
quietly cmake --preset web -DROOSTER_TESTS=OFF
quietly cmake --build --preset web -j "$jobs" --target rooster_web_site

port=8437
if ! /usr/bin/python3 -c 'import socket, sys
with socket.socket() as s:
  s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
  s.bind(("127.0.0.1", int(sys.argv[1])))' "$port" 2>/dev/null; then
  echo "web.sh: port $port on 127.0.0.1 is in use (another web.sh still running?)" >&2
  exit 1
fi
echo "Rooster Raadselspel: http://127.0.0.1:$port/  (Ctrl-C stops)"
exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
