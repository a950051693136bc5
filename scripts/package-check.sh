#!/usr/bin/env bash
# The release check of the Debian package: for each Debian release named
# (default: bookworm trixie), a clean minimal system made with debootstrap gets
# dist/rooster_*.deb through apt, as a player would install it, and then shows
#   - that apt pulled in only what the package names and what that needs,
#   - rooster --version, man -w rooster (with man-db), a valid menu entry whose
#     program and icon are where it says, the game's menu in a pseudo-terminal,
#   - that apt-get remove rooster leaves none of its files or folders behind.
# Needs root (debootstrap, chroot) and about a minute and 300 MB per release;
# it builds dist/ first with scripts/package.sh when there is no package yet.
# Not part of scripts/test.sh: it downloads a system from the Debian mirror.
#
# Usage: scripts/package-check.sh [--keep] [RELEASE...]
#   --keep   leaves each system in /var/tmp/rooster-check-RELEASE for a look
set -euo pipefail
source "$(dirname "$0")/lib.sh"

keep=false
releases=()
for argument in "$@"; do
  case $argument in
    --keep) keep=true ;;
    -*) echo "Usage: scripts/package-check.sh [--keep] [RELEASE...]" >&2; exit 2 ;;
    *) releases+=("$argument") ;;
  esac
done
((${#releases[@]})) || releases=(bookworm trixie)
if [[ $(id -u) -ne 0 ]]; then
  echo "package-check.sh: debootstrap and chroot need root; run it with sudo" >&2
  exit 1
fi

needs debootstrap python3
shopt -s nullglob
debs=(dist/rooster_*.deb)
((${#debs[@]})) || { scripts/package.sh; debs=(dist/rooster_*.deb); }
deb=$(realpath "${debs[0]}")

# The Debian mirror apt already uses here, else Debian's own.
mirror=$(sed -n 's|^URIs:[[:space:]]*\([^[:space:]]*/debian\)/*$|\1|p' \
  /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
[[ -n $mirror ]] || mirror=$(sed -n 's|^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*/debian\)/*[[:space:]].*|\2|p' \
  /etc/apt/sources.list 2>/dev/null | head -n 1)
mirror=${mirror:-http://deb.debian.org/debian}

fail() {
  echo "package-check: $release: $*" >&2
  [[ -z $system ]] || echo "package-check: the system stays in $system for a look" >&2
  exit 1
}

system=
unmount() {
  [[ -n $system ]] || return 0
  for mount in dev/pts dev proc; do
    ! mountpoint -q "$system/$mount" || umount -l "$system/$mount"
  done
}
trap unmount EXIT

# Runs a command in the system as root, with a clean environment.
as_root() {
  # Without apt-utils, debconf says it delays package configuration: not an error.
  chroot "$system" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@" 2> >(grep -v '^debconf: delaying package configuration' >&2)
}
# Runs a shell command as the player would in a login shell, with Debian's
# /etc/profile and so /usr/games on the PATH.
as_player() {
  chroot --userspec=player:player "$system" /usr/bin/env -i HOME=/home/player LANG=C.UTF-8 \
    TERM=xterm-256color /bin/sh -lc "$1"
}

for release in "${releases[@]}"; do
  echo "=== $release: a minimal system from $mirror"
  system=/var/tmp/rooster-check-$release
  unmount
  rm -rf "$system"
  log=$(mktemp)
  if ! debootstrap --variant=minbase "$release" "$system" "$mirror" >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    rm -f "$log"
    fail "debootstrap failed"
  fi
  rm -f "$log"
  mount -t proc proc "$system/proc"
  mount --bind /dev "$system/dev"
  mount --bind /dev/pts "$system/dev/pts"
  cp /etc/resolv.conf "$system/etc/resolv.conf"
  cp "$deb" "$system/tmp/"
  package=/tmp/$(basename "$deb")
  as_root useradd --create-home --shell /bin/sh player
  as_root apt-get update -qq

  echo "=== $release: apt-get install ./$(basename "$deb")"
  contents=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^/\?$')
  existed=$(while IFS= read -r path; do [[ ! -e $system$path ]] || echo "$path"; done <<<"$contents")
  before=$(as_root dpkg-query -W -f='${Package}\n' | sort)
  as_root apt-get install -y -q "$package" >/dev/null
  after=$(as_root dpkg-query -W -f='${Package}\n' | sort)
  pulled=$(comm -13 <(echo "$before") <(echo "$after"))
  # Everything the package names, with what those need and recommend (apt
  # installs recommendations by default), and nothing else.
  named=$(as_root apt-cache depends --recurse --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances rooster | sed 's/^ *\(.*: \)\?//; s/[<>]//g' | sort -u)
  stray=$(comm -23 <(echo "$pulled") <(echo "$named"))
  [[ -z $stray ]] || fail "apt installed packages that the package does not lead to: $stray"
  for tool in libvterm0 libgtest-dev googletest xvfb chromium emscripten nodejs zlib1g-dev; do
    ! grep -qx "$tool" <<<"$pulled" || fail "the package pulled in $tool, which only the tests use"
  done
  echo "$(wc -l <<<"$pulled") packages installed: $(echo $pulled)"
  echo "Depends: $(as_root dpkg-query -W -f='${Depends}' rooster)"

  echo "=== $release: the program, its manual page and its menu entry"
  as_player 'command -v rooster && rooster --version' || fail "rooster --version failed"
  as_root apt-get install -y -q --no-install-recommends man-db desktop-file-utils >/dev/null
  as_player 'man -w rooster' || fail "man -w rooster found no manual page"
  entry=/usr/share/applications/rooster.desktop
  as_root desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
  program=$(sed -n 's/^TryExec=//p' "$system$entry")
  [[ -x $system$program ]] || fail "the menu entry names $program, which is not installed"
  grep -qx "Exec=$program --window" "$system$entry" || fail "the menu entry does not start $program"
  icon=$(sed -n 's/^Icon=//p' "$system$entry")
  icons=$(cd "$system" && find usr/share/icons/hicolor -path "*/apps/$icon.png")
  [[ -n $icons ]] || fail "no icon $icon under /usr/share/icons/hicolor"
  echo "$entry: valid, starts $program, icon $icon in: $(echo $icons)"

  echo "=== $release: the menu in a pseudo-terminal"
  /usr/bin/python3 - "$system" <<'EOF'
import os, pty, select, struct, sys, termios, fcntl, time

system = sys.argv[1]
command = ["chroot", "--userspec=player:player", system, "/usr/bin/env", "-i", "HOME=/home/player",
           "LANG=C.UTF-8", "TERM=xterm-256color", "/bin/sh", "-lc", "exec rooster --terminal"]
pid, fd = pty.fork()
if pid == 0:
    os.execvp(command[0], command)
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
os.kill(pid, 28)  # SIGWINCH: the size is set after the fork

def wait_for(text, seconds=20):
    seen, deadline = b"", time.monotonic() + seconds
    while text not in seen:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            sys.exit(f"package-check: the game showed no {text!r} within {seconds} s; it wrote:\n{seen[-2000:]!r}")
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            chunk = b""
        if not chunk:
            sys.exit(f"package-check: the game ended before showing {text!r}; it wrote:\n{seen[-2000:]!r}")
        seen += chunk

wait_for(b"Einde programma")
print("The main menu is drawn (\"9. Einde programma\").")
# The menu forgets keys typed before it waits for one, so 9 is typed again
# until the game ends.
deadline = time.monotonic() + 10
while time.monotonic() < deadline:
    os.write(fd, b"9")
    done, status = os.waitpid(pid, os.WNOHANG)
    if done:
        break
    if select.select([fd], [], [], 0.5)[0]:
        try:
            os.read(fd, 65536)
        except OSError:
            pass
else:
    os.kill(pid, 9)
    sys.exit("package-check: the game did not end within 10 s after 9 in the menu")
code = os.waitstatus_to_exitcode(status)
if code != 0:
    sys.exit(f"package-check: the game ended with status {code} after 9 in the menu")
print("9 ends the game with status 0.")
EOF

  echo "=== $release: apt-get remove rooster"
  listed=$(as_root dpkg -L rooster)
  as_root apt-get remove -y -q rooster >/dev/null
  status=$(as_root dpkg-query -W -f='${db:Status-Abbrev}' rooster 2>/dev/null || true)
  [[ -z $status || $status == un* ]] || fail "dpkg still knows rooster after removal: $status"
  # A folder stays rightly when it was there before, belongs to another package
  # too (hicolor-icon-theme's icon folders, say) or now holds what others put
  # there (the menu's cache that desktop-file-utils writes).
  left= shared=
  while IFS= read -r path; do
    [[ -n $path && $path != /. && -e $system$path ]] || continue
    ! grep -qxF "$path" <<<"$existed" || continue
    if [[ -d $system$path && ! -L $system$path ]] && owners=$(as_root dpkg-query -S "$path" 2>/dev/null); then
      shared+=" $path (${owners%%:*})"
    elif [[ -d $system$path && ! -L $system$path && -n $(ls -A "$system$path") ]]; then
      shared+=" $path ($(ls -A "$system$path" | tr '\n' ' ' | sed 's/ $//'))"
    else
      left+=" $path"
    fi
  done <<<"$listed"
  [[ -z $left ]] || fail "apt-get remove left behind:$left"
  echo "None of the $(grep -vcx '/\.' <<<"$listed") paths it installed is left but folders that were there before."
  [[ -z $shared ]] || echo "Left as they belong to or hold files of other packages:$shared"

  unmount
  if $keep; then
    echo "The system stays in $system."
  else
    rm -rf "$system"
  fi
  system=
  echo "=== $release: passed"
done
