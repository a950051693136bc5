"""The page for a screen reader: the screen as text in the accessibility tree,
and what changes told through the live region."""

import browser
import page_harness as harness


class ScreenReader(harness.PageTest):
    """What a screen reader finds and hears."""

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
            clue = " ".join(page.text(slot + 1, 11, 37).split())  # after its number
            self.assertTrue(any(clue in text for text in texts), (clue, texts))
        self.assertTrue(any("Strafpunten" in text for text in texts), texts)
        self.assertLessEqual(len(self.announced()), 9, "a whole new screen was announced")

        self.open_slot(1)
        self.key("k")
        page = self.wait_for_text("K", 24, 7)
        self.settle()
        self.assertEqual(self.announced(), ["K"], "more than the letter typed")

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


if __name__ == "__main__":
    harness.main()
