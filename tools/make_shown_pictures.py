"""Makes the test pictures about how a picture is shown rather than stored: WebP files of every
kind, EXIF orientations, embedded colour profiles and JPEG files for scaled decoding. Run by
tools/make_test_pictures.py (after its own pictures, whose colour420.jpg and cmyk.jpg it uses);
writes into tests/data/pictures/.

  webp_<kind>.webp          lossy, lossless, lossy and lossless with alpha (cwebp), and an
                            animation of two frames (img2webp)
  webp_<kind>.expected.bmp  each as dwebp decodes it (the animation: its first frame, taken out
                            by webpmux), alpha laid on black (channel x alpha / 255, rounded)
  webp_cut.webp             the lossy one cut off after two thirds of its bytes
  upright_<n>.png/.webp/.jpg
                            a picture stored with EXIF orientation n (1 to 8) in a PNG eXIf chunk,
                            a WebP EXIF chunk (webpmux) and a JPEG APP1 segment
  upright_<n>.expected.bmp  the PNG's and WebP's picture turned upright by our own reference turn
  upright_<n>_jpeg.expected.bmp
                            the JPEG's picture (as djpeg decodes it) turned upright likewise
  profile_<name>.jpg/.png/.webp
                            pictures carrying a colour profile: Adobe RGB compatible and Display
                            P3 (JPEG, split over several APP2 segments; PNG iCCP; WebP ICCP), a
                            grey profile on a grey JPEG, a CMYK printing profile on a CMYK JPEG,
                            sRGB (which must change nothing), and a damaged profile (ignored)
  profile_<name>.expected.bmp
                            the same pixels converted to sRGB by Little CMS's own tificc
                            (perceptual intent), the reference the reader must match within 1
  shrink_330x250.jpg        a detailed JPEG to decode at 1/2, 1/4 and 1/8 of its size
  shrink_330x250.djpeg_<d>.bmp
                            that JPEG as djpeg -scale 1/<d> decodes it

The profiles come from Debian's icc-profiles-free (Adobe RGB compatible, grey) and libgs-common
(the CMYK one); Display P3, which no Debian package holds, is made here through Little CMS's
own library (liblcms2) from its published primaries and curve. Needs Debian's webp,
liblcms2-utils, libjpeg-turbo-progs and imagemagick.
"""

import ctypes
import struct
import subprocess
import tempfile
import zlib
from pathlib import Path

from make_test_pictures import (PICTURES, chunk, cjpeg, detailed_picture, exif_orientation_segment, on_black,
                                pattern, png, smooth_picture, write_bmp24)

ICC = Path("/usr/share/color/icc")
ADOBE_RGB = ICC / "compatibleWithAdobeRGB1998.icc"
GREY = ICC / "Gray.icc"
CMYK = ICC / "ghostscript" / "default_cmyk.icc"
SRGB = ICC / "colord" / "sRGB.icc"


def run(*command):
    subprocess.run([str(part) for part in command], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# --- Reading the tools' outputs -----------------------------------------------------------------

def read_bmp(path):
    """Top row first, (red, green, blue) pixels, of a 24-bit or 8-bit paletted bottom-up BMP file
    (what djpeg writes for colour and grey)."""
    data = path.read_bytes()
    offset, info_size = struct.unpack_from("<II", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    assert bits in (8, 24) and height > 0
    palette = [tuple(reversed(data[14 + info_size + 4 * i:14 + info_size + 4 * i + 3])) for i in range(256)] \
        if bits == 8 else None
    row_size = (width * bits // 8 + 3) // 4 * 4
    rows = []
    for y in range(height):
        start = offset + (height - 1 - y) * row_size
        if palette:
            rows.append([palette[data[start + x]] for x in range(width)])
        else:
            rows.append([(data[start + 3 * x + 2], data[start + 3 * x + 1], data[start + 3 * x]) for x in range(width)])
    return rows


def read_pam_on_black(path):
    """A PAM file of RGB or RGB_ALPHA as dwebp writes it, alpha laid on black."""
    data = path.read_bytes()
    header_end = data.index(b"ENDHDR\n") + len(b"ENDHDR\n")
    fields = dict(line.split(b" ", 1) for line in data[:header_end].split(b"\n")[1:-2])
    width, height, depth = int(fields[b"WIDTH"]), int(fields[b"HEIGHT"]), int(fields[b"DEPTH"])
    pixels = data[header_end:]
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            sample = pixels[(y * width + x) * depth:(y * width + x + 1) * depth]
            alpha = sample[3] if depth == 4 else 255
            row.append(tuple(on_black(c, alpha) for c in sample[:3]))
        rows.append(row)
    return rows


def dwebp_on_black(webp):
    with tempfile.TemporaryDirectory() as folder:
        pam = Path(folder) / "decoded.pam"
        run("dwebp", webp, "-pam", "-o", pam)
        return read_pam_on_black(pam)


def write_png_rgba(path, rows):
    path.write_bytes(png(rows, 6 if len(rows[0][0]) == 4 else 2, 8))


# --- WebP ---------------------------------------------------------------------------------------

def with_alpha(rows):
    alphas = [0, 1, 64, 127, 128, 200, 254, 255, 255]
    return [[(*p, alphas[(x + 2 * y) % len(alphas)]) for x, p in enumerate(row)] for y, row in enumerate(rows)]


def make_webp():
    opaque = detailed_picture(37, 23)
    transparent = with_alpha(opaque)
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        write_png_rgba(folder / "opaque.png", opaque)
        write_png_rgba(folder / "transparent.png", transparent)
        write_png_rgba(folder / "second.png", smooth_picture(37, 23))
        kinds = {
            "lossy": ("opaque.png", ["-q", "80"]),
            "lossless": ("opaque.png", ["-lossless"]),
            "alpha_lossy": ("transparent.png", ["-q", "80", "-exact"]),
            "alpha_lossless": ("transparent.png", ["-lossless", "-exact"]),
        }
        for kind, (source, options) in kinds.items():
            target = PICTURES / f"webp_{kind}.webp"
            run("cwebp", "-quiet", *options, folder / source, "-o", target)
            write_bmp24(PICTURES / f"webp_{kind}.expected.bmp", dwebp_on_black(target))
        lossy = (PICTURES / "webp_lossy.webp").read_bytes()
        (PICTURES / "webp_cut.webp").write_bytes(lossy[:len(lossy) * 2 // 3])
        animation = PICTURES / "webp_animated.webp"
        run("img2webp", "-lossy", "-q", "80", "-d", "100", folder / "transparent.png", "-d", "100",
            folder / "second.png", "-o", animation)
        first = folder / "first.webp"
        run("webpmux", "-get", "frame", "1", animation, "-o", first)
        write_bmp24(PICTURES / "webp_animated.expected.bmp", dwebp_on_black(first))


# --- EXIF orientation ---------------------------------------------------------------------------

def upright(rows, orientation):
    """The stored rows turned as EXIF orientation 1-8 says: our own reference, written from the
    tag's definition (where the stored first row and column belong)."""
    height, width = len(rows), len(rows[0])
    mirrored_across = [list(reversed(row)) for row in rows]
    transposed = [[rows[y][x] for y in range(height)] for x in range(width)]
    return {
        1: rows,
        2: mirrored_across,
        3: [list(reversed(row)) for row in reversed(rows)],
        4: list(reversed(rows)),
        5: transposed,
        6: [list(reversed(row)) for row in transposed],          # a quarter clockwise
        7: [list(reversed(row)) for row in reversed(transposed)],
        8: list(reversed(transposed)),                            # a quarter anticlockwise
    }[orientation]


def exif_tiff(orientation, big_endian):
    order = ">" if big_endian else "<"
    return ((b"MM" if big_endian else b"II") + struct.pack(order + "HI", 42, 8) + struct.pack(order + "H", 2) +
            struct.pack(order + "HHI4s", 0x010F, 2, 4, b"Cam\0") +
            struct.pack(order + "HHIHH", 0x0112, 3, 1, orientation, 0) + struct.pack(order + "I", 0))


def png_with_chunk(data, kind, body):
    """The PNG with one more chunk right after IHDR."""
    header_end = 8 + 8 + 13 + 4
    return data[:header_end] + chunk(kind, body) + data[header_end:]


def make_orientations():
    rows = pattern(11, 7)
    colour = PICTURES / "colour420.jpg"
    djpeg_rows = read_bmp(PICTURES / "colour420.djpeg.bmp")
    plain_png = png(rows, 2, 8)
    with tempfile.TemporaryDirectory() as folder:
        lossless = Path(folder) / "lossless.webp"
        source = Path(folder) / "source.png"
        source.write_bytes(plain_png)
        run("cwebp", "-quiet", "-lossless", source, "-o", lossless)
        for orientation in range(1, 9):
            # Both byte orders, and the mark JPEG puts first, which some WebP writers copy along.
            tiff = exif_tiff(orientation, big_endian=orientation % 2 == 0)
            (PICTURES / f"upright_{orientation}.png").write_bytes(png_with_chunk(plain_png, b"eXIf", tiff))
            exif = Path(folder) / "exif.bin"
            exif.write_bytes((b"Exif\0\0" if orientation == 3 else b"") + tiff)
            run("webpmux", "-set", "exif", exif, lossless, "-o", PICTURES / f"upright_{orientation}.webp")
            jpeg = colour.read_bytes()
            (PICTURES / f"upright_{orientation}.jpg").write_bytes(jpeg[:2] + exif_orientation_segment(orientation) +
                                                                  jpeg[2:])
            write_bmp24(PICTURES / f"upright_{orientation}.expected.bmp", upright(rows, orientation))
            write_bmp24(PICTURES / f"upright_{orientation}_jpeg.expected.bmp", upright(djpeg_rows, orientation))


# --- Colour profiles ----------------------------------------------------------------------------

class CIExyY(ctypes.Structure):
    _fields_ = [("x", ctypes.c_double), ("y", ctypes.c_double), ("Y", ctypes.c_double)]


class CIExyYTRIPLE(ctypes.Structure):
    _fields_ = [("Red", CIExyY), ("Green", CIExyY), ("Blue", CIExyY)]


def make_display_p3(target):
    """Display P3 as phones write it: DCI-P3 primaries, the D65 white and the sRGB curve, made
    and saved by Little CMS."""
    lcms = ctypes.CDLL("liblcms2.so.2")
    lcms.cmsBuildParametricToneCurve.restype = ctypes.c_void_p
    lcms.cmsBuildParametricToneCurve.argtypes = [ctypes.c_void_p, ctypes.c_int32, ctypes.POINTER(ctypes.c_double)]
    lcms.cmsCreateRGBProfile.restype = ctypes.c_void_p
    lcms.cmsCreateRGBProfile.argtypes = [ctypes.POINTER(CIExyY), ctypes.POINTER(CIExyYTRIPLE),
                                         ctypes.POINTER(ctypes.c_void_p)]
    lcms.cmsSaveProfileToFile.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    lcms.cmsCloseProfile.argtypes = [ctypes.c_void_p]
    srgb_curve = (ctypes.c_double * 5)(2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045)
    curve = lcms.cmsBuildParametricToneCurve(None, 4, srgb_curve)
    white = CIExyY(0.3127, 0.3290, 1.0)
    primaries = CIExyYTRIPLE(CIExyY(0.680, 0.320, 1.0), CIExyY(0.265, 0.690, 1.0), CIExyY(0.150, 0.060, 1.0))
    curves = (ctypes.c_void_p * 3)(curve, curve, curve)
    profile = lcms.cmsCreateRGBProfile(ctypes.byref(white), ctypes.byref(primaries), curves)
    assert lcms.cmsSaveProfileToFile(profile, str(target).encode())
    lcms.cmsCloseProfile(profile)


def icc_segments(profile, segment_bytes):
    """APP2 ICC_PROFILE segments holding the profile, segment_bytes of it in each."""
    parts = [profile[i:i + segment_bytes] for i in range(0, len(profile), segment_bytes)]
    return b"".join(b"\xff\xe2" + struct.pack(">H", 2 + 14 + len(part)) + b"ICC_PROFILE\0" +
                    bytes((number, len(parts))) + part for number, part in enumerate(parts, 1))


def with_profile_jpeg(jpeg, profile, segment_bytes=65519):
    return jpeg[:2] + icc_segments(profile, segment_bytes) + jpeg[2:]


def write_tiff(path, width, height, samples, photometric, data):
    """An uncompressed 8-bit TIFF of one strip, without the colorimetry tags that would make
    tificc take the picture's colours from them rather than from the profile it is given."""
    entries = [(256, 4, width), (257, 4, height), (258, 3, 8), (259, 3, 1), (262, 3, photometric),
               (273, 4, 8), (277, 3, samples), (278, 4, height), (279, 4, len(data)), (284, 3, 1)]
    directory_at = 8 + len(data) + len(data) % 2
    directory = struct.pack("<H", len(entries)) + b"".join(
        struct.pack("<HHI", tag, kind, 1) + (struct.pack("<HH", value, 0) if kind == 3 else struct.pack("<I", value))
        for tag, kind, value in entries) + struct.pack("<I", 0)
    path.write_bytes(b"II*\0" + struct.pack("<I", directory_at) + data + bytes(len(data) % 2) + directory)


def to_srgb(rows, profile, folder, grey=False):
    """The rows (of RGB, grey or CMYK tuples) converted from the profile to sRGB by tificc."""
    folder = Path(folder)
    source = folder / "in.tif"
    samples = 1 if grey else len(rows[0][0])
    photometric = {1: 1, 3: 2, 4: 5}[samples]  # black is zero, RGB, separated (CMYK)
    data = bytes(pixel[0] if grey else c for row in rows for pixel in row for c in (pixel if not grey else (0,)))
    write_tiff(source, len(rows[0]), len(rows), samples, photometric, data)
    result = folder / "out.tif"
    run("tificc", "-t0", f"-i{profile}", "-o*sRGB", source, result)
    converted = folder / "out.bmp"
    run("convert", result, "-type", "TrueColor", "BMP3:" + str(converted))
    return read_bmp(converted)


def cmyk_inks(jpeg, folder):
    """The inks of a CMYK JPEG (0 is none), as ImageMagick decodes them through the same libjpeg."""
    raw = Path(folder) / "inks.cmyk"
    run("convert", jpeg, "-depth", "8", f"cmyk:{raw}")
    width, height = (int(v) for v in subprocess.run(["identify", "-format", "%w %h", str(jpeg)], check=True,
                                                     capture_output=True, text=True).stdout.split())
    data = raw.read_bytes()
    return [[tuple(data[(y * width + x) * 4:(y * width + x) * 4 + 4]) for x in range(width)] for y in range(height)]


def webp_with_profile(rows, profile, target, folder):
    folder = Path(folder)
    source = folder / "profiled.png"
    write_png_rgba(source, rows)
    lossless = folder / "profiled.webp"
    run("cwebp", "-quiet", "-lossless", source, "-o", lossless)
    icc = folder / "profile.icc"
    icc.write_bytes(profile)
    run("webpmux", "-set", "icc", icc, lossless, "-o", target)


def make_profiles():
    colour = (PICTURES / "colour420.jpg").read_bytes()
    decoded = read_bmp(PICTURES / "colour420.djpeg.bmp")
    with tempfile.TemporaryDirectory() as folder:
        p3 = Path(folder) / "display_p3.icc"
        make_display_p3(p3)
        rgb_profiles = {"adobe_rgb": ADOBE_RGB.read_bytes(), "display_p3": p3.read_bytes()}
        rows = pattern(11, 7)
        plain_png = png(rows, 2, 8)
        for name, profile in rgb_profiles.items():
            # Split into segments of 200 bytes, so the reader must join several.
            (PICTURES / f"profile_{name}.jpg").write_bytes(with_profile_jpeg(colour, profile, 200))
            write_bmp24(PICTURES / f"profile_{name}.expected.bmp", to_srgb(decoded, ADOBE_RGB if name == "adobe_rgb" else p3, folder))
            iccp = b"profile\0\0" + zlib.compress(profile, 9)
            (PICTURES / f"profile_{name}.png").write_bytes(png_with_chunk(plain_png, b"iCCP", iccp))
            webp_with_profile(rows, profile, PICTURES / f"profile_{name}.webp", folder)
            write_bmp24(PICTURES / f"profile_{name}_lossless.expected.bmp",
                        to_srgb(rows, ADOBE_RGB if name == "adobe_rgb" else p3, folder))

        grey = (PICTURES / "grey.jpg").read_bytes()
        (PICTURES / "profile_grey.jpg").write_bytes(with_profile_jpeg(grey, GREY.read_bytes()))
        write_bmp24(PICTURES / "profile_grey.expected.bmp",
                    to_srgb(read_bmp(PICTURES / "grey.djpeg.bmp"), GREY, folder, grey=True))

        cmyk = (PICTURES / "cmyk.jpg").read_bytes()
        (PICTURES / "profile_cmyk.jpg").write_bytes(with_profile_jpeg(cmyk, CMYK.read_bytes()))
        write_bmp24(PICTURES / "profile_cmyk.expected.bmp", to_srgb(cmyk_inks(PICTURES / "cmyk.jpg", folder), CMYK, folder))

        # An sRGB profile changes nothing; a damaged one is ignored: both decode as djpeg does.
        (PICTURES / "profile_srgb.jpg").write_bytes(with_profile_jpeg(colour, SRGB.read_bytes()))
        damaged = bytearray(ADOBE_RGB.read_bytes())
        damaged[128:132] = struct.pack(">I", 0x7FFFFFF0)  # a tag count far past the profile's end
        (PICTURES / "profile_damaged.jpg").write_bytes(with_profile_jpeg(colour, bytes(damaged)))


# --- Scaled decoding ----------------------------------------------------------------------------

def make_shrink():
    jpeg = PICTURES / "shrink_330x250.jpg"
    cjpeg(detailed_picture(330, 250), jpeg, "-quality", "85")
    for denominator in (2, 4, 8):
        run("djpeg", "-scale", f"1/{denominator}", "-bmp", "-outfile",
            PICTURES / f"shrink_330x250.djpeg_{denominator}.bmp", jpeg)


def main():
    make_webp()
    make_orientations()
    make_profiles()
    make_shrink()


if __name__ == "__main__":
    main()
