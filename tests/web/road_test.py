#!/usr/bin/env python3
"""The game in a real browser: headless Chromium plays the road against a real
cartasfc-server that serves the game built for browsers from the same origin.

  tests/web/road_test.py SERVER_BINARY SITE_DIR [--screenshots DIR]

First start, the social offer refused, the menu, a whole match of eight turns
played with the mouse and with touches at the cards and the ball, the rewards,
back to the menu, the league table; then a reload (at a phone's size, both ways
up) must find the same player and club, and the club is renamed there through
the text dialog as a phone's keyboard types. Any console error fails it; then a
copy of the site without its synth worker must play on, silent, saying why."""

import argparse
import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, GameServer, find, ini_value, one  # noqa: E402
from screens import numbers  # noqa: E402

R_FACEBOOK, R_MENU, R_VERSUS, R_MATCH, R_ANALYSIS, R_CAMISETAS, R_CLASIFICACION = numbers(
    "r_facebook", "r_menu", "r_versus", "r_juegoCartas", "r_analisis", "r_camisetas", "r_clasificacion")
SAVE = "set.vkz"


class Road:
    def __init__(self, browser):
        self.b = browser
        self.touch = False  # how the player points: mouse clicks or finger taps

    def press(self, obj):
        (self.b.tap if self.touch else self.b.click)(obj["x"], obj["y"])

    def room(self, room, seconds=30):
        self.b.wait(lambda p: p["room"] == room, seconds, "screen %d" % room)

    def press_kind(self, kind, seconds=30):
        obj = self.b.wait(lambda p: one(p, kind), seconds, kind)
        self.press(obj)

    def save(self):
        return self.b.save_file().get(SAVE, "")

    def pick(self, slot):
        """The strongest card in the hand onto the table's slot, switching the
        group on show once if it has none."""
        for _ in range(2):
            p = self.b.probe()
            hand = [c for c in find(p, "cartaJugador") if c["estado"] == 0 and c["x"] > 0 and c["visible"]]
            if hand:
                best = max(hand, key=lambda c: c["nivel"])
                self.press(best)
                target = [o for o in find(p, "cartaObjetivo") if o["numero"] == slot][0]
                self.press(target)
                return
            self.press(one(p, "botonListarPorteros"))
            time.sleep(0.2)
        raise AssertionError("no card for slot %d" % slot)

    def turn(self):
        turn = one(self.b.probe(), "descargarMazo")["turno"]
        self.pick(1)
        self.pick(2)
        self.press(one(self.b.probe(), "botonPelota"))
        self.b.wait(lambda p: one(p, "jugarCartaCPU") or p["room"] != R_MATCH, 10, "the turn %d to start" % turn)
        self.b.wait(lambda p: p["room"] != R_MATCH or one(p, "descargarMazo")["turno"] > turn, 60,
                    "the turn %d to end" % turn)


def check(cond, message):
    if not cond:
        raise AssertionError(message)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("server")
    ap.add_argument("site")
    ap.add_argument("--screenshots", help="folder for the browser screenshots")
    args = ap.parse_args()
    shots = args.screenshots or tempfile.mkdtemp(prefix="cartasfc-web-shots-")
    os.makedirs(shots, exist_ok=True)

    server = GameServer(args.server, os.path.abspath(args.site))
    b = Browser(1280, 800)
    try:
        road = Road(b)
        b.open(server.url)

        # First start: an id is made, the offer shows, refusing it reaches the menu.
        road.room(R_FACEBOOK, 30)
        road.press_kind("botonNoFacebook")
        road.room(R_MENU)
        save = road.save()
        player = ini_value(save, "CONFIG", "idJugador")
        check(player and player != "0", "no player id in the save file: %r" % save)
        b.screenshot(os.path.join(shots, "web-desktop-menu.png"))

        # The match: matchmaking, the download, eight turns. Odd turns are played
        # with the mouse, even ones with a finger.
        road.press_kind("botonPartido")
        road.room(R_MATCH, 60)
        b.wait(lambda p: one(p, "descargarMazo")["descarga"] == 2, 30, "the squad")
        club = ini_value(road.save(), "CONFIG", "equipo")
        coins_before = float(ini_value(road.save(), "CONFIG", "dinero"))
        check(len(find(b.probe(), "cartaJugador")) == 11, "the hand is not eleven cards")
        for _ in range(2):
            road.press(one(b.probe(), "cronoCartas"))
            time.sleep(0.1)
        check(one(b.probe(), "cronoCartas")["numero"] == 4, "the clock did not step to 4")
        for turn in range(1, 9):
            check(b.probe()["room"] == R_MATCH, "the match ended before turn %d" % turn)
            road.touch = turn % 2 == 0
            if turn == 3:
                b.screenshot(os.path.join(shots, "web-desktop-match.png"))
            road.turn()
        road.touch = False

        # The rewards count up, then the exit uploads and the menu shows the balance.
        road.room(R_ANALYSIS, 30)
        gain = one(b.probe(), "mostrarAnalisis")["totalExper"]
        check(gain > 0, "no reward")
        b.wait(lambda p: (lambda a: a and a["fase"] == 6 and a["totalExper"] <= 0)(one(p, "mostrarAnalisis")),
               30, "the rewards")
        road.press_kind("botonSalirAnalisis")
        road.room(R_MENU, 60)
        coins = float(ini_value(road.save(), "CONFIG", "dinero"))
        check(coins == coins_before + gain, "coins %s, expected %s + %s" % (coins, coins_before, gain))

        # The league table lists the club, with the match it has just played.
        road.press_kind("botonHistoria")
        road.room(R_CLASIFICACION)
        bars = b.wait(lambda p: find(p, "barraClasifCartas"), 30, "the league table")
        check(club in [x["nombre"] for x in bars], "club %r not in the table %r" % (club, [x["nombre"] for x in bars]))
        b.screenshot(os.path.join(shots, "web-desktop-league.png"))

        # Every sound came back from the synth's worker while the game was played.
        check(b.js("return Module.cartasTiming.soundsMade") is not None, "the sounds were never all made")

        # What the page wrote is in the browser's storage, not only in memory.
        stored = b.stored_files() or []
        check("/save/" + SAVE in stored, "the save file is not in IndexedDB: %r" % stored)

        # A phone, then the same phone turned: after a reload the game starts as
        # on any later visit (the offer again, as it was refused) and finds the
        # same player, with the balance the match left and the same club in its
        # league; the canvas is as sharp as the screen.
        b.resize(390, 844, 3, True)
        b.reload()
        road.touch = True
        road.room(R_FACEBOOK, 30)
        road.press_kind("botonNoFacebook")
        road.room(R_MENU, 30)
        save = road.save()
        check(ini_value(save, "CONFIG", "idJugador") == player, "the player changed after a reload")
        check(float(ini_value(save, "CONFIG", "dinero")) == coins, "the balance changed after a reload")
        size = b.js("const c = document.getElementById('canvas'); return [c.width, c.height]")
        check(size == [390 * 3, 844 * 3], "canvas %r at a 390x844 screen of ratio 3" % size)
        time.sleep(0.5)
        b.screenshot(os.path.join(shots, "web-phone-portrait.png"))
        b.resize(844, 390, 3, True)
        b.wait(lambda p: b.js("return document.getElementById('canvas').width") == 844 * 3, 10, "the rotation")
        road.press_kind("botonHistoria")
        road.room(R_CLASIFICACION)
        bars = b.wait(lambda p: find(p, "barraClasifCartas"), 30, "the league table")
        check(club in [x["nombre"] for x in bars], "club %r not in the table after a reload" % club)
        time.sleep(0.5)
        b.screenshot(os.path.join(shots, "web-phone-landscape.png"))

        # Still on the phone: the club gets a new name through the text dialog.
        # The phone's keyboard only comes up for a focused text input; the
        # dialog opens with one focused over its line, the name in it selected.
        road.press_kind("botonSalir")
        road.room(R_MENU)
        road.press_kind("botonEquipo")
        road.room(R_CAMISETAS)
        b.wait(lambda p: not one(p, "descargarCamiseta") and one(p, "botonNombre")["nombre"] == club, 30,
               "the shirt editor")
        road.press_kind("botonNombre")
        line = b.wait(lambda p: p["dialog"]["open"] and p["dialog"]["line"], 10, "the text dialog")
        field = b.js("""const i = document.getElementById('cartas-texto'), [x, y] = arguments;
            return {shown: getComputedStyle(i).display !== 'none', focused: document.activeElement === i,
                    tapped: document.elementFromPoint(x, y) === i, value: i.value,
                    selected: [i.selectionStart, i.selectionEnd]};""", *b.to_page((line[0] + line[2]) / 2,
                                                                          (line[1] + line[3]) / 2))
        check(field == {"shown": True, "focused": True, "tapped": True, "value": club,
                        "selected": [0, len(club)]}, "the dialog's input: %r" % field)
        # What a phone's keyboard sends: text into the focused input, replacing
        # the selected name; then keys. None may arrive twice.
        b.cdp("Input.insertText", {"text": "Peñas Móviles"})
        b.key("9", "Digit9", 57, "9")
        b.key("Backspace", "Backspace", 8)
        b.key("0", "Digit0", 48, "0")
        b.wait(lambda p: p["dialog"]["text"] == "Peñas Móviles0", 10, "the typed name in the dialog")
        b.tap(line[0] + 40, (line[1] + line[3]) / 2)  # the line itself: the input has it, and keeps the focus
        check(b.js("return document.activeElement.id") == "cartas-texto", "a tap on the line lost the input")
        b.key("Enter", "Enter", 13, "\r")
        b.wait(lambda p: not p["dialog"]["open"] and one(p, "botonNombre")["nombre"] == "Peñas Móviles0", 10,
               "the new name on the button")
        check(b.js("return getComputedStyle(document.getElementById('cartas-texto')).display") == "none",
              "the input stays after the dialog closed")
        road.press_kind("botonSalirCamiseta")
        road.room(R_MENU, 30)
        check(ini_value(road.save(), "CAMISETA", "nombre") == "Peñas Móviles0", "the name is not in the save file")
        road.press_kind("botonHistoria")
        road.room(R_CLASIFICACION)
        b.wait(lambda p: "Peñas Móviles0" in [x["nombre"] for x in find(p, "barraClasifCartas")], 30,
               "the new name in the league table")

        errors = b.errors()
        check(not errors, "console errors:\n  " + "\n  ".join(errors))

        # A site whose synth worker is missing plays on without sound: the page
        # says so in the console and nothing waits for sounds that never come.
        broken = tempfile.mkdtemp(prefix="cartasfc-web-noworker-")
        shutil.copytree(args.site, broken, dirs_exist_ok=True)
        for name in os.listdir(broken):
            if name.startswith("cartasfc-synth."):
                os.remove(os.path.join(broken, name))
        second = GameServer(args.server, broken)
        try:
            b.open(second.url)
            road.room(R_FACEBOOK, 30)
            b.wait(lambda p: b.js("return Module.cartasTiming.soundsMade") is not None, 30, "the sounds given up")
            road.press_kind("botonNoFacebook")
            road.room(R_MENU, 30)
        finally:
            second.stop()
            shutil.rmtree(broken, ignore_errors=True)
        told = [e for e in b.errors()[len(errors):] if "synth worker failed" in e]
        check(told, "no word of the missing synth worker: %r" % b.errors()[len(errors):])
        print("web road test: passed (player %s, club %s, %d coins won); screenshots in %s"
              % (player, club, gain, shots))
        return 0
    except AssertionError as e:
        print("web road test: FAILED: %s" % e, file=sys.stderr)
        for entry in b.logs()[-30:]:
            print("  console %s %s" % (entry["level"], entry["message"][:300]), file=sys.stderr)
        b.screenshot(os.path.join(shots, "failure.png"))
        print("  screenshot of the failure: %s" % os.path.join(shots, "failure.png"), file=sys.stderr)
        return 1
    finally:
        b.quit()
        server.stop()


if __name__ == "__main__":
    sys.exit(main())
