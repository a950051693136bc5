"""The whole game in one browser engine, named by --engine: puzzle 4711 played
through with keys alone, and screens on the way compared pixel for pixel with
the renderer's picture of them, both the canvas as the page drew it and the
screenshot of what the engine shows. An engine that cannot be started here is
NOT TESTED, with the reason, instead of failing."""

import base64
import os
import sys
import time
import unittest

import browser
import engines
import page_harness as harness
from page_harness import ABORT_QUESTION, ANSWERS_OF_4711, COMMAND_KEY_HELP, MENU_PROMPT, PALETTE

ENGINE = None
NOT_TESTED = 77  # the exit status ctest is told means skipped


def differences(expected, rows, width, height):
    """How many pixels of an image of width by height, each an even block of
    the expected picture's pixels, are not their palette colour, and the first."""
    if width % 720 or height % 400 or width // 720 != height // 400:
        return width * height, "a %dx%d image for a 720x400 screen" % (width, height)
    scale = width // 720
    wrong, first = 0, None
    for y in range(height):
        row, want_row = rows[y], expected[y // scale]
        for x in range(width):
            r, g, b = row[x]
            if (r << 16 | g << 8 | b) != PALETTE[want_row[x // scale]]:
                wrong += 1
                first = first or (x, y, row[x], "%06x" % PALETTE[want_row[x // scale]])
    return wrong, first


class WholeGame(harness.ScreenReading, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.browser = ENGINE
        cls.site = browser.Site(harness.OPTIONS.site)

    @classmethod
    def tearDownClass(cls):
        cls.site.close()

    def wait_for_value(self, expression, timeout=10):
        deadline = time.monotonic() + timeout
        while not (value := self.browser.evaluate(expression)):
            if time.monotonic() > deadline:
                self.fail("the page never had %s" % expression)
            time.sleep(0.05)
        return value

    def assert_drawn_as_rendered(self, what):
        """The canvas and the engine's screenshot of it are the renderer's
        picture of the cells the page shows (screens where nothing blinks)."""
        self.settle()
        page = self.page()
        x, y, width, height, data = self.browser.evaluate(
            "(() => { const c = document.getElementById('screen');"
            " const r = c.getBoundingClientRect();"
            " return [r.x, r.y, r.width, r.height, c.toDataURL('image/png')]; })()")
        canvas = harness.decode_png(base64.b64decode(data.split(",", 1)[1]))
        shot = self.browser.screenshot_rows(x, y, width, height)
        expected = self.rendered(page)
        wrong = {name: differences(expected, rows, w, h)
                 for name, (w, h, rows) in (("canvas", canvas), ("screenshot", shot))}
        self.assertEqual({name: result for name, result in wrong.items() if result[0]}, {},
                         "%s in %s is not drawn as the renderer draws it (pixels wrong, the first)"
                         % (what, ENGINE.name))

    def test_puzzle_4711_played_through_with_keys_and_drawn_as_the_renderer_draws_it(self):
        self.browser.navigate(self.site.url + "#puzzel=4711")
        self.wait_for_text(MENU_PROMPT)
        self.assert_drawn_as_rendered("the menu")
        self.start_game()
        self.key("Esc")
        self.wait_for_text(ABORT_QUESTION, 13, 30)
        self.settle()
        self.key("n")
        self.wait_for_screen(lambda page: not page.contains(ABORT_QUESTION))
        self.settle()

        # Each word as a player might type it, with the editing keys on the way.
        typing = {1: ("K", "A", "J", "A", "Q", "Backspace", "K"),
                  2: tuple("regie"),
                  3: ("T", "O", "M", "E", "N", "Left", "Left", "Left", "N", "End"),
                  4: tuple("KORST"), 5: tuple("JAGEN"), 6: tuple("KLEIN")}
        for slot, answer in enumerate(ANSWERS_OF_4711, 1):
            if slot == 4:  # begun, then left with Home: the grid keeps what it had
                before = self.slot_letters(self.page(), slot)
                self.open_slot(slot)
                self.key("K", "O", "Home")
                page = self.wait_for_text(COMMAND_KEY_HELP, 17, 52)
                self.assertEqual(self.slot_letters(page, slot), before)
                self.settle()
            self.open_slot(slot)
            self.key(*typing[slot])
            self.wait_for_text(answer, 24, 7)
            self.settle()
            self.key("Enter")
            self.wait_for_screen(lambda page: self.slot_letters(page, slot) == answer
                                 and not page.state["cursor"]["visible"])
            self.wait_for_text(COMMAND_KEY_HELP, 17, 52)
        self.assertEqual(self.penalty_total(), "    0")
        self.assert_drawn_as_rendered("the filled grid")

        self.key("F9")
        self.wait_for_text("GOED")
        self.wait_for_text("   Druk op een toets   ", 18, 53)
        self.settle()
        self.key(" ")
        page = self.wait_for_text("D E   O P L O S S I N G   I S   K O R R E K T   ! ! !", 15, 15)
        self.assertEqual(page.text(17, 32, 17), "Strafpunten :   0", page.dump())
        self.assert_drawn_as_rendered("the solved message")
        self.key("x")
        self.wait_for_text(MENU_PROMPT)
        record = self.wait_for_value("localStorage.getItem('rooster.uitslagen')")
        self.assertRegex(record, r"^\S+Z puzzel=4711 opgelost=ja strafpunten=0 gespiekt=0 "
                                 r"gecontroleerd=1 begonnen=\S+Z\n$")


def add_options(parser):
    parser.add_argument("--engine", required=True, choices=engines.ENGINES)
    parser.add_argument("--not-tested-note",
                        help="a file to hold the reason when the engine cannot be started")


def start_engine(options):
    """The engine, started; or NOT TESTED told on stdout and in the note file."""
    if options.not_tested_note and os.path.exists(options.not_tested_note):
        os.remove(options.not_tested_note)
    started = time.monotonic()
    try:
        engine = engines.start(options.engine)
    except engines.NotAvailable as reason:
        print("NOT TESTED: the page did not run in %s: %s" % (options.engine, reason))
        if options.not_tested_note:
            with open(options.not_tested_note, "w") as note:
                note.write("%s\n" % reason)
        sys.exit(NOT_TESTED)
    print("%s started in %.1f s" % (options.engine, time.monotonic() - started))
    return engine


if __name__ == "__main__":
    harness.parse_options(add_options)
    ENGINE = start_engine(harness.OPTIONS)
    try:
        harness.run_tests()
    finally:
        ENGINE.close()
