"""The page's size as a first visit fetches it: each file of the site
compressed with gzip -9, and the share of the puzzle of the day's schedule,
which the page may carry beyond its own allowance."""

import gzip
import os

# 100 KB with gzip, every file counted but the schedule's data.
PAGE_BUDGET = 102400
# What the schedule's data may add to it.
SCHEDULE_BUDGET = 16384
SCHEDULE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src",
                        "generator", "daily_schedule.inc")


def packed_files(site):
    """(name, bytes, bytes with gzip) of every file of the site, by name."""
    sizes = []
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        sizes.append((name, len(data), len(gzip.compress(data, 9, mtime=0))))
    return sizes


def schedule_bytes(path=SCHEDULE):
    """The schedule's bytes, as the source that builds them into the module
    lists them."""
    with open(path) as f:
        text = "".join(line for line in f if not line.lstrip().startswith("//"))
    return bytes(int(value) for value in text.replace("\n", "").split(",") if value.strip())


def schedule_share(path=SCHEDULE):
    """The schedule's bytes alone with gzip: what the module carries for the
    puzzle of the day beyond the game itself."""
    return len(gzip.compress(schedule_bytes(path), 9, mtime=0))
