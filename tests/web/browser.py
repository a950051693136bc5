"""Debian's chromium, headless, driven over the DevTools protocol on a pipe,
and the page's folder served on 127.0.0.1: what the browser test and the web
figures share. Python's standard library only."""

import functools
import http.server
import json
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time


def chromium_path():
    for name in ("chromium", "chromium-browser", "/snap/bin/chromium"):
        found = shutil.which(name)
        if found:
            return found
    raise RuntimeError("chromium not found: install the Debian package chromium")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".webmanifest": "application/manifest+json"})

    def log_message(self, *args):
        pass

    def handle(self):
        try:
            super().handle()
        except (BrokenPipeError, ConnectionResetError):
            pass  # the page went away mid-answer: a reload, or a failure under test


class HoldingHandler(QuietHandler):
    """Sends the files the site holds back only once it lets them go."""

    def do_GET(self):
        if self.path.lstrip("/") in self.server.held:
            self.server.released.wait(timeout=30)
        super().do_GET()


class Site:
    """The folder on a free port of 127.0.0.1. Files named in `hold` are sent
    only after release()."""

    def __init__(self, folder, hold=()):
        handler = functools.partial(HoldingHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.held = set(hold)
        self.server.released = threading.Event()
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def release(self):
        self.server.released.set()

    def close(self):
        self.server.released.set()
        self.server.shutdown()
        self.server.server_close()


class Browser:
    """One headless chromium with one page, attached in flat session mode."""

    def __init__(self, width=800, height=600):
        self.profile = tempfile.mkdtemp(prefix="rooster-chromium-")
        command_read, self.command_write = os.pipe()
        self.reply_read, reply_write = os.pipe()
        args = [
            chromium_path(), "--headless=new", "--remote-debugging-pipe",
            "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
            "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-default-apps",
            "--disable-extensions", "--disable-breakpad", "--disable-domain-reliability",
            "--disable-client-side-phishing-detection", "--no-pings", "--mute-audio",
            "--disable-features=Translate,MediaRouter,OptimizationHints,AutofillServerCommunication",
            "--force-device-scale-factor=1", "about:blank",
        ]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # chromium refuses its sandbox as root

        def pipes_as_3_and_4():
            # Copied out of the way first: either end may itself be 3 or 4.
            read_end, write_end = os.dup(command_read), os.dup(reply_write)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)
            os.set_inheritable(3, True)
            os.set_inheritable(4, True)

        self.process = subprocess.Popen(args, preexec_fn=pipes_as_3_and_4, close_fds=False,
                                        start_new_session=True, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(command_read)
        os.close(reply_write)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = self.send("Target.attachToTarget",
                             {"targetId": target["targetId"], "flatten": True}, session=False)
        self.session = attached["sessionId"]
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})

    def close(self):
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
            self.process.wait(timeout=10)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        for fd in (self.command_write, self.reply_read):
            try:
                os.close(fd)
            except OSError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("chromium did not answer")
            chunk = os.read(self.reply_read, 1 << 20)
            if not chunk:
                raise RuntimeError("chromium closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=True, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.command_write, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate",
                           {"expression": expression, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError("page: %s" % result["exceptionDetails"])
        return result["result"].get("value")

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})

    def wait_for(self, expression, timeout=10):
        """The value of the page expression once it is truthy. While a page
        loads its scripts may not have run yet, so an expression that throws
        is tried again; the last error is told if it never comes true."""
        deadline = time.monotonic() + timeout
        error = None
        while True:
            try:
                value = self.evaluate(expression)
                if value:
                    return value
            except RuntimeError as thrown:
                error = thrown
            if time.monotonic() > deadline:
                raise TimeoutError("page never had %s%s" % (
                    expression, " (last: %s)" % error if error else ""))
            time.sleep(0.01)

    # Key names as the page sees them: (key, code, Windows virtual key code).
    NAMED_KEYS = {
        "Esc": ("Escape", "Escape", 27), "Enter": ("Enter", "Enter", 13),
        "Backspace": ("Backspace", "Backspace", 8), "Tab": ("Tab", "Tab", 9),
        "Home": ("Home", "Home", 36), "End": ("End", "End", 35),
        "PgUp": ("PageUp", "PageUp", 33), "PgDn": ("PageDown", "PageDown", 34),
        "Left": ("ArrowLeft", "ArrowLeft", 37), "Right": ("ArrowRight", "ArrowRight", 39),
        "Up": ("ArrowUp", "ArrowUp", 38), "Down": ("ArrowDown", "ArrowDown", 40),
        "Del": ("Delete", "Delete", 46), "Ins": ("Insert", "Insert", 45),
    }
    NAMED_KEYS.update({"F%d" % n: ("F%d" % n, "F%d" % n, 111 + n) for n in range(1, 13)})
    ALT, CTRL, META, SHIFT = 1, 2, 4, 8

    def key(self, name, modifiers=0):
        """A real key press: keydown (with its text for a character), then keyup."""
        if name in self.NAMED_KEYS:
            key, code, virtual = self.NAMED_KEYS[name]
            # The native code makes the browser's own shortcuts (F5 reloads) act as they would.
            down = {"type": "rawKeyDown", "key": key, "code": code, "windowsVirtualKeyCode": virtual,
                    "nativeVirtualKeyCode": virtual, "modifiers": modifiers}
            if name == "Enter" and not modifiers:
                down.update(type="keyDown", text="\r")
        else:
            if name.isalpha() and name.isascii():
                code, virtual = "Key" + name.upper(), ord(name.upper())
            elif name.isdigit():
                code, virtual = "Digit" + name, ord(name)
            else:
                code, virtual = "", 0
            key = name
            down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": virtual,
                    "nativeVirtualKeyCode": virtual, "modifiers": modifiers}
            if not modifiers & (self.ALT | self.CTRL | self.META):
                down["text"] = name
        self.send("Input.dispatchKeyEvent", down)
        up = dict(down, type="keyUp")
        up.pop("text", None)
        self.send("Input.dispatchKeyEvent", up)

    def type(self, text):
        for character in text:
            self.key(character)

    def screenshot(self, x, y, width, height):
        """PNG bytes of that part of the page, one image pixel per CSS pixel."""
        import base64
        shot = self.send("Page.captureScreenshot",
                         {"format": "png", "clip": {"x": x, "y": y, "width": width,
                                                    "height": height, "scale": 1}})
        return base64.b64decode(shot["data"])
