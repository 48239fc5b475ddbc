"""Writes PNG files without an imaging library: the generators of the small icons use it."""
import struct
import zlib


def png(width, height, pixels):
    """The PNG bytes of rows of pixels, each an (r, g, b) or an (r, g, b, a) tuple."""
    alpha = len(pixels[0][0]) == 4
    rows = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))
