"""The game's own screens in the page: drawn as the renderer draws them, played
through with keys, left, ended, and asleep while it waits."""

import time

import page_harness as harness
from page_harness import ABORT_QUESTION, COMMAND_KEY_HELP, MENU_PROMPT, PALETTE, TICK, decode_png


class GameScreens(harness.PageTest):
    """From the title screen to the end of the program."""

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

    def test_nine_ends_the_program_on_a_black_screen_with_a_new_start_offered(self):
        self.key("9")
        page = self.wait_for_screen(lambda page: page.state["ended"])
        self.assertEqual(set(page.cells), {0x0720}, "not a cleared screen in 7 on 0")
        self.assertTrue(self.browser.evaluate(
            "!document.getElementById('end').hidden && "
            "document.getElementById('restart').textContent === 'Opnieuw starten' && "
            "document.getElementById('end').textContent.startsWith('Het programma is beëindigd.')"))
        self.browser.evaluate("document.getElementById('restart').click()")
        self.wait_for_screen(lambda page: not page.state["ended"] and page.contains(MENU_PROMPT))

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

    CANVAS_HASH = """(() => {
      const screen = document.getElementById('screen');
      const data = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
      let hash = 2166136261;
      for (let i = 0; i < data.length; i += 4)
        hash = Math.imul(hash ^ (data[i] | data[i + 1] << 8 | data[i + 2] << 16), 16777619);
      return hash >>> 0;
    })()"""

    def test_blinking_cells_alternate_between_the_two_whole_pictures_at_every_scale(self):
        # Only the blinking cells are put on the canvas on a phase: whatever
        # they leave must be one of the screen's two pictures, and a whole
        # repaint must give one of them again.
        self.browser.evaluate("localStorage.setItem('rooster.weergave', 'scherm')")
        for width, height in ((800, 600), (1366, 768)):
            with self.subTest(viewport=(width, height)):
                self.view(width, height)
                self.browser.navigate(self.site.url)
                self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
                self.start_game()
                self.key("F9")
                self.wait_for_text("Druk op een toets")
                start = self.page().state["frames"]
                seen = set()
                while self.page().state["frames"] < start + 8:
                    seen.add(self.browser.evaluate(self.CANVAS_HASH))
                self.assertEqual(len(seen), 2, "the canvas showed other pictures")
                self.browser.evaluate("window.dispatchEvent(new Event('resize'))")
                self.assertIn(self.browser.evaluate(self.CANVAS_HASH), seen)


if __name__ == "__main__":
    harness.main()
