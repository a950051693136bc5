#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are missing,
# with sudo when not run as root. Prints nothing when all are present.
#
# Usage: scripts/install-deps.sh PACKAGE...
set -euo pipefail

for package in "$@"; do
  if [[ ! $package =~ ^[a-z0-9][a-z0-9+.-]*$ ]]; then
    echo "install-deps: \"$package\" is not a Debian package name" >&2
    exit 2
  fi
done

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  # Not Debian or Ubuntu: the build's own checks name anything still missing.
  echo "install-deps: no apt here; please make sure these (Debian names) or your" \
    "system's equivalents are installed: $*" >&2
  exit 0
fi

packages=("$@")
# Ubuntu has chromium only as a snap, which its package chromium-browser installs.
if grep -qs '^ID=ubuntu' /etc/os-release; then
  for i in "${!packages[@]}"; do
    [[ ${packages[$i]} != chromium ]] || packages[$i]=chromium-browser
    # Nor has it firefox-esr: the Firefox test then says it was not tested.
    [[ ${packages[$i]} != firefox-esr ]] || unset "packages[$i]"
  done
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
((${#missing[@]})) || exit 0

# sudo starts apt with a clean environment, so the frontend setting has to be
# passed through env on the command line to stop debconf from asking questions.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: these Debian packages are missing and installing them needs root" \
      "(or sudo): ${missing[*]}" >&2
    exit 1
  fi
  apt=(sudo "${apt[@]}")
  echo "Installing with sudo, which may ask for your password."
fi

echo "The build needs these Debian packages, which are not installed yet:"
echo "  ${missing[*]}"
echo "Updating the package lists..."
"${apt[@]}" update -qq
unknown=()
for package in "${missing[@]}"; do
  summary=$(apt-cache show --no-all-versions "$package" 2>/dev/null |
    sed -n 's/^Description\(-[a-zA-Z_]*\)\?: //p' | head -n 1) || true
  [[ -n $summary ]] || unknown+=("$package")
  printf '  %-16s %s\n' "$package" "${summary:-(not found in the package lists)}"
done
if ((${#unknown[@]})); then
  echo "install-deps: apt does not know these packages: ${unknown[*]}" >&2
  # Ubuntu keeps libvterm-dev, libgtest-dev and others in its universe component.
  if grep -qs '^ID=ubuntu' /etc/os-release; then
    echo "install-deps: on Ubuntu several come from the universe component; enable it with" >&2
    # Minimal images lack add-apt-repository; its package is in main.
    command -v add-apt-repository >/dev/null ||
      echo "  sudo apt-get install --no-install-recommends software-properties-common" >&2
    echo "  sudo add-apt-repository universe" >&2
    echo "install-deps: (or add universe after main in /etc/apt/sources.list, or on the" \
      "Components: lines of /etc/apt/sources.list.d/ubuntu.sources, then apt-get update)" >&2
  fi
  exit 1
fi
echo "Installing them and what they depend on (this can take a minute)..."
# Without apt-utils, debconf reports that it delays package configuration; that
# is normal and not an error, so the line is left out.
{
  "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}" 2>&1 1>&3 3>&- |
    sed -u '/^debconf: delaying package configuration, since apt-utils is not installed/d' >&2
} 3>&1
echo "Done installing: ${missing[*]}"
