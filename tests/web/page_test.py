"""The page around the game: its language, title, icons and manifest, and the
black-and-white choice it remembers."""

import page_harness as harness
from page_harness import MENU_PROMPT


class AroundTheGame(harness.PageTest):
    """What the page says of itself and keeps between visits."""

    def test_the_page_is_dutch_with_a_title_and_an_icon_and_fetches_nothing_else(self):
        self.assertEqual(self.browser.evaluate("document.documentElement.lang"), "nl")
        self.assertEqual(self.browser.evaluate("document.title"), "Rooster Raadselspel")
        self.assertTrue(self.browser.evaluate(
            "document.querySelector('link[rel=icon]').href.startsWith('data:image/svg+xml')"))
        resources = self.browser.evaluate(
            "performance.getEntriesByType('resource').map((e) => e.name)")
        for name in resources:
            self.assertTrue(name.startswith(self.site.url), name)

    def test_the_page_describes_itself_and_can_be_installed(self):
        head = self.browser.evaluate(
            "[...document.querySelectorAll('meta[name], link[rel]')]"
            ".map((e) => [e.name || e.rel, e.content || e.getAttribute('href')])")
        head = dict(head)
        self.assertIn("kruiswoordpuzzel met zes woorden", head["description"])
        self.assertEqual(head["theme-color"], "#0000AA")
        self.assertEqual(head["apple-touch-icon"], "icon-192.png")
        manifest = self.browser.evaluate("fetch('manifest.webmanifest').then((r) => r.json())")
        self.assertEqual((manifest["name"], manifest["lang"], manifest["display"]),
                         ("Rooster Raadselspel", "nl", "standalone"))
        self.assertEqual(manifest["theme_color"], "#0000AA")
        self.assertIn("kruiswoordpuzzel met zes woorden", manifest["description"])
        for icon in manifest["icons"]:
            size = self.browser.evaluate(
                "fetch(%r).then((r) => r.blob()).then(createImageBitmap)"
                ".then((b) => b.width + 'x' + b.height)" % icon["src"])
            self.assertEqual(size, icon["sizes"])
        self.assertEqual({icon["sizes"] for icon in manifest["icons"]}, {"192x192", "512x512"})
        self.browser.wait_for("navigator.serviceWorker.controller !== null")
        errors = self.browser.send("Page.getInstallabilityErrors")["installabilityErrors"]
        self.assertEqual(errors, [])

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


if __name__ == "__main__":
    harness.main()
