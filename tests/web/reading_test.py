"""The page as a blind player and a phone player meet it, in headless
chromium: what the accessibility tree holds, what the live region says at
each step of a whole game of puzzle 4711 played with keys alone, where the
focus goes, and the large view on a phone, on its side and under zoom."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import page_harness as harness  # noqa: E402
from page_harness import ANSWERS_OF_4711, MENU_PROMPT  # noqa: E402

# Every text the live region shows, in order, kept by the page itself.
LISTEN = """window.heard = [];
new MutationObserver(() => {
  const lines = [...document.getElementById('announce').children]
      .map((e) => e.textContent.replace(/\\u00a0$/, ''));
  if (lines.length) heard.push(lines);
}).observe(document.getElementById('announce'), { childList: true, subtree: true,
                                                   characterData: true });"""


class Reading(harness.PageTest):
    def setUp(self):
        super().setUp()
        self.browser.send("Accessibility.enable")

    def play_4711(self):
        self.browser.navigate(self.site.url + "#puzzel=4711")
        self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
        self.settle()
        self.browser.evaluate(LISTEN)

    def step(self, *keys):
        """What the live region said after the keys, once the game is waiting again."""
        before = self.browser.evaluate("heard.length")
        self.key(*keys)
        self.settle()
        time.sleep(0.4)  # longer than the page waits for a screen to be still
        self.settle()
        return [line for lines in self.browser.evaluate("heard.slice(%d)" % before)
                for line in lines]

    def tree(self):
        return [node for node in self.browser.send("Accessibility.getFullAXTree")["nodes"]
                if not node.get("ignored")]

    def named(self, role):
        return [node["name"]["value"] for node in self.tree()
                if node["role"]["value"] == role and "name" in node]

    def focused(self):
        return self.browser.evaluate(
            "[document.activeElement.id, document.activeElement.getAttribute('aria-label')"
            " || document.activeElement.textContent]")

    def test_a_blind_player_solves_puzzle_4711_with_keys_alone(self):
        self.play_4711()
        self.assertEqual(self.focused()[0], "game")
        self.assertIn("spel", self.focused()[1])
        self.assertIn(self.focused()[1], self.named("application"), "keys pass a screen reader by")

        heard = self.step("1")
        self.assertEqual(heard[0], "1 horizontaal, 5 letters: Kano. "
                                   "leeg, leeg, leeg, leeg, leeg")
        self.assertIn("6 verticaal, 5 letters: Gering. leeg, leeg, leeg, leeg, leeg", heard)
        self.assertEqual(heard[-1], "Strafpunten: 0")
        texts = self.named("StaticText")
        self.assertEqual(len({t for t in texts if " letters: " in t}), 6, texts)
        cells = self.named("gridcell") or self.named("cell")
        self.assertEqual(len(cells), 25, cells)
        self.assertEqual(cells[6], "rij 2, kolom 2: zwart vak")
        self.assertEqual(cells[0], "rij 1, kolom 1: leeg")
        groups = self.named("group")
        for name in ("Strafpunten", "Bericht", "Toetsen"):
            self.assertIn(name, groups)

        # Choosing a word, typing, a cursor move, Enter.
        self.assertEqual(self.step("1"), ["1 horizontaal, 5 letters: Kano. "
                                          "leeg, leeg, leeg, leeg, leeg"])
        self.assertEqual(self.step("k"), ["K"])
        self.assertEqual(self.step("a"), ["A"])
        self.assertEqual(self.step("Left"), ["A"])
        self.assertEqual(self.step("Left"), ["K"])
        self.assertEqual(self.step("End"), ["leeg"])
        self.assertEqual(self.step(*"jak"), ["J", "A", "K"])
        self.assertEqual(self.step("Enter"), ["1 horizontaal: K, A, J, A, K"])
        self.assertIn("rij 1, kolom 3: J", self.named("gridcell") or self.named("cell"))

        # A wrong letter, a word revealed, a check.
        self.assertEqual(self.step("2", *"regix", "Enter")[-1], "2 horizontaal: R, E, G, I, X")
        heard = self.step("4", "?")
        self.assertEqual(heard[0], "4 verticaal, 5 letters: Buitenlaag. K, leeg, R, leeg, leeg")
        self.assertEqual(heard[1:], ["Oplossing: KORST", "Strafpunten erbij: 25",
                                     "Strafpunten: 25"])
        heard = self.step("F9")
        self.assertEqual(heard[:3], ["Fouten: 1 Leeg: 8", "Strafpunten erbij: 11",
                                     "Strafpunten: 36"])
        self.assertEqual(heard[3], "fout: rij 3, kolom 5")
        self.assertEqual(heard[4:-1], ["leeg: rij %d, kolom %d" % place for place in
                                       ((2, 3), (2, 5), (4, 3), (4, 5), (5, 2), (5, 3), (5, 4),
                                        (5, 5))])
        self.assertEqual(heard[-1], "Druk op een toets")
        cells = self.named("gridcell") or self.named("cell")
        self.assertEqual(cells[14], "rij 3, kolom 5: X, fout")
        self.assertEqual(cells[7], "rij 2, kolom 3: leeg, fout")
        self.assertEqual(self.step(" "), [], "the marks going is no news")

        # The rest, the solution, the result.
        for slot, answer in ((2, "REGIE"), (3, "TONEN"), (5, "JAGEN"), (6, "KLEIN")):
            heard = self.step(str(slot), *answer.lower(), "Enter")
            self.assertEqual(heard[-1], "%d %s: %s" % (
                slot, "horizontaal" if slot <= 3 else "verticaal", ", ".join(answer)))
        self.assertEqual(ANSWERS_OF_4711[1], "REGIE")
        self.assertEqual(self.step("F9"), ["GOED", "GOED GOED", "Druk op een toets"])
        heard = self.step(" ")
        self.assertEqual(heard[:2], ["De oplossing is korrekt!!!", "Strafpunten : 36"])
        self.assertIn(MENU_PROMPT, self.step(" "))

        # The whole first page of the instructions, longer than eight rows.
        heard = self.step("2")
        self.assertIn("- Spieken (opvragen van een woord) : 25 strafpunten", heard)
        self.assertGreater(len(heard), 8)
        self.assertEqual(len(heard), len(set(heard)))

    def test_tab_reaches_the_buttons_and_a_used_button_gives_the_keys_back(self):
        self.settle()
        tones = len(self.page().state["tones"])
        self.key("Tab")
        first = self.focused()
        self.assertEqual(self.browser.evaluate("document.activeElement.tagName"), "BUTTON", first)
        self.key("Tab")
        self.assertNotEqual(self.focused(), first)
        self.key("Tab", modifiers=browser.Browser.SHIFT)
        self.assertEqual(self.focused(), first)
        self.settle()
        self.assertEqual(len(self.page().state["tones"]), tones, "the game took Tab")
        # Enter on a button of the page, then Enter again: the game's.
        self.browser.evaluate("document.getElementById('readscreen').focus()")
        self.key("Enter")
        self.assertEqual(self.focused()[0], "game")
        self.click("Grote letters")
        self.assertEqual(self.focused()[0], "game")
        self.key("1")
        self.wait_for_text("Strafpunten :", 6, 58)

    def test_a_failure_is_told_once(self):
        self.settle()
        self.browser.evaluate("RoosterPage.failed('programmafout')")
        said = self.browser.evaluate(
            "[document.getElementById('announce').textContent,"
            " document.getElementById('status').getAttribute('role')]")
        self.assertIn("Het spel is door een fout afgebroken.", said[0])
        self.assertIsNone(said[1], "the status would tell it a second time")

    def measure_large_view(self):
        return self.browser.evaluate("""(() => {
          const box = (e) => { const r = e.getBoundingClientRect(); return [r.width, r.height]; };
          const cells = [...document.querySelectorAll('#text td')];
          const clue = document.querySelector('#text li');
          const controls = document.getElementById('controls');
          return { large: RoosterPage.state.layout.large,
                   cell: cells.length ? box(cells[0]) : null,
                   letter: cells.length ? parseFloat(getComputedStyle(cells[0]).fontSize) : 0,
                   clue: clue ? parseFloat(getComputedStyle(clue).fontSize) : 0,
                   screenShown: getComputedStyle(document.getElementById('stage')).display !== 'none',
                   characterHeight: RoosterPage.state.layout.characterHeight,
                   controlsFit: controls.scrollHeight <= controls.clientHeight + 1
                                && controls.getBoundingClientRect().bottom <= innerHeight + 1,
                   lowest: Math.min(...[...controls.querySelectorAll('button, summary')]
                       .filter((b) => b.offsetParent).map((b) => b.getBoundingClientRect().height)),
                   ratio: devicePixelRatio };
        })()""")

    def test_a_phone_upright_shows_the_large_view_and_plays_with_touch(self):
        self.view(390, 844, 3, touch=True)
        self.browser.navigate(self.site.url + "#puzzel=4711")
        self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
        self.settle()
        m = self.measure_large_view()
        self.assertTrue(m["large"], m)
        self.assertFalse(m["screenShown"])
        self.tap("1")
        self.wait_for_text("Strafpunten :", 6, 58)
        self.settle()
        m = self.measure_large_view()
        self.assertGreaterEqual(min(m["cell"]), 44, m)
        self.assertGreaterEqual(m["clue"], 16, m)
        self.assertGreaterEqual(m["letter"], 16, m)
        names = self.button_names()
        self.assertEqual(names["1"], "1: Kano, horizontaal")
        self.assertEqual(names["6"], "6: Gering, verticaal")
        # The Dutch IJ typed on a phone's keyboard is the game's Y.
        self.tap("4")
        self.wait_for_screen(lambda page: page.state["cursor"]["visible"])
        self.settle()
        self.browser.evaluate("document.getElementById('typing').focus()")
        self.browser.send("Input.insertText", {"text": "\u0133"})
        self.wait_for_text("Y", 24, 7)
        self.settle()
        # A keyboard that turns the i and j it composed into the one letter.
        for text in ("i", "ij"):
            self.browser.send("Input.imeSetComposition", {"text": text, "selectionStart": len(text),
                                                           "selectionEnd": len(text)})
        self.browser.send("Input.insertText", {"text": "\u0133"})
        self.settle()
        self.assertEqual(self.page().text(24, 7, 3), "YY ")
        self.tap("Enter")
        self.settle()
        self.tap("F9")
        self.wait_for_text("   Druk op een toets   ", 18, 53)
        self.settle()
        cells = ("[...document.querySelectorAll('#text td')].map((td) =>"
                 " [td.textContent, getComputedStyle(td).animationName,"
                 " getComputedStyle(td).backgroundColor])")
        marked = self.browser.evaluate(cells)
        self.assertEqual(marked[0], ["Y", "blink", "rgb(0, 170, 170)"])
        self.assertEqual(marked[1], ["\u2584", "blink", "rgb(0, 170, 170)"])
        self.assertEqual(marked[6][:2], ["", "none"], "a block is marked")
        # A tap on the screen is the key the game waits for.
        x, y = self.browser.evaluate(
            "(() => { const r = document.querySelector('#text td').getBoundingClientRect();"
            " return [r.x + 5, r.y + 5]; })()")
        self.browser.send("Input.dispatchTouchEvent",
                          {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.browser.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        self.wait_for_screen(lambda page: not page.contains("Druk op een toets"))
        self.settle()
        self.assertEqual(self.browser.evaluate(cells)[0], ["Y", "none", "rgb(0, 170, 170)"])
        # The PC screen by choice, kept at the next visit.
        self.tap("Grote letters")
        self.assertFalse(self.measure_large_view()["large"])
        self.browser.navigate(self.site.url)
        self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
        self.assertFalse(self.measure_large_view()["large"])
        self.assertTrue(self.measure_large_view()["screenShown"])

    # How far the large view and the page reach, and every word of a clue
    # that is laid out on more than one line or sticks out of its item.
    WHOLE_GAME = """(() => {
      const game = document.getElementById('text'), page = document.documentElement;
      const broken = [...game.querySelectorAll('li [aria-hidden]')].flatMap((shown) => {
        const text = shown.firstChild, item = shown.parentNode.getBoundingClientRect();
        return [...text.data.matchAll(/\\S+/g)].filter((word) => {
          const range = document.createRange();
          range.setStart(text, word.index);
          range.setEnd(text, word.index + word[0].length);
          const box = range.getBoundingClientRect();
          return range.getClientRects().length !== 1 || box.left < item.left - 0.5
                 || box.right > item.right + 0.5;
        }).map((word) => word[0]);
      });
      return { game: [game.scrollWidth, game.scrollHeight, game.clientWidth, game.clientHeight],
               page: [page.scrollWidth, page.scrollHeight, innerWidth, innerHeight],
               broken: broken };
    })()"""

    def test_the_large_view_holds_the_whole_game_and_every_clue_word_whole(self):
        views = (  # CSS px, device px per CSS px, touch, the whole game in view
            (683, 384, 2, False, True),  # a 1366 x 768 laptop at 200 % zoom
            (844, 390, 3, True, True),   # a phone on its side
            (390, 844, 3, True, True),   # a phone upright
            (375, 812, 3, True, True),   # a narrower one: the clues just fit beside the grid
            # Too narrow for them there: they go beneath it, and the game scrolls.
            (360, 800, 3, True, False),
        )
        self.browser.evaluate("localStorage.setItem('rooster.weergave', 'groot')")
        for width, height, ratio, touch, whole in views:
            with self.subTest(viewport=(width, height, ratio)):
                self.view(width, height, ratio, touch)
                self.browser.navigate("about:blank")
                self.browser.navigate(self.site.url + "#puzzel=4711")
                self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
                self.key("1")
                self.wait_for_text("Strafpunten :", 6, 58)
                self.settle()
                # A word being typed and, after a check, its counts: the
                # game screen at its fullest.
                self.key("1", *"kajak")
                self.wait_for_text("KAJAK", 24, 7)
                self.settle()
                typing = self.browser.evaluate(self.WHOLE_GAME)
                self.key("Enter", "2", *"regix", "Enter", "F9")
                self.wait_for_text("   Druk op een toets   ", 18, 53)
                # The numbered puzzle's buttons at their most: printing, and
                # sharing as a solved game offers it.
                self.browser.evaluate("document.getElementById('puzzle-share').hidden = false;"
                                      " dispatchEvent(new Event('resize'))")
                self.settle()
                self.assertEqual(self.browser.evaluate(
                    "['puzzle-print', 'puzzle-share']"
                    ".filter((id) => !document.getElementById(id).offsetParent)"), [])
                checked = self.browser.evaluate(self.WHOLE_GAME)
                for seen in (typing, checked):
                    for name in ("game", "page") if whole else ("page",):
                        wide, high, room_wide, room_high = seen[name]
                        self.assertTrue(wide <= room_wide and high <= room_high,
                                        ("the %s scrolls" % name, seen))
                    self.assertEqual(seen["broken"], [], "clue words broken or cut off")
                m = self.measure_large_view()
                self.assertTrue(m["large"], m)
                self.assertGreaterEqual(min(m["cell"]), 44, m)
                self.assertGreaterEqual(m["clue"], 16, m)
                self.assertTrue(m["controlsFit"], m)
                self.assertGreaterEqual(m["lowest"], 44, m)

    def test_on_its_side_the_buttons_fit_and_zoom_enlarges_the_letters(self):
        self.view(844, 390, 3, touch=True)
        self.browser.navigate(self.site.url)
        self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
        m = self.measure_large_view()
        self.assertTrue(m["controlsFit"], m)
        self.assertGreaterEqual(m["lowest"], 44, m)

        def letter_height_in_device_pixels(width, height, ratio):
            self.view(width, height, ratio)
            self.browser.navigate(self.site.url)
            self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
            self.key("1")
            self.wait_for_text("Strafpunten :", 6, 58)
            self.settle()
            m = self.measure_large_view()
            self.key("Esc")
            self.wait_for_screen(lambda page: page.contains("Spel afbreken"))
            self.key("J")
            self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
            if m["large"]:
                return m["letter"] * ratio
            return m["characterHeight"] * ratio

        at_100 = letter_height_in_device_pixels(1366, 768, 1)
        at_200 = letter_height_in_device_pixels(683, 384, 2)
        self.assertGreater(at_200, at_100)


if __name__ == "__main__":
    harness.main()
