#!/usr/bin/env bash
# Builds the optimised game and installs it: the program in PREFIX/bin, its
# manual page in PREFIX/share/man/man6, the desktop's menu entry and icons in
# PREFIX/share. The lists of installed files and of the folders the install
# made are kept in PREFIX/share/rooster, so that --uninstall removes exactly
# those (folders only when empty again), even after the build folder is gone.
#
# Usage: scripts/install.sh [PREFIX]               (default ~/.local)
#        scripts/install.sh --uninstall [PREFIX]
set -euo pipefail
source "$(dirname "$0")/lib.sh"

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
folders="$prefix/share/rooster/install-folders.txt"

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
  made=()
  [[ ! -f $folders ]] || mapfile -t made <"$folders"
  while IFS= read -r file; do
    [[ -n $file ]] || continue
    if [[ -e $file || -L $file ]]; then
      "${as_root[@]}" rm -f -- "$file"
      echo "Removed $file"
    fi
  done <"$manifest"
  "${as_root[@]}" rm -f -- "$manifest"
  "${as_root[@]}" rmdir --ignore-fail-on-non-empty -- "$(dirname "$manifest")"
  # Deepest first, and only those that nothing else has filled since.
  while IFS= read -r folder; do
    [[ -n $folder && -d $folder ]] || continue
    if "${as_root[@]}" rmdir -- "$folder" 2>/dev/null; then
      echo "Removed the empty folder $folder"
    fi
  done < <(((${#made[@]})) && printf '%s\n' "${made[@]}" | LC_ALL=C sort -r)
  echo "Rooster Raadselspel is uninstalled from $prefix."
  exit 0
fi

needs game

echo "Building the optimised game in build/play..."
quietly cmake --preset play
quietly cmake --build build/play -j "$jobs"

# A trial install into an empty folder shows which folders the real one makes.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install build/play --prefix "$prefix" >/dev/null
made=()
while IFS= read -r folder; do
  folder=${folder#"$stage"}
  [[ -e $folder ]] || made+=("$folder")
done < <(find "$stage" -mindepth 1 -type d)
[[ -e $prefix/share/rooster ]] || made+=("$prefix/share/rooster")
new_menu_folder=false
[[ -e $prefix/share/applications ]] || new_menu_folder=true

echo "Installing into $prefix..."
"${as_root[@]}" cmake --install build/play --prefix "$prefix"
# A root-owned list in the build folder would stop a later install without sudo.
((${#as_root[@]} == 0)) || sudo chown "$(id -u):$(id -g)" build/play/install_manifest.txt
"${as_root[@]}" mkdir -p "$(dirname "$manifest")"
{
  cat build/play/install_manifest.txt
  echo
  echo "$folders"
  echo "$manifest"
} | "${as_root[@]}" tee "$manifest" >/dev/null
# Kept across installs: a folder the first install made stays the install's.
{
  [[ ! -f $folders ]] || cat "$folders"
  ((${#made[@]} == 0)) || printf '%s\n' "${made[@]}"
} | LC_ALL=C sort -u | "${as_root[@]}" tee "$folders.new" >/dev/null
"${as_root[@]}" mv -- "$folders.new" "$folders"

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

# Desktops list the menu entries in the data folders of XDG_DATA_HOME and
# XDG_DATA_DIRS as they were at login. The entry names the program by its full
# path, so it starts the game even while PATH lacks the prefix's bin folder.
data_home=$(realpath -m "${XDG_DATA_HOME:-$HOME/.local/share}")
menu_seen=false
[[ $prefix/share != "$data_home" ]] || menu_seen=true
IFS=: read -r -a data_dirs <<<"${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
for dir in "${data_dirs[@]}"; do
  [[ -z $dir || $(realpath -m "$dir") != "$prefix/share" ]] || menu_seen=true
done
if ! $menu_seen; then
  echo "The desktop's menu does not look in $prefix/share, so \"Rooster Raadselspel\" is not"
  echo "in the menu yet. To have it there, add this line to ~/.profile and log in again:"
  echo "  export XDG_DATA_DIRS=\"$prefix/share:\${XDG_DATA_DIRS:-/usr/local/share:/usr/share}\""
elif $new_menu_folder; then
  echo "\"Rooster Raadselspel\" is in the desktop's menu; as $prefix/share/applications is a"
  echo "new folder, some desktops show it only after logging out and in again."
else
  echo "\"Rooster Raadselspel\" is in the desktop's menu."
fi
