"""The game in headless chromium: keys sent as real key events through the
page's own handlers, the screen read back through the page's read-only state
and, once, from a screenshot compared pixel for pixel with the renderer's
picture of the same cells."""

import argparse
import base64
import datetime
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

OPTIONS = None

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


class BrowserGame(unittest.TestCase):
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

    # --- reading the page -------------------------------------------------

    def page(self):
        return Page(self.browser.evaluate("RoosterPage.state"))

    def wait_for_screen(self, condition, timeout=10):
        deadline = time.monotonic() + timeout
        page = None
        while time.monotonic() < deadline:
            try:
                page = self.page()
            except RuntimeError:  # the page is still loading
                page = None
            if page and condition(page):
                return page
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
            state = self.page().state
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

    # --- the tests --------------------------------------------------------

    def test_title_screen_and_menu_are_drawn_as_the_renderer_draws_them(self):
        page = self.page()
        self.assertIn("Een Nederlands woordspel", page.row(24))
        for item in ("1. Rooster-raadselspelen spelen", "2. Instrukties", "9. Einde programma"):
            self.assertTrue(page.contains(item), page.dump())
        self.assertEqual(page.text(1, 1, 3), "░░░")
        self.settle()
        page = self.page()
        expected = self.rendered(page)
        for width, height, scale in ((800, 600, 1), (1600, 1000, 2)):
            with self.subTest(scale=scale):
                self.browser.send("Emulation.setDeviceMetricsOverride",
                                  {"width": width, "height": height, "deviceScaleFactor": 1,
                                   "mobile": False})
                rect = self.browser.wait_for(
                    "(() => { const r = document.getElementById('screen')"
                    ".getBoundingClientRect(); return r.width === 720 * %d ? "
                    "[r.x, r.y, r.width, r.height] : null; })()" % scale)
                x, y, w, h = rect
                self.assertEqual((x, w), ((width - w) // 2, 720 * scale), "not centred")
                shot_width, shot_height, rows = browser_png = decode_png(
                    self.browser.screenshot(x, y, w, h))
                del browser_png
                self.assertEqual((shot_width, shot_height), (720 * scale, 400 * scale))
                wrong = []
                for py in range(400 * scale):
                    for px in range(720 * scale):
                        want = PALETTE[expected[py // scale][px // scale]]
                        r, g, b = rows[py][px]
                        if (r << 16 | g << 8 | b) != want:
                            wrong.append((px, py))
                self.assertEqual(wrong[:10], [], "%d pixels differ" % len(wrong))

    def rendered(self, page):
        cursor = page.state["cursor"]
        numbers = " ".join(str(cell) for cell in page.cells)
        numbers += " %d %d %d 1 1\n" % (cursor["row"], cursor["column"], cursor["visible"])
        out = subprocess.run(OPTIONS.render, input=numbers.encode(), capture_output=True,
                             check=True, timeout=60).stdout.decode().split()
        self.assertEqual(len(out), 400)
        return [[int(c, 16) for c in line] for line in out]

    def test_instructions_turn_with_page_down_and_esc_leads_back_to_the_menu(self):
        self.key("2")
        first = self.wait_for_text("INSTRUKTIES ROOSTERRAADSELSPELEN")
        self.key("PgDn")
        second = self.wait_for_screen(lambda page: page.dump() != first.dump()
                                      and "[Esc] Hoofdmenu" in page.dump())
        self.assertNotIn("ALGEMEEN", second.dump())
        self.key("PgUp")
        self.wait_for_screen(lambda page: page.dump() == first.dump())
        self.key("Esc")
        self.wait_for_text(MENU_PROMPT)

    def test_a_whole_game_typed_checked_revealed_and_solved(self):
        self.start_game()
        self.assertEqual(self.penalty_total(), "    0")

        # A wrong word typed into slot 1, then a check: marks and the sweep of tones.
        self.open_slot(1)
        self.key(*"QQQQQ")
        self.key("Enter")
        self.wait_for_screen(lambda page: self.slot_letters(page, 1) == "QQQQQ")
        self.settle()
        tones_before = len(self.page().state["tones"])
        self.key("F9")
        page = self.wait_for_text("Fouten:", 11, 54)
        self.assertTrue(page.contains("Strafpunten erbij:"), page.dump())
        fault_points = int(page.text(12, 72, 3))
        self.assertGreater(fault_points, 0)
        marks = sum(1 for row in range(12, 21) for column in range(29, 50)
                    if page.cells[(row - 1) * 80 + column - 1] & 0xFF == 0xDC)
        self.assertGreater(marks, 0, page.dump())  # the empty cells are marked
        self.wait_for_text("   Druk op een toets   ", 18, 53)
        sweep = self.page().state["tones"][tones_before:]
        self.assertEqual([tone["frequency"] for tone in sweep], list(range(700, 40, -10)))
        self.assert_back_to_back(sweep, 0.3)
        self.key(" ")
        self.wait_for_text(COMMAND_KEY_HELP, 17, 52)
        self.settle()

        # Every word revealed: 25 points each on top of the check's.
        for slot in range(1, 7):
            with self.subTest(slot=slot):
                self.open_slot(slot)
                self.key("?")
                page = self.wait_for_text("Oplossing: ", 11, 54)
                answer = page.text(11, 65, 5)
                self.wait_for_text(COMMAND_KEY_HELP, 17, 52)
                self.settle()
                self.assertEqual(self.slot_letters(self.page(), slot), answer)
                self.assertEqual(int(self.penalty_total()), fault_points + 25 * slot)

        total = fault_points + 150
        tones_before = len(self.page().state["tones"])
        self.key("F9")
        self.wait_for_text("GOED")
        self.wait_for_text("   Druk op een toets   ", 18, 53)
        melody = self.page().state["tones"][tones_before:]
        self.assertEqual([tone["frequency"] for tone in melody], [300, 500, 700, 500] * 10 + [300])
        self.assert_back_to_back(melody, 0.5)
        self.assertEqual(int(self.penalty_total()), total)
        self.key(" ")
        page = self.wait_for_text("D E   O P L O S S I N G   I S   K O R R E K T   ! ! !", 15, 15)
        self.assertEqual(page.text(17, 32, 17), "Strafpunten : %3d" % total, page.dump())
        self.key("x")
        page = self.wait_for_text(MENU_PROMPT)
        self.assertFalse(page.contains("K O R R E K T"))

    def assert_back_to_back(self, tones, ticks):
        self.assertTrue(all(tone["start"] is not None for tone in tones), tones[:3])
        for earlier, later in zip(tones, tones[1:]):
            self.assertAlmostEqual(earlier["seconds"], ticks * TICK, places=9)
            # Within one sample at 48 kHz of the end of the one before.
            self.assertLess(abs(later["start"] - (earlier["start"] + earlier["seconds"])), 1 / 48000)

    def test_esc_in_a_game_asks_and_j_abandons_it(self):
        self.start_game()
        self.key("Esc")
        self.wait_for_text(ABORT_QUESTION, 13, 30)
        self.key("J")
        page = self.wait_for_text(MENU_PROMPT)
        self.assertFalse(page.contains("Strafpunten"))

    def test_a_wrong_key_at_the_menu_beeps_200_hz_for_2_ticks(self):
        self.settle()
        for keys in (("x",), ("9",)):
            with self.subTest(keys=keys):
                before = len(self.page().state["tones"])
                if keys == ("9",):  # Alt+9 is no 9: a beep, and the program goes on
                    self.key("9", modifiers=browser.Browser.ALT)
                else:
                    self.key(*keys)
                page = self.wait_for_screen(lambda page: len(page.state["tones"]) > before)
                tone = page.state["tones"][before]
                self.assertEqual(tone["frequency"], 200)
                self.assertAlmostEqual(tone["seconds"], 2 * TICK, places=9)
                self.assertIsNotNone(tone["start"], "not scheduled in Web Audio")
                self.assertFalse(page.state["ended"])
                self.assertTrue(page.contains(MENU_PROMPT))

    def test_the_page_keeps_only_the_recent_tones(self):
        self.settle()
        self.browser.evaluate("for (let i = 0; i < 1200; ++i) RoosterPage.tone(100 + i, 0.001)")
        tones = self.page().state["tones"]
        self.assertEqual(len(tones), 1000)
        self.assertEqual(tones[-1]["frequency"], 1299, "not the newest ones")

    def test_nine_ends_the_program_on_a_black_screen_with_a_new_start_offered(self):
        self.key("9")
        page = self.wait_for_screen(lambda page: page.state["ended"])
        self.assertEqual(set(page.cells), {0x0720}, "not a cleared screen in 7 on 0")
        self.assertTrue(self.browser.evaluate(
            "!document.getElementById('end').hidden && "
            "document.getElementById('restart').textContent === 'Opnieuw beginnen'"))
        self.browser.evaluate("document.getElementById('restart').click()")
        self.wait_for_screen(lambda page: not page.state["ended"] and page.contains(MENU_PROMPT))

    def test_the_games_keys_stay_on_the_page_and_ctrl_shortcuts_stay_the_browsers(self):
        self.browser.evaluate(
            "window.stayed = true; window.prevented = [];"
            "window.addEventListener('keydown', (e) => prevented.push([e.key, e.defaultPrevented]))")
        self.settle()
        state = self.page().state
        frames, tones = state["frames"], len(state["tones"])
        b = browser.Browser
        keys = (("Backspace", 0), ("F5", 0), ("Tab", 0), ("PgDn", 0), ("F1", 0), ("a", b.CTRL),
                ("l", b.CTRL))
        for name, modifiers in keys:
            self.key(name, modifiers=modifiers)
        self.wait_for_screen(lambda page: self.browser.evaluate("window.prevented.length")
                             == len(keys) and page.state["heldKeyEvents"] == 0
                             and len(page.state["tones"]) >= tones + 5)
        self.assertTrue(self.browser.evaluate("window.stayed === true"), "the page was left")
        self.assertEqual(self.browser.evaluate("location.href"), self.site.url)
        prevented = dict(self.browser.evaluate("window.prevented"))
        self.assertEqual(prevented, {"Backspace": True, "F5": True, "Tab": True, "PageDown": True,
                                     "F1": True, "a": False, "l": False})
        page = self.page()
        self.assertTrue(page.contains(MENU_PROMPT))
        self.assertEqual(page.state["frames"], frames)  # the menu rejects them all with a beep
        self.assertGreaterEqual(len(page.state["tones"]), tones + 5)

    def click(self, label):
        """A real mouse click in the middle of the button with that label."""
        x, y = self.browser.evaluate(
            "(() => { const b = [...document.querySelectorAll('#controls button')]"
            ".find((b) => b.textContent === %r); const r = b.getBoundingClientRect();"
            " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % label)
        for kind in ("mousePressed", "mouseReleased"):
            self.browser.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                           "button": "left", "clickCount": 1})

    def test_the_buttons_and_the_on_screen_keyboard_give_the_games_keys(self):
        self.start_game()
        self.browser.evaluate("document.getElementById('typing').focus()")
        self.browser.send("Input.insertText", {"text": "3"})
        self.wait_for_screen(lambda page: page.state["cursor"]["visible"])
        self.settle()
        self.browser.send("Input.insertText", {"text": "zëb"})
        page = self.wait_for_screen(lambda page: page.text(24, 9, 1) == "B")
        self.assertEqual(page.text(24, 7, 1), "Z")
        self.assertEqual(page.cells[23 * 80 + 7] & 0xFF, 137)  # ë in code page 437
        self.settle()
        self.click("Esc")
        self.wait_for_text(ABORT_QUESTION)
        self.browser.send("Input.insertText", {"text": "n"})
        self.wait_for_screen(lambda page: not page.contains(ABORT_QUESTION))
        self.settle()
        self.click("Enter")
        self.wait_for_screen(lambda page: self.slot_letters(page, 3).startswith("Z"))
        self.settle()
        self.click("F9")
        self.wait_for_text("Fouten:", 11, 54)
        self.assertEqual(self.browser.evaluate("document.activeElement.id"), "typing",
                         "a button took the focus from the keyboard field")

    def test_idle_at_the_menu_the_program_never_wakes(self):
        self.settle()
        before = self.page().state
        time.sleep(1.0)
        after = self.page().state
        self.assertTrue(after["waitingForKey"])
        self.assertEqual(after["waits"], before["waits"], "the program woke while nothing happened")
        self.assertEqual(after["frames"], before["frames"])

    def test_the_cursor_keeps_blinking_while_the_program_waits_for_a_key(self):
        self.start_game()
        self.open_slot(1)
        before = self.page().state
        after = self.wait_for_screen(lambda page: page.state["frames"] >= before["frames"] + 6).state
        self.assertEqual(after["changes"], before["changes"])
        # The cursor changes phase every 8 frames of 70 Hz, 8.75 times a
        # second, and no frame comes between.
        seconds = (after["lastFrameTime"] - before["lastFrameTime"]) / 1000
        self.assertLessEqual(after["frames"] - before["frames"], seconds * 8.75 + 2)

    def test_the_page_is_dutch_with_a_title_and_an_icon_and_fetches_nothing_else(self):
        self.assertEqual(self.browser.evaluate("document.documentElement.lang"), "nl")
        self.assertEqual(self.browser.evaluate("document.title"), "Rooster Raadselspel")
        self.assertTrue(self.browser.evaluate(
            "document.querySelector('link[rel=icon]').href.startsWith('data:image/svg+xml')"))
        resources = self.browser.evaluate(
            "performance.getEntriesByType('resource').map((e) => e.name)")
        for name in resources:
            self.assertTrue(name.startswith(self.site.url), name)

    # --- the page around the screen --------------------------------------

    # Width and height in CSS pixels, device pixels per CSS pixel, touch.
    VIEWPORTS = (
        (390, 844, 3, True),     # a phone upright
        (844, 390, 3, True),     # the phone on its side
        (1366, 768, 1, False),   # a laptop
        (1920, 1080, 1, False),
        (683, 384, 2, False),    # the laptop at 200 % zoom
        (800, 600, 1, False),
        (320, 480, 2, True),
    )

    MEASURE = """(() => {
      const box = (e) => { const r = e.getBoundingClientRect();
                           return [r.x, r.y, r.width, r.height]; };
      const screen = document.getElementById('screen');
      const buttons = [...document.querySelectorAll('#controls button')]
          .filter((b) => b.offsetParent !== null);
      // Every VGA pixel one block of whole canvas pixels of one colour.
      const k = screen.width / 720;
      const data = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
      let uneven = 0;
      for (let y = 0; y < 400; y++) for (let x = 0; x < 720; x++) {
        const first = ((y * k) * screen.width + x * k) * 4;
        for (let dy = 0; dy < k; dy++) for (let dx = 0; dx < k; dx++) {
          const at = (((y * k + dy) * screen.width) + x * k + dx) * 4;
          if (data[at] !== data[first] || data[at + 1] !== data[first + 1]
              || data[at + 2] !== data[first + 2]) uneven++;
        }
      }
      return { screen: box(screen), controls: box(document.getElementById('controls')),
               buttons: buttons.map((b) => [b.textContent].concat(box(b))),
               overflowing: buttons.filter((b) => b.scrollWidth > b.clientWidth
                                              || b.scrollHeight > b.clientHeight)
                                   .map((b) => b.textContent),
               canvasWidth: screen.width, rendering: getComputedStyle(screen).imageRendering,
               ratio: devicePixelRatio, width: innerWidth, height: innerHeight,
               scrollWidth: document.documentElement.scrollWidth,
               scrollHeight: document.documentElement.scrollHeight, uneven: uneven };
    })()"""

    def test_the_screen_fills_its_room_at_every_viewport_with_even_strokes(self):
        for width, height, ratio, touch in self.VIEWPORTS:
            with self.subTest(viewport=(width, height, ratio)):
                self.view(width, height, ratio, touch)
                self.browser.navigate(self.site.url)
                self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
                m = self.browser.evaluate(self.MEASURE)
                x, y, w, h = m["screen"]
                cx, cy, cw, ch = m["controls"]
                self.assertEqual((m["width"], m["height"], m["ratio"]), (width, height, ratio))
                self.assertLessEqual((m["scrollWidth"], m["scrollHeight"]), (width, height),
                                     "the page scrolls")
                self.assertAlmostEqual(w / h, 720 / 400, delta=0.01)
                self.assertTrue(x >= 0 and y >= 0 and x + w <= width + 0.01
                                and y + h <= height + 0.01, m["screen"])
                beside = cx >= x + w - 0.5
                room = (width - cw, height) if beside else (width, height - ch)
                share = max(w / room[0], h / room[1])
                self.assertGreaterEqual(share, 0.9, (m, room))
                self.assertEqual(m["overflowing"], [], "labels that do not fit their buttons")
                for label, bx, by, bw, bh in m["buttons"]:
                    self.assertGreaterEqual((bw, bh), (44, 44), label)
                    self.assertGreaterEqual(min(bw, bh), 44, label)
                    self.assertFalse(bx < x + w and bx + bw > x and by < y + h and by + bh > y,
                                     "%s lies over the screen" % label)
                    self.assertTrue(bx >= 0 and by >= 0 and bx + bw <= width + 0.01
                                    and by + bh <= height + 0.01, "%s is cut off" % label)
                device = w * ratio / 720  # device pixels per VGA pixel
                if m["rendering"] == "pixelated":
                    self.assertAlmostEqual(device, round(device), places=6)
                    self.assertEqual(m["canvasWidth"], 720)
                else:
                    self.assertEqual(m["canvasWidth"], 720 * (int(device) + 1))
                    self.assertNotEqual(m["rendering"], "pixelated")
                self.assertEqual(m["uneven"], 0)
                if (width, height) == (390, 844):
                    self.assertGreaterEqual(w, 370)
                if (width, height) == (844, 390):
                    self.assertTrue(beside, "the buttons are not beside the screen")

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

    def test_on_a_touch_screen_buttons_give_the_digits_and_j_and_n(self):
        names = self.button_names()
        for label in ("1", "9", "J", "N", "Toetsenbord"):
            self.assertNotIn(label, names, "touch buttons without a touch screen")
        self.view(390, 844, 3, touch=True)
        self.browser.navigate(self.site.url)
        self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
        names = self.button_names()
        for label in ("1", "2", "3", "4", "5", "6", "9", "J", "N", "Toetsenbord"):
            self.assertIn(label, names)
        described = {"Home": "verlaat", "Enter": "invoeren", "?": "spieken",
                     "F9": "kontroleren", "Esc": "afbreken", "J": "ja", "N": "nee"}
        for label, word in described.items():
            self.assertTrue(names[label].startswith(label + ":"), names[label])
            self.assertIn(word, names[label].lower())
        self.assertEqual(self.browser.evaluate("document.getElementById('typing').inputMode"),
                         "numeric")
        self.tap("1")
        self.wait_for_text("Strafpunten :", 6, 58)
        self.settle()
        self.tap("4")
        self.wait_for_screen(lambda page: page.state["cursor"]["visible"])
        self.assertEqual(self.browser.evaluate("document.getElementById('typing').inputMode"),
                         "text")
        self.settle()
        self.tap("Esc")
        self.wait_for_text(ABORT_QUESTION)
        self.settle()
        self.tap("N")
        self.wait_for_screen(lambda page: not page.contains(ABORT_QUESTION))
        self.settle()
        self.tap("Esc")
        self.wait_for_text(ABORT_QUESTION)
        self.settle()
        self.tap("J")
        self.wait_for_text(MENU_PROMPT)
        self.settle()
        self.tap("9")
        self.wait_for_screen(lambda page: page.state["ended"])

    def compose(self, *steps):
        for text in steps:
            self.browser.send("Input.imeSetComposition",
                              {"text": text, "selectionStart": len(text),
                               "selectionEnd": len(text)})

    def test_composed_text_from_an_on_screen_keyboard_arrives_once_per_letter(self):
        self.start_game()
        self.browser.evaluate("document.getElementById('typing').focus()")
        self.browser.send("Input.insertText", {"text": "2"})
        self.wait_for_screen(lambda page: page.state["cursor"]["visible"])
        self.settle()
        self.compose("k", "ka", "kar", "karp")
        self.wait_for_text("KARP", 24, 7)
        self.browser.send("Input.insertText", {"text": "karp"})  # the word committed
        self.settle()
        self.assertEqual(self.page().text(24, 7, 5), "KARP ")
        self.key("Enter")
        self.wait_for_screen(lambda page: self.slot_letters(page, 2) == "KARP ")
        self.settle()
        # A keyboard that corrects its word as it goes: what it takes back is
        # taken back, what it commits in the end is what stands.
        self.browser.send("Input.insertText", {"text": "5"})
        self.wait_for_screen(lambda page: page.state["cursor"]["visible"])
        self.settle()
        self.compose("b", "ba", "bo")
        self.browser.send("Input.insertText", {"text": "bot"})
        self.settle()
        self.assertEqual(self.page().text(24, 7, 5), "BOT  ")
        self.assertEqual(self.browser.evaluate("document.getElementById('typing').value"), "")

    def reader_texts(self):
        """The names of the text a screen reader finds on the page."""
        tree = self.browser.send("Accessibility.getFullAXTree")["nodes"]
        return [node["name"]["value"] for node in tree if not node.get("ignored")
                and node["role"]["value"] == "StaticText"]

    def announced(self):
        return self.browser.evaluate(
            "[...document.getElementById('announce').children]"
            ".map((e) => e.textContent.replace(/\\u00a0$/, ''))")

    def test_a_screen_reader_reads_the_screen_and_hears_what_changes(self):
        texts = self.reader_texts()
        for item in ("1. Rooster-raadselspelen spelen", "2. Instrukties", "9. Einde programma"):
            self.assertIn(item, texts)
        document = self.browser.send("DOM.getDocument")["root"]["nodeId"]
        canvas = self.browser.send("DOM.querySelector",
                                   {"nodeId": document, "selector": "#screen"})["nodeId"]
        node = self.browser.send("Accessibility.getPartialAXTree",
                                 {"nodeId": canvas, "fetchRelatives": False})["nodes"][0]
        self.assertTrue(node.get("ignored"), "the canvas is in the accessibility tree")
        self.assertLessEqual(self.browser.evaluate(
            "(() => { const r = document.getElementById('text').getBoundingClientRect();"
            " return r.width * r.height; })()"), 1, "a sighted player sees the text layer")

        page = self.start_game()
        texts = self.reader_texts()
        for slot in range(1, 7):
            clue = " ".join(page.text(slot + 1, 8, 40).split())
            self.assertTrue(any(clue in text for text in texts), (clue, texts))
        self.assertTrue(any("Strafpunten" in text for text in texts), texts)
        self.assertLessEqual(len(self.announced()), 9, "a whole new screen was announced")

        self.open_slot(1)
        self.key("k")
        page = self.wait_for_text("K", 24, 7)
        self.settle()
        row = self.page().state["rows"][23]
        self.assertTrue(row.startswith("K "), row)
        self.assertEqual(self.announced(), [row])

        self.key("Enter")
        self.settle()
        self.key("F9")
        self.wait_for_text("   Druk op een toets   ", 18, 53)
        self.settle()
        self.assertTrue(any(line.startswith("Fouten:") for line in self.announced()),
                        self.announced())

        # The marks blink; the reader hears nothing of it.
        before = self.page().state
        heard = self.announced()
        after = self.wait_for_screen(
            lambda page: page.state["frames"] >= before["frames"] + 4).state
        self.assertEqual(after["changes"], before["changes"])
        self.assertEqual(after["announcements"], before["announcements"])
        self.assertEqual(self.announced(), heard)

        # The whole screen on request, by key and by button; the game hears neither.
        whole = [row for row in self.page().state["rows"] if row]
        def enter_on_the_focused_button():  # as a screen reader's focus mode does
            self.browser.evaluate("document.getElementById('readscreen').focus()")
            self.key("Enter")

        for ask in (lambda: self.key("Enter", modifiers=browser.Browser.CTRL),
                    lambda: self.click("Scherm voorlezen"), enter_on_the_focused_button):
            count = self.page().state["announcements"]
            ask()
            self.wait_for_screen(lambda page: page.state["announcements"] == count + 1)
            self.assertEqual(self.announced(), whole)
        self.settle()
        self.assertTrue(self.page().contains("Druk op een toets"), "the game took a key")

    def test_sound_can_be_turned_off_and_stays_off(self):
        def beep_played():
            before = len(self.page().state["tones"])
            self.key("x")
            page = self.wait_for_screen(lambda page: len(page.state["tones"]) > before)
            return page.state["tones"][before]["start"] is not None

        self.settle()
        self.assertTrue(beep_played())
        self.click("Geluid uit")
        self.assertFalse(beep_played(), "a tone was played")
        self.assertEqual(self.browser.evaluate("localStorage.getItem('rooster.geluid')"), "uit")
        self.browser.navigate(self.site.url)
        self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
        self.settle()
        self.assertIn("Geluid aan", self.button_names())
        self.assertFalse(beep_played(), "a tone was played after the page came back")
        self.click("Geluid aan")
        self.assertTrue(beep_played())
        self.assertIn("Geluid uit", self.button_names())

    def test_black_and_white_by_button_is_kept_and_by_address_too(self):
        # The menu in pair 3: white on cyan in colour, white on black without.
        colour, mono = 0x3F, 0x0F

        def menu_attribute():
            page = self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
            return page.cells[(15 - 1) * 80 + 27 - 1] >> 8

        def pressed():
            return self.browser.evaluate(
                "document.getElementById('mono').getAttribute('aria-pressed')")

        self.assertEqual((menu_attribute(), pressed()), (colour, "false"))
        self.click("Zwart-wit")
        self.wait_for_screen(lambda page: self.browser.evaluate("location.search") == "?mono")
        self.assertEqual((menu_attribute(), pressed()), (mono, "true"))
        self.browser.navigate(self.site.url)  # kept without the address saying so
        self.wait_for_screen(lambda page: self.browser.evaluate("location.search") == "")
        self.assertEqual(menu_attribute(), mono)
        self.click("Zwart-wit")
        self.wait_for_screen(lambda page: self.browser.evaluate("RoosterPage.monochrome") is False
                             and page.contains(MENU_PROMPT))
        self.assertEqual((menu_attribute(), pressed()), (colour, "false"))
        self.browser.navigate(self.site.url + "?mono")
        self.wait_for_screen(lambda page: self.browser.evaluate("location.search") == "?mono")
        self.assertEqual(menu_attribute(), mono)

    def test_the_page_describes_itself_and_can_be_installed(self):
        head = self.browser.evaluate(
            "[...document.querySelectorAll('meta[name], link[rel]')]"
            ".map((e) => [e.name || e.rel, e.content || e.getAttribute('href')])")
        head = dict(head)
        self.assertIn("kruiswoordspel", head["description"])
        self.assertEqual(head["theme-color"], "#0000AA")
        self.assertEqual(head["apple-touch-icon"], "icon-192.png")
        manifest = self.browser.evaluate("fetch('manifest.webmanifest').then((r) => r.json())")
        self.assertEqual((manifest["name"], manifest["lang"], manifest["display"]),
                         ("Rooster Raadselspel", "nl", "standalone"))
        self.assertEqual(manifest["theme_color"], "#0000AA")
        for icon in manifest["icons"]:
            size = self.browser.evaluate(
                "fetch(%r).then((r) => r.blob()).then(createImageBitmap)"
                ".then((b) => b.width + 'x' + b.height)" % icon["src"])
            self.assertEqual(size, icon["sizes"])
        self.assertEqual({icon["sizes"] for icon in manifest["icons"]}, {"192x192", "512x512"})
        self.browser.wait_for("navigator.serviceWorker.controller !== null")
        errors = self.browser.send("Page.getInstallabilityErrors")["installabilityErrors"]
        self.assertEqual(errors, [])

    # --- numbered puzzles, the puzzle of the day, sharing, the record ---

    def puzzles(self, expression):
        """A value of RoosterPuzzles.state, waited for while the page (re)loads."""
        return self.browser.wait_for(
            "typeof RoosterPuzzles === 'undefined' ? null : (%s)" % expression)

    def open_address(self, hash_part):
        self.browser.navigate(self.site.url + hash_part)
        self.puzzles("location.hash === %r && RoosterPuzzles.state" % hash_part)
        self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
        self.settle()

    def reveal_all(self):
        answers = []
        for slot in range(1, 7):
            self.open_slot(slot)
            self.key("?")
            answers.append(self.wait_for_text("Oplossing: ", 11, 54).text(11, 65, 5))
            self.wait_for_text(COMMAND_KEY_HELP, 17, 52)
            self.settle()
        return answers

    def test_a_numbered_address_plays_that_puzzle_first_shares_it_and_keeps_it(self):
        self.browser.evaluate("localStorage.clear()")
        self.open_address("#puzzel=4711")
        self.start_game()
        self.assertEqual(self.puzzles("RoosterPuzzles.state.number"), 4711)
        self.assertEqual(self.browser.evaluate("document.title"),
                         "Rooster Raadselspel \u2013 puzzel 4711")
        self.assertEqual(self.browser.evaluate(
            "document.getElementById('puzzle-number').textContent"), "Puzzel 4711")
        self.assertTrue(self.browser.evaluate("document.getElementById('puzzle-share').hidden"),
                        "nothing to share before the puzzle is solved")
        self.assertEqual(self.reveal_all(), ANSWERS_OF_4711)
        self.key("F9")
        self.wait_for_text("   Druk op een toets   ", 18, 53)
        self.settle()
        self.key(" ")
        self.wait_for_text("Strafpunten : 150", 17, 32)
        self.settle()
        self.key("x")
        self.wait_for_text(MENU_PROMPT)

        self.puzzles("!document.getElementById('puzzle-share').hidden")
        self.click("Delen")
        shared = self.puzzles("RoosterPuzzles.state.shared")
        self.assertEqual(shared, "Rooster Raadselspel, puzzel 4711: opgelost met 150 strafpunten, "
                         "6 keer gespiekt, 1 keer gecontroleerd. %s#puzzel=4711" % self.site.url)
        for answer in ANSWERS_OF_4711:
            self.assertNotIn(answer, shared.upper())
        self.assertIn(self.puzzles("RoosterPuzzles.state.sharedBy"), ("share", "clipboard", "shown"))

        record = self.browser.evaluate("localStorage.getItem('rooster.uitslagen')")
        self.assertRegex(record, r"^\S+Z puzzel=4711 opgelost=ja strafpunten=150 gespiekt=6 "
                                 r"gecontroleerd=1\n$")
        summary = self.puzzles("RoosterPuzzles.state.summary")
        self.assertIn("Gespeeld: 1, opgelost: 1\n", summary)
        self.assertIn("puzzel 4711    opgelost   150 strafpunten", summary)
        self.assertEqual(self.browser.evaluate(
            "document.getElementById('puzzle-results-text').textContent"), summary)

        # A reload keeps the number: the first game is that puzzle again.
        self.browser.send("Page.reload")
        self.puzzles("RoosterPuzzles.state.summary.includes('Gespeeld: 1,')")
        self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
        self.settle()
        self.start_game()
        self.assertEqual(self.puzzles("RoosterPuzzles.state.number"), 4711)

    def test_the_puzzle_of_the_day_button_puts_todays_number_in_the_address(self):
        try:
            from zoneinfo import ZoneInfo
            amsterdam = ZoneInfo("Europe/Amsterdam")
        except Exception:  # no time-zone data on this machine to check against
            self.skipTest("no time-zone data for Europe/Amsterdam")
        day = datetime.datetime.now(amsterdam).date()
        today = (day - datetime.date(2025, 1, 1)).days + 1
        self.browser.evaluate("localStorage.clear()")
        self.assertEqual(self.puzzles("RoosterPuzzles.state.today"), today)
        self.click("Puzzel van de dag")
        self.puzzles("location.hash === '#puzzel=%d' && RoosterPuzzles.state.addressNumber" % today)
        self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
        self.settle()
        self.start_game()
        self.assertEqual(self.puzzles("RoosterPuzzles.state.number"), today)

    def test_the_dutch_calendar_of_the_page_follows_the_summer_time_rule(self):
        cases = [  # (UTC, puzzle of the day)
            ("2026-03-28T22:59:59Z", 452), ("2026-03-28T23:00:00Z", 453),
            ("2026-10-24T21:59:59Z", 662), ("2026-10-24T22:00:00Z", 663),
            ("2026-12-24T22:59:59Z", 723), ("2026-12-24T23:00:00Z", 724),
            ("2025-01-01T00:00:00Z", 1),
        ]
        # The calendar is the program's: asked for once it has loaded.
        self.puzzles("typeof Module !== 'undefined' && !!Module._rooster_puzzle_of_the_day")
        for utc, number in cases:
            with self.subTest(utc=utc):
                self.assertEqual(self.puzzles(
                    "RoosterPuzzles.puzzleOfTheDay(Date.parse(%r)) || -1" % utc), number)
        self.assertEqual(self.puzzles(
            "RoosterPuzzles.puzzleOfTheDay(Date.parse('2024-12-31T22:59:59Z')) === 0"), True)

    def test_the_print_button_prints_the_numbered_puzzle_on_two_a4_sheets(self):
        self.assertTrue(self.browser.evaluate("document.getElementById('puzzle-print').hidden"),
                        "no numbered puzzle yet, nothing to print")
        self.open_address("#puzzel=4711")
        self.start_game()
        self.puzzles("!document.getElementById('puzzle-print').hidden")
        self.click("Afdrukken")
        sheet = self.puzzles("RoosterPuzzles.state.printedSheet")
        self.assertEqual(self.browser.evaluate(
            "document.getElementById('puzzle-sheet').srcdoc"), sheet)
        self.assertIn("<p class=\"puzzel\">Puzzel 4711</p>", sheet)
        for slot, answer in enumerate(ANSWERS_OF_4711, 1):
            self.assertIn("<p class=\"antwoord\">%d. %s</p>" % (slot, answer), sheet)
        self.assertNotIn("<script", sheet)
        # On paper: the puzzle on one A4 sheet, its solution on another.
        self.browser.navigate("data:text/html;charset=utf-8," + urllib.parse.quote(sheet))
        self.browser.wait_for("document.readyState === 'complete' && "
                              "document.querySelectorAll('table.rooster').length === 2")
        self.browser.send("Emulation.setEmulatedMedia", {"media": "print"})
        self.assertEqual(self.browser.evaluate(
            "getComputedStyle(document.querySelector('section.oplossing')).breakBefore"), "page")
        self.browser.send("Emulation.setEmulatedMedia", {"media": ""})
        pdf = base64.b64decode(self.browser.send(
            "Page.printToPDF", {"preferCSSPageSize": True, "printBackground": True})["data"])
        pages = re.findall(rb"/Type\s*/Page\b(?!s)", pdf)
        self.assertGreaterEqual(len(pages), 2)
        for width, height in re.findall(rb"/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)", pdf):
            self.assertAlmostEqual(float(width), 595.3, delta=1.5)
            self.assertAlmostEqual(float(height), 841.9, delta=1.5)

    def test_lines_of_the_record_that_are_no_games_are_skipped_and_kept(self):
        kept = ("kapot\n2026-12-24T07:00:00Z puzzel=- opgelost=ja strafpunten=12 gespiekt=0 "
                "gecontroleerd=2")
        self.browser.evaluate("localStorage.setItem('rooster.uitslagen', %r)" % kept)
        self.open_address("#puzzel=oops")
        self.assertIn("Geen puzzelnummer", self.browser.evaluate(
            "document.getElementById('puzzle-note').textContent"))
        summary = self.puzzles("RoosterPuzzles.state.summary")
        self.assertIn("Gespeeld: 1, opgelost: 1\n", summary)
        self.assertIn("1 regel(s)", summary)
        self.start_game()
        self.assertEqual(self.puzzles("RoosterPuzzles.state.number === 0 && 'random'"), "random")
        self.key("Esc")
        self.wait_for_text(ABORT_QUESTION, 13, 30)
        self.settle()
        self.key("J")
        self.wait_for_text(MENU_PROMPT)
        record = self.puzzles("RoosterPuzzles.state.summary.includes('Gespeeld: 2') && "
                              "localStorage.getItem('rooster.uitslagen')")
        self.assertTrue(record.startswith(kept + "\n"), record)
        self.assertIn(" puzzel=- opgelost=nee strafpunten=0", record)


class PageFiles(unittest.TestCase):
    """The page when its files are kept, changed, missing or slow: each test
    serves a copy of the site of its own."""

    MENU_SHOWN = ("typeof RoosterPage !== 'undefined' && RoosterPage.state.rows.includes(%r)"
                  % MENU_PROMPT)

    @classmethod
    def setUpClass(cls):
        cls.browser = browser.Browser()
        cls.browser.send("Network.enable")

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="rooster-site-")
        for name in os.listdir(OPTIONS.site):
            shutil.copy(os.path.join(OPTIONS.site, name), self.folder)
        self.site = None
        self.browser.events.clear()

    def tearDown(self):
        self.browser.send("Network.emulateNetworkConditions",
                          {"offline": False, "latency": 0, "downloadThroughput": -1,
                           "uploadThroughput": -1})
        if self.site:
            self.site.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def serve(self, hold=()):
        if self.site:
            self.site.close()
        self.site = browser.Site(self.folder, hold)
        return self.site.url


    def visible_text(self):
        return self.browser.evaluate("document.body.innerText")

    def test_a_page_opened_once_plays_offline(self):
        self.browser.navigate(self.serve())
        self.browser.wait_for("navigator.serviceWorker.controller !== null")
        self.browser.wait_for(self.MENU_SHOWN)
        self.site.close()
        self.site = None
        self.browser.send("Network.emulateNetworkConditions",
                          {"offline": True, "latency": 0, "downloadThroughput": -1,
                           "uploadThroughput": -1})
        self.browser.send("Page.reload")
        self.browser.wait_for("document.readyState === 'complete' && " + self.MENU_SHOWN)
        self.browser.key("2")
        self.browser.wait_for("RoosterPage.state.rows.some((r) => r.includes('INSTRUKTIES'))")

    def test_a_new_build_replaces_the_old_files_at_the_next_visit(self):
        url = self.serve()
        self.browser.navigate(url)
        self.browser.wait_for("navigator.serviceWorker.controller !== null")
        old_store = self.browser.wait_for("caches.keys().then((k) => k.length === 1 && k[0])")
        # A new build: another page and a worker with another version.
        with open(os.path.join(self.folder, "index.html")) as f:
            page = f.read()
        with open(os.path.join(self.folder, "index.html"), "w") as f:
            f.write(page.replace("<head>", '<head>\n<meta name="build" content="new">'))
        with open(os.path.join(self.folder, "sw.js")) as f:
            worker = f.read()
        with open(os.path.join(self.folder, "sw.js"), "w") as f:
            f.write(worker.replace(old_store, "rooster-newer"))
        # Newer by whole seconds, as the server tells "changed since" by them.
        later = time.time() + 10
        for name in ("index.html", "sw.js"):
            os.utime(os.path.join(self.folder, name), (later, later))
        self.browser.navigate(url)
        self.browser.wait_for("document.querySelector('meta[name=build]') !== null && "
                              + self.MENU_SHOWN)
        self.assertEqual(self.browser.wait_for(
            "caches.keys().then((k) => k.length === 1 && k[0])"), "rooster-newer")

    def test_a_loading_message_until_the_first_frame(self):
        url = self.serve(hold=("rooster.wasm",))
        self.browser.navigate(url)
        self.browser.wait_for("document.readyState === 'complete'")
        self.assertIn("Het spel wordt geladen", self.visible_text())
        self.site.release()
        self.browser.wait_for(self.MENU_SHOWN)
        self.assertNotIn("geladen", self.visible_text())

    def test_a_missing_file_is_told_in_dutch_with_a_way_to_try_again(self):
        for missing in ("rooster.wasm", "rooster.js"):
            with self.subTest(missing=missing):
                kept = os.path.join(self.folder, missing + ".away")
                os.rename(os.path.join(self.folder, missing), kept)
                try:
                    self.browser.events.clear()
                    self.browser.navigate(self.serve())
                    self.browser.wait_for("typeof RoosterPage !== 'undefined'"
                                          " && RoosterPage.state.failure !== null")
                    text = self.browser.wait_for(
                        "document.getElementById('status').offsetParent"
                        " && document.body.innerText")
                    self.assertIn("Het spel kon niet geladen worden", text)
                    for english in ("Aborted", "wasm", "ASSERTIONS", "rooster.js"):
                        self.assertNotIn(english, text)
                    self.browser.evaluate("1")  # takes in the events sent meanwhile
                    kinds = [event.get("method") for event in self.browser.events]
                    self.assertNotIn("Runtime.exceptionThrown", kinds)
                    self.assertIn("Runtime.consoleAPICalled", kinds, "nothing for the developer")
                finally:
                    # Back for the next case, whatever became of this one.
                    os.rename(kept, os.path.join(self.folder, missing))
                self.browser.evaluate(
                    "[...document.querySelectorAll('#status button')]"
                    ".find((b) => b.textContent === 'Opnieuw proberen').click()")
                self.browser.wait_for(self.MENU_SHOWN)

    def test_a_fault_and_a_refused_sound_are_told_in_the_pages_words(self):
        self.browser.navigate(self.serve())
        self.browser.wait_for(self.MENU_SHOWN)
        self.browser.events.clear()
        # A browser that will not let the page make sound.
        self.browser.evaluate(
            "AudioContext.prototype.resume = () => Promise.reject(new Error('not allowed'))")
        self.browser.key("x")
        self.browser.wait_for("RoosterPage.state.tones.length > 0")
        self.browser.evaluate("new Promise((r) => setTimeout(r, 0))")
        kinds = [event.get("method") for event in self.browser.events]
        self.assertNotIn("Runtime.exceptionThrown", kinds)
        self.assertIsNone(self.browser.evaluate("RoosterPage.state.failure"))
        self.browser.evaluate("RoosterPage.failed('programmafout: std::bad_alloc')")
        text = self.visible_text()
        self.assertIn("Het spel is door een fout gestopt.", text)
        self.assertIn("Opnieuw proberen", text)
        self.assertNotIn("bad_alloc", text)


def main():
    global OPTIONS
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True, help="the folder the web build serves")
    parser.add_argument("--render", action="append", required=True,
                        help="the renderer's command line, one argument each time")
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
