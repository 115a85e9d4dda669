#!/usr/bin/env python3
"""Writes src/scene/SpritePixels.pam, the 64 x 64 RGBA glow that every particle is drawn with.

Run from anywhere:  python3 tools/make-sprite.py

The glow is strictly radial around the image centre (32, 32), the point where the four central
pixels meet; pixel (i, j) is measured from its centre (i + 0.5, j + 0.5). Its look is given as the
mean colour of each ring of pixels whose distance rounds to r (RING_MEANS below). Each channel is a
piecewise-linear profile through one knot per listed radius; the knots are fitted so that the
ring means of the rounded pixels land on the listed means, because a profile through the listed
values themselves would miss them by up to eleven levels at the steep edge of the core.

The build turns the image into the array the scene compiles in (src/scene/CMakeLists.txt).
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # importing pam leaves no __pycache__ in the tree
import pam  # noqa: E402

SIZE = 64
CENTRE = SIZE / 2

# r: (R, G, B, A), the mean of the pixels whose distance rounds to r.
RING_MEANS = {
    0: (255, 255, 255, 255),
    1: (255, 255, 255, 255),
    2: (255, 255, 255, 255),
    3: (255, 255, 255, 255),
    4: (255, 255, 255, 255),
    5: (254, 254, 253, 253),
    6: (233, 232, 225, 218),
    7: (196, 195, 175, 160),
    8: (179, 178, 151, 134),
    10: (167, 166, 132, 114),
    12: (157, 155, 116, 98),
    14: (146, 145, 103, 85),
    16: (123, 122, 92, 74),
    18: (96, 95, 81, 64),
    20: (75, 74, 70, 54),
    22: (60, 60, 59, 45),
    24: (47, 47, 47, 35),
    26: (36, 36, 36, 27),
    28: (25, 25, 25, 20),
    30: (14, 14, 14, 13),
    32: (6, 6, 6, 8),
    34: (2, 2, 2, 4),
    36: (1, 1, 1, 2),
    38: (0, 0, 0, 1),
}
RADII = sorted(RING_MEANS)

GREY_FROM_RING = 23  # from this ring outwards the halo is neutral grey: G and B copy R
CLEAR_FROM_RING = 39  # from this ring outwards, all in the corners, pixels are transparent white
CLEAR_PIXEL = (255, 255, 255, 0)

TOLERANCE = 2  # largest allowed gap between a ring mean and the listed mean
TARGET_MEAN_ALPHA = 44.5
TARGET_OPAQUE = 79

OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "scene",
                      "SpritePixels.pam")


def distance(i, j):
    return math.hypot(i + 0.5 - CENTRE, j + 0.5 - CENTRE)


def ring(d):
    return math.floor(d + 0.5)  # rounds halves up, as the ring table counts them


def profile(knots, d):
    """Linear interpolation between the knots; flat beyond the outermost one."""
    if d >= RADII[-1]:
        return knots[RADII[-1]]
    for inner, outer in zip(RADII, RADII[1:]):
        if d <= outer:
            t = (d - inner) / (outer - inner)
            return knots[inner] + t * (knots[outer] - knots[inner])
    raise AssertionError("unreachable")


def to_byte(value):
    return max(0, min(255, int(math.floor(value + 0.5))))


def render(knots):
    """knots: one {radius: value} per channel. Answers rows of (R, G, B, A) byte tuples."""
    rows = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            d = distance(i, j)
            if ring(d) >= CLEAR_FROM_RING:
                row.append(CLEAR_PIXEL)
                continue
            r, g, b, a = (to_byte(profile(k, d)) for k in knots)
            if ring(d) >= GREY_FROM_RING:
                g = b = r
            row.append((r, g, b, a))
        rows.append(row)
    return rows


def ring_means(rows):
    sums, counts = {}, {}
    for j, row in enumerate(rows):
        for i, pixel in enumerate(row):
            r = ring(distance(i, j))
            if r in RING_MEANS:
                sums[r] = [s + p for s, p in zip(sums.get(r, (0, 0, 0, 0)), pixel)]
                counts[r] = counts.get(r, 0) + 1
    return {r: [s / counts[r] for s in sums[r]] for r in sums}


def fit():
    """Moves each knot by its ring's shortfall until every ring mean is as close as it gets."""
    knots = [{r: float(RING_MEANS[r][c]) for r in RADII} for c in range(4)]
    best_rows, best_gap = None, math.inf
    for _ in range(200):
        rows = render(knots)
        means = ring_means(rows)
        gap = max(abs(means[r][c] - RING_MEANS[r][c]) for r in means for c in range(4))
        if gap < best_gap:
            best_rows, best_gap = rows, gap
        if gap < 0.5:
            break
        for r in means:  # ring 0 holds no pixel centre, its knot stays as listed
            for c in range(4):
                knots[c][r] += RING_MEANS[r][c] - means[r][c]
    return best_rows, best_gap


COMMENTS = [
    "The 64 x 64 glow drawn at every particle: rows top to bottom (the first is texture row 0),",
    "straight alpha. Written by tools/make-sprite.py.",
]


def main():
    rows, gap = fit()
    alphas = [p[3] for row in rows for p in row]
    mean_alpha = sum(alphas) / len(alphas)
    opaque = alphas.count(255)
    print(f"worst ring-mean deviation {gap:.2f}, mean alpha {mean_alpha:.2f} "
          f"(aim {TARGET_MEAN_ALPHA}), opaque pixels {opaque} (aim {TARGET_OPAQUE})")
    if gap > TOLERANCE:
        sys.exit(f"ring means miss the table by {gap:.2f}, more than {TOLERANCE}")
    pam.write(OUTPUT, rows, COMMENTS)
    print(f"wrote {os.path.normpath(OUTPUT)}")


if __name__ == "__main__":
    main()
