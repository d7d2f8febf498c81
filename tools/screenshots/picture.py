#!/usr/bin/env python3
"""Pictures for the screenshots, with nothing but Python: an 8-bit PNG cropped, enlarged with
sharp pixels and written; an X window dump (xwd) turned into a PNG.

Usage: picture.py crop IN.png OUT.png X Y WIDTH HEIGHT SCALE
       picture.py xwd IN.xwd OUT.png
"""
import os
import struct
import sys
import zlib

# The one PNG reader of the project's scripts, the test drivers'.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "support"))
from png_reader import read_png  # noqa: E402


def write_png(path, width, height, rows):
    """Writes rows of RGB byte strings as an 8-bit RGB PNG."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n" +
                   chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                   chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def crop(source, target, x, y, width, height, scale):
    _, _, rows = read_png(source)
    out = []
    for row in rows[y:y + height]:
        wide = b"".join(bytes(pixel[:3]) * scale for pixel in row[x:x + width])
        out += [wide] * scale
    write_png(target, width * scale, height * scale, out)


def read_xwd(path):
    """(width, height, rows of RGB byte strings) of a TrueColor ZPixmap window dump."""
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    (header_size, version, pixmap_format, _depth, width, height, _xoffset, byte_order, _unit,
     _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask,
     _bits_rgb, _entries, colours) = fields[:20]
    if version != 7 or pixmap_format != 2 or bits_per_pixel != 32:
        raise ValueError(f"{path}: not a 32-bit ZPixmap xwd dump")
    at = header_size + colours * 12
    order = "<" if byte_order == 0 else ">"

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return ((value & mask) >> shift) * 255 // (mask >> shift)

    rows = []
    for y in range(height):
        values = struct.unpack(f"{order}{width}I", data[at + y * bytes_per_line:
                                                         at + y * bytes_per_line + width * 4])
        rows.append(bytes(c for v in values for c in (channel(v, red_mask),
                                                      channel(v, green_mask),
                                                      channel(v, blue_mask))))
    return width, height, rows


def main():
    if len(sys.argv) == 9 and sys.argv[1] == "crop":
        crop(sys.argv[2], sys.argv[3], *map(int, sys.argv[4:9]))
    elif len(sys.argv) == 4 and sys.argv[1] == "xwd":
        write_png(sys.argv[3], *read_xwd(sys.argv[2]))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
