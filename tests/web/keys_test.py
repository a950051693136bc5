"""Where the game's keys come from: the keyboard, the page's buttons, a touch
screen and an on-screen keyboard that composes its words."""

import browser
import page_harness as harness
from page_harness import ABORT_QUESTION, MENU_PROMPT


class Keys(harness.PageTest):
    """Every way of giving the game a key, and the browser's keys left alone."""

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
                             and len(page.state["tones"]) >= tones + 4)
        self.assertTrue(self.browser.evaluate("window.stayed === true"), "the page was left")
        self.assertEqual(self.browser.evaluate("location.href"), self.site.url)
        prevented = dict(self.browser.evaluate("window.prevented"))
        # Tab is the page's: it moves between the buttons.
        self.assertEqual(prevented, {"Backspace": True, "F5": True, "Tab": False, "PageDown": True,
                                     "F1": True, "a": False, "l": False})
        page = self.page()
        self.assertTrue(page.contains(MENU_PROMPT))
        self.assertEqual(page.state["frames"], frames)  # the menu rejects them all with a beep
        self.assertGreaterEqual(len(page.state["tones"]), tones + 4)

    def test_the_buttons_and_the_on_screen_keyboard_give_the_games_keys(self):
        self.start_game_in_the_keyboard_field()
        self.open_slot_by_typing(3)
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
                     "F9": "controleren", "Esc": "afbreken", "J": "ja", "N": "nee"}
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

    def start_game_in_the_keyboard_field(self):
        self.start_game()
        self.browser.evaluate("document.getElementById('typing').focus()")

    def open_slot_by_typing(self, slot):
        """The slot's number put in the keyboard field, as an on-screen keyboard gives it."""
        self.browser.send("Input.insertText", {"text": str(slot)})
        self.wait_for_screen(lambda page: page.state["cursor"]["visible"])
        self.settle()

    def compose(self, *steps):
        for text in steps:
            self.browser.send("Input.imeSetComposition",
                              {"text": text, "selectionStart": len(text),
                               "selectionEnd": len(text)})

    def test_composed_text_from_an_on_screen_keyboard_arrives_once_per_letter(self):
        self.start_game_in_the_keyboard_field()
        self.open_slot_by_typing(2)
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
        self.open_slot_by_typing(5)
        self.compose("b", "ba", "bo")
        self.browser.send("Input.insertText", {"text": "bot"})
        self.settle()
        self.assertEqual(self.page().text(24, 7, 5), "BOT  ")
        self.assertEqual(self.browser.evaluate("document.getElementById('typing').value"), "")


if __name__ == "__main__":
    harness.main()
