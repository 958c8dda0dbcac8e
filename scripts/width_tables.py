#!/usr/bin/env python3
"""Prints the zero-width and wide code point ranges for src/tv/TextWidth.cpp from the Unicode
character database that comes with Python, by the rules the C library of a Linux terminal uses:

- zero width: nonspacing and enclosing marks (Mn, Me) and format characters (Cf), except the soft
  hyphen and the prepended concatenation marks, which show a glyph of their own; and the Hangul
  jamo medial vowels and final consonants, which join the syllable before them;
- wide: East Asian Width W or F, the hexagram and circled-number blocks that terminals draw
  wide, and the unassigned code points of the two ideograph planes.

Usage: python3 scripts/width_tables.py > /tmp/tables.txt, then paste the two arrays.
"""

import unicodedata

SPACING_FORMAT = {0x00AD, 0x0600, 0x0601, 0x0602, 0x0603, 0x0604, 0x0605, 0x06DD, 0x070F,
                  0x0890, 0x0891, 0x08E2, 0x110BD, 0x110CD}
WIDE_EXTRA = [(0x3248, 0x324F), (0x4DC0, 0x4DFF)]
JOINING_JAMO = [(0x1160, 0x11FF), (0xD7B0, 0xD7FF)]
IDEOGRAPH_PLANES = [(0x20000, 0x2FFFD), (0x30000, 0x3FFFD)]


def inside(ranges, c):
    return any(a <= c <= b for a, b in ranges)


def width(c):
    ch = chr(c)
    category = unicodedata.category(ch)
    if c in SPACING_FORMAT:
        return 1
    if category in ("Mn", "Me", "Cf") or inside(JOINING_JAMO, c):
        return 0
    if category == "Cn":
        return 2 if inside(IDEOGRAPH_PLANES, c) else 1
    if unicodedata.east_asian_width(ch) in ("W", "F") or inside(WIDE_EXTRA, c):
        return 2
    return 1


def ranges_of(wanted):
    out = []
    for c in range(0x300, 0x110000):
        if 0xD800 <= c <= 0xDFFF or width(c) != wanted:
            continue
        if out and out[-1][1] == c - 1:
            out[-1][1] = c
        else:
            out.append([c, c])
    return out


def emit(name, ranges):
    print("// Unicode %s" % unicodedata.unidata_version)
    print("constexpr Range %s[] = {" % name)
    for a, b in ranges:
        print("    {0x%04X, 0x%04X}," % (a, b))
    print("};")


emit("zeroWidth", ranges_of(0))
emit("wide", ranges_of(2))
