"""What the browser tests share: headless chromium with the page served from
the web build's site folder, the screen read back through the page's read-only
state, keys sent as real key events through the page's own handlers, and the
renderer's picture of a screen for comparing pixels."""

import argparse
import os
import struct
import subprocess
import sys
import time
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

OPTIONS = None
UNITTEST_ARGUMENTS = []

PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
TICK = 1 / 18.2
MENU_PROMPT = "Kies een mogelijkheid"
ABORT_QUESTION = "Spel afbreken? (J/N)"
COMMAND_KEY_HELP = "║ [1]-[6] = Invoeren    ║"
# The answers the generator's own tests pin for puzzle 4711.
ANSWERS_OF_4711 = ["KAJAK", "REGIE", "TONEN", "KORST", "JAGEN", "KLEIN"]


def decode_png(data):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG format"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


class Page:
    """The page's state, read back as the test needs it."""

    def __init__(self, state):
        self.state = state
        self.cells = state["cells"]

    def text(self, row, column, length):
        start = (row - 1) * 80 + column - 1
        return bytes(cell & 0xFF for cell in self.cells[start:start + length]).decode("cp437")

    def row(self, row):
        return self.text(row, 1, 80)

    def contains(self, text):
        return any(text in self.row(row) for row in range(1, 26))

    def dump(self):
        return "\n".join(self.row(row) for row in range(1, 26)) + "\ncursor %s" % self.state["cursor"]


class ScreenReading:
    """The game's screen read back through the page's read-only state, and keys
    sent to it, for a test class whose self.browser is any of the engines'
    drivers: all it needs of one is evaluate() and key()."""

    # --- reading the page -------------------------------------------------

    def page(self):
        return Page(self.browser.evaluate("RoosterPage.state"))

    def wait_for_screen(self, condition, timeout=10):
        deadline = time.monotonic() + timeout
        page = None
        while time.monotonic() < deadline:
            try:
                page = self.page()
                if condition(page):
                    return page
            except RuntimeError:  # the page is still loading, or loading again
                pass
            time.sleep(0.01)
        self.fail("the screen never got there:\n" + (page.dump() if page else "(no page)"))

    def wait_for_text(self, text, row=None, column=None):
        if row is None:
            return self.wait_for_screen(lambda page: page.contains(text))
        return self.wait_for_screen(lambda page: page.text(row, column, len(text)) == text)

    def settle(self, timeout=10):
        """Waits until the program has sat waiting for a key, its screen unchanged, for a while."""
        deadline = time.monotonic() + timeout
        seen = None
        while time.monotonic() < deadline:
            time.sleep(0.1)
            try:
                state = self.page().state
            except RuntimeError:  # the page is still loading, or loading again
                continue
            now = (state["changes"], len(state["tones"]))
            if now == seen and not state["sleeping"] and not state["heldKeyEvents"]:
                return
            seen = now
        self.fail("the program never came to rest")

    def key(self, *names, modifiers=0):
        for name in names:
            self.browser.key(name, modifiers)

    # --- the game's own screens -------------------------------------------

    def start_game(self):
        self.key("1")
        page = self.wait_for_text(" 1. ", 2, 7)
        self.wait_for_text("Strafpunten :", 6, 58)
        self.settle()
        return page

    def open_slot(self, slot):
        self.key(str(slot))
        self.wait_for_screen(lambda page: page.state["cursor"]["visible"]
                             and page.state["cursor"]["row"] == 24)
        self.settle()

    def penalty_total(self):
        return self.page().text(7, 60, 5)

    @staticmethod
    def slot_letters(page, slot):
        across = slot <= 3
        line = 2 * ((slot - 1) % 3) + 1
        letters = ""
        for k in range(1, 6):
            grid_row, grid_column = (line, k) if across else (k, line)
            letters += page.text(2 * grid_row + 10, 4 * grid_column + 25, 1)
        return letters

    def rendered(self, page):
        """The renderer's picture of the page's screen: 400 rows of 720 palette indices."""
        cursor = page.state["cursor"]
        numbers = " ".join(str(cell) for cell in page.cells)
        numbers += " %d %d %d 1 1\n" % (cursor["row"], cursor["column"], cursor["visible"])
        out = subprocess.run(OPTIONS.render, input=numbers.encode(), capture_output=True,
                             check=True, timeout=60).stdout.decode().split()
        self.assertEqual(len(out), 400)
        return [[int(c, 16) for c in line] for line in out]


class PageTest(ScreenReading, unittest.TestCase):
    """One chromium for the test class, with the page freshly loaded at the
    menu, its stored choices forgotten, for every test."""

    @classmethod
    def setUpClass(cls):
        cls.site = browser.Site(OPTIONS.site)
        cls.browser = browser.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()

    def setUp(self):
        self.view(800, 600)
        self.browser.navigate(self.site.url)
        self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
        # What an earlier test chose (no sound, black and white) is forgotten.
        if self.browser.evaluate("localStorage.length"):
            self.browser.evaluate("localStorage.clear()")
            self.browser.navigate(self.site.url)
            self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))

    def view(self, width, height, ratio=1, touch=False):
        self.browser.send("Emulation.setTouchEmulationEnabled",
                          {"enabled": touch, "maxTouchPoints": 5 if touch else 1})
        self.browser.send("Emulation.setDeviceMetricsOverride",
                          {"width": width, "height": height, "deviceScaleFactor": ratio,
                           "mobile": touch})

    # --- the page's own controls -------------------------------------------

    def click(self, label):
        """A real mouse click in the middle of the button with that label."""
        x, y = self.browser.evaluate(
            "(() => { const b = [...document.querySelectorAll('#controls button')]"
            ".find((b) => b.textContent === %r); const r = b.getBoundingClientRect();"
            " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % label)
        for kind in ("mousePressed", "mouseReleased"):
            self.browser.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                           "button": "left", "clickCount": 1})

    def tap(self, label):
        """A finger on the button with that label, and off again."""
        x, y = self.browser.evaluate(
            "(() => { const b = [...document.querySelectorAll('#controls button')]"
            ".find((b) => b.textContent === %r); const r = b.getBoundingClientRect();"
            " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % label)
        self.browser.send("Input.dispatchTouchEvent",
                          {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.browser.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def button_names(self):
        """Each visible button's label and the name a screen reader gives it."""
        return dict(self.browser.evaluate(
            "[...document.querySelectorAll('#controls button')].filter((b) => b.offsetParent)"
            ".map((b) => [b.textContent, b.getAttribute('aria-label') || b.textContent])"))


def parse_options(add_options=None):
    """The options every browser test takes, and those add_options(parser)
    adds; what is left is unittest's."""
    global OPTIONS, UNITTEST_ARGUMENTS
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True, help="the folder the web build serves")
    parser.add_argument("--render", action="append", required=True,
                        help="the renderer's command line, one argument each time")
    if add_options:
        add_options(parser)
    OPTIONS, UNITTEST_ARGUMENTS = parser.parse_known_args()


def run_tests():
    """The calling file's tests, and the exit with their status."""
    unittest.main(module="__main__", argv=[sys.argv[0]] + UNITTEST_ARGUMENTS, verbosity=2)


def main():
    parse_options()
    run_tests()
