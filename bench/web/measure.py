#!/usr/bin/env python3
"""Figures of the game in the browser, measured in the same headless Chromium
as the road test, against a real cartasfc-server on loopback.

  bench/web/measure.py SERVER_BINARY SITE_DIR

- from navigation to the first drawn frame of the first screen and of the menu
  (the offer stands between them on every start while it is refused; the
  benchmark answers it at once);
- what crossed the wire for the page (compressed, as the server sends it to a
  browser that takes gzip), first visit and a reload;
- the time of each frame on the match board in snow, from the page's own
  timing: the game's work in a pass and the interval between passes."""

import os
import statistics
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from browser import Browser, GameServer, one  # noqa: E402
from screens import numbers  # noqa: E402

R_FACEBOOK, R_MENU, R_MATCH = numbers("r_facebook", "r_menu", "r_juegoCartas")


def transferred(b):
    return b.js("""
        const all = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'));
        return all.reduce((n, e) => n + (e.transferSize || 0), 0);""")


def first_frames(b):
    return b.js("return Module.cartasTiming.firstRoom")


def spread(values):
    v = sorted(values)
    pick = lambda q: v[min(len(v) - 1, int(q * len(v)))]
    return "median %.2f ms, p99 %.2f ms, max %.2f ms (%d frames)" % (statistics.median(v), pick(0.99), v[-1], len(v))


def main():
    server_binary, site = sys.argv[1], os.path.abspath(sys.argv[2])
    server = GameServer(server_binary, site)
    b = Browser(1280, 800)
    try:
        b.open(server.url)
        b.wait(lambda p: p["room"] == R_FACEBOOK, 30, "the offer")
        # The script takes its own time to see the offer and answer it; the
        # page notes when the answer came, so that time can be left out.
        b.js("window.addEventListener('mouseup', () => { window.cartasAnswered = performance.now(); },"
             " {capture: true, once: true});")
        b.click(*[(o["x"], o["y"]) for o in b.probe()["objects"] if o["type"] == "botonNoFacebook"][0])
        b.wait(lambda p: p["room"] == R_MENU, 30, "the menu")
        time.sleep(1)
        firsts = first_frames(b)
        offer, menu, answered = firsts[str(R_FACEBOOK)], firsts[str(R_MENU)], b.js("return window.cartasAnswered")
        print("first visit: first screen drawn %.0f ms after navigation; menu %.0f ms after the answer, so %.0f ms"
              " with the offer answered the moment it is drawn (%.0f ms as the script answered it)"
              % (offer, menu - answered, offer + menu - answered, menu))
        print("first visit: every sound made %.0f ms after navigation" % b.js("return Module.cartasTiming.soundsMade"))
        print("first visit: %.2f MB transferred" % (transferred(b) / 1e6))

        # Later visits: the browser keeps the hashed files; the page is revalidated.
        b.reload()
        b.wait(lambda p: p["room"] == R_FACEBOOK, 30, "the offer")
        print("reload: first screen drawn %.0f ms after navigation, %.3f MB transferred"
              % (first_frames(b)[str(R_FACEBOOK)], transferred(b) / 1e6))

        # Matches until one is played in the snow.
        for attempt in range(40):
            if attempt:
                b.reload()
            b.wait(lambda p: p["room"] == R_FACEBOOK, 30, "the offer")
            b.click(*[(o["x"], o["y"]) for o in b.probe()["objects"] if o["type"] == "botonNoFacebook"][0])
            b.wait(lambda p: p["room"] == R_MENU, 30, "the menu")
            b.click(*[(o["x"], o["y"]) for o in b.probe()["objects"] if o["type"] == "botonPartido"][0])
            p = b.wait(lambda p: p if p["room"] == R_MATCH and one(p, "descargarMazo")["descarga"] == 2 else None,
                       60, "the board")
            if p["weather"] == 3:
                break
        else:
            raise AssertionError("no snow in 40 matches")
        b.js("Module.cartasTiming.frames.length = 0; Module.cartasTiming.stamps = [];"
             "(function f(t) { Module.cartasTiming.stamps.push(t); if (Module.cartasTiming.stamps.length < 600)"
             " requestAnimationFrame(f); })(performance.now());")
        time.sleep(11)
        board = [f for f in b.js("return Module.cartasTiming.frames") if f[1] == R_MATCH]
        frames = [f[0] for f in board]
        long_ = [f for f in board if f[0] > 16.7]
        print("match board in snow, passes over 16.7 ms: %d of %d; of those, with a first rasterisation %d,"
              " with a first text %d" % (len(long_), len(board), sum(1 for f in long_ if f[2]),
                                         sum(1 for f in long_ if f[3])))
        stamps = b.js("return Module.cartasTiming.stamps")
        gaps = [b2 - a for a, b2 in zip(stamps, stamps[1:])][1:]
        print("match board in snow, the game's work per frame: " + spread(frames))
        print("match board in snow, interval between frames:   " + spread(gaps))
        errors = b.errors()
        if errors:
            print("console errors:\n  " + "\n  ".join(errors))
            return 1
        return 0
    finally:
        b.quit()
        server.stop()


if __name__ == "__main__":
    sys.exit(main())
