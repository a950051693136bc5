#!/usr/bin/env bash
# Tries the game in every terminal emulator Debian packages that runs here, as
# a player would: each under Xvfb with openbox, with its default profile and
# TERM, at 80 x 25. It reads the clue box's and a side box's colours from a
# screenshot and compares them with the VGA's (the window version's exact
# pixels), presses the edit keys, the keypad keys with NumLock off and on, and
# Alt+Q with xdotool, and reads the keys the game's decoder made of the bytes
# that arrived. Then once more under TERM=xterm without COLORTERM (eight
# colours, as after ssh), for the clue box's contrast. Prints a table.
#
# Usage: scripts/terminals.sh [EMULATOR...]   (default: all of them)
# Not part of .ci/run: it installs fourteen emulators.
set -euo pipefail
cd "$(dirname "$0")/.."

emulators=(xterm urxvt st mlterm kitty alacritty xfce4-terminal lxterminal sakura terminator
  tilix konsole qterminal foot)
((${#@})) && emulators=("$@")

scripts/install-deps.sh g++ cmake make pkg-config libncurses-dev libsdl2-dev libgtest-dev \
  libvterm-dev zlib1g-dev console-data xvfb openbox xdotool imagemagick x11-utils dbus-x11 \
  xterm rxvt-unicode stterm mlterm kitty alacritty xfce4-terminal lxterminal sakura terminator \
  tilix konsole qterminal foot weston

log=$(mktemp)
if ! { cmake --preset ci && cmake --build --preset ci -j "$(nproc)" \
  --target rooster terminal_key_reader; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "terminals.sh: the build failed" >&2
  exit 1
fi
rm -f "$log"
game=$PWD/build/ci/src/rooster
reader=$PWD/build/ci/tests/platform/terminal/terminal_key_reader
probe=$PWD/scripts/terminal-probe.py
work=$(mktemp -d)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  [[ -n ${KEEP:-} ]] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
started+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
started+=($!)
sleep 1
# One D-Bus session for the terminals that want one (tilix, xfce4-terminal).
export XDG_STATE_HOME=$work/state
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
eval "$(dbus-launch --sh-syntax)"
started+=("$DBUS_SESSION_BUS_PID")

# The command line that opens emulator $1 at 80 x 25 running the rest.
launch() {
  local name=$1
  shift
  case $name in
    xterm) xterm -geometry 80x25 -e "$@" ;;
    urxvt) urxvt -geometry 80x25 -e "$@" ;;
    st) st -g 80x25 -e "$@" ;;
    mlterm) mlterm -g 80x25 -e "$@" ;;
    kitty) kitty -o initial_window_width=80c -o initial_window_height=25c \
      -o remember_window_size=no "$@" ;;
    alacritty) alacritty -o window.dimensions.columns=80 -o window.dimensions.lines=25 -e "$@" ;;
    xfce4-terminal) xfce4-terminal --disable-server --geometry 80x25 -x "$@" ;;
    lxterminal) lxterminal --no-remote --geometry=80x25 -e "$*" ;;
    sakura) sakura -c 80 -r 25 -x "$*" ;;
    terminator) terminator -u -e "$*" ;;
    tilix) tilix --geometry=80x25 -e "$*" ;;
    konsole) konsole --separate --nofork -p TerminalColumns=80 -p TerminalRows=25 -e "$@" ;;
    qterminal) qterminal -e "$*" ;;
    foot) weston --backend=x11-backend.so --width=1100 --height=700 --socket=rooster-wl \
      --shell=kiosk-shell.so >/dev/null 2>&1 &
      started+=($!)
      for _ in $(seq 50); do [[ -S $XDG_RUNTIME_DIR/rooster-wl ]] && break; sleep 0.1; done
      WAYLAND_DISPLAY=rooster-wl foot -W 80x25 "$@" ;;
  esac
}

wait_for() {  # file, tenths of a second
  for _ in $(seq "$2"); do [[ -e $1 ]] && return 0; sleep 0.1; done
  return 1
}

# The keys pressed, in order, with what the game should read of each.
edit_keys=(Left:Left Right:Right Up:Up Down:Down Home:Home End:End Prior:PgUp Next:PgDn
  Insert:Ins Delete:Del)
keypad_off=(KP_Left:Left KP_Right:Right KP_Up:Up KP_Down:Down KP_Home:Home KP_End:End
  KP_Prior:PgUp KP_Next:PgDn KP_Insert:Ins KP_Delete:Del KP_Begin:-)
keypad_on=(KP_Left:4 KP_Home:7 KP_End:1 KP_Insert:0 KP_Begin:5 KP_Delete:.)

press() {  # folder, xdotool key, expected
  echo "$(date +%s.%N) $2 $3" >>"$1/keys.log"
  xdotool key --clearmodifiers "$2"
  sleep 0.3
}

# One run: emulator $1 into folder $2; $3 "keys" to press keys, or "eight"
# for TERM=xterm without COLORTERM.
run() {
  local name=$1 folder=$2 kind=$3
  mkdir -p "$folder"
  local options=()
  [[ $kind == eight ]] && options=(--term xterm --no-colorterm)
  (launch "$name" /usr/bin/python3 "$probe" "$folder" "${options[@]}" -- \
    "$game" --silent --terminal --puzzle 4711 >"$folder/emulator.log" 2>&1) &
  local emulator=$!
  started+=("$emulator")
  if ! wait_for "$folder/game.pid" 200; then
    echo "did not start" >"$folder/failed"
    kill "$emulator" 2>/dev/null || true
    return
  fi
  sleep 2.5
  local window
  window=$(xdotool getactivewindow 2>/dev/null || true)
  if [[ $name == foot ]]; then
    window=$(xdotool search --onlyvisible --class weston 2>/dev/null | head -n 1)
  fi
  # These two open smaller than 80 x 25 and take no size on the command line.
  if [[ $name == qterminal || $name == terminator ]]; then
    xdotool windowsize "$window" 1000 720
    sleep 1
  fi
  echo "$window" >"$folder/window"
  [[ -n $window ]] && xdotool windowactivate "$window" 2>/dev/null || true
  xdotool key 1  # the menu's first choice: a game
  sleep 2
  import -window root "$folder/screen.png"
  # xwininfo's absolute position, which is the window's own inside openbox's frame
  xwininfo -id "$window" 2>/dev/null | sed -n 's/^ *Absolute upper-left X: */X=/p;
    s/^ *Absolute upper-left Y: */Y=/p; s/^ *Width: */WIDTH=/p; s/^ *Height: */HEIGHT=/p' \
    >"$folder/geometry" || true
  if [[ $kind == keys ]]; then
    xdotool key 1  # into the first word's entry field
    sleep 0.5
    for pair in "${edit_keys[@]}" "${keypad_off[@]}"; do press "$folder" "${pair%%:*}" "${pair#*:}"; done
    xdotool key Num_Lock
    sleep 0.3
    for pair in "${keypad_on[@]}"; do press "$folder" "${pair%%:*}" "${pair#*:}"; done
    xdotool key Num_Lock
    sleep 0.3
    press "$folder" alt+q Alt+Q
  fi
  xdotool getwindowname "$window" >"$folder/title-during" 2>/dev/null || true
  kill -TERM "$(cat "$folder/game.pid")" 2>/dev/null || true
  if wait_for "$folder/done" 50; then
    sleep 0.5
    xdotool getwindowname "$window" >"$folder/title" 2>/dev/null || true
  fi
  for _ in $(seq 60); do kill -0 "$emulator" 2>/dev/null || break; sleep 0.1; done
  kill "$emulator" 2>/dev/null || true
  end_emulator "$name"
  sleep 0.5
}

# Emulators that hand the window to a server of their own outlive the
# launcher's process: end the processes of that program this script's
# display started, by their ids.
end_emulator() {
  local pid
  for pid in $(pgrep -x "$1" 2>/dev/null || true); do
    if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "DISPLAY=$DISPLAY"; then
      kill "$pid" 2>/dev/null || true
    fi
  done
  if [[ $1 == foot ]]; then
    for pid in $(pgrep -x weston 2>/dev/null || true); do
      if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "DISPLAY=$DISPLAY"; then
        kill "$pid" 2>/dev/null || true
      fi
    done
  fi
}

for name in "${emulators[@]}"; do
  if ! command -v "$name" >/dev/null; then
    echo "$name: not installed" >&2
    continue
  fi
  echo "Trying $name..." >&2
  run "$name" "$work/$name/keys" keys
  run "$name" "$work/$name/eight" eight
  if [[ -s $work/$name/keys/input.log ]]; then
    TERM=$(sed -n 's/^TERM=//p' "$work/$name/keys/env") "$reader" \
      <"$work/$name/keys/input.log" >"$work/$name/keys/decoded" 2>/dev/null || true
  fi
done

/usr/bin/python3 scripts/terminal-table.py "$work" "${emulators[@]}"
