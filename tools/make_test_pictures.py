#!/usr/bin/env python3
"""Makes the PNG and JPEG pictures the tests and benchmarks read; run from anywhere, it writes
into the repository.

tests/data/pictures/
  <name>.png            small PNG files of every colour type the reader meets: truecolour with
                        each row filter, with alpha, 16-bit, palette with transparent entries,
                        grey of 4 and 16 bits (with alpha), and an interlaced one
  <name>.expected.bmp   the 24-bit bitmap each PNG must decode to, exactly: 16-bit channels keep
                        their top eight bits, pixels with alpha are laid on black (channel times
                        alpha / 255, rounded to nearest)
  <name>.jpg            small JPEG files made by cjpeg: colour 4:2:0, grey, progressive, every
                        chroma subsampling (4:4:4, 4:2:2, 4:2:0, 4:1:1, 4:4:0) baseline and
                        progressive at an odd size (sampling_<h>x<v>[_progressive]), restart
                        markers; a CMYK one made by ImageMagick's convert; the colour one with an
                        EXIF orientation and with stray bytes before a marker
  <name>.djpeg.bmp      each JPEG as libjpeg-turbo's djpeg decodes it, the reference the reader
                        must match exactly (it decodes with the same library)
  <name>.source.bmp     the picture each JPEG was made from
  damaged.png           a PNG cut off in the middle of its pixel data
  bad_deflate.png       a PNG whose chunks are whole but whose compressed data is not
  damaged.jpg           a JPEG cut off in the middle of its Huffman tables
  huffman_overflow.jpg  a JPEG whose first Huffman table claims more than 256 codes
  too_little_data.jpg   a JPEG whose frame header claims 35 x 65000 pixels, far more than its
                        coded data can hold
  damaged_*.jpg/.png    files that must be refused, each hiding a different fault: a component
                        no scan codes (the headers then EOI; only the Y scan of a file of one
                        scan per component; only the Y DC scan of a progressive file), a JPEG cut
                        in half with EOI appended (baseline and progressive), a frame taller
                        than its data (baseline and progressive), a PNG palette index past PLTE
  three_scans.jpg       a sequential JPEG of one scan per component, which tests repeat scans of
  flat2048_progressive_grey.jpg
                        a flat grey 2048 x 2048 progressive JPEG, which tests add scans to
  many_scans_4096_grey.jpg
                        a flat grey 4096 x 4096 JPEG of 100 valid scans, each a pass over the
                        whole frame
bench/data/photo_1920x1080.jpg
                        a 1920 x 1080 picture with the fine detail of a photograph, as cjpeg
                        writes it by default (quality 75, 4:2:0)

tools/make_shown_pictures.py, which this script runs last, makes the WebP, EXIF orientation,
colour profile and scaled-decoding pictures (see its own description).

The PNG encoder is our own (zlib from the standard library); the JPEG files need cjpeg and djpeg
from Debian's libjpeg-turbo-progs. Nothing depends on time or chance, so every run writes the
same bytes with the same cjpeg.
"""

import struct
import subprocess
import tempfile
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PICTURES = ROOT / "tests" / "data" / "pictures"
BENCH_DATA = ROOT / "bench" / "data"


# --- Pictures as plain data ---------------------------------------------------------------------

def pattern(width, height, channel_max=255):
    """Colours that differ in every channel from pixel to pixel, so a swapped channel, a shifted
    row or a wrong filter shows."""
    return [[((x * 37 + y * 11) * channel_max // 255 % (channel_max + 1),
              (x * 13 + y * 59 + 40) * channel_max // 255 % (channel_max + 1),
              (255 - x * 23 - y * 7) % 256 * channel_max // 255)
             for x in range(width)] for y in range(height)]


def write_bmp24(path, rows):
    """rows: top row first, each a list of (red, green, blue)."""
    height, width = len(rows), len(rows[0])
    row_size = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for red, green, blue in row:
            line += bytes((blue, green, red))
        pixels += line + bytes(row_size - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    path.write_bytes(header + info + pixels)


def on_black(channel, alpha):
    return (channel * alpha + 127) // 255


# --- PNG ----------------------------------------------------------------------------------------

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filtered(lines, pixel_bytes):
    """Filters each line with the five PNG filters in turn (None, Sub, Up, Average, Paeth)."""
    out = bytearray()
    prior = bytes(len(lines[0])) if lines else b""
    for index, line in enumerate(lines):
        kind = index % 5
        out.append(kind)
        for i, value in enumerate(line):
            left = line[i - pixel_bytes] if i >= pixel_bytes else 0
            up = prior[i]
            upper_left = prior[i - pixel_bytes] if i >= pixel_bytes else 0
            predictor = (0, left, up, (left + up) // 2, paeth(left, up, upper_left))[kind]
            out.append((value - predictor) % 256)
        prior = line
    return bytes(out)


def packed_line(samples, bit_depth):
    """One line of samples (each a channel value) as PNG stores it at the bit depth."""
    if bit_depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if bit_depth == 8:
        return bytes(samples)
    per_byte = 8 // bit_depth
    out = bytearray()
    for start in range(0, len(samples), per_byte):
        group = samples[start:start + per_byte]
        value = 0
        for s in group:
            value = (value << bit_depth) | s
        out.append(value << (bit_depth * (per_byte - len(group))))
    return bytes(out)


# Adam7: (first column, first row, column step, row step) of each pass.
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(pixels, colour_type, bit_depth, palette=None, transparency=None, interlaced=False):
    """pixels: top row first, each pixel a tuple of its channel values (a palette index for
    colour type 3)."""
    height, width = len(pixels), len(pixels[0])
    channels = len(pixels[0][0])
    pixel_bytes = max(1, channels * bit_depth // 8)

    def image_data(rows):
        lines = [packed_line([s for pixel in row for s in pixel], bit_depth) for row in rows]
        return filtered(lines, pixel_bytes) if lines and lines[0] else b""

    if interlaced:
        data = b"".join(image_data([row[x0::dx] for row in pixels[y0::dy] if row[x0::dx]])
                        for x0, y0, dx, dy in ADAM7)
    else:
        data = image_data(pixels)
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 1 if interlaced else 0)
    body = chunk(b"IHDR", header)
    if palette:
        body += chunk(b"PLTE", b"".join(bytes(entry) for entry in palette))
    if transparency:
        body += chunk(b"tRNS", bytes(transparency))
    # Two IDAT chunks: the reader must join them.
    compressed = zlib.compress(data, 9)
    half = len(compressed) // 2
    body += chunk(b"IDAT", compressed[:half]) + chunk(b"IDAT", compressed[half:])
    return b"\x89PNG\r\n\x1a\n" + body + chunk(b"IEND", b"")


def png_cases():
    """(name, PNG bytes, expected 24-bit rows)"""
    w, h = 7, 5  # rows of 21 bytes: the bitmap pads them to 24
    rgb = pattern(w, h)
    yield "rgb8", png([[p for p in row] for row in rgb], 2, 8), rgb
    yield "rgb8_interlaced", png(pattern(11, 9), 2, 8, interlaced=True), pattern(11, 9)

    alphas = [0, 1, 127, 128, 254, 255, 64]
    rgba = [[(*rgb[y][x], alphas[(x + y) % len(alphas)]) for x in range(w)] for y in range(h)]
    yield "rgba8", png(rgba, 6, 8), [[tuple(on_black(c, a) for c in p[:3]) for p, a in
                                      ((q, q[3]) for q in row)] for row in rgba]

    # 16-bit channels whose low byte would round the value up: only the top byte counts.
    rgb16 = [[tuple(c << 8 | (0xFF if (x + y) % 2 else 0x80) for c in rgb[y][x])
              for x in range(w)] for y in range(h)]
    yield "rgb16", png(rgb16, 2, 16), [[tuple(c >> 8 for c in p) for p in row] for row in rgb16]

    grey_alpha16 = [[((x * 9000 + y * 4000) % 65536, (x * 11000 + 300) % 65536) for x in range(w)] for y in range(h)]
    yield "grey_alpha16", png(grey_alpha16, 4, 16), [
        [(on_black(g >> 8, a >> 8),) * 3 for g, a in row] for row in grey_alpha16]

    grey4 = [[((x + 2 * y) % 16,) for x in range(w)] for y in range(h)]
    yield "grey4", png(grey4, 0, 4), [[(g * 17,) * 3 for (g,) in row] for row in grey4]

    palette = [(200, 30, 30), (30, 200, 30), (30, 30, 200), (250, 250, 250), (10, 20, 30), (255, 128, 0)]
    alpha = [255, 0, 128, 255, 77]  # the last entry has none: it is opaque
    indices = [[((x * 3 + y) % len(palette),) for x in range(w)] for y in range(h)]
    expected = [[tuple(on_black(c, alpha[i] if i < len(alpha) else 255) for c in palette[i]) for (i,) in row]
                for row in indices]
    yield "palette4_transparent", png(indices, 3, 4, palette=palette, transparency=alpha), expected


# --- JPEG ---------------------------------------------------------------------------------------

def write_ppm(path, rows):
    height, width = len(rows), len(rows[0])
    path.write_bytes(b"P6\n%d %d\n255\n" % (width, height) + bytes(c for row in rows for p in row for c in p))


def smooth_picture(width, height):
    """Broad gradients with a soft edge: what a photograph looks like at this size."""
    return [[(min(255, 40 + x * 180 // width + (60 if x > width // 2 else 0)),
              60 + y * 150 // height,
              200 - (x + y) * 120 // (width + height)) for x in range(width)] for y in range(height)]


def detailed_picture(width, height):
    """Gradients with fine grain and texture everywhere, so every block carries detail as in a
    photograph; the grain comes from a fixed linear congruential sequence."""
    seed = 2002
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            grain = (seed >> 16) % 24 - 12
            texture = ((x // 3 + y // 5) % 7) * 4 + ((x * y) >> 9) % 16
            row.append((max(0, min(255, 30 + x * 190 // width + texture + grain)),
                        max(0, min(255, 50 + y * 160 // height + grain)),
                        max(0, min(255, 220 - (x + 2 * y) * 150 // (width + 2 * height) + texture // 2 + grain))))
        rows.append(row)
    return rows


def cjpeg(rows, target, *options):
    with tempfile.TemporaryDirectory() as folder:
        source = Path(folder) / "source.ppm"
        write_ppm(source, rows)
        subprocess.run(["cjpeg", *options, "-outfile", str(target), str(source)], check=True)


def djpeg_bmp(source, target):
    subprocess.run(["djpeg", "-bmp", "-outfile", str(target), str(source)], check=True)


def jpeg_cases():
    """(name, source rows, cjpeg options)"""
    # 35 x 21: neither side a whole number of 16-pixel blocks.
    yield "colour420", smooth_picture(35, 21), ("-quality", "90")
    yield "grey", [[(g, g, g) for g, _, _ in row] for row in smooth_picture(35, 21)], ("-quality", "90", "-grayscale")
    yield "progressive", smooth_picture(35, 21), ("-quality", "90", "-progressive")


SAMPLINGS = ["1x1", "2x1", "2x2", "4x1", "1x2"]  # 4:4:4, 4:2:2, 4:2:0, 4:1:1, 4:4:0


def jpeg_matrix():
    """(name, source rows, cjpeg options): every chroma subsampling, baseline and progressive, at
    37 x 23, a size that is a whole number of blocks for none of them."""
    rows = detailed_picture(37, 23)
    for sampling in SAMPLINGS:
        for progressive in (False, True):
            name = f"sampling_{sampling}" + ("_progressive" if progressive else "")
            yield name, rows, ("-quality", "85", "-sample", sampling) + (("-progressive",) if progressive else ())
    yield "restarts", rows, ("-quality", "85", "-restart", "1B")


def segments_before_scan(jpeg):
    """The offset of the first SOS marker."""
    return jpeg.index(b"\xff\xda")


def scan_ends(jpeg):
    """Offsets where each scan's entropy-coded data ends (the next marker other than RSTn)."""
    ends, at = [], jpeg.index(b"\xff\xda")
    while True:
        length = struct.unpack(">H", jpeg[at + 2:at + 4])[0]
        at += 2 + length
        while not (jpeg[at] == 0xFF and jpeg[at + 1] not in (0x00, *range(0xD0, 0xD8))):
            at += 1
        ends.append(at)
        if jpeg[at + 1] != 0xDA:
            return ends


def cjpeg_with_scans(rows, target, script, *options):
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "scans.txt"
        path.write_text(script)
        cjpeg(rows, target, "-scans", str(path), *options)


def exif_orientation_segment(orientation):
    """An APP1 Exif segment whose only entry says the picture is to be shown turned."""
    tiff = b"MM\x00\x2a" + struct.pack(">I", 8) + struct.pack(">H", 1) + \
        struct.pack(">HHIHH", 0x0112, 3, 1, orientation, 0) + struct.pack(">I", 0)
    body = b"Exif\x00\x00" + tiff
    return b"\xff\xe1" + struct.pack(">H", len(body) + 2) + body


def make_damaged_and_helper_files():
    rows = detailed_picture(64, 48)
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        # A component no scan codes.
        baseline = folder / "baseline.jpg"
        cjpeg(rows, baseline, "-quality", "85")
        data = baseline.read_bytes()
        (PICTURES / "damaged_uncoded_headers_then_eoi.jpg").write_bytes(data[:segments_before_scan(data)] + b"\xff\xd9")
        three = PICTURES / "three_scans.jpg"
        cjpeg_with_scans(rows, three, "0;\n1;\n2;\n", "-quality", "85")
        djpeg_bmp(three, PICTURES / "three_scans.djpeg.bmp")
        data = three.read_bytes()
        (PICTURES / "damaged_uncoded_only_y_scan.jpg").write_bytes(data[:scan_ends(data)[0]] + b"\xff\xd9")
        dc_first = folder / "dc_first.jpg"
        cjpeg_with_scans(rows, dc_first, "0: 0 0 0 0;\n1: 0 0 0 0;\n2: 0 0 0 0;\n0: 1 63 0 0;\n1: 1 63 0 0;\n2: 1 63 0 0;\n",
                         "-quality", "85")
        data = dc_first.read_bytes()
        (PICTURES / "damaged_uncoded_only_y_dc_scan.jpg").write_bytes(data[:scan_ends(data)[0]] + b"\xff\xd9")
        # Cut in half, EOI appended; a frame twice as tall as its data.
        progressive = folder / "progressive.jpg"
        cjpeg(rows, progressive, "-quality", "85", "-progressive")
        for kind, path in (("baseline", baseline), ("progressive", progressive)):
            data = path.read_bytes()
            (PICTURES / f"damaged_cut_with_eoi_{kind}.jpg").write_bytes(data[:len(data) // 2] + b"\xff\xd9")
            frame = data.index(b"\xff\xc2" if kind == "progressive" else b"\xff\xc0")
            taller = data[:frame + 5] + struct.pack(">H", 96) + data[frame + 7:]
            (PICTURES / f"damaged_frame_taller_than_data_{kind}.jpg").write_bytes(taller)
    # Indices 0 to 7 into a palette of 5 colours.
    palette = [(200, 30, 30), (30, 200, 30), (30, 30, 200), (250, 250, 250), (10, 20, 30)]
    indices = [[((x + y) % 8,) for x in range(7)] for y in range(5)]
    (PICTURES / "damaged_palette_index_past_plte.png").write_bytes(png(indices, 3, 4, palette=palette))

    grey = [[(128, 128, 128)] * 2048 for _ in range(2048)]
    cjpeg(grey, PICTURES / "flat2048_progressive_grey.jpg", "-grayscale", "-progressive")
    # 100 valid scans (cjpeg's most) over a flat grey 4096 x 4096 frame: a first scan of each
    # coefficient at one bit less, then refinements. Each scan is a few bytes and a pass over the
    # frame's 262144 blocks.
    script = ["0: 0 0 0 1;"] + [f"0: {k} {k} 0 1;" for k in range(1, 64)] + \
        [f"0: {k} {k} 1 0;" for k in range(1, 36)] + ["0: 0 0 1 0;"]
    cjpeg_with_scans([[(128, 128, 128)] * 4096 for _ in range(4096)], PICTURES / "many_scans_4096_grey.jpg",
                     "\n".join(script) + "\n", "-grayscale")


def main():
    PICTURES.mkdir(parents=True, exist_ok=True)
    BENCH_DATA.mkdir(parents=True, exist_ok=True)
    for name, data, expected in png_cases():
        (PICTURES / f"{name}.png").write_bytes(data)
        write_bmp24(PICTURES / f"{name}.expected.bmp", expected)
    rgb8 = (PICTURES / "rgb8.png").read_bytes()
    (PICTURES / "damaged.png").write_bytes(rgb8[:len(rgb8) * 2 // 3])
    data_start = rgb8.index(b"IDAT") + 4
    data_length = struct.unpack(">I", rgb8[data_start - 8:data_start - 4])[0]
    (PICTURES / "bad_deflate.png").write_bytes(rgb8[:data_start] + b"\xff" * data_length + rgb8[data_start + data_length:])

    for name, rows, options in jpeg_cases():
        jpeg = PICTURES / f"{name}.jpg"
        cjpeg(rows, jpeg, *options)
        djpeg_bmp(jpeg, PICTURES / f"{name}.djpeg.bmp")
        write_bmp24(PICTURES / f"{name}.source.bmp", rows)
    colour = (PICTURES / "colour420.jpg").read_bytes()
    huffman_table = colour.index(b"\xff\xc4")
    (PICTURES / "damaged.jpg").write_bytes(colour[:huffman_table + 10])
    # Marker, length, class and number, then the 16 counts of codes by length.
    counts = huffman_table + 5
    (PICTURES / "huffman_overflow.jpg").write_bytes(colour[:counts] + b"\xff" * 16 + colour[counts + 16:])

    frame = colour.index(b"\xff\xc0")
    (PICTURES / "too_little_data.jpg").write_bytes(colour[:frame + 5] + struct.pack(">H", 65000) + colour[frame + 7:])

    for name, rows, options in jpeg_matrix():
        jpeg = PICTURES / f"{name}.jpg"
        cjpeg(rows, jpeg, *options)
        djpeg_bmp(jpeg, PICTURES / f"{name}.djpeg.bmp")

    # CMYK as Adobe's programs write it (inverted inks), by ImageMagick.
    with tempfile.TemporaryDirectory() as folder:
        source = Path(folder) / "source.ppm"
        write_ppm(source, smooth_picture(35, 21))
        subprocess.run(["convert", str(source), "-colorspace", "CMYK", "-quality", "90", str(PICTURES / "cmyk.jpg")],
                       check=True)
    djpeg_bmp(PICTURES / "cmyk.jpg", PICTURES / "cmyk.djpeg.bmp")
    # The colour picture with an EXIF orientation (to be turned a quarter), and with stray bytes
    # before its quantization tables' marker: both decode to the same pixels as the plain file.
    (PICTURES / "exif_orientation.jpg").write_bytes(colour[:2] + exif_orientation_segment(6) + colour[2:])
    tables = colour.index(b"\xff\xdb")
    (PICTURES / "stray_bytes_before_marker.jpg").write_bytes(colour[:tables] + b"xyz" + colour[tables:])
    make_damaged_and_helper_files()

    cjpeg(detailed_picture(1920, 1080), BENCH_DATA / "photo_1920x1080.jpg")

    # WebP, orientations, profiles and scaled decoding, from the pictures above.
    import make_shown_pictures
    make_shown_pictures.main()


if __name__ == "__main__":
    main()
