"""The test drivers' PNG reader: 8-bit RGB or RGBA, or palette indices of 1 to 8 bits, not
interlaced, as the replay tool, the icon tool and the page write them; animated PNGs (APNG)
frame by frame (no Debian package needed for so little)."""
import struct
import zlib


def chunks(data, path):
    """(type, body) of each chunk of a PNG file's bytes, CRCs checked."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is no PNG"
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc, = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        assert zlib.crc32(kind + body) & 0xFFFFFFFF == crc, f"{path}: bad CRC in {kind}"
        yield kind, body
        at += 12 + length


def unfilter(raw, width, height, bits_per_pixel):
    """The rows of bytes of an image's filtered scanlines."""
    stride = (width * bits_per_pixel + 7) // 8
    step = max(1, bits_per_pixel // 8)  # the bytes of one pixel, at least one
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride if kind else 0):  # filter 0 leaves the bytes as they are
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        rows.append(bytes(line))
    return rows


class Form:
    """What a PNG's IHDR, PLTE and tRNS say of its pictures."""

    def __init__(self):
        self.width = self.height = self.depth = self.colour = None
        self.palette = self.alpha = b""

    def read(self, kind, body, path):
        """Whether the chunk is one of those three; if so, what it says is kept."""
        if kind == b"IHDR":
            self.width, self.height, self.depth, self.colour, _, _, interlace = struct.unpack(
                ">IIBBBBB", body)
            assert interlace == 0, f"{path}: interlaced"
        elif kind == b"PLTE":
            self.palette = body
        elif kind == b"tRNS":
            self.alpha = body
        else:
            return False
        return True


def decode(form, packed, width, height):
    """Rows of (r, g, b, a) tuples of one image of `width` × `height` in the PNG's `form`."""
    depth, colour = form.depth, form.colour
    if colour == 3:
        bits = depth
        palette, alpha = form.palette, form.alpha
        assert depth in (1, 2, 4, 8) and palette, "an unusual palette PNG"
        colours = [tuple(palette[i:i + 3]) + (alpha[i // 3] if i // 3 < len(alpha) else 255,)
                   for i in range(0, len(palette), 3)]
        per_byte, mask = 8 // depth, (1 << depth) - 1
        out = []
        for line in unfilter(zlib.decompress(packed), width, height, bits):
            out.append([colours[(line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & mask]
                        for x in range(width)])
        return out
    assert depth == 8 and colour in (2, 6), "an unusual PNG"
    channels = 3 if colour == 2 else 4
    return [[tuple(line[x * channels:x * channels + channels]) + ((255,) if channels == 3 else ())
             for x in range(width)]
            for line in unfilter(zlib.decompress(packed), width, height, 8 * channels)]


def read_png(path):
    """Width, height and rows of (r, g, b, a) tuples of a PNG (of an animated one, its picture
    for viewers without animation)."""
    with open(path, "rb") as file:
        data = file.read()
    form, idat = Form(), b""
    for kind, body in chunks(data, path):
        if not form.read(kind, body, path) and kind == b"IDAT":
            idat += body
    return form.width, form.height, decode(form, idat, form.width, form.height)


def read_apng(path):
    """Width, height, the number of plays (0: for ever) and the frames of an animated PNG as a
    viewer shows them: (milliseconds shown, rows of (r, g, b, a) tuples of the whole picture,
    the frame's rectangle (x, y, width, height), and the smallest rectangle that holds the
    pixels it changed on the picture before it, None for none)."""
    with open(path, "rb") as file:
        data = file.read()
    form, frames, control, parts, plays, count = Form(), [], None, [], None, None
    sequence = 0

    def next_sequence(number):
        nonlocal sequence
        assert number == sequence, f"{path}: sequence number {number}, not {sequence}"
        sequence += 1

    def finish():
        if control is not None:
            frames.append((control, b"".join(parts)))
    for kind, body in chunks(data, path):
        if form.read(kind, body, path):
            continue
        if kind == b"acTL":
            assert not frames and control is None, f"{path}: acTL after a frame"
            count, plays = struct.unpack(">II", body)
        elif kind == b"fcTL":
            finish()
            number, *fields = struct.unpack(">IIIIIHHBB", body)
            next_sequence(number)
            control, parts = fields, []
        elif kind == b"IDAT":
            assert control is not None and not frames, f"{path}: the picture is no frame"
            parts.append(body)
        elif kind == b"fdAT":
            next_sequence(struct.unpack(">I", body[:4])[0])
            parts.append(body[4:])
    finish()
    width, height = form.width, form.height
    assert count == len(frames), f"{path}: acTL says {count} frames, there are {len(frames)}"
    canvas = [[(0, 0, 0, 0)] * width for _ in range(height)]
    shown = []
    for (w, h, x, y, delay_num, delay_den, dispose, blend), packed in frames:
        assert x + w <= width and y + h <= height, f"{path}: a frame outside the picture"
        before = [row[x:x + w] for row in canvas[y:y + h]] if dispose == 2 else None
        pixels = decode(form, packed, w, h)
        old_rows = [row[x:x + w] for row in canvas[y:y + h]]
        for dy, row in enumerate(pixels):
            if blend == 1:
                assert all(new[3] in (0, 255) for new in row), f"{path}: partly transparent"
                row = [new if new[3] == 255 else old
                       for new, old in zip(row, canvas[y + dy][x:x + w])]
            canvas[y + dy][x:x + w] = row
        milliseconds = 1000 * delay_num / (delay_den or 100)
        changed = [(x + dx, y + dy) for dy, (old, row) in enumerate(zip(old_rows, canvas[y:y + h]))
                   for dx in range(w) if old[dx] != row[x + dx]]
        bounds = None
        if changed:
            xs, ys = [p[0] for p in changed], [p[1] for p in changed]
            bounds = (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
        shown.append((milliseconds, [list(row) for row in canvas], (x, y, w, h), bounds))
        if dispose == 1:
            for dy in range(h):
                canvas[y + dy][x:x + w] = [(0, 0, 0, 0)] * w
        elif dispose == 2:
            for dy in range(h):
                canvas[y + dy][x:x + w] = before[dy]
    return width, height, plays, shown
