#!/usr/bin/env python3
"""Compares the window's _NET_WM_ICON, as `xprop -notype -f _NET_WM_ICON 32c _NET_WM_ICON` prints
it on standard input, with a PNG icon (8-bit RGB or RGBA, not interlaced). Exits 0 when the first
icon in the property has the PNG's size and its pixels, opaque.

Usage: xprop ... | icon_matches_png.py ICON.png
Nothing beyond the standard library.
"""
import re
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit(f"{path}: only 8-bit RGB or RGBA without interlacing is handled")
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 0xFF
        rows.append(line)
        previous = line
    pixels = []
    for line in rows:
        for x in range(width):
            r, g, b = line[x * channels:x * channels + 3]
            a = line[x * channels + 3] if channels == 4 else 255
            pixels.append(a << 24 | r << 16 | g << 8 | b)
    return width, height, pixels


def main():
    width, height, expected = read_png(sys.argv[1])
    text = sys.stdin.read()
    numbers = [int(n) for n in re.findall(r"\d+", text.split("=", 1)[1])] if "=" in text else []
    if len(numbers) < 2:
        sys.exit(f"no icon in the property: {text.strip()[:80]}")
    icon_width, icon_height = numbers[0], numbers[1]
    if (icon_width, icon_height) != (width, height):
        sys.exit(f"icon is {icon_width}x{icon_height}, not {width}x{height}")
    actual = numbers[2:2 + width * height]
    differing = sum(1 for a, e in zip(actual, expected) if a != e)
    if len(actual) != len(expected) or differing:
        sys.exit(f"{differing} of {len(expected)} icon pixels differ from {sys.argv[1]}")


if __name__ == "__main__":
    main()
