#!/usr/bin/env python3
"""Checks that a saved frame is not black: at least MIN_PERCENT of its pixels have a colour channel
above a dark grey. Reads 8-bit RGB and RGBA PNG files with the standard library alone.

Usage: scripts/check-frame.py FRAME.png MIN_PERCENT
Prints the share of lit pixels; exits 0 when it reaches MIN_PERCENT, 1 when not, 2 on a bad file.
"""

import struct
import sys
import zlib

DARK = 16  # a channel at or below this counts as black


def read_png(path):
    """Answers (width, height, channels, rows), rows as bytes objects without filter bytes."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, header, idat = 8, None, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError(f"bad CRC in chunk {kind!r}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError("no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError("only 8-bit RGB or RGBA without interlace is read")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)  # also checks the Adler-32 of the stream
    stride = width * channels
    if len(raw) != height * (stride + 1):
        raise ValueError("image data has the wrong size")
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
            elif kind != 0:
                raise ValueError(f"unknown filter type {kind}")
        rows.append(bytes(row))
        previous = row
    return width, height, channels, rows


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        width, height, channels, rows = read_png(sys.argv[1])
    except (OSError, ValueError, zlib.error) as error:
        print(f"{sys.argv[1]}: {error}")
        sys.exit(2)
    lit = 0
    for row in rows:
        for x in range(0, width * channels, channels):
            if row[x] > DARK or row[x + 1] > DARK or row[x + 2] > DARK:
                lit += 1
    percent = 100.0 * lit / (width * height) if width * height else 0.0
    wanted = float(sys.argv[2])
    print(f"{sys.argv[1]}: {width}x{height}, {percent:.2f}% of the pixels lit (at least {wanted}% wanted)")
    sys.exit(0 if percent >= wanted else 1)


if __name__ == "__main__":
    main()
