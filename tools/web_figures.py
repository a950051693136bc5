"""Figures of the browser version: the bytes of the page compressed with gzip,
the time from opening the page to the drawn title screen (from the network
and from the service worker's store), the screen's size at common viewports,
the CPU the tab's renderer process uses idle at the menu, the time from a
key to its frame, and the page's work while the screen blinks, beside a floor
page that does the least there is to do (--blinking: those alone)."""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402
import page_size  # noqa: E402

MENU = "Kies een mogelijkheid"
VIEWPORTS = (  # CSS px, device px per CSS px, touch
    (390, 844, 3, True, "phone upright"),
    (844, 390, 3, True, "phone on its side"),
    (1366, 768, 1, False, "laptop"),
    (1920, 1080, 1, False, "desktop"),
    (683, 384, 2, False, "laptop at 200 % zoom"),
)


def shows(b, text):
    """Whether the page's screen holds the text; not while the page still loads."""
    return b.evaluate(
        "typeof RoosterPage !== 'undefined' && RoosterPage.state.cells.map((c) => "
        "String.fromCharCode(c & 255)).join('').includes(%r)" % text)


def menu_shown(b):
    return shows(b, MENU)


def wait_until(condition, timeout=30):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise TimeoutError("the page did not get there")
        time.sleep(0.005)


def renderer_pids(root):
    """The renderer processes among root's descendants."""
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open("/proc/%s/cmdline" % name, "rb") as f:
                command = f.read()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append((int(name), command))
    found, todo = [], [root]
    while todo:
        for pid, command in children.get(todo.pop(), []):
            todo.append(pid)
            if b"--type=renderer" in command:
                found.append(pid)
    return found


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def process_time(b):
    metrics = b.send("Performance.getMetrics")["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "ProcessTime")


# The least a page can do to show a blinking screen: both phases drawn once,
# and on each phase only the 21 blinking cells put on the canvas, at the
# VGA's blink (16 of its 70 frames a second).
FLOOR_PAGE = """<!DOCTYPE html><html><body style="margin:0;background:#000">
<canvas id="c" width="720" height="400"></canvas><script>
const context = document.getElementById("c").getContext("2d", { alpha: false });
const on = new ImageData(720, 400), off = new ImageData(720, 400);
const cells = [];
for (let i = 0; i < 21; ++i) cells.push([40 + 4 * (i % 5), 10 + 2 * Math.floor(i / 5)]);
for (let p = 0; p < 720 * 400; ++p) {
  const x = p % 720, y = Math.floor(p / 720);
  const lit = ((x * 7 + y * 13) % 5) === 0 ? 255 : 0;
  for (const image of [on, off]) image.data.set([lit, lit, 170, 255], 4 * p);
}
for (const [column, row] of cells)
  for (let y = row * 16; y < row * 16 + 16; ++y)
    for (let x = column * 9; x < column * 9 + 9; ++x) off.data.set([0, 170, 170, 255], 4 * (y * 720 + x));
window.floorFrames = 0;
context.putImageData(on, 0, 0);
const start = performance.now(), phase = 1000 * 16 / 70;
let shown = 0;
function blink() {
  const now = performance.now() - start, index = Math.floor(now / phase);
  if (index !== shown) {
    shown = index;
    const image = index % 2 ? off : on;
    for (const [column, row] of cells) context.putImageData(image, 0, 0, column * 9, row * 16, 9, 16);
    window.floorFrames++;
  }
  setTimeout(blink, (index + 1) * phase - now);
}
blink();
</script></body></html>
"""


def task_seconds(b):
    metrics = b.send("Performance.getMetrics")["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "TaskDuration")


def busy_over(b, seconds, counters):
    """The page's TaskDuration in ms over `seconds`, and each counter's rate a second."""
    time.sleep(1)
    before = [b.evaluate(counter) for counter in counters]
    start = task_seconds(b)
    time.sleep(seconds)
    used = 1000 * (task_seconds(b) - start) * 10 / seconds
    return used, [(b.evaluate(counter) - was) / seconds for counter, was in zip(counters, before)]


def blinking_figures(b, site, seconds):
    """The page in the entry field and in the check state beside the floor page."""
    b.navigate(site.url + "#puzzel=4711")
    wait_until(lambda: menu_shown(b))
    b.key("1")
    wait_until(lambda: shows(b, "Strafpunten :"))
    time.sleep(0.3)
    b.key("1")
    time.sleep(0.3)
    counters = ["RoosterPage.state.frames", "RoosterPage.state.waits"]
    entry, (entry_frames, entry_waits) = busy_over(b, seconds, counters)
    b.key("Home")
    time.sleep(0.3)
    b.key("F9")
    wait_until(lambda: shows(b, "Druk op een toets"))
    check, (check_frames, check_waits) = busy_over(b, seconds, counters)
    folder = tempfile.mkdtemp(prefix="rooster-floor-")
    with open(os.path.join(folder, "index.html"), "w") as f:
        f.write(FLOOR_PAGE)
    floor_site = browser.Site(folder)
    b.navigate(floor_site.url)
    wait_until(lambda: b.evaluate("typeof window.floorFrames === 'number'"))
    floor, (floor_frames,) = busy_over(b, seconds, ["window.floorFrames"])
    floor_site.close()
    shutil.rmtree(folder, ignore_errors=True)
    print("Blinking, %.0f s each, DevTools TaskDuration per 10 s:" % seconds)
    print("  entry field (the cursor blinks) %7.1f ms at %4.1f frames/s, %4.1f wake-ups/s"
          % (entry, entry_frames, entry_waits))
    print("  check state (21 cells blink)    %7.1f ms at %4.1f frames/s, %4.1f wake-ups/s"
          % (check, check_frames, check_waits))
    print("  floor page (21 cells blink)     %7.1f ms at %4.1f frames/s" % (floor, floor_frames))
    print("  check state beside the floor    %7.1fx" % (check / floor if floor else 0))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--idle-seconds", type=float, default=10)
    parser.add_argument("--blinking", action="store_true", help="only the figures of blinking")
    options = parser.parse_args()
    if options.blinking:
        site = browser.Site(options.site)
        with browser.Browser() as b:
            b.send("Performance.enable")
            blinking_figures(b, site, options.idle_seconds)
        site.close()
        return

    print("Page bytes, each compressed with gzip -9 (a first visit fetches them all):")
    total = icons = 0
    for name, size, packed in page_size.packed_files(options.site):
        total += packed
        if name.endswith(".png"):
            icons += packed
        print("  %-20s %8d bytes, %7d gzip" % (name, size, packed))
    print("  %-20s %8s        %7d gzip (%.1f KB)" % ("all", "", total, total / 1024))
    print("  %-20s %8s        %7d gzip (%.1f KB)" % ("all but the icons", "", total - icons,
                                                     (total - icons) / 1024))
    schedule = page_size.schedule_share()
    print("  %-20s %8s        %7d gzip (the puzzle of the day's schedule, its bytes alone;"
          " at most %d)" % ("schedule data", "", schedule, page_size.SCHEDULE_BUDGET))
    print("  %-20s %8s        %7d gzip (%.1f KB; at most %d)" % (
        "all but the schedule", "", total - schedule, (total - schedule) / 1024,
        page_size.PAGE_BUDGET))

    site = browser.Site(options.site)
    with browser.Browser() as b:
        b.send("Network.enable")
        b.send("Network.setCacheDisabled", {"cacheDisabled": True})

        def open_page(times):
            titles, firsts = [], []
            for _ in range(times):
                b.navigate(site.url)
                wait_until(lambda: menu_shown(b))
                state = b.evaluate("RoosterPage.state")
                titles.append(state["lastChangeTime"])
                firsts.append(state["firstFrameTime"])
            return titles, firsts

        def report(what, times=5):
            titles, firsts = open_page(times)
            print("Opening the page %s, median of %d:" % (what, times))
            print("  first frame drawn        %6.1f ms" % statistics.median(firsts))
            print("  title screen and menu    %6.1f ms (each: %s)"
                  % (statistics.median(titles), ", ".join("%.0f" % t for t in titles)))

        # A slow line: 150 ms each way, 1.6 Mbit/s down, 750 kbit/s up.
        slow = {"offline": False, "latency": 150, "downloadThroughput": 200000,
                "uploadThroughput": 93750}
        fast = {"offline": False, "latency": 0, "downloadThroughput": -1,
                "uploadThroughput": -1}
        b.send("Network.setBypassServiceWorker", {"bypass": True})
        report("from the network (127.0.0.1, no cache)")
        b.send("Network.emulateNetworkConditions", slow)
        report("from the network on a slow line (150 ms, 1.6 Mbit/s)", 3)
        b.send("Network.emulateNetworkConditions", fast)
        b.send("Network.setBypassServiceWorker", {"bypass": False})
        b.navigate(site.url)
        wait_until(lambda: b.evaluate("navigator.serviceWorker.controller !== null"))
        report("from the service worker's store")
        b.send("Network.emulateNetworkConditions", slow)
        report("from the service worker's store on the slow line", 3)
        b.send("Network.emulateNetworkConditions", fast)

        print("The screen's size (CSS px) and its share of the viewport's width and height:")
        for width, height, ratio, touch, what in VIEWPORTS:
            b.send("Emulation.setTouchEmulationEnabled",
                   {"enabled": touch, "maxTouchPoints": 5 if touch else 1})
            b.send("Emulation.setDeviceMetricsOverride",
                   {"width": width, "height": height, "deviceScaleFactor": ratio,
                    "mobile": touch})
            b.navigate(site.url)
            wait_until(lambda: menu_shown(b))
            layout = b.evaluate("RoosterPage.state.layout")
            w, h = layout["width"], layout["height"]
            room = max(w / layout["roomWidth"], h / layout["roomHeight"])
            drawn = ("%d device px per VGA px" % layout["devicePixelsPerPixel"]
                     if layout["drawScale"] == 1 and layout["devicePixelsPerPixel"] % 1 == 0
                     else "drawn at %d, scaled to %.2f" % (layout["drawScale"],
                                                           layout["devicePixelsPerPixel"]))
            print("  %4d x %-4d x%g %-22s %6.1f x %5.1f  width %5.1f %%  height %5.1f %%"
                  "  room's limiting side %5.1f %%  buttons %s, %s"
                  % (width, height, ratio, what, w, h, 100 * w / width, 100 * h / height,
                     100 * room, "beside" if layout["beside"] else "below", drawn))
            print("  %4s   %-4s    %-22s characters %4.1f CSS px high (%4.1f device px): %s"
                  % ("", "", "", layout["characterHeight"], layout["characterHeight"] * ratio,
                     "the large view" if layout["large"] else "the PC screen"))
            if layout["large"]:
                b.key("1")
                wait_until(lambda: b.evaluate("document.querySelectorAll('#text td').length"))
                time.sleep(0.3)
                large = b.evaluate(
                    "(() => { const td = document.querySelector('#text td').getBoundingClientRect();"
                    " const li = document.querySelector('#text li');"
                    " return [td.width, td.height, parseFloat(getComputedStyle("
                    "document.querySelector('#text td')).fontSize),"
                    " parseFloat(getComputedStyle(li).fontSize)]; })()")
                print("  %4s   %-4s    %-22s large view: grid cells %.0f x %.0f CSS px, letters %.0f"
                      " CSS px (%.0f device px), clues %.0f CSS px"
                      % ("", "", "", large[0], large[1], large[2], large[2] * ratio, large[3]))
        b.send("Emulation.setTouchEmulationEnabled", {"enabled": False, "maxTouchPoints": 1})
        b.send("Emulation.setDeviceMetricsOverride",
               {"width": 800, "height": 600, "deviceScaleFactor": 1, "mobile": False})
        b.navigate(site.url)
        wait_until(lambda: menu_shown(b))

        time.sleep(1)
        b.send("Performance.enable")
        pids = renderer_pids(b.process.pid)
        waits_before = b.evaluate("RoosterPage.state.waits")
        before = {pid: cpu_seconds(pid) for pid in pids}
        page_before = process_time(b)
        time.sleep(options.idle_seconds)
        # Headless chromium keeps spare renderers; the page's is the busiest.
        used = max(cpu_seconds(pid) - before[pid] for pid in pids)
        page_used = process_time(b) - page_before
        waits = b.evaluate("RoosterPage.state.waits") - waits_before
        print("Idle at the menu for %.0f s:" % options.idle_seconds)
        print("  page's renderer process  %6.2f %% of one core (DevTools ProcessTime)"
              % (100 * page_used / options.idle_seconds))
        print("  busiest renderer (/proc) %6.2f %% of one core" % (100 * used / options.idle_seconds))
        print("  program wake-ups         %6.1f per second" % (waits / options.idle_seconds))

        b.key("2")
        wait_until(lambda: b.evaluate("RoosterPage.state.cells.length") and not menu_shown(b))
        time.sleep(0.3)
        drawn, painted = [], []
        for turn in range(20):
            changes = b.evaluate("RoosterPage.state.changes")
            b.key("PgDn" if turn % 2 == 0 else "PgUp")
            wait_until(lambda: b.evaluate("RoosterPage.state.changes") > changes)
            time.sleep(0.1)
            state = b.evaluate("RoosterPage.state")
            drawn.append(state["lastChangeTime"] - state["lastKeyTime"])
            painted.append(state["lastPaintTime"] - state["lastKeyTime"])
        print("Key to frame (PgDn / PgUp in the instructions, 20 keys):")
        print("  keydown to canvas drawn  median %5.2f ms, max %5.2f ms"
              % (statistics.median(drawn), max(drawn)))
        print("  keydown to next paint    median %5.2f ms, max %5.2f ms"
              % (statistics.median(painted), max(painted)))
        blinking_figures(b, site, options.idle_seconds)
    site.close()


if __name__ == "__main__":
    main()
