#!/usr/bin/env python3
"""Writes res/icons/flag-unknown-16.png (16x11) and res/icons/flag-unknown-64.png (64x48):
the flag shown for a contact whose country has no flag. A grey field with a darker edge and,
at 64 px, a question mark. Plain Python, no imaging library. Run from the repository root."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngfile import png  # noqa: E402

FIELD = (0xC8, 0xCC, 0xD0)
EDGE = (0x80, 0x86, 0x8C)
MARK = (0x50, 0x56, 0x5C)

# A 5x7 question mark, scaled up for the large flag.
QUESTION = ["01110",
            "10001",
            "00001",
            "00110",
            "00100",
            "00000",
            "00100"]


def flag(width, height, scale):
    pixels = [[FIELD] * width for _ in range(height)]
    for x in range(width):
        pixels[0][x] = pixels[height - 1][x] = EDGE
    for y in range(height):
        pixels[y][0] = pixels[y][width - 1] = EDGE
    if scale:
        left = (width - 5 * scale) // 2
        top = (height - 7 * scale) // 2
        for gy, line in enumerate(QUESTION):
            for gx, bit in enumerate(line):
                if bit == "1":
                    for y in range(scale):
                        for x in range(scale):
                            pixels[top + gy * scale + y][left + gx * scale + x] = MARK
    return png(width, height, pixels)


with open("res/icons/flag-unknown-16.png", "wb") as out:
    out.write(flag(16, 11, 0))
with open("res/icons/flag-unknown-64.png", "wb") as out:
    out.write(flag(64, 48, 5))
