"""The page's layout: the screen as large as its room allows, in whole device
pixels, and the buttons beside or below it, at phone, laptop and zoomed sizes."""

import page_harness as harness
from page_harness import MENU_PROMPT


class Layout(harness.PageTest):
    """The screen and the buttons at every viewport."""

    VIEWPORTS = (
        (390, 844, 3, True),     # a phone upright
        (844, 390, 3, True),     # the phone on its side
        (1366, 768, 1, False),   # a laptop
        (1920, 1080, 1, False),
        (683, 384, 2, False),    # the laptop at 200 % zoom
        (800, 600, 1, False),
        (320, 480, 2, True),
    )

    MEASURE = """(() => {
      const box = (e) => { const r = e.getBoundingClientRect();
                           return [r.x, r.y, r.width, r.height]; };
      const screen = document.getElementById('screen');
      const buttons = [...document.querySelectorAll('#controls button')]
          .filter((b) => b.offsetParent !== null);
      // Every VGA pixel one block of whole canvas pixels of one colour.
      const k = screen.width / 720;
      const data = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
      let uneven = 0;
      for (let y = 0; y < 400; y++) for (let x = 0; x < 720; x++) {
        const first = ((y * k) * screen.width + x * k) * 4;
        for (let dy = 0; dy < k; dy++) for (let dx = 0; dx < k; dx++) {
          const at = (((y * k + dy) * screen.width) + x * k + dx) * 4;
          if (data[at] !== data[first] || data[at + 1] !== data[first + 1]
              || data[at + 2] !== data[first + 2]) uneven++;
        }
      }
      return { screen: box(screen), controls: box(document.getElementById('controls')),
               buttons: buttons.map((b) => [b.textContent].concat(box(b))),
               overflowing: buttons.filter((b) => b.scrollWidth > b.clientWidth
                                              || b.scrollHeight > b.clientHeight)
                                   .map((b) => b.textContent),
               canvasWidth: screen.width, rendering: getComputedStyle(screen).imageRendering,
               ratio: devicePixelRatio, width: innerWidth, height: innerHeight,
               scrollWidth: document.documentElement.scrollWidth,
               scrollHeight: document.documentElement.scrollHeight, uneven: uneven };
    })()"""

    def test_the_screen_fills_its_room_at_every_viewport_with_even_strokes(self):
        # The PC screen, where a small one would start with the large view.
        self.browser.evaluate("localStorage.setItem('rooster.weergave', 'scherm')")
        for width, height, ratio, touch in self.VIEWPORTS:
            with self.subTest(viewport=(width, height, ratio)):
                self.view(width, height, ratio, touch)
                self.browser.navigate(self.site.url)
                self.wait_for_screen(lambda page: page.contains(MENU_PROMPT))
                m = self.browser.evaluate(self.MEASURE)
                x, y, w, h = m["screen"]
                cx, cy, cw, ch = m["controls"]
                self.assertEqual((m["width"], m["height"], m["ratio"]), (width, height, ratio))
                self.assertLessEqual((m["scrollWidth"], m["scrollHeight"]), (width, height),
                                     "the page scrolls")
                self.assertAlmostEqual(w / h, 720 / 400, delta=0.01)
                self.assertTrue(x >= 0 and y >= 0 and x + w <= width + 0.01
                                and y + h <= height + 0.01, m["screen"])
                beside = cx >= x + w - 0.5
                room = (width - cw, height) if beside else (width, height - ch)
                share = max(w / room[0], h / room[1])
                self.assertGreaterEqual(share, 0.9, (m, room))
                self.assertEqual(m["overflowing"], [], "labels that do not fit their buttons")
                for label, bx, by, bw, bh in m["buttons"]:
                    self.assertGreaterEqual((bw, bh), (44, 44), label)
                    self.assertGreaterEqual(min(bw, bh), 44, label)
                    self.assertFalse(bx < x + w and bx + bw > x and by < y + h and by + bh > y,
                                     "%s lies over the screen" % label)
                    self.assertTrue(bx >= 0 and by >= 0 and bx + bw <= width + 0.01
                                    and by + bh <= height + 0.01, "%s is cut off" % label)
                device = w * ratio / 720  # device pixels per VGA pixel
                if m["rendering"] == "pixelated":
                    self.assertAlmostEqual(device, round(device), places=6)
                    self.assertEqual(m["canvasWidth"], 720)
                else:
                    self.assertEqual(m["canvasWidth"], 720 * (int(device) + 1))
                    self.assertNotEqual(m["rendering"], "pixelated")
                self.assertEqual(m["uneven"], 0)
                if (width, height) == (390, 844):
                    self.assertGreaterEqual(w, 370)
                if (width, height) == (844, 390):
                    self.assertTrue(beside, "the buttons are not beside the screen")


if __name__ == "__main__":
    harness.main()
