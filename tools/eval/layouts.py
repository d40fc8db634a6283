"""Key geometry of the keyboard layouts, for the typo generator: the standard
staggered board with the letters of US QWERTY, German QWERTZ and French
AZERTY (as Pellix takes them from the layout Windows has), and Zuro.

Each row is a string of keys, one key width apart, starting at the row's x
offset; a space is a gap with no key. Rows are one key width apart. Two keys
are neighbours when their centres are more than 0 and less than 1.5 key
widths apart.
"""

import math

LAYOUT_ROWS = {
    "standard": [("qwertyuiop", 0.0), ("asdfghjkl", 0.25), ("zxcvbnm", 0.75)],
    "qwertz": [("qwertzuiop", 0.0), ("asdfghjkl", 0.25), ("yxcvbnm", 0.75)],
    "azerty": [("azertyuiop", 0.0), ("qsdfghjklm", 0.25), ("wxcvbn", 0.75)],
    "zuro": [("',.py  fgcrl", 0.0), ("aoeui  dhtns", 0.0), (";qjkx  bmwvz", 0.0)],
}
NEIGHBOUR_DISTANCE = 1.5


def key_positions(layout):
    positions = {}
    for y, (row, offset) in enumerate(LAYOUT_ROWS[layout]):
        for x, key in enumerate(row):
            if key != " ":
                positions[key] = (offset + x, float(y))
    return positions


def letter_neighbours(layout):
    """{letter: sorted neighbouring letters}; punctuation keys are left out
    since typing one would end the word."""
    positions = key_positions(layout)
    letters = [k for k in positions if k.isalpha()]
    result = {}
    for a in letters:
        ax, ay = positions[a]
        result[a] = sorted(
            b for b in letters
            if 0.0 < math.hypot(positions[b][0] - ax, positions[b][1] - ay) < NEIGHBOUR_DISTANCE)
    return result
