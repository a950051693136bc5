"""The game in headless chromium: keys sent as real key events through the
page's own handlers, the screen read back through the page's read-only state
and, once, from a screenshot compared pixel for pixel with the renderer's
picture of the same cells."""

import argparse
import datetime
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
        self.browser.send("Emulation.setDeviceMetricsOverride",
                          {"width": 800, "height": 600, "deviceScaleFactor": 1, "mobile": False})
        self.browser.navigate(self.site.url)
        self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))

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


    # --- numbered puzzles, the puzzle of the day, sharing, the record ---

    def puzzles(self, expression):
        """A value of RoosterPuzzles.state, waited for while the page (re)loads."""
        deadline = time.monotonic() + 10
        while True:
            try:
                value = self.browser.evaluate(
                    "typeof RoosterPuzzles === 'undefined' ? null : (%s)" % expression)
                if value:
                    return value
            except RuntimeError:
                pass
            if time.monotonic() > deadline:
                self.fail("the page never had " + expression)
            time.sleep(0.02)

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
        for utc, number in cases:
            with self.subTest(utc=utc):
                self.assertEqual(self.puzzles(
                    "RoosterPuzzles.puzzleOfTheDay(Date.parse(%r)) || -1" % utc), number)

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
