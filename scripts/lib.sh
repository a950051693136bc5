# Sourced by the other scripts, never run: it puts the shell at the top of
# the source tree and holds what they all do the same way.
# shellcheck shell=bash

cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1
script_name=$(basename "$0")
jobs=${JOBS:-$(nproc)}

# The Debian packages each kind of build needs, by a name of its own.
declare -A package_groups=(
  [game]="g++ cmake make pkg-config libncurses-dev libsdl2-dev console-data"
  [tests]="g++ cmake make pkg-config libncurses-dev libsdl2-dev console-data libgtest-dev libvterm-dev
           zlib1g-dev libbenchmark-dev"
  [window]="xvfb libx11-dev libxtst-dev"
  [page]="cmake make emscripten console-data"
  [page-tests]="googletest chromium firefox-esr webkit2gtk-driver python3-selenium python3-websocket"
)

# Installs what is missing of the groups and packages named:
#   needs tests window desktop-file-utils
needs() {
  local packages=() word
  for word in "$@"; do
    if [[ -v package_groups[$word] ]]; then
      # shellcheck disable=SC2206  # the groups are lists of plain words
      packages+=(${package_groups[$word]})
    else
      packages+=("$word")
    fi
  done
  scripts/install-deps.sh "${packages[@]}"
}

# Runs a command with its output held back, shown only when it fails; the
# script then stops.
quietly() {
  local log
  log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "$script_name: failed: $*" >&2
    exit 1
  fi
  rm -f "$log"
}

# Configures the figures preset in the folder given and builds the targets
# named there, with the game.
build_figures() {
  local build_dir=$1
  shift
  quietly cmake --preset figures -B "$build_dir"
  quietly cmake --build "$build_dir" -j "$jobs" --target "$@" rooster
}

# The line that heads every set of figures: which game, on what machine.
print_machine() {
  echo "$("$1" --version 2>/dev/null | head -n 1), $(nproc) CPUs, $(uname -sr)"
}
