"""The game's screens by name, numbered as the game numbers them. The numbers
are read from the game's one list of its screens (CARTAS_SALAS in
game/shell/salas.h), so a screen added or moved there needs nothing here."""

import os
import re

_SALAS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "game", "shell", "salas.h")


def screens():
    with open(_SALAS, encoding="utf-8") as f:
        text = f.read()
    start = text.index("#define CARTAS_SALAS(X)")
    end = text.index("\n\n", start)
    names = re.findall(r"\bX\((r_\w+)\)", text[start:end])
    if not names:
        raise RuntimeError("no screens listed in " + _SALAS)
    return {name: number for number, name in enumerate(names)}


def numbers(*names):
    """The numbers of the named screens, in the order asked."""
    known = screens()
    return tuple(known[n] for n in names)
