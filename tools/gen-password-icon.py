#!/usr/bin/env python3
"""Writes res/icons/password.png (24x24, with transparency): the padlock that marks a DX-cluster
server whose password was sent. Plain Python, no imaging library. Run from the repository root."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngfile import png  # noqa: E402

SIZE = 24
BODY = (0x3C, 0x7A, 0x3C, 0xFF)
SHACKLE = (0x55, 0x5B, 0x61, 0xFF)
HOLE = (0xF0, 0xF0, 0xF0, 0xFF)
CLEAR = (0, 0, 0, 0)


def pixel(x, y):
    cx = (SIZE - 1) / 2
    # The body: a rounded rectangle in the lower half, with a key hole.
    if 10 <= y <= 21 and 4 <= x <= 19:
        corner = (x in (4, 19)) and (y in (10, 21))
        if corner:
            return CLEAR
        if 13 <= y <= 17 and abs(x - cx) <= 1:
            return HOLE
        return BODY
    # The shackle: a ring of radius 5 to 7 over the body.
    dx, dy = x - cx, y - 9.5
    if y <= 9 and 25 <= dx * dx + dy * dy <= 49:
        return SHACKLE
    return CLEAR


rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
with open("res/icons/password.png", "wb") as out:
    out.write(png(SIZE, SIZE, rows))
