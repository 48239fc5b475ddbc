#!/usr/bin/env python3
"""Writes res/icons/loading.gif: the waiting animation of lookup buttons. A ring of eight grey dots,
24x24 pixels on a transparent ground, whose darkest dot walks round the ring: eight frames of
80 ms, looping for ever. Plain Python, no imaging library. Run from
the repository root."""
import math
import struct

SIZE = 24
DOTS = 8
RING = 8.0          # radius of the ring of dot centres
DOT = 2.3           # dot radius
FRAME_MS = 80
# Grey of the leading dot, then of the ones behind it; index 0 of the palette is transparent.
SHADES = [0x30, 0x50, 0x70, 0x90, 0xA8, 0xBC, 0xCC, 0xD8]


def palette():
    colours = [(0xFF, 0xFF, 0xFF)] + [(g, g, g) for g in SHADES]
    colours += [(0, 0, 0)] * (256 - len(colours))
    return b"".join(bytes(c) for c in colours)


def frame_pixels(step):
    pixels = bytearray(SIZE * SIZE)
    centre = (SIZE - 1) / 2.0
    for dot in range(DOTS):
        angle = 2 * math.pi * dot / DOTS - math.pi / 2
        cx = centre + RING * math.cos(angle)
        cy = centre + RING * math.sin(angle)
        shade = 1 + (step - dot) % DOTS          # the dot at this step is the darkest
        for y in range(SIZE):
            for x in range(SIZE):
                if (x - cx) ** 2 + (y - cy) ** 2 <= DOT * DOT:
                    pixels[y * SIZE + x] = shade
    return bytes(pixels)


def lzw(pixels):
    """Codes of 9 bits only: a clear code before the table would need wider ones."""
    clear, end = 256, 257
    codes = []
    for i, value in enumerate(pixels):
        if i % 200 == 0:
            codes.append(clear)
        codes.append(value)
    codes.append(end)
    out = bytearray()
    bits = 0
    count = 0
    for code in codes:
        bits |= code << count
        count += 9
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        out.append(bits & 0xFF)
    blocks = bytearray([8])  # minimum code size
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks.append(len(chunk))
        blocks += chunk
    blocks.append(0)
    return bytes(blocks)


def gif():
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", SIZE, SIZE, 0xF7, 0, 0)   # global table of 256 colours
    data += palette()
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for step in range(DOTS):
        # Restore to the ground after each frame; index 0 transparent.
        data += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 0x09, FRAME_MS // 10, 0, 0)
        data += struct.pack("<BHHHHB", 0x2C, 0, 0, SIZE, SIZE, 0)
        data += lzw(frame_pixels(step))
    data += b"\x3B"
    return bytes(data)


with open("res/icons/loading.gif", "wb") as out:
    out.write(gif())
