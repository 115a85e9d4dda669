#!/usr/bin/env python3
"""Writes src/host/ThumbnailPixels.pam, the 160 x 120 picture the FFGL 2 module shows a host.

Run from anywhere, after building build/ffgl-host and build/ffglSparkfall.so:

    python3 tools/make-thumbnail.py [--host build/ffgl-host] [--module build/ffglSparkfall.so]

It renders a few seconds of the show (the FFGL 1.5 module draws the same show) with the
repository's own host tool at four times the thumbnail's size, takes the brightest of the frames
late enough for bursts to have opened, averages each 4 x 4 block of it into one pixel and writes
the pixels as an opaque RGBA image, rows from the top, which the build turns into the array the
module answers with (each pixel a u32 0xRRGGBBAA; src/host/CMakeLists.txt). The show draws from a
random seed, so each run picks another moment of it.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

sys.dont_write_bytecode = True  # importing pam leaves no __pycache__ in the tree
import pam  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUTPUT = os.path.join(ROOT, "src", "host", "ThumbnailPixels.pam")

WIDTH, HEIGHT = 160, 120  # the thumbnail, as the leading host shows it
SCALE = 4                 # rendered at 640 x 480, then averaged down
FPS = 60
SECONDS = 4.0
FIRST_CANDIDATE = 2.0     # seconds: bursts have opened by then
CANDIDATE_STEP = 6        # frames between the candidates looked at
RENDER_OPTIONS = ["--size", f"{WIDTH * SCALE}x{HEIGHT * SCALE}", "--seconds", str(SECONDS),
                  "--fps", str(FPS), "--at", "0.2:shoot", "--at", "0.7:shoot",
                  "--at", "1.2:shoot"]


def read_png(path):
    """Answers (width, height, rows of RGB byte triples) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path} is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        sys.exit(f"{path}: only 8-bit RGB or RGBA PNGs without interlacing are read")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        unfilter(kind, line, previous, channels)
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def unfilter(kind, line, previous, bpp):
    for i in range(len(line)):
        left = line[i - bpp] if i >= bpp else 0
        up = previous[i]
        up_left = previous[i - bpp] if i >= bpp else 0
        if kind == 1:
            line[i] = (line[i] + left) & 0xFF
        elif kind == 2:
            line[i] = (line[i] + up) & 0xFF
        elif kind == 3:
            line[i] = (line[i] + (left + up) // 2) & 0xFF
        elif kind == 4:
            p = left + up - up_left
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
            predictor = left if pa <= pb and pa <= pc else up if pb <= pc else up_left
            line[i] = (line[i] + predictor) & 0xFF


def brightness(rows):
    return sum(sum(pixel) for row in rows for pixel in row)


def downsample(rows):
    """Averages each SCALE x SCALE block into one pixel: rows of (R, G, B)."""
    out = []
    for ty in range(HEIGHT):
        line = []
        for tx in range(WIDTH):
            sums = [0, 0, 0]
            for y in range(ty * SCALE, (ty + 1) * SCALE):
                for pixel in rows[y][tx * SCALE:(tx + 1) * SCALE]:
                    for c in range(3):
                        sums[c] += pixel[c]
            line.append(tuple((s + SCALE * SCALE // 2) // (SCALE * SCALE) for s in sums))
        out.append(line)
    return out


def render(host, module, folder):
    """Runs the render into folder; answers the command as the generated file shows it."""
    command = [host, "render", module] + RENDER_OPTIONS + ["--out", folder]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return command[:-1] + ["TEMPORARY_FOLDER"]


def brightest_frame(folder):
    frames = sorted(os.listdir(os.path.join(folder, "frames")))
    first = int(FIRST_CANDIDATE * FPS)
    best = None
    for name in frames[first::CANDIDATE_STEP]:
        width, height, rows = read_png(os.path.join(folder, "frames", name))
        if (width, height) != (WIDTH * SCALE, HEIGHT * SCALE):
            sys.exit(f"{name} is {width} x {height}, not {WIDTH * SCALE} x {HEIGHT * SCALE}")
        score = brightness(rows)
        if best is None or score > best[0]:
            best = (score, name, rows)
    if best is None:
        sys.exit("the render wrote no frame late enough")
    return best[1], best[2]


def write(pixels, render_command, frame):
    """Writes the RGB pixels, opaque, with how they were made in the image's header."""
    shown = " ".join(os.path.relpath(a, ROOT) if os.path.isabs(a) else a for a in render_command)
    comments = [
        "Written by tools/make-thumbnail.py, which rendered:",
        f"  {shown}",
        f"and averaged {frame}, the brightest frame it looked at, down to {WIDTH} x {HEIGHT}.",
    ]
    pam.write(OUTPUT, [[(r, g, b, 255) for r, g, b in row] for row in pixels], comments)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default=os.path.join(ROOT, "build", "ffgl-host"))
    parser.add_argument("--module", default=os.path.join(ROOT, "build", "ffglSparkfall.so"))
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="sparkfall-thumbnail-")
    try:
        command = render(args.host, args.module, folder)
        frame, rows = brightest_frame(folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    write(downsample(rows), command, frame)
    print(f"wrote {os.path.relpath(OUTPUT, ROOT)} from {frame}")


if __name__ == "__main__":
    main()
