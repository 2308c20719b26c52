#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the seed corpora of the fuzzers into fuzz/corpus/drawing/ and
fuzz/corpus/arithmetic/.

The byte formats are described at the top of DrawingFuzzer.cpp and
ArithmeticFuzzer.cpp. Run from anywhere: python3 fuzz/make_corpus.py
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus")

INF = math.inf
NAN = math.nan
DBL_MAX = sys.float_info.max
DENORMAL = 5e-324


def size(n):  # 1..64 -> the byte that decodes to it
    return bytes([n - 1])


def d(*values):
    return b"".join(struct.pack("<d", v) for v in values)


def rgb(r, g, b):
    return bytes([r, g, b])


def header(w=50, h=50, colour=(255, 255, 255)):
    return size(w) + size(h) + rgb(*colour)


def set_image_size(w, h): return b"\x00" + size(w) + size(h)
def world(x1, x2, y1, y2): return b"\x01" + d(x1, x2, y1, y2)
def fill(*c): return b"\x02" + rgb(*c)
def segment(px, py, qx, qy, c=(0, 0, 0)): return b"\x03" + d(px, py, qx, qy) + rgb(*c)
def hline(x1, x2, y, c=(0, 0, 0)): return b"\x04" + d(x1, x2, y) + rgb(*c)
def vline(y1, y2, x, c=(0, 0, 0)): return b"\x05" + d(y1, y2, x) + rgb(*c)
def triangle(a, b, c, col=(0, 160, 160)): return b"\x06" + d(*a, *b, *c) + rgb(*col)
def x_axis(lo, hi, y, c=(255, 0, 0)): return b"\x07" + d(lo, hi, y) + rgb(*c)
def y_axis(lo, hi, x, c=(255, 0, 0)): return b"\x08" + d(lo, hi, x) + rgb(*c)
def transform(x, y, aliased=False): return b"\x09" + d(x, y) + bytes([1 if aliased else 0])
def pen(w): return b"\x0a" + bytes([w - 1])


def transformed(x, y):
    return (-2 * x + y + 6, 2 * y - x + 5)


P = [(0, 0), (4, 1), (1, 4)]
Q = [transformed(*p) for p in P]

DRAWING = {
    # The Draw command's scene, as the control panel draws it.
    "scene": header() + world(-2, 9, -1, 13) + x_axis(-2, 9, 0) + y_axis(-1, 13, 0) + pen(2)
    + triangle(*P) + b"".join(transform(*p) for p in P) + triangle(*Q, col=(160, 0, 160)),
    # One world unit a pixel, and half units: the roundings to even.
    "ties": header() + world(0, 50, -50, 0) + hline(10, 20, -5) + hline(20, 10, -7) + vline(-30, -40, 45)
    + world(0, 25, -25, 0) + segment(10.25, -5.25, 20.75, -5.75) + segment(0.25, -0.75, 0.75, -0.25)
    + transform(0.5, 0.5, aliased=True),
    # Empty ranges: the world window divides by zero, the axes find no step.
    "empty": header() + world(3, 3, 5, 5) + world(-2, 9, -1, 13) + x_axis(3, 3, 0) + y_axis(5, 5, 0)
    + world(0, 0, 0, 0) + segment(1, 1, 2, 2),
    # Reversed ranges.
    "reversed": header(30, 20) + world(9, -2, 13, -1) + x_axis(9, -2, 0) + y_axis(13, -1, 0)
    + triangle(*P) + world(-2, 9, -1, 13) + y_axis(13, -1, 0),
    "nan-inf": header() + world(-2, 9, -1, 13) + world(NAN, 9, -1, 13) + world(-2, 9, -1, 13)
    + x_axis(-2, INF, 0) + y_axis(NAN, 13, 0) + segment(NAN, 0, 1, 1) + segment(-INF, 0, INF, 0)
    + transform(INF, -INF) + transform(NAN, 1) + world(-INF, INF, -1, 1) + hline(0, 1, 0),
    "huge": header() + world(-DBL_MAX, DBL_MAX, -1, 1) + world(-2, 9, -1, 13) + segment(1e300, 1, -1e300, 1)
    + x_axis(0, 1e300, 0) + x_axis(0, 1e34, 0) + x_axis(-1e34, 1e34, 0) + transform(DBL_MAX, DBL_MAX)
    + transform(-DBL_MAX, DBL_MAX, aliased=True) + world(0, DBL_MAX, 0, DBL_MAX) + vline(0, DBL_MAX, 1),
    "tiny": header() + world(-DENORMAL, DENORMAL, -0.0, 0.0) + world(-0.0, DENORMAL, -DENORMAL, 0.0)
    + world(-1e-300, 1e-300, -1e-300, 1e-300) + segment(-0.0, 0.0, DENORMAL, -DENORMAL)
    + x_axis(-1e-300, 1e-300, 0) + y_axis(-0.0, DENORMAL, 0) + transform(-0.0, DENORMAL),
    # Far from 0 compared with the range.
    "far": header() + world(1e9, 1e9 + 10, 1e9, 1e9 + 10) + x_axis(1e9, 1e9 + 10, 1e9 + 1)
    + y_axis(1e9, 1e9 + 10, 1e9 + 1) + world(-1e9 - 10, -1e9, -1, 1) + x_axis(-1e9 - 10, -1e9, 0)
    + world(4e7, 4e7 + 1e-5, -1, 1) + x_axis(4e7, 4e7 + 1e-5, 0) + segment(4e7, 0, 4e7 + 5e-6, 0.5)
    + world(3e9, 3e9 + 10, -1, 1) + x_axis(3e9, 3e9 + 10, 0),
    # The axes of the scene where their rows and columns leave the picture,
    # within the Integer range (1e7 units) and beyond it (1e8).
    "offscreen": header() + world(-2, 9, -1, 13) + x_axis(-2, 9, 1e7) + y_axis(-1, 13, -1e7)
    + x_axis(-2, 9, -1e8) + y_axis(-1, 13, 1e8) + segment(-1e7, -1e7, 1e7, 1e7) + pen(5)
    + segment(-1e7, 5, 1e7, 5),
    # One unit a pixel, with axes a few pixels from the end of the Integer range.
    "integer-limits": header() + world(0, 50, -50, 0) + x_axis(10, 20, -2147483646.0)
    + x_axis(10, 20, 2147483647.0) + y_axis(-20, -10, 2147483630.0) + y_axis(-20, -10, -2147483646.0)
    + x_axis(10, 2147483647.0, -5) + segment(-2147483648.0, 5, 2147483647.0, 5) + hline(0, 10, 2147483648.0),
    # Sizes and pens: the smallest and largest pictures, every pen width.
    "sizes": header(1, 1) + world(-2, 9, -1, 13) + triangle(*P) + set_image_size(64, 3)
    + pen(5) + hline(-2, 9, 6) + set_image_size(7, 64) + pen(3) + vline(-1, 13, 4)
    + set_image_size(64, 48) + fill(0, 0, 255) + world(-2, 9, -1, 13) + pen(4) + x_axis(-2, 9, 0)
    + pen(1) + y_axis(-1, 13, 0),
}


# The arithmetic fuzzer's records.
def double(v): return b"\x00" + d(v)
def integer(v): return b"\x01" + struct.pack("<i", v)
def int64(v): return b"\x02" + struct.pack("<q", v)
OPS = "+-*/n"
def ext(op1, op2, a, b, c): return b"\x00" + bytes([OPS.index(op1) | OPS.index(op2) << 4]) + a + b + c
def ticks(lo, hi): return b"\x01" + d(lo, hi)
def mapping(pixels, lo, hi, v): return b"\x02" + struct.pack("<h", pixels) + d(lo, hi, v)
def pixels(scale, offset, v): return b"\x03" + d(scale, offset, v)
def transform_point(x, y): return b"\x04" + d(x, y)


# Lists of records, written a few to a file within the fuzzer's -max_len.
ARITHMETIC = {
    # The scene: its axes, its mapping and its triangle.
    "scene": [ticks(-2, 9), ticks(-1, 13), mapping(500, -2, 9, -1.967), mapping(500, -1, 13, 12.958),
        b"".join(transform_point(*p) for p in P)],
    # Ties and the units in the last place around them.
    "ties": [pixels(1, 0, 2.5), pixels(1, 0.5, 2), pixels(0.5, -1e-30, 3), pixels(1 + 2 ** -52, 0, 2.5),
        ext("+", "+", double(1), double(2 ** -63), double(-1.2 * 2 ** -65)),
        ext("*", "+", int64(7523377526731704168), int64(7523377975159973992), int64(-1201053725619740568))],
    # Errors: 0/0, x/0, overflow when stored, NaN and infinities, the Integer range.
    "errors": [ext("/", "+", double(0), double(0), double(1)), ext("/", "+", double(1), double(0), double(1)),
        ext("*", "+", double(DBL_MAX), double(DBL_MAX), double(0)), ext("+", "-", double(INF), double(-INF), double(1)),
        ext("n", "*", double(NAN), double(1), double(INF)), ext("+", "+", integer(-2147483648), integer(0), double(-0.5)),
        ticks(5, 5), ticks(6, 5), ticks(-INF, 5), mapping(0, 3, 3, 1), transform_point(DBL_MAX, DBL_MAX)],
    # Ranges far from 0, tiny and huge, and at the end of the Integer range.
    "ranges": [ticks(1e9, 1e9 + 10), ticks(-1e9 - 10, -1e9), ticks(0, 1e34), ticks(-1e34, 1e34),
        ticks(-DENORMAL, DENORMAL), ticks(-2147483648.5, -2147483644), ticks(2147483640, 2147483648.5),
        mapping(-20, -20, -9, -20), mapping(32767, -DBL_MAX, DBL_MAX, 1)],
}


ARITHMETIC_MAX_LEN = 64


def packed(records):
    """The records, a few to a file of at most ARITHMETIC_MAX_LEN bytes."""
    files = [b""]
    for record in records:
        if len(files[-1]) + len(record) > ARITHMETIC_MAX_LEN:
            files.append(b"")
        files[-1] += record
    return files


def main():
    seeds = dict(DRAWING)
    for name, records in ARITHMETIC.items():
        for i, data in enumerate(packed(records), 1):
            seeds[os.path.join("arithmetic", f"{name}-{i}")] = data
    for name, data in seeds.items():
        path = os.path.join(OUT, name if name.startswith("arithmetic") else os.path.join("drawing", name))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
