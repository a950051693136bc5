"""Numbered puzzles in the page's address, the puzzle of the day, sharing a
result and the record kept in the browser's storage."""

import base64
import datetime
import re
import urllib.parse

import page_harness as harness
from page_harness import ABORT_QUESTION, ANSWERS_OF_4711, COMMAND_KEY_HELP, MENU_PROMPT


class Puzzles(harness.PageTest):
    """Which puzzle is played, and what is kept of it."""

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
        said = self.browser.evaluate("document.getElementById('announce').textContent")
        self.assertTrue(said.startswith(("Gedeeld", "Gekopieerd", "Kopieer dit")), said)

        record = self.browser.evaluate("localStorage.getItem('rooster.uitslagen')")
        self.assertRegex(record, r"^\S+Z puzzel=4711 opgelost=ja strafpunten=150 gespiekt=6 "
                                 r"gecontroleerd=1 begonnen=\S+Z\n$")
        summary = self.puzzles("RoosterPuzzles.state.summary")
        self.assertIn("Gespeeld: 1, opgelost: 1\n", summary)
        self.assertIn("  4711         opgelost            150        6             1\n", summary)
        self.assertEqual(self.browser.evaluate(
            "document.getElementById('puzzle-results-text').textContent"), summary)
        self.assertEqual(self.browser.evaluate(
            "document.querySelector('#puzzle-results summary').textContent"),
            "Uitslagen (gespeeld: 1, opgelost: 1)")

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
        self.assertIn("Regel 1 in de opslag van de pagina is geen uitslag;", summary)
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


if __name__ == "__main__":
    harness.main()
