#!/usr/bin/env python3
"""Render the 256 code page 437 characters from an 8x16 PCF font into console/font_glyphs.cpp.

Only the standard library is used, so the table can be regenerated on any machine that has
the Debian font file; the output is checked in and the build never runs this script.
"""

import argparse
import gzip
import struct

DEFAULT_FONT = "/usr/share/fonts/X11/misc/ter-u16b_unicode.pcf.gz"
CELL_W, CELL_H = 8, 16

# Code page 437 as the PC shows it. 0 stands for the blank cell; 1..31 and 127 are the
# graphic symbols the display adapter draws for the control codes.
CP437 = [
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  # 0x00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  # 0x10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
] + list(range(0x20, 0x7F)) + [0x2302] + [
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  # 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  # 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  # 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  # 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  # 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  # 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  # 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  # 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
]
assert len(CP437) == 256
BLANK_CODES = {0x00, 0x20, 0xFF}

# PCF table types and format flags (from the X11 PCF format).
PCF_ACCELERATORS, PCF_METRICS, PCF_BITMAPS = 1 << 1, 1 << 2, 1 << 3
PCF_BDF_ENCODINGS, PCF_BDF_ACCELERATORS = 1 << 5, 1 << 8
PCF_COMPRESSED_METRICS = 0x100
PCF_GLYPH_PAD_MASK, PCF_BYTE_MASK, PCF_BIT_MASK, PCF_SCAN_UNIT_MASK = 0x03, 0x04, 0x08, 0x30


class Table:
    """Reads one PCF table; every field after the leading format word uses its byte order."""

    def __init__(self, data, offset):
        (self.format,) = struct.unpack_from("<I", data, offset)
        self.data, self.pos = data, offset + 4
        self.order = ">" if self.format & PCF_BYTE_MASK else "<"

    def read(self, fmt):
        values = struct.unpack_from(self.order + fmt, self.data, self.pos)
        self.pos += struct.calcsize(self.order + fmt)
        return values if len(values) > 1 else values[0]


def parse_pcf(data):
    """Return (font ascent, font descent, glyph for each code point) from a PCF file.

    A glyph is (left bearing, ascent, rows), rows being lists of 0/1 pixels."""
    if data[:4] != b"\x01fcp":
        raise SystemExit("not a PCF font file")
    (count,) = struct.unpack_from("<I", data, 4)
    tables = {}
    for i in range(count):
        kind, _fmt, _size, offset = struct.unpack_from("<4I", data, 8 + 16 * i)
        tables[kind] = offset
    for kind in (PCF_METRICS, PCF_BITMAPS, PCF_BDF_ENCODINGS):
        if kind not in tables:
            raise SystemExit(f"PCF table {kind:#x} missing")

    # Font-wide ascent and descent place the baseline; the BDF accelerators are preferred.
    accel = Table(data, tables.get(PCF_BDF_ACCELERATORS, tables.get(PCF_ACCELERATORS)))
    accel.read("8B")
    font_ascent, font_descent = accel.read("ii")

    metrics_table = Table(data, tables[PCF_METRICS])
    metrics = []  # (left bearing, right bearing, ascent, descent) per glyph
    if metrics_table.format & PCF_COMPRESSED_METRICS:
        for _ in range(metrics_table.read("H")):
            lsb, rsb, _width, asc, desc = (v - 0x80 for v in metrics_table.read("5B"))
            metrics.append((lsb, rsb, asc, desc))
    else:
        for _ in range(metrics_table.read("I")):
            lsb, rsb, _width, asc, desc, _attr = metrics_table.read("5hH")
            metrics.append((lsb, rsb, asc, desc))

    bitmaps = Table(data, tables[PCF_BITMAPS])
    fmt = bitmaps.format
    glyph_count = bitmaps.read("I")
    offsets = [bitmaps.read("I") for _ in range(glyph_count)]
    bitmaps.read("4I")  # total sizes for each padding; not needed
    base = bitmaps.pos
    pad = 1 << (fmt & PCF_GLYPH_PAD_MASK)
    unit = 1 << ((fmt & PCF_SCAN_UNIT_MASK) >> 4)
    msb_bits = bool(fmt & PCF_BIT_MASK)
    msb_bytes = bool(fmt & PCF_BYTE_MASK)

    def glyph(index):
        lsb, rsb, asc, desc = metrics[index]
        width = rsb - lsb
        stride = (width + 8 * pad - 1) // (8 * pad) * pad
        rows = []
        for r in range(asc + desc):
            start = base + offsets[index] + r * stride
            row = bytearray(data[start:start + stride])
            if msb_bytes != msb_bits and unit > 1:  # bytes stored swapped within scan units
                for u in range(0, stride, unit):
                    row[u:u + unit] = row[u:u + unit][::-1]
            bits = []
            for byte in row:
                order = range(7, -1, -1) if msb_bits else range(8)
                bits.extend((byte >> b) & 1 for b in order)
            rows.append(bits[:width])
        return lsb, asc, rows

    enc = Table(data, tables[PCF_BDF_ENCODINGS])
    min2, max2, min1, max1, _default = enc.read("5h")
    glyphs = {}
    for b1 in range(min1, max1 + 1):
        for b2 in range(min2, max2 + 1):
            index = enc.read("H")
            if index != 0xFFFF:
                glyphs[(b1 << 8) | b2] = lambda i=index: glyph(i)
    return font_ascent, font_descent, glyphs


def render(font_ascent, lsb, asc, rows, what):
    """Place a glyph's bitmap in the 8x16 cell; lit pixels outside the cell are an error."""
    cell = [0] * CELL_H
    for r, bits in enumerate(rows):
        y = font_ascent - asc + r
        for c, bit in enumerate(bits):
            if not bit:
                continue
            x = lsb + c
            if not (0 <= x < CELL_W and 0 <= y < CELL_H):
                raise SystemExit(f"{what}: pixel ({x}, {y}) lies outside the 8x16 cell")
            cell[y] |= 0x80 >> x
    return cell


def describe(code):
    if 0x21 <= code <= 0x7E:
        return f"0x{code:02X} '{chr(code)}'"
    if code in BLANK_CODES:
        return f"0x{code:02X} U+{max(CP437[code], 0x20):04X}"
    return f"0x{code:02X} U+{CP437[code]:04X} {chr(CP437[code])}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", default=DEFAULT_FONT, help="8x16 PCF font (.pcf or .pcf.gz)")
    parser.add_argument("output", nargs="?", default="console/font_glyphs.cpp")
    args = parser.parse_args()

    with open(args.font, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    font_ascent, font_descent, glyphs = parse_pcf(data)
    if font_ascent + font_descent != CELL_H:
        raise SystemExit(f"font is {font_ascent}+{font_descent} rows high, not {CELL_H}")

    cells, missing = [], []
    for code, point in enumerate(CP437):
        if code in BLANK_CODES:
            cells.append([0] * CELL_H)
        elif point not in glyphs:
            missing.append(f"0x{code:02X} (U+{point:04X})")
        else:
            cells.append(render(font_ascent, *glyphs[point](), describe(code)))
    if missing:
        raise SystemExit("no glyph in the font for code(s) " + ", ".join(missing))

    out = [
        "// clang-format off",
        "// Generated by tools/fontgen/make_font_table.py from Debian's xfonts-terminus",
        "// package (ter-u16b); do not edit by hand.",
        "// The glyphs are under the SIL Open Font License 1.1, see console/FONT-LICENSE.txt.",
        '#include "console/font.h"',
        "",
        "namespace console {",
        "",
        "const std::array<Glyph, 256> Font8x16 = {{",
    ]
    for code, cell in enumerate(cells):
        hexes = ", ".join(f"0x{row:02X}" for row in cell)
        out.append(f"    {{{{{hexes}}}}},  // {describe(code)}")
    out += ["}};", "", "const std::array<char32_t, 256> Cp437ToUnicode = {"]
    for start in range(0, 256, 8):
        points = [max(p, 0x20) if c in (0, 0x20) else p
                  for c, p in enumerate(CP437[start:start + 8], start)]
        out.append("    " + " ".join(f"0x{p:04X}," for p in points) + f"  // 0x{start:02X}")
    out += ["};", "", "}  // namespace console", "// clang-format on", ""]
    with open(args.output, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
