#!/usr/bin/env python3
"""Writes the placeholder pictures of the service stand-in into assets/service/images/.

Solid colours with a darker frame: enough for the game to show something in every slot, and small
enough to keep in the repository. Run it again only to change the art.
"""
import os
import struct
import sys
import zlib

# name: (width, height, (r, g, b))
PICTURES = {
    "app_1.png": (128, 128, (240, 128, 128)),
    "app_2.png": (128, 128, (128, 200, 240)),
    "app_3.png": (128, 128, (150, 220, 140)),
    "app_4.png": (128, 128, (250, 210, 110)),
    "app_5.png": (128, 128, (190, 150, 230)),
    "banner_1.png": (744, 320, (255, 170, 120)),
    "banner_2.png": (744, 320, (120, 190, 255)),
    "banner_3.png": (744, 320, (140, 220, 170)),
    "event_1.png": (600, 400, (255, 200, 220)),
    "popup_1.png": (600, 400, (200, 230, 255)),
    "youtube.png": (128, 128, (230, 70, 70)),
}
FRAME = 6


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, colour):
    dark = bytes(max(0, c - 70) for c in colour)
    fill = bytes(colour)
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        if y < FRAME or y >= height - FRAME:
            rows += dark * width
        else:
            rows += dark * FRAME + fill * (width - 2 * FRAME) + dark * FRAME
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "service", "images")
    os.makedirs(out, exist_ok=True)
    for name, (width, height, colour) in PICTURES.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(width, height, colour))


if __name__ == "__main__":
    main()
