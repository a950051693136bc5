#!/usr/bin/python3
# The table of scripts/terminals.sh, from the folders its runs left: for each
# emulator its TERM and COLORTERM, the colours of the clue box and of a side
# box against the VGA's, what the game read of each key, whether the user's
# title came back, and the clue box's contrast under TERM=xterm.
#
# Usage: terminal-table.py WORK EMULATOR...
import os
import re
import subprocess
import sys

# The game screen, in cells from the top left (0-based): where the clue box's
# text and the penalty box's text stand, and their VGA colours.
REGIONS = {
    "clue": ((1, 6), (6, 29), ("#FFFFFF", "#AAAAAA")),
    "side": ((5, 6), (55, 73), ("#FFFFFF", "#0000AA")),
}


def read_pairs(path):
    values = {}
    if os.path.exists(path):
        for line in open(path):
            if "=" in line:
                key, value = line.rstrip("\n").split("=", 1)
                values[key] = value
    return values


def histogram(png, x, y, width, height):
    out = subprocess.run(
        ["convert", png, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-format", "%c",
         "histogram:info:-"], capture_output=True, text=True).stdout
    colours = []
    for line in out.splitlines():
        match = re.match(r"\s*(\d+):.*(#[0-9A-Fa-f]{6})", line)
        if match:
            colours.append((int(match.group(1)), match.group(2).upper()))
    return sorted(colours, reverse=True)


def luminance(colour):
    def channel(c):
        c = c / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def distance(a, b):
    return sum((int(a[i:i + 2], 16) - int(b[i:i + 2], 16)) ** 2 for i in (1, 3, 5))


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def text_area(png, left, top, width, height, rows, columns):
    """The emulator's cells inside its window, which may hold a menu bar, tabs
    and a scroll bar: the bounding box of the game's black, which fills every
    cell the screen leaves free, its left columns and right columns included."""
    # The cells left of the grid are black but for the slot numbers, wherever
    # the emulator's bars put them.
    black = histogram(png, left + int(width * 2 / columns), top + int(height * 11 / rows),
                      int(width * 16 / columns), int(height * 9 / rows))[0][1]
    out = subprocess.run(
        ["convert", png, "-crop", f"{width}x{height}+{left}+{top}", "+repage", "-alpha", "off",
         "-fill", "white", "-opaque", black, "-fill", "black", "+opaque", "white",
         # the strokes of black letters in a tab bar are no cells
         "-morphology", "Erode", "Square:3", "-bordercolor", "black", "-border", "1",
         "-format", "%@",
         "info:-"], capture_output=True, text=True).stdout
    match = re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", out.strip())
    if not match:
        return left, top, width, height
    w, h, x, y = (int(v) for v in match.groups())
    # the erosion took three pixels off each side
    return left + x - 4, top + y - 4, w + 6, h + 6


def region_colours(folder, region):
    env = read_pairs(os.path.join(folder, "env"))
    geometry = read_pairs(os.path.join(folder, "geometry"))
    png = os.path.join(folder, "screen.png")
    if not env or not geometry or not os.path.exists(png):
        return None
    rows, columns = int(env["ROWS"]), int(env["COLUMNS"])
    if rows < 25 or columns < 80:
        return None
    left, top, width, height = text_area(png, int(geometry["X"]), int(geometry["Y"]),
                                         int(geometry["WIDTH"]), int(geometry["HEIGHT"]), rows,
                                         columns)
    cell_w, cell_h = width / columns, height / rows
    origin_row, origin_column = (rows - 25) // 2, (columns - 80) // 2
    (row0, row1), (col0, col1), _ = REGIONS[region]
    x = left + int((origin_column + col0) * cell_w)
    y = top + int((origin_row + row0) * cell_h)
    w = int((col1 - col0 + 1) * cell_w)
    h = int((row1 - row0 + 1) * cell_h)
    colours = histogram(png, x, y, w, h)
    if len(colours) < 2:
        return None
    # The background fills most of it; of the letters' colours, which smoothed
    # edges blend into it, the one that stands out most from it is the text's.
    background = colours[0][1]
    letters = [c for count, c in colours[1:] if count >= colours[1][0] / 4]
    return max(letters, key=lambda c: distance(c, background)), background


def key_results(folder):
    pressed = []
    path = os.path.join(folder, "keys.log")
    if not os.path.exists(path):
        return []
    for line in open(path):
        time, key, expected = line.split()
        pressed.append([float(time), key, expected, []])
    decoded = os.path.join(folder, "decoded")
    if os.path.exists(decoded):
        for line in open(decoded):
            fields = line.split()
            time = float(fields[0])
            owner = None
            for entry in pressed:
                if entry[0] <= time:
                    owner = entry
            if owner is not None:
                owner[3].extend(k for k in fields[1:] if k != "-")
    return [(key, expected, " ".join(got) or "-") for _, key, expected, got in pressed]


def main():
    work, emulators = sys.argv[1], sys.argv[2:]
    header = ("emulator", "TERM", "COLORTERM", "clue fg/bg", "side fg/bg", "edit", "keypad",
              "NumLock", "Alt+Q", "title", "TERM=xterm clue")
    rows = []
    notes = []
    for name in emulators:
        keys = os.path.join(work, name, "keys")
        eight = os.path.join(work, name, "eight")
        if os.path.exists(os.path.join(keys, "failed")) or not os.path.exists(
                os.path.join(keys, "env")):
            rows.append((name, "did not start") + ("",) * (len(header) - 2))
            continue
        env = read_pairs(os.path.join(keys, "env"))
        cells = []
        for region in ("clue", "side"):
            found = region_colours(keys, region)
            wanted = REGIONS[region][2]
            if not found:
                cells.append("?")
            else:
                mark = "VGA" if found == wanted else "off"
                cells.append(f"{found[0]}/{found[1]} {mark}")
        results = key_results(keys)
        groups = {"edit": results[:10], "keypad": results[10:21], "NumLock": results[21:27],
                  "Alt+Q": results[27:28]}
        counts = []
        for group, entries in groups.items():
            good = sum(1 for _, expected, got in entries if got == expected)
            counts.append(f"{good}/{len(entries)}" if group != "Alt+Q" else
                          (entries[0][2] if entries else "?"))
            for key, expected, got in entries:
                if got != expected:
                    notes.append(f"{name}: {key} gave {got}, wanted {expected}")
        def title_of(file):
            path = os.path.join(keys, file)
            return open(path).read().strip() if os.path.exists(path) else "?"
        during, after = title_of("title-during"), title_of("title")
        # The probe's own title, with whatever the emulator adds to it.
        users = "rooster-probe" in after
        if "4711" in during:
            title_cell = "puzzle shown, given back" if users else "puzzle shown, not given back"
        elif "rooster-probe" in during:
            title_cell = "left alone" if users else "lost"
        else:
            title_cell = "not shown by the emulator"
        eight_clue = region_colours(eight, "clue")
        eight_cell = (f"{eight_clue[0]}/{eight_clue[1]} {contrast(*eight_clue):.2f}:1"
                      if eight_clue else "?")
        rows.append((name, env.get("TERM", "?"), env.get("COLORTERM", "") or "-", cells[0],
                     cells[1], *counts, title_cell, eight_cell))
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    for row in [header, tuple("-" * w for w in widths)] + rows:
        print(" | ".join(str(c).ljust(w) for c, w in zip(row, widths)).rstrip())
    if notes:
        print()
        for note in notes:
            print(note)


if __name__ == "__main__":
    main()
