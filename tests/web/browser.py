"""Headless Chromium (Debian's, through its WebDriver) and a real cartasfc-server
serving the game built for browsers, for the road test and the benchmark.

The server speaks plain HTTP on loopback: browsers treat http://127.0.0.1 as a
secure origin (storage, audio and fetch behave as on an HTTPS site), so the test
needs no certificate and no flag that would weaken the browser's own checks."""

import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

LOGICAL_W, LOGICAL_H = 1024, 768
ACCESS_VALUE = "kAlt0"  # the value the client is built with (CARTAS_ACCESS_VALUE)


class GameServer:
    """cartasfc-server on a free loopback port with a fresh database."""

    def __init__(self, binary, site):
        self.dir = tempfile.mkdtemp(prefix="cartasfc-web-")
        env = dict(os.environ, CARTAS_ACCESS_VALUE=ACCESS_VALUE)
        self.proc = subprocess.Popen(
            [binary, "--plain-http", "--port", "0", "--database", os.path.join(self.dir, "game.db"),
             "--web-root", site, "--log-level", "info"],
            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        # The log is read all along, so the server never waits on a full pipe.
        self.lines = []
        self.port = None
        found = threading.Event()

        def drain():
            for line in self.proc.stdout:
                self.lines.append(line.rstrip("\n"))
                del self.lines[:-200]
                m = re.search(r"listening on 127\.0\.0\.1:(\d+)", line)
                if m and self.port is None:
                    self.port = int(m.group(1))
                    found.set()
            found.set()

        threading.Thread(target=drain, daemon=True).start()
        found.wait(30)
        if self.port is None:
            self.stop()
            raise RuntimeError("the server did not start:\n" + "\n".join(self.lines))
        self.url = "http://127.0.0.1:%d/" % self.port

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        shutil.rmtree(self.dir, ignore_errors=True)


class Browser:
    """One headless Chromium with a profile of its own, so a test starts as a
    first visit and a reload keeps what the page stored."""

    def __init__(self, width=1280, height=800, scale=1, mobile=False):
        self.profile = tempfile.mkdtemp(prefix="cartasfc-chromium-")
        o = webdriver.ChromeOptions()
        o.binary_location = "/usr/bin/chromium"
        for a in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--user-data-dir=" + self.profile, "--window-size=1400,1000"]:
            o.add_argument(a)
        # Chromium's sandbox refuses to start as root; anywhere else it stays on.
        if os.geteuid() == 0:
            o.add_argument("--no-sandbox")
        o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
        self.console = []
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.resize(width, height, scale, mobile)

    def cdp(self, method, params=None):
        return self.driver.execute_cdp_cmd(method, params or {})

    def resize(self, width, height, scale=1, mobile=False):
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile,
                  "screenOrientation": {"type": "portraitPrimary" if height >= width else "landscapePrimary",
                                        "angle": 0 if height >= width else 90}})

    def open(self, url):
        self.driver.get(url)

    def reload(self):
        self.driver.refresh()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def logs(self):
        """Every console line so far, kept across calls."""
        for entry in self.driver.get_log("browser"):
            self.console.append(entry)
        return self.console

    def errors(self):
        return [e["message"] for e in self.logs() if e["level"] == "SEVERE"]

    def probe(self):
        return self.js("return window.Module && Module.cartasProbe ? Module.cartasProbe() : null")

    def wait(self, check, seconds=30, what="a condition"):
        deadline = time.time() + seconds
        while time.time() < deadline:
            p = self.probe()
            if p is not None:
                r = check(p)
                if r:
                    return r
            time.sleep(0.05)
        p = self.probe()
        raise AssertionError("timed out waiting for %s; room %s, objects %s" % (
            what, p and p["room"], p and sorted({o["type"] for o in p["objects"]})))

    def save_file(self):
        """The save folder as the page keeps it: {file: text}."""
        return self.js("""
            const out = {};
            for (const name of FS.readdir('/save'))
              if (name !== '.' && name !== '..' && FS.isFile(FS.stat('/save/' + name).mode))
                out[name] = new TextDecoder().decode(FS.readFile('/save/' + name));
            return out;""")

    def stored_files(self):
        """What IndexedDB itself holds for the save folder (what outlives the tab)."""
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const open = indexedDB.open('/save');
            open.onerror = () => done(null);
            open.onsuccess = () => {
              const db = open.result;
              const names = [];
              const tx = db.transaction(['FILE_DATA'], 'readonly');
              const cursor = tx.objectStore('FILE_DATA').openCursor();
              cursor.onsuccess = e => {
                const c = e.target.result;
                if (!c) { db.close(); done(names); return; }
                names.push(c.key);
                c.continue();
              };
              cursor.onerror = () => done(null);
            };""")

    def to_page(self, lx, ly):
        """A logical point of the game's screen as a CSS pixel of the page."""
        w, h = self.js("return [window.innerWidth, window.innerHeight]")
        s = min(w / LOGICAL_W, h / LOGICAL_H)
        return (w - LOGICAL_W * s) / 2 + lx * s, (h - LOGICAL_H * s) / 2 + ly * s

    def click(self, lx, ly):
        x, y = self.to_page(lx, ly)
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.cdp("Input.dispatchMouseEvent",
                     {"type": kind, "x": x, "y": y, "button": "left", "buttons": 1 if kind == "mousePressed" else 0,
                      "clickCount": 1})
            time.sleep(0.03)

    def tap(self, lx, ly):
        x, y = self.to_page(lx, ly)
        self.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y, "id": 1}]})
        time.sleep(0.05)
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        time.sleep(0.03)

    def key(self, key, code, vk, text=""):
        """One key pressed and let go, as a keyboard sends it to whatever has the focus."""
        common = {"key": key, "code": code, "windowsVirtualKeyCode": vk}
        down = dict(common, type="keyDown" if text else "rawKeyDown")
        if text:
            down["text"] = text
        self.cdp("Input.dispatchKeyEvent", down)
        self.cdp("Input.dispatchKeyEvent", dict(common, type="keyUp"))
        time.sleep(0.05)

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


def find(probe, kind):
    return [o for o in probe["objects"] if o["type"] == kind]


def one(probe, kind):
    found = find(probe, kind)
    return found[0] if found else None


def ini_value(text, section, key):
    """A value of the game's INI save file, quotes and escapes undone."""
    current = None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            current = line[1:-1]
        elif current == section and "=" in line:
            k, v = line.split("=", 1)
            if k.strip() == key:
                v = v.strip()
                return json.loads(v) if v.startswith('"') else v
    return None
