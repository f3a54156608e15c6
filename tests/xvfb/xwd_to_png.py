#!/usr/bin/env python3
"""Crops a window out of an XWD screen dump (Xvfb -fbdir) and writes it as a PNG, for looking at.

Usage: xwd_to_png.py SCREEN.xwd OUT.png [X Y WIDTH HEIGHT]
Handles the 24/32-bit TrueColor dumps that Xvfb writes; nothing beyond the standard library.
"""
import struct
import sys
import zlib


def main():
    data = open(sys.argv[1], "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, ncolors = fields[0], fields[19]
    width, height = fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    if bits_per_pixel != 32:
        sys.exit("only 32 bits per pixel are handled")
    x, y, w, h = (int(v) for v in sys.argv[3:7]) if len(sys.argv) >= 7 else (0, 0, width, height)
    pixels = header_size + ncolors * 12
    rows = []
    for row in range(y, y + h):
        start = pixels + row * bytes_per_line + x * 4
        line = data[start:start + w * 4]
        out = bytearray(b"\0")
        for i in range(0, len(line), 4):
            b, g, r = (line[i], line[i + 1], line[i + 2]) if byte_order == 0 else \
                (line[i + 3], line[i + 2], line[i + 1])
            out += bytes((r, g, b))
        rows.append(bytes(out))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + \
            struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
    open(sys.argv[2], "wb").write(png)


if __name__ == "__main__":
    main()
