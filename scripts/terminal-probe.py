#!/usr/bin/python3
# Run inside a terminal emulator by scripts/terminals.sh: starts the game in a
# pseudo-terminal of its own, the size of the emulator's, passes every byte
# through both ways, and logs what the emulator sends (each read with its
# time), so that the keys can be read afterwards exactly as they arrived.
#
# Usage: terminal-probe.py FOLDER [--term TYPE] [--no-colorterm] -- PROGRAM ARG...
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time
import tty

TITLE = "rooster-probe"


def window_size():
    return fcntl.ioctl(sys.stdin.fileno(), termios.TIOCGWINSZ, b"\0" * 8)


def note_environment(folder, environment, size):
    rows, columns = struct.unpack("HHHH", size)[:2]
    with open(os.path.join(folder, "env.new"), "w") as out:
        out.write(f"TERM={environment.get('TERM', '')}\n")
        out.write(f"COLORTERM={environment.get('COLORTERM', '')}\n")
        out.write(f"ROWS={rows}\nCOLUMNS={columns}\n")
    os.replace(os.path.join(folder, "env.new"), os.path.join(folder, "env"))


def main():
    args = sys.argv[1:]
    folder = args.pop(0)
    split = args.index("--")
    options, program = args[:split], args[split + 1:]
    environment = dict(os.environ)
    if "--term" in options:
        environment["TERM"] = options[options.index("--term") + 1]
    if "--no-colorterm" in options:
        environment.pop("COLORTERM", None)
    # Some emulators size their window only after the program has started.
    for _ in range(50):
        size = window_size()
        if struct.unpack("HHHH", size)[0] > 0:
            break
        time.sleep(0.1)
    note_environment(folder, environment, size)
    # A title of the user's own, which the game must leave as it found it.
    os.write(sys.stdout.fileno(), f"\033]2;{TITLE}\007".encode())
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(sys.stdin.fileno(), termios.TIOCSWINSZ, size)
        os.execvpe(program[0], program, environment)
    with open(os.path.join(folder, "game.pid"), "w") as out:
        out.write(f"{pid}\n")
    def follow_resize(*_):
        size = window_size()
        fcntl.ioctl(master, termios.TIOCSWINSZ, size)
        note_environment(folder, environment, size)

    signal.signal(signal.SIGWINCH, follow_resize)
    saved = termios.tcgetattr(sys.stdin.fileno())
    tty.setraw(sys.stdin.fileno())
    log = open(os.path.join(folder, "input.log"), "w")
    status = None
    try:
        while status is None:
            try:
                ready, _, _ = select.select([sys.stdin.fileno(), master], [], [], 0.1)
            except InterruptedError:
                continue
            if sys.stdin.fileno() in ready:
                data = os.read(sys.stdin.fileno(), 4096)
                log.write(f"{time.time():.3f} {data.hex()}\n")
                log.flush()
                os.write(master, data)
            if master in ready:
                try:
                    data = os.read(master, 65536)
                except OSError:
                    data = b""
                if data:
                    os.write(sys.stdout.fileno(), data)
            done, code = os.waitpid(pid, os.WNOHANG)
            if done:
                status = code
    finally:
        termios.tcsetattr(sys.stdin.fileno(), termios.TCSADRAIN, saved)
    with open(os.path.join(folder, "done"), "w") as out:
        out.write(f"{os.waitstatus_to_exitcode(status)}\n")
    # Long enough for the window's title to be read.
    time.sleep(3)


if __name__ == "__main__":
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    main()
