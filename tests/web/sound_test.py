"""The game's tones in Web Audio, and the page's switch that silences them."""

import browser
import page_harness as harness
from page_harness import MENU_PROMPT, TICK


class Sound(harness.PageTest):
    """Beeps as the game asks for them, and none once sound is off."""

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

    def test_sound_can_be_turned_off_and_stays_off(self):
        def beep_played():
            before = len(self.page().state["tones"])
            self.key("x")
            page = self.wait_for_screen(lambda page: len(page.state["tones"]) > before)
            return page.state["tones"][before]["start"] is not None

        def sound_pressed():
            return self.browser.evaluate(
                "document.getElementById('sound').getAttribute('aria-pressed')")

        self.settle()
        self.assertTrue(beep_played())
        self.assertEqual(sound_pressed(), "true")
        self.click("Geluid")
        self.assertEqual(sound_pressed(), "false")
        self.assertFalse(beep_played(), "a tone was played")
        self.assertEqual(self.browser.evaluate("localStorage.getItem('rooster.geluid')"), "uit")
        self.browser.navigate(self.site.url)
        self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
        self.settle()
        self.assertEqual(sound_pressed(), "false")
        self.assertFalse(beep_played(), "a tone was played after the page came back")
        self.click("Geluid")
        self.assertTrue(beep_played())
        self.assertEqual(sound_pressed(), "true")
        self.assertEqual(self.button_names()["Geluid"], "Geluid", "a state, not an action")


if __name__ == "__main__":
    harness.main()
