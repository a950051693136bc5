#!/usr/bin/env bash
# Builds the optimised game and installs it: the program in PREFIX/bin, its
# manual page in PREFIX/share/man/man6, and whatever else the build installs.
# The list of installed files is kept in PREFIX/share/rooster, so that
# --uninstall removes exactly those, even after the build folder is gone.
#
# Usage: scripts/install.sh [PREFIX]               (default ~/.local)
#        scripts/install.sh --uninstall [PREFIX]
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "Usage: scripts/install.sh [--uninstall] [PREFIX]   (PREFIX defaults to ~/.local)" >&2
  exit 2
}

uninstall=false
prefix=
for argument in "$@"; do
  case $argument in
    --uninstall) uninstall=true ;;
    -h | --help) usage ;;
    -*) echo "install.sh: unknown option $argument" >&2; usage ;;
    *) [[ -z $prefix ]] || usage; prefix=$argument ;;
  esac
done
prefix=$(realpath -m "${prefix:-$HOME/.local}")
manifest="$prefix/share/rooster/install-manifest.txt"

# Only a prefix the user cannot write to, such as /usr/local, needs sudo.
as_root=()
existing=$prefix
while [[ ! -e $existing ]]; do existing=$(dirname "$existing"); done
if [[ ! -w $existing || (-e $prefix/bin && ! -w $prefix/bin) ]]; then
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "install.sh: cannot write to $prefix" >&2; exit 1; }
    as_root=(sudo)
  fi
fi

if $uninstall; then
  if [[ ! -f $manifest ]]; then
    echo "install.sh: nothing to uninstall: $manifest does not exist" >&2
    exit 1
  fi
  while IFS= read -r file; do
    [[ -n $file ]] || continue
    if [[ -e $file || -L $file ]]; then
      "${as_root[@]}" rm -f -- "$file"
      echo "Removed $file"
    fi
  done <"$manifest"
  "${as_root[@]}" rm -f -- "$manifest"
  "${as_root[@]}" rmdir --ignore-fail-on-non-empty -- "$(dirname "$manifest")"
  echo "Rooster Raadselspel is uninstalled from $prefix."
  exit 0
fi

scripts/install-deps.sh g++ cmake make pkg-config libncurses-dev libsdl2-dev console-data

echo "Building the optimised game in build/play..."
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake --preset play && cmake --build build/play -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "install.sh: the build failed" >&2
  exit 1
fi

echo "Installing into $prefix..."
"${as_root[@]}" cmake --install build/play --prefix "$prefix"
# A root-owned list in the build folder would stop a later install without sudo.
((${#as_root[@]} == 0)) || sudo chown "$(id -u):$(id -g)" build/play/install_manifest.txt
"${as_root[@]}" mkdir -p "$(dirname "$manifest")"
{
  cat build/play/install_manifest.txt
  echo
  echo "$manifest"
} | "${as_root[@]}" tee "$manifest" >/dev/null

case ":$PATH:" in
  *":$prefix/bin:"*) echo "Installed. Start the game with: rooster   (manual: man rooster)" ;;
  *)
    echo "Installed. $prefix/bin is not on your PATH, so for now start the game as"
    echo "  $prefix/bin/rooster"
    if [[ $prefix == "$HOME/.local" ]]; then
      echo "Debian's and Ubuntu's standard ~/.profile puts ~/.local/bin on the PATH when it"
      echo "exists, so after logging out and in again 'rooster' and 'man rooster' work."
    else
      echo "To start it by name, add this line to ~/.profile and log in again:"
      echo "  PATH=\"$prefix/bin:\$PATH\""
    fi
    ;;
esac
