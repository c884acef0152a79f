#!/usr/bin/env python3
"""Draws Velmora's stock pictures; run from anywhere, it writes into the repository.

VMR-data/empty_pic.bmp        800 x 600, 24 bit: the blank canvas. Its plain black shows as the
                              margins around a user picture smaller than the splash screen.
VMR-data/msfs2002_logo.bmp    611 x 136, 24 bit: the simulator's wordmark, placed by the user.
VMR-data/ms_logo.bmp          124 x 28, 24 bit: the publisher's mark, drawn at the left edge.
resources/ktlw_strip.bmp      347 x 22, 24 bit: the copyright note stamped into the bottom-left
                              corner of the splash screen.
resources/kestelwyn_logo.bmp  103 x 84, 16 colours: the maker's logo in the information box,
                              on the same maroon as that window so that its edges vanish.
resources/velmora_icon.bmp    32 x 32, 256 colours: the program icon.
resources/velmora.png         the icon at twice the size, for the desktop entry and the window.
resources/velmora.ico         the same 32 x 32 icon as a Windows icon file, for velmora.exe.

The two logos and the strip are drawn with every pixel of their bottom-left pixel's colour left
out. So each has one uniform background in a colour found nowhere in its artwork (magenta for the
logos, pure green for the strip), and nothing is anti-aliased: a blended edge pixel would be
neither background nor artwork and would show as a fringe on the user's picture. Every edge
next to the background is a dark outline, so the artwork reads on light and dark pictures alike.

Only the standard library is used, and nothing depends on time, chance or trigonometry, so every
run writes the same bytes. Check the results by eye whenever the artwork changes.
"""

import math
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


# --- Masks: the pixels a shape covers ---------------------------------------------------------

class Mask:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.bits = bytearray(width * height)

    def __contains__(self, point):
        x, y = point
        return 0 <= x < self.width and 0 <= y < self.height and self.bits[y * self.width + x] == 1

    def set(self, x, y):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.bits[y * self.width + x] = 1

    def points(self):
        w = self.width
        return [(i % w, i // w) for i, bit in enumerate(self.bits) if bit]

    def union(self, other, dx=0, dy=0):
        for x, y in other.points():
            self.set(x + dx, y + dy)
        return self

    def minus(self, other):
        result = Mask(self.width, self.height)
        for x, y in self.points():
            if (x, y) not in other:
                result.set(x, y)
        return result

    def dilated(self, radius):
        """The mask grown by a round pen of the given radius."""
        pen = [(dx, dy) for dy in range(-radius, radius + 1) for dx in range(-radius, radius + 1)
               if dx * dx + dy * dy <= radius * radius + radius]
        result = Mask(self.width, self.height)
        for x, y in self.points():
            for dx, dy in pen:
                result.set(x + dx, y + dy)
        return result

    def ring(self, radius):
        """The band just outside the mask: its outline."""
        return self.dilated(radius).minus(self)

    def bounds(self):
        pts = self.points()
        return (min(x for x, _ in pts), min(y for _, y in pts),
                max(x for x, _ in pts), max(y for _, y in pts))


def polygon(width, height, vertices):
    """Pixels whose centres lie inside the polygon (even-odd rule): crisp, no partial pixels."""
    mask = Mask(width, height)
    edges = list(zip(vertices, vertices[1:] + vertices[:1]))
    for y in range(height):
        cy = y + 0.5
        crossings = sorted(x0 + (cy - y0) * (x1 - x0) / (y1 - y0)
                           for (x0, y0), (x1, y1) in edges
                           if (y0 <= cy < y1) or (y1 <= cy < y0))
        for left, right in zip(crossings[::2], crossings[1::2]):
            for x in range(max(0, round(left)), min(width, round(right))):
                mask.set(x, y)
    return mask


def ellipse(width, height, cx, cy, rx, ry):
    mask = Mask(width, height)
    for y in range(height):
        for x in range(width):
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                mask.set(x, y)
    return mask


def scale2x(mask):
    """Doubles a mask by the Scale2x rule: steps become smooth slopes, still without grey."""
    out = Mask(2 * mask.width, 2 * mask.height)
    for y in range(mask.height):
        for x in range(mask.width):
            p = (x, y) in mask
            a, b = (x, y - 1) in mask, (x + 1, y) in mask
            c, d = (x - 1, y) in mask, (x, y + 1) in mask
            quarters = (a if c == a and c != d and a != b else p,
                        b if a == b and a != c and b != d else p,
                        c if d == c and d != b and c != a else p,
                        d if b == d and b != a and d != c else p)
            for (qx, qy), on in zip(((0, 0), (1, 0), (0, 1), (1, 1)), quarters):
                if on:
                    out.set(2 * x + qx, 2 * y + qy)
    return out


def sheared(mask, run):
    """Slants a mask forward by one column for every `run` rows above its bottom row."""
    out = Mask(mask.width + (mask.height - 1) // run, mask.height)
    for x, y in mask.points():
        out.set(x + (mask.height - 1 - y) // run, y)
    return out


def placed(mask, width, height, x, y):
    """The mask moved onto a field of the given size, its top-left corner at (x, y)."""
    return Mask(width, height).union(mask, x, y)


# --- Fonts ------------------------------------------------------------------------------------
# Hand-made pixel fonts holding the characters the pictures need; '#' is ink, rows run down from
# the top, and a glyph's width is its longest row. TEXT is a light face, 7 rows high. NOTE is a
# bold face with 2-pixel stems, 9 rows to the baseline and 2 below it. DISPLAY is a heavy face of
# capitals and figures, 10 rows high, made to be enlarged with Scale2x for the headlines.

TEXT_FONT = {
    'A': ['.###.', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'],
    'D': ['####.', '#...#', '#...#', '#...#', '#...#', '#...#', '####.'],
    'E': ['#####', '#....', '#....', '####.', '#....', '#....', '#####'],
    'G': ['.###.', '#...#', '#....', '#.###', '#...#', '#...#', '.###.'],
    'K': ['#...#', '#..#.', '#.#..', '##...', '#.#..', '#..#.', '#...#'],
    'M': ['#...#', '##.##', '#.#.#', '#.#.#', '#...#', '#...#', '#...#'],
    'R': ['####.', '#...#', '#...#', '####.', '#.#..', '#..#.', '#...#'],
    'S': ['.###.', '#...#', '#....', '.###.', '....#', '#...#', '.###.'],
    'W': ['#...#', '#...#', '#...#', '#.#.#', '#.#.#', '#.#.#', '.#.#.'],
    'Y': ['#...#', '#...#', '.#.#.', '..#..', '..#..', '..#..', '..#..'],
}

NOTE_FONT = {
    ' ': ['....'],
    '(': ['.##', '##.', '##.', '##.', '##.', '##.', '##.', '##.', '##.', '.##'],
    ')': ['##.', '.##', '.##', '.##', '.##', '.##', '.##', '.##', '.##', '##.'],
    '.': ['', '', '', '', '', '', '', '##', '##'],
    '1': ['.##.', '###.', '.##.', '.##.', '.##.', '.##.', '.##.', '.##.', '####'],
    '\u00a9': ['..#####..', '.#.....#.', '#..###..#', '#.##....#', '#.##....#',
               '#.##....#', '#..###..#', '.#.....#.', '..#####..'],
    'K': ['##...##', '##..##.', '##.##..', '####...', '###....',
          '####...', '##.##..', '##..##.', '##...##'],
    'M': ['##.....##', '###...###', '####.####', '##.###.##', '##..#..##',
          '##.....##', '##.....##', '##.....##', '##.....##'],
    'R': ['######.', '##...##', '##...##', '##...##', '######.',
          '##.##..', '##..##.', '##...##', '##...##'],
    'V': ['##...##', '##...##', '##...##', '##...##', '##...##',
          '##...##', '.##.##.', '..###..', '...#...'],
    'a': ['', '', '', '.####.', '....##', '.#####', '##..##', '##..##', '.#####'],
    'e': ['', '', '', '.####.', '##..##', '######', '##....', '##..##', '.####.'],
    'l': ['##.'] * 8 + ['.##'],
    'm': ['', '', '', '#######.', '##.##.##', '##.##.##', '##.##.##', '##.##.##', '##.##.##'],
    'n': ['', '', '', '#####.', '##..##', '##..##', '##..##', '##..##', '##..##'],
    'o': ['', '', '', '.####.', '##..##', '##..##', '##..##', '##..##', '.####.'],
    'r': ['', '', '', '##.###', '####..', '###...', '##....', '##....', '##....'],
    's': ['', '', '', '.#####', '##....', '.####.', '....##', '....##', '#####.'],
    't': ['', '.##..', '.##..', '#####', '.##..', '.##..', '.##..', '.##..', '..###'],
    'v': ['', '', '', '##..##', '##..##', '##..##', '##..##', '.####.', '..##..'],
    'w': ['', '', '', '##....##', '##....##', '##.##.##', '##.##.##', '.##..##.', '.##..##.'],
    'y': ['', '', '', '##..##', '##..##', '##..##', '##..##', '.#####', '....##',
          '....##', '.####.'],
}

DISPLAY_FONT = {
    ' ': ['....'],
    '0': ['.#####.', '#######', '##...##', '##...##', '##...##',
          '##...##', '##...##', '##...##', '#######', '.#####.'],
    '2': ['.#####.', '#######', '##...##', '.....##', '.######',
          '######.', '##.....', '##.....', '#######', '#######'],
    'A': ['.#####.', '#######', '##...##', '##...##', '#######',
          '#######', '##...##', '##...##', '##...##', '##...##'],
    'E': ['######', '######', '##....', '##....', '#####.',
          '#####.', '##....', '##....', '######', '######'],
    'F': ['######', '######', '##....', '##....', '#####.',
          '#####.', '##....', '##....', '##....', '##....'],
    'G': ['.#####.', '#######', '##.....', '##.....', '##..###',
          '##..###', '##...##', '##...##', '#######', '.#####.'],
    'H': ['##...##', '##...##', '##...##', '##...##', '#######',
          '#######', '##...##', '##...##', '##...##', '##...##'],
    'I': ['##'] * 10,
    'K': ['##...##', '##..##.', '##.##..', '####...', '###....',
          '####...', '##.##..', '##..##.', '##...##', '##...##'],
    'L': ['##....'] * 8 + ['######', '######'],
    'M': ['##.....##', '###...###', '####.####', '##.###.##', '##..#..##',
          '##.....##', '##.....##', '##.....##', '##.....##', '##.....##'],
    'N': ['##....##', '###...##', '####..##', '##.#..##', '##.##.##',
          '##..#.##', '##..####', '##...###', '##....##', '##....##'],
    'O': ['.#####.', '#######', '##...##', '##...##', '##...##',
          '##...##', '##...##', '##...##', '#######', '.#####.'],
    'R': ['######.', '#######', '##...##', '##...##', '#######',
          '######.', '##..##.', '##...##', '##...##', '##...##'],
    'S': ['.######', '#######', '##.....', '##.....', '######.',
          '.######', '.....##', '.....##', '#######', '######.'],
    'T': ['######', '######'] + ['..##..'] * 8,
    'U': ['##...##'] * 8 + ['#######', '.#####.'],
    'W': ['##.....##', '##.....##', '##.....##', '##.....##', '##..#..##',
          '##.###.##', '####.####', '###...###', '##.....##', '#.......#'],
    'Y': ['##...##', '##...##', '##...##', '.##.##.', '..###..',
          '...#...', '...#...', '...#...', '...#...', '...#...'],
}


def text_mask(text, font, spacing=1, bold=False):
    """The text at one pixel per font pixel, as high as the font's tallest glyph. Bold repeats
    every stroke one pixel to its right."""
    glyphs = [font[ch] for ch in text]
    widths = [max(len(row) for row in glyph) + bold for glyph in glyphs]
    height = max(len(glyph) for glyph in font.values())
    mask = Mask(sum(widths) + spacing * (len(glyphs) - 1), height)
    x = 0
    for glyph, width in zip(glyphs, widths):
        for y, row in enumerate(glyph):
            for col, cell in enumerate(row):
                if cell == '#':
                    mask.set(x + col, y)
                    if bold:
                        mask.set(x + col + 1, y)
        x += width + spacing
    return mask


# --- Pictures ---------------------------------------------------------------------------------

class Picture:
    def __init__(self, width, height, colour):
        self.width = width
        self.height = height
        self.pixels = [colour] * (width * height)

    def paint(self, mask, colour):
        """Paints the mask in one colour, or in colour(x, y) where colour is a function."""
        pick = colour if callable(colour) else (lambda x, y: colour)
        for x, y in mask.points():
            self.pixels[y * self.width + x] = pick(x, y)

    def seal_holes(self, background, ink, largest):
        """Inks every pocket of background that the artwork encloses and that holds at most
        `largest` pixels: through a pocket that small the picture would show as a speck."""
        w, h = self.width, self.height
        seen = bytearray(w * h)
        for start in range(w * h):
            if seen[start] or self.pixels[start] != background:
                continue
            seen[start] = 1
            pocket, open_edge, todo = [], False, [start]
            while todo:
                i = todo.pop()
                pocket.append(i)
                x, y = i % w, i // w
                open_edge = open_edge or x in (0, w - 1) or y in (0, h - 1)
                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    j = ny * w + nx
                    if 0 <= nx < w and 0 <= ny < h and not seen[j] and self.pixels[j] == background:
                        seen[j] = 1
                        todo.append(j)
            if not open_edge and len(pocket) <= largest:
                for i in pocket:
                    self.pixels[i] = ink

    def rows_bottom_up(self):
        for y in range(self.height - 1, -1, -1):
            yield self.pixels[y * self.width:(y + 1) * self.width]

    def enlarged(self, factor):
        out = Picture(self.width * factor, self.height * factor, None)
        out.pixels = [self.pixels[(y // factor) * self.width + x // factor]
                      for y in range(out.height) for x in range(out.width)]
        return out


def gradient(top_y, bottom_y, top, bottom):
    """A colour for each row, shading from `top` at top_y to `bottom` at bottom_y."""
    span = max(1, bottom_y - top_y)

    def colour(_x, y):
        t = min(1.0, max(0.0, (y - top_y) / span))
        return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
    return colour


def bands(top_y, bottom_y, colours):
    """Equal horizontal bands of the given colours from top_y to bottom_y."""
    span = bottom_y - top_y + 1

    def colour(_x, y):
        return colours[min(len(colours) - 1, max(0, (y - top_y) * len(colours) // span))]
    return colour


# --- File formats -----------------------------------------------------------------------------

def bmp_file(width, height, bits, palette, rows):
    """A BMP with the 40-byte info header, rows stored bottom-up and padded to 4 bytes."""
    row_size = (width * bits + 31) // 32 * 4
    data = b''.join(row.ljust(row_size, b'\0') for row in rows)
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(table)
    file_header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info_header = struct.pack('<IiiHHIIiiII',
                              40,            # header size
                              width,
                              height,        # positive: rows stored bottom-up
                              1,             # planes
                              bits,
                              0,             # no compression
                              len(data),     # image size
                              2835, 2835,    # 72 pixels per inch
                              0,             # colours used: the full table of the depth
                              0)             # important colours: all
    return file_header + info_header + table + data


def bmp24(picture):
    rows = (b''.join(bytes((b, g, r)) for r, g, b in row) for row in picture.rows_bottom_up())
    return bmp_file(picture.width, picture.height, 24, [], rows)


def bmp_indexed(picture, bits, first_colour):
    """A paletted BMP: first_colour, then the other colours in sorted order, then black."""
    palette = [first_colour] + sorted(set(picture.pixels) - {first_colour})
    if len(palette) > 1 << bits:
        raise ValueError(f'{len(palette)} colours do not fit {bits} bits per pixel')
    index = {colour: i for i, colour in enumerate(palette)}
    per_byte = 8 // bits

    def pack(row):
        codes = [index[colour] for colour in row]
        codes += [0] * (-len(codes) % per_byte)
        packed = bytearray()
        for i in range(0, len(codes), per_byte):
            value = 0
            for code in codes[i:i + per_byte]:
                value = value << bits | code
            packed.append(value)
        return bytes(packed)
    palette += [(0, 0, 0)] * ((1 << bits) - len(palette))
    return bmp_file(picture.width, picture.height, bits, palette,
                    (pack(row) for row in picture.rows_bottom_up()))


def ico(bmp):
    """A Windows icon file of one image: the BMP's info header, colour table and pixels, with the
    height doubled (an icon's bitmap counts its pixels and its mask) and an all-zero mask behind
    them, so every pixel is opaque."""
    info = bmp[14:]
    width, height = struct.unpack_from('<ii', info, 4)
    bits = struct.unpack_from('<H', info, 14)[0]
    colours = struct.unpack_from('<I', info, 32)[0] or (1 << bits if bits <= 8 else 0)
    mask_row = (width + 31) // 32 * 4
    image = (info[:8] + struct.pack('<i', 2 * height) + info[12:]
             + bytes(mask_row * height))
    directory = struct.pack('<HHH', 0, 1, 1)  # reserved, type 1 (icon), one image
    entry = struct.pack('<BBBBHHII',
                        width % 256,          # width (0 means 256)
                        height % 256,         # height
                        colours % 256,        # colours in the palette (0 means 256 or more)
                        0,                    # reserved
                        1,                    # planes
                        bits,                 # bits per pixel
                        len(image),           # bytes of the image
                        len(directory) + 16)  # offset of the image
    return directory + entry + image


def png(picture):
    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body
                + struct.pack('>I', zlib.crc32(kind + body)))
    w = picture.width
    scanlines = b''.join(b'\0' + bytes(v for colour in picture.pixels[y * w:(y + 1) * w]
                                       for v in colour)
                         for y in range(picture.height))
    header = struct.pack('>IIBBBBB', w, picture.height, 8, 2, 0, 0, 0)  # 8-bit RGB, no interlace
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header)
            + chunk(b'IDAT', zlib.compress(scanlines, 9)) + chunk(b'IEND', b''))


# --- Artwork ----------------------------------------------------------------------------------

MAGENTA = (255, 0, 255)
PURE_GREEN = (0, 255, 0)
MAROON = (128, 0, 0)
WHITE = (255, 255, 255)
NAVY_INK = (14, 22, 48)
SHADOW = (4, 8, 20)

# A jet seen from above, nose towards +x, in hundredths of its length; the other half mirrors it.
JET_HALF = [(50, 0), (46, -3), (36, -5), (8, -5), (-14, -44), (-22, -44), (-10, -5),
            (-32, -5), (-43, -19), (-49, -19), (-45, -4), (-50, -2)]


def jet(width, height, cx, cy, length, heading):
    """The jet centred at (cx, cy), `length` pixels long, its nose along the vector `heading`
    (x right, y down). A vector rather than an angle keeps sine and cosine, whose last bits may
    differ between platforms, out of the outline."""
    norm = math.sqrt(heading[0] ** 2 + heading[1] ** 2)
    cos_a, sin_a = heading[0] / norm, heading[1] / norm
    vertices = []
    for x, y in JET_HALF + [(x, -y) for x, y in reversed(JET_HALF[1:])]:
        u, v = x * length / 100, y * length / 100
        vertices.append((cx + u * cos_a - v * sin_a, cy + u * sin_a + v * cos_a))
    return polygon(width, height, vertices)


def swoosh(width, height, start, control, end, thickest):
    """A band along the quadratic curve from start to end (x rising all the way), swelling
    from a point at the start to `thickest` rows at the end."""
    def point(t):
        return [(1 - t) ** 2 * a + 2 * (1 - t) * t * b + t * t * c
                for a, b, c in zip(start, control, end)]
    mask = Mask(width, height)
    for x in range(math.ceil(start[0]), math.floor(end[0])):
        low, high = 0.0, 1.0
        for _ in range(40):
            middle = (low + high) / 2
            low, high = (middle, high) if point(middle)[0] < x + 0.5 else (low, middle)
        t = (low + high) / 2
        centre, half = point(t)[1], max(0.5, thickest * t / 2)
        for y in range(height):
            if abs(y + 0.5 - centre) <= half:
                mask.set(x, y)
    return mask


def chevron(width, height, centre, top, arm, thickness):
    """An upward chevron with exact 45-degree arms, its two-pixel tip either side of `centre`."""
    mask = Mask(width, height)
    for d in range(arm + 1):
        for t in range(thickness):
            mask.set(centre - 1 - d, top + d + t)
            mask.set(centre + d, top + d + t)
    return mask


def blank_canvas():
    return Picture(800, 600, (0, 0, 0))


def simulator_logo():
    w, h = 611, 136
    pic = Picture(w, h, MAGENTA)

    headline = sheared(scale2x(scale2x(text_mask('FLIGHT SIMULATOR', DISPLAY_FONT, spacing=2))), 4)
    headline = placed(headline, w, h, 6, 5)
    year = sheared(scale2x(scale2x(scale2x(text_mask('2002', DISPLAY_FONT)))), 4)
    year = placed(year, w, h, w - year.width - 8, h - year.height - 9)
    year_top, year_bottom = year.bounds()[1], year.bounds()[3]
    trail = swoosh(w, h, (16, 126), (165, 128), (259, 96), 13)
    plane = jet(w, h, 284, 86, 58, (5, -2))

    # Back to front; each shape gets a dark outline of the given width and one shared shadow.
    layers = [(trail, 2, gradient(60, 130, (150, 205, 255), (40, 110, 210))),
              (plane, 2, gradient(50, 100, WHITE, (176, 196, 226))),
              (headline, 2, gradient(5, 45, WHITE, (172, 198, 232))),
              (year, 3, gradient(year_top, year_bottom, (255, 232, 120), (230, 132, 20)))]
    shadow = Mask(w, h)
    for shape, pen, _ in layers:
        shadow.union(shape.dilated(pen), 3, 3)
    pic.paint(shadow, SHADOW)
    for shape, pen, fill in layers:
        pic.paint(shape.ring(pen), NAVY_INK)
        pic.paint(shape, fill)
    pic.seal_holes(MAGENTA, NAVY_INK, 20)  # the letters' own counters are larger and stay open
    return pic


def publisher_logo():
    """Its artwork keeps off the bottom three rows: at its default place, ten rows above the
    canvas's bottom edge, it then just clears the copyright strip stamped below it."""
    w, h = 124, 28
    pic = Picture(w, h, MAGENTA)
    pale_blue = (170, 204, 245)

    badge = ellipse(w, h, 13, 12.5, 11.5, 11.5)
    chevrons = chevron(w, h, 13, 6, 6, 3).union(chevron(w, h, 13, 12, 4, 3))
    name = scale2x(text_mask('SKYWARD', TEXT_FONT))
    label = text_mask('GAMES', TEXT_FONT, spacing=3)
    name_left = 31
    name_right = name_left + name.width
    label_left = name_left + (name.width - label.width) // 2
    label_right = label_left + label.width
    rules = polygon(w, h, [(name_left + 1, 19), (label_left - 4, 19),
                           (label_left - 4, 21), (name_left + 1, 21)])
    rules.union(polygon(w, h, [(label_right + 4, 19), (name_right - 1, 19),
                               (name_right - 1, 21), (label_right + 4, 21)]))

    pic.paint(badge.ring(1), NAVY_INK)
    pic.paint(badge, gradient(1, 23, (70, 140, 235), (20, 60, 150)))
    pic.paint(chevrons, WHITE)
    for shape, fill in ((placed(name, w, h, name_left, 1), WHITE),
                        (placed(label, w, h, label_left, 17), pale_blue),
                        (rules, pale_blue)):
        pic.paint(shape.ring(1), NAVY_INK)
        pic.paint(shape, fill)
    pic.seal_holes(MAGENTA, NAVY_INK, w * h)
    return pic


def copyright_strip():
    """The note sits in the bottom rows, along the canvas's bottom edge, below the publisher's
    mark at its default place."""
    w, h = 347, 22
    pic = Picture(w, h, PURE_GREEN)
    ink = (44, 0, 0)

    shield = polygon(w, h, [(2, 8), (15, 8), (15, 15), (8.5, 21.5), (2, 15)])
    field = polygon(w, h, [(3, 9), (14, 9), (14, 14.6), (8.5, 20.1), (3, 14.6)])
    monogram = placed(text_mask('K', TEXT_FONT, bold=True), w, h, 6, 10)
    note = placed(text_mask('Velmora (VMR) v1.1 \u00a9 Kestelwyn', NOTE_FONT), w, h, 21, 10)

    pic.paint(shield, (92, 92, 116))
    pic.paint(field, (30, 30, 46))
    pic.paint(monogram, (236, 188, 60))
    pic.paint(note.ring(1), ink)
    pic.paint(note, (228, 28, 28))
    pic.seal_holes(PURE_GREEN, ink, w * h)
    return pic


def maker_logo():
    """Sixteen colours at most, so the gold is shaded in a few flat bands."""
    w, h = 103, 84
    pic = Picture(w, h, MAROON)
    ink = (36, 6, 6)
    golds = [(255, 240, 176), (250, 216, 120), (236, 184, 56), (204, 140, 36)]
    top = 9

    def lowered(points):
        return [(x, y + top) for x, y in points]

    shield = polygon(w, h, lowered([(36, 0), (67, 0), (67, 24), (51.5, 44), (36, 24)]))
    field = polygon(w, h, lowered([(39, 3), (64, 3), (64, 23), (51.5, 39.5), (39, 23)]))
    monogram = placed(scale2x(text_mask('K', DISPLAY_FONT)), w, h, 45, top + 8)
    feathers = [[(34, 4), (6, 0), (10, 6), (34, 12)],
                [(34, 13), (10, 10), (14, 16), (34, 21)],
                [(35, 22), (15, 20), (20, 26), (38, 28)]]
    wings = Mask(w, h)
    for feather in feathers:
        wings.union(polygon(w, h, lowered(feather)))
        wings.union(polygon(w, h, lowered([(w - x, y) for x, y in feather])))
    name = text_mask('KESTELWYN', DISPLAY_FONT, spacing=2)
    name_top = top + 55
    name = placed(name, w, h, (w - name.width) // 2, name_top)

    pic.paint(wings.ring(1), ink)
    pic.paint(wings, bands(top, top + 28, golds))
    pic.paint(shield.ring(1), ink)
    pic.paint(shield, golds[2])
    pic.paint(field, (40, 36, 56))
    pic.paint(monogram.ring(1), ink)
    pic.paint(monogram, golds[2])
    pic.paint(name.ring(1), ink)
    pic.paint(name, bands(name_top, name_top + 9, golds[1:]))
    return pic


def icon():
    """A jet climbing through the program's own sky, red at the top shading to maroon."""
    w = h = 32
    pic = Picture(w, h, None)
    pic.paint(polygon(w, h, [(0, 0), (w, 0), (w, h), (0, h)]),
              gradient(0, h - 1, (255, 0, 0), MAROON))
    plane = jet(w, h, 16.5, 15.5, 30, (1, -1))
    pic.paint(Mask(w, h).union(plane, 1, 1).union(plane, 2, 2), (72, 0, 0))
    pic.paint(plane, WHITE)
    return pic


def main():
    the_icon = icon()
    outputs = {
        'VMR-data/empty_pic.bmp': bmp24(blank_canvas()),
        'VMR-data/msfs2002_logo.bmp': bmp24(simulator_logo()),
        'VMR-data/ms_logo.bmp': bmp24(publisher_logo()),
        'resources/ktlw_strip.bmp': bmp24(copyright_strip()),
        'resources/kestelwyn_logo.bmp': bmp_indexed(maker_logo(), 4, MAROON),
        'resources/velmora_icon.bmp': bmp_indexed(the_icon, 8, the_icon.pixels[0]),
        'resources/velmora.png': png(the_icon.enlarged(2)),
        'resources/velmora.ico': ico(bmp_indexed(the_icon, 8, the_icon.pixels[0])),
    }
    for name, data in outputs.items():
        path = ROOT / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        print(f'{name}: {len(data)} bytes')


if __name__ == '__main__':
    main()
