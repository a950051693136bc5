"""The page when its files are kept for offline play, replaced by a new build,
missing or slow, and when the program fails: the words the player then reads."""

import os
import shutil
import tempfile
import time
import unittest

import browser
import page_harness as harness
import page_size
from page_harness import MENU_PROMPT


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
        for name in os.listdir(harness.OPTIONS.site):
            shutil.copy(os.path.join(harness.OPTIONS.site, name), self.folder)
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
        self.assertIn("Het spel is door een fout afgebroken.", text)
        self.assertIn("Opnieuw proberen", text)
        self.assertNotIn("bad_alloc", text)


class PageSize(unittest.TestCase):
    """What a first visit fetches, against the page's allowance."""

    def test_the_site_with_gzip_stays_within_its_allowance(self):
        files = page_size.packed_files(harness.OPTIONS.site)
        self.assertIn("rooster.wasm", [name for name, _, _ in files])
        total = sum(packed for _, _, packed in files)
        days = page_size.schedule_bytes()
        self.assertTrue(days and len(days) % 3 == 0, "three bytes a day")
        schedule = page_size.schedule_share()
        self.assertLessEqual(schedule, page_size.SCHEDULE_BUDGET, "the schedule's data")
        self.assertLessEqual(total - schedule, page_size.PAGE_BUDGET,
                             ("the page without the schedule's data", files))


if __name__ == "__main__":
    harness.main()
