"""Writes an 8-bit RGBA image as a PAM file (P7, TUPLTYPE RGB_ALPHA), the form in which the tree
keeps the pixel arrays it compiles in: CMake reads it at build time (cmake/WritePixelArray.cmake),
and image tools such as netpbm, ImageMagick and GIMP open it.
"""


def write(path, rows, comments=()):
    """rows: rows from the top, each a list of (R, G, B, A) byte tuples; comments: header lines."""
    header = ["P7"]
    header += [f"# {line}".rstrip() for line in comments]
    header += [f"WIDTH {len(rows[0])}", f"HEIGHT {len(rows)}", "DEPTH 4", "MAXVAL 255",
               "TUPLTYPE RGB_ALPHA", "ENDHDR"]
    pixels = bytes(value for row in rows for pixel in row for value in pixel)
    with open(path, "wb") as out:
        out.write(("\n".join(header) + "\n").encode("ascii") + pixels)
