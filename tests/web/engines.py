"""The three browser engines behind one small driver interface, so that one
test plays the page in each: Chromium over the DevTools protocol, Firefox ESR
over its own WebDriver BiDi agent (Debian has no geckodriver) and WebKitGTK,
Safari's engine, through WebKitWebDriver and MiniBrowser on an Xvfb of its own.

Every driver has navigate(url), evaluate(expression) (the JSON value of a page
expression, awaited if it is a promise; RuntimeError if it throws),
key(name, modifiers) with the key names of browser.Browser, screenshot_rows(x,
y, width, height) (that part of the viewport, one pixel per CSS pixel, as rows
of (r, g, b)) and close(). start() raises NotAvailable, with the reason, when
an engine cannot be started on this machine at all."""

import base64
import glob
import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time

import browser
from page_harness import decode_png

ENGINES = ("chromium", "firefox", "webkit")


class NotAvailable(Exception):
    """The engine could not be started here; the message says why."""


# WebDriver's codes for the keys that are not characters.
WEBDRIVER_KEYS = {
    "Esc": "\ue00c", "Enter": "\ue007", "Backspace": "\ue003", "Tab": "\ue004",
    "Home": "\ue011", "End": "\ue010", "PgUp": "\ue00e", "PgDn": "\ue00f",
    "Left": "\ue012", "Up": "\ue013", "Right": "\ue014", "Down": "\ue015",
    "Ins": "\ue016", "Del": "\ue017",
}
WEBDRIVER_KEYS.update({"F%d" % n: chr(0xE030 + n) for n in range(1, 13)})
WEBDRIVER_MODIFIERS = ((browser.Browser.ALT, "\ue00a"), (browser.Browser.CTRL, "\ue009"),
                       (browser.Browser.META, "\ue03d"), (browser.Browser.SHIFT, "\ue008"))


def key_actions(name, modifiers=0):
    """The keyDown and keyUp actions of one press, modifiers held around it."""
    value = WEBDRIVER_KEYS.get(name, name)
    held = [code for bit, code in WEBDRIVER_MODIFIERS if modifiers & bit]
    return ([{"type": "keyDown", "value": code} for code in held]
            + [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
            + [{"type": "keyUp", "value": code} for code in reversed(held)])


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def end_process_group(process):
    """The process and all it started, even where it has ended before them,
    gone before this returns: none of them still writes in its folders."""
    if process is None:
        return
    for kill in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, kill)
        except ProcessLookupError:
            pass
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            process.poll()  # the leader is reaped here, the others by whoever adopts them
            if not live_members(process.pid):
                return
            time.sleep(0.05)


def live_members(group):
    """The processes of the group that have not ended (zombies have)."""
    members = []
    for entry in os.listdir("/proc"):
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue  # not a process, or gone meanwhile
        if int(fields[2]) == group and fields[0] != "Z":
            members.append(int(entry))
    return members


def wait_for_port(process, port, timeout, what):
    """Returns once the process takes connections on the port of 127.0.0.1."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            if process.poll() is not None:
                raise NotAvailable("%s ended with status %d" % (what, process.returncode))
            if time.monotonic() > deadline:
                raise NotAvailable("%s took no connection within %d s" % (what, timeout))
            time.sleep(0.05)


def first_line_with(process, text, timeout, what):
    """Reads the process's output until a line holds text; NotAvailable with
    the last lines it wrote if it ends or stays silent first."""
    lines, found = [], threading.Event()

    def read():
        for raw in process.stdout:
            line = raw.decode(errors="replace").rstrip()
            lines.append(line)
            if text in line:
                found.set()
                return

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    reader.join(timeout)
    if not found.is_set():
        tail = " / ".join(line for line in lines[-3:] if line) or "nothing"
        try:  # its output ends just before it does
            ended = process.wait(timeout=0 if reader.is_alive() else 5)
        except subprocess.TimeoutExpired:
            ended = None
        raise NotAvailable("%s %s (it said: %s)" % (
            what, "ended with status %s" % ended if ended is not None
            else "did not start within %d s" % timeout, tail))
    return lines[-1]


def wrapped(expression):
    """The expression's value as JSON text, its promise awaited: the same
    plain values from every engine, whatever each makes of objects."""
    return ("(async () => { const v = await ((0, eval)(%s));"
            " return v === undefined ? 'null' : JSON.stringify(v); })()" % json.dumps(expression))


class Chromium(browser.Browser):
    name = "chromium"

    def __init__(self, width, height):
        try:
            super().__init__(width, height)
        except (RuntimeError, OSError) as error:  # not installed, or no working one
            if hasattr(self, "process"):
                self.close()
            raise NotAvailable(str(error))

    def screenshot_rows(self, x, y, width, height):
        return decode_png(self.screenshot(x, y, width, height))


class Firefox:
    """Firefox ESR, headless, driven through its WebDriver BiDi agent."""

    name = "firefox"

    def __init__(self, width, height):
        binary = shutil.which("firefox-esr") or shutil.which("firefox")
        if not binary:
            raise NotAvailable("firefox-esr is not installed")
        try:
            from websocket import create_connection
        except ImportError:
            raise NotAvailable("python3-websocket is not installed")
        self.profile = tempfile.mkdtemp(prefix="rooster-firefox-")
        self.process = None
        self.socket = None
        try:
            port = free_port()
            self.process = subprocess.Popen(
                [binary, "--headless", "--no-remote", "--profile", self.profile,
                 "--remote-debugging-port", str(port)],
                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                start_new_session=True, env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1"))
            first_line_with(self.process, "WebDriver BiDi listening on", 60, binary)
            # Its output is no longer read: drained, so that it never blocks on a full pipe.
            threading.Thread(target=self.process.stdout.read, daemon=True).start()
            try:
                self.socket = create_connection("ws://127.0.0.1:%d/session" % port,
                                                suppress_origin=True, timeout=60)
                self.next_id = 0
                self.send("session.new", {"capabilities": {}})
            except (OSError, RuntimeError) as error:
                raise NotAvailable("%s took no WebDriver BiDi session: %s" % (binary, error))
            self.context = self.send("browsingContext.getTree", {})["contexts"][0]["context"]
            self.send("browsingContext.setViewport",
                      {"context": self.context, "viewport": {"width": width, "height": height},
                       "devicePixelRatio": 1})
        except BaseException:
            self.close()
            raise

    def send(self, method, params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get("id") != self.next_id:
                continue  # an event: none is asked for
            if reply.get("type") == "error":
                raise RuntimeError("%s: %s: %s" % (method, reply.get("error"), reply.get("message")))
            return reply["result"]

    def navigate(self, url):
        self.send("browsingContext.navigate", {"context": self.context, "url": url,
                                               "wait": "interactive"})

    def evaluate(self, expression):
        result = self.send("script.evaluate",
                           {"expression": wrapped(expression), "awaitPromise": True,
                            "target": {"context": self.context}})
        if result["type"] == "exception":
            raise RuntimeError("page: %s" % result["exceptionDetails"].get("text"))
        return json.loads(result["result"]["value"])

    def key(self, name, modifiers=0):
        self.send("input.performActions",
                  {"context": self.context,
                   "actions": [{"type": "key", "id": "keyboard",
                                "actions": key_actions(name, modifiers)}]})

    def screenshot_rows(self, x, y, width, height):
        shot = self.send("browsingContext.captureScreenshot",
                         {"context": self.context, "origin": "viewport",
                          "clip": {"type": "box", "x": x, "y": y, "width": width,
                                   "height": height}})
        return decode_png(base64.b64decode(shot["data"]))

    def close(self):
        if self.socket:
            try:
                self.send("session.end", {})
            except Exception:
                pass  # going anyway
            self.socket.close()
            self.socket = None
        end_process_group(self.process)
        shutil.rmtree(self.profile, ignore_errors=True)


def minibrowser_path():
    for found in sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser"), reverse=True):
        return found
    return None


class WebKit:
    """WebKitGTK's MiniBrowser under automation on an Xvfb of its own, driven
    by Debian's selenium through WebKitWebDriver."""

    name = "webkit"

    def __init__(self, width, height):
        driver_binary = shutil.which("WebKitWebDriver")
        minibrowser = minibrowser_path()
        if not driver_binary or not minibrowser:
            raise NotAvailable("WebKitWebDriver or MiniBrowser is missing:"
                               " install webkit2gtk-driver")
        if not shutil.which("Xvfb"):
            raise NotAvailable("Xvfb is not installed (the package xvfb)")
        try:
            from selenium import webdriver
            from selenium.common.exceptions import WebDriverException
            from selenium.webdriver.common.action_chains import ActionChains
            from selenium.webdriver.webkitgtk.options import Options
        except ImportError:
            raise NotAvailable("python3-selenium is not installed")
        self.ActionChains = ActionChains
        self.driver = None
        self.display = None
        self.service = None
        self.home = tempfile.mkdtemp(prefix="rooster-webkit-")
        os.makedirs(os.path.join(self.home, "cache"))
        try:
            self.display = subprocess.Popen(
                ["Xvfb", "-displayfd", "1", "-screen", "0", "%dx%dx24" % (width + 200, height + 200),
                 "-nolisten", "tcp"],
                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                start_new_session=True)
            number = first_line_with(self.display, "", 30, "Xvfb").strip()
            if not number.isdigit():
                raise NotAvailable("Xvfb told no display number")
            # Started here rather than by selenium, in a process group of its
            # own, so that MiniBrowser and the processes it starts go with it;
            # with a home of its own for caches and storage, and a session bus
            # that is not there: without one, WebKit would launch a bus daemon
            # that outlives the test.
            port = free_port()
            environment = dict(os.environ, DISPLAY=":" + number, HOME=self.home,
                               XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                               XDG_DATA_HOME=os.path.join(self.home, "data"),
                               DBUS_SESSION_BUS_ADDRESS="unix:path="
                               + os.path.join(self.home, "no-bus"))
            environment.pop("WAYLAND_DISPLAY", None)
            self.service = subprocess.Popen(
                [driver_binary, "--port=%d" % port], env=environment, stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
            wait_for_port(self.service, port, 30, driver_binary)
            options = Options()
            options.binary_location = minibrowser
            options.add_argument("--automation")
            try:
                self.driver = webdriver.Remote(command_executor="http://127.0.0.1:%d" % port,
                                               options=options)
            except WebDriverException as error:
                raise NotAvailable("WebKitWebDriver gave no MiniBrowser session: %s"
                                   % str(error).strip().splitlines()[0])
            self.size_viewport(width, height)
        except BaseException:
            self.close()
            raise

    def size_viewport(self, width, height):
        """The window made as large as a viewport of width by height needs."""
        self.driver.set_window_size(width, height)
        inner = self.driver.execute_script("return [innerWidth, innerHeight]")
        self.driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])

    def navigate(self, url):
        self.driver.get(url)

    def evaluate(self, expression):
        from selenium.common.exceptions import WebDriverException
        try:
            value = self.driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "(%s).then((v) => done({ value: v }), (e) => done({ error: String(e) }))"
                % wrapped(expression))
        except WebDriverException as error:
            raise RuntimeError("page: %s" % error)
        if value is None or "error" in value:
            raise RuntimeError("page: %s" % (value or {}).get("error", "no answer"))
        return json.loads(value["value"])

    def key(self, name, modifiers=0):
        chain = self.ActionChains(self.driver)
        for action in key_actions(name, modifiers):
            if action["type"] == "keyDown":
                chain.key_down(action["value"])
            else:
                chain.key_up(action["value"])
        chain.perform()

    def screenshot_rows(self, x, y, width, height):
        whole_width, whole_height, rows = decode_png(self.driver.get_screenshot_as_png())
        x, y, width, height = (round(v) for v in (x, y, width, height))
        if x + width > whole_width or y + height > whole_height:
            raise RuntimeError("the screenshot of %dx%d holds no %dx%d at (%d, %d)"
                               % (whole_width, whole_height, width, height, x, y))
        return width, height, [row[x:x + width] for row in rows[y:y + height]]

    def close(self):
        if self.driver:
            try:
                self.driver.quit()
            except Exception:
                pass  # going anyway
            self.driver = None
        end_process_group(self.service)
        end_process_group(self.display)
        shutil.rmtree(self.home, ignore_errors=True)


def start(name, width=800, height=600):
    """The engine of that name with a viewport of width by height CSS pixels."""
    engine = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}[name]
    return engine(width, height)
