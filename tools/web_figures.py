"""Figures of the browser version: the bytes of the page compressed with gzip,
the time from opening the page to the drawn title screen (from the network
and from the service worker's store), the screen's size at common viewports,
the CPU the tab's renderer process uses idle at the menu, and the time from a
key to its frame."""

import argparse
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402

MENU = "Kies een mogelijkheid"
VIEWPORTS = (  # CSS px, device px per CSS px, touch
    (390, 844, 3, True, "phone upright"),
    (844, 390, 3, True, "phone on its side"),
    (1366, 768, 1, False, "laptop"),
    (1920, 1080, 1, False, "desktop"),
    (683, 384, 2, False, "laptop at 200 % zoom"),
)


def menu_shown(b):
    return b.evaluate(
        "typeof RoosterPage !== 'undefined' && RoosterPage.state.cells.map((c) => "
        "String.fromCharCode(c & 255)).join('').includes(%r)" % MENU)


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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--idle-seconds", type=float, default=10)
    options = parser.parse_args()

    print("Page bytes, each compressed with gzip -9 (a first visit fetches them all):")
    total = icons = 0
    for name in sorted(os.listdir(options.site)):
        with open(os.path.join(options.site, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        total += packed
        if name.endswith(".png"):
            icons += packed
        print("  %-20s %8d bytes, %7d gzip" % (name, len(data), packed))
    print("  %-20s %8s        %7d gzip (%.1f KB)" % ("all", "", total, total / 1024))
    print("  %-20s %8s        %7d gzip (%.1f KB)" % ("all but the icons", "", total - icons,
                                                     (total - icons) / 1024))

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
    site.close()


if __name__ == "__main__":
    main()
