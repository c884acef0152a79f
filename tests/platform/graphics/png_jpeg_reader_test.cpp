// The PNG and JPEG readers on the fixtures of tools/make_test_pictures.py: every PNG decodes to
// its expected bitmap exactly, every JPEG exactly as djpeg decodes it (the same libjpeg-turbo)
// and close to the picture it was made from, and damaged, mislabelled or oversized files are
// refused with "Bitmap image is not valid".

#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/png_jpeg_reader.h"
#include "platform/platform_error.h"
#include "platform/system/file_system.h"
#include "support/case_names.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

using velmora::testing::PrintTo;

std::vector<std::uint8_t> fixtureBytes(const std::string& name) {
    return readFileUpTo(fixturePicture(name), kMaxBmpFileBytes);
}

struct ChannelDifference {
    int largest = 0;
    double mean = 0;
};

// How far the two bitmaps' colours lie apart, channel by channel; they must have one size.
ChannelDifference difference(const Bitmap& a, const Bitmap& b) {
    ChannelDifference result;
    long long total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Rgb p = a.colourAt(x, y);
            const Rgb q = b.colourAt(x, y);
            for (const int d : {p.red - q.red, p.green - q.green, p.blue - q.blue}) {
                result.largest = std::max(result.largest, std::abs(d));
                total += std::abs(d);
            }
        }
    result.mean = static_cast<double>(total) / (3.0 * a.width() * a.height());
    return result;
}

class PngFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(PngFixture, DecodesExactlyToItsExpectedBitmap) {
    const std::string name = GetParam();
    const Bitmap decoded = readPng(fixtureBytes(name + ".png")).bitmap;
    const Bitmap expected = readBmpFile(fixturePicture(name + ".expected.bmp"));
    EXPECT_EQ(decoded.pixelFormat(), PixelFormat::pf24bit);
    ASSERT_EQ(decoded.width(), expected.width());
    ASSERT_EQ(decoded.height(), expected.height());
    EXPECT_EQ(decoded.pixelBytes().size(), expected.pixelBytes().size());
    EXPECT_TRUE(
        std::equal(decoded.pixelBytes().begin(), decoded.pixelBytes().end(), expected.pixelBytes().begin()));
}

INSTANTIATE_TEST_SUITE_P(ColourTypes, PngFixture,
                         ::testing::Values("rgb8", "rgb8_interlaced", "rgba8", "rgb16", "grey_alpha16",
                                           "grey4", "palette4_transparent"),
                         [](const auto& info) { return std::string(info.param); });

// The rules the expected bitmaps follow, checked by hand on a few pixels of the fixtures.
TEST(PngRules, AlphaIsLaidOnBlackAndSixteenBitChannelsKeepTheirTopByte) {
    const Bitmap rgba = readPng(fixtureBytes("rgba8.png")).bitmap;
    EXPECT_EQ(rgba.colourAt(0, 0), (Rgb{0, 0, 0}));       // (0, 40, 255) at alpha 0
    EXPECT_EQ(rgba.colourAt(1, 0), (Rgb{0, 0, 1}));       // (37, 53, 232) at alpha 1
    EXPECT_EQ(rgba.colourAt(2, 0), (Rgb{37, 33, 104}));   // (74, 66, 209) at alpha 127
    EXPECT_EQ(rgba.colourAt(5, 0), (Rgb{185, 105, 140})); // alpha 255: unchanged

    const Bitmap rgb16 = readPng(fixtureBytes("rgb16.png")).bitmap;
    EXPECT_EQ(rgb16.colourAt(1, 0), (Rgb{37, 53, 232})); // 0x25FF, 0x35FF, 0xE8FF: not rounded up
}

struct JpegCase {
    const char* name;
    double meanFromSource; // largest mean channel difference from the picture it was made from
};

class JpegFixture : public ::testing::TestWithParam<JpegCase> {};

TEST_P(JpegFixture, ComesCloseToLibjpegTurboAndToItsSource) {
    const std::string name = GetParam().name;
    const Bitmap decoded = readJpeg(fixtureBytes(name + ".jpg")).bitmap;
    const Bitmap reference = readBmpFile(fixturePicture(name + ".djpeg.bmp"));
    const Bitmap source = readBmpFile(fixturePicture(name + ".source.bmp"));
    EXPECT_EQ(decoded.pixelFormat(), PixelFormat::pf24bit);
    ASSERT_EQ(decoded.width(), source.width());
    ASSERT_EQ(decoded.height(), source.height());
    EXPECT_EQ(difference(decoded, reference).largest, 0);
    EXPECT_LE(difference(decoded, source).mean, GetParam().meanFromSource);
}

INSTANTIATE_TEST_SUITE_P(Kinds, JpegFixture,
                         ::testing::Values(JpegCase{"colour420", 3.0}, JpegCase{"grey", 2.0},
                                           JpegCase{"progressive", 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every chroma subsampling, baseline and progressive, at a size that is a whole number of blocks
// for none of them; restart markers; one scan per component; CMYK as Adobe writes it: sample
// for sample what djpeg makes of the same file, edges included.
class JpegLikeDjpeg : public ::testing::TestWithParam<const char*> {};

TEST_P(JpegLikeDjpeg, DecodesToTheSameSamples) {
    const std::string name = GetParam();
    const Bitmap decoded = readJpeg(fixtureBytes(name + ".jpg")).bitmap;
    const Bitmap reference = readBmpFile(fixturePicture(name + ".djpeg.bmp"));
    ASSERT_EQ(decoded.width(), reference.width());
    ASSERT_EQ(decoded.height(), reference.height());
    EXPECT_EQ(difference(decoded, reference).largest, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, JpegLikeDjpeg,
                         ::testing::Values("sampling_1x1", "sampling_1x1_progressive", "sampling_2x1",
                                           "sampling_2x1_progressive", "sampling_2x2",
                                           "sampling_2x2_progressive", "sampling_4x1",
                                           "sampling_4x1_progressive", "sampling_1x2",
                                           "sampling_1x2_progressive", "restarts", "three_scans", "cmyk"),
                         [](const auto& info) { return std::string(info.param); });

// The colour fixture with bytes put in at an offset, or with the last count bytes gone.
std::vector<std::uint8_t> colourWith(std::size_t at, const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> file = fixtureBytes("colour420.jpg");
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
    return file;
}
std::vector<std::uint8_t> colourWithout(std::size_t count) {
    std::vector<std::uint8_t> file = fixtureBytes("colour420.jpg");
    file.resize(file.size() - count);
    return file;
}

// The decoder gives a picture with an EXIF orientation as stored (the reading turns it), and
// stray bytes before a marker (which libjpeg reports and
// steps over, as other viewers do) or a restart marker outside any scan change nothing: the
// pixels are the plain file's.
TEST(JpegHarmlessExtras, LeaveThePixelsAsTheyAre) {
    const Bitmap plain = readJpeg(fixtureBytes("colour420.jpg")).bitmap;
    for (const char* name : {"exif_orientation.jpg", "stray_bytes_before_marker.jpg"})
        EXPECT_EQ(readJpeg(fixtureBytes(name)).bitmap, plain) << name;
    EXPECT_EQ(readJpeg(colourWith(2, {0xFF, 0xD0})).bitmap, plain);
}

// The colour fixture with its first scan's AC table selectors changed.
std::vector<std::uint8_t> jpegScanWithTables(std::uint8_t tables) {
    std::vector<std::uint8_t> file = fixtureBytes("colour420.jpg");
    const std::uint8_t sos[] = {0xFF, 0xDA};
    const auto scan = std::search(file.begin(), file.end(), std::begin(sos), std::end(sos));
    scan[6] = tables; // behind the marker, length, count and the first component's number
    return file;
}

struct RefusedCase {
    const char* description;
    std::function<std::vector<std::uint8_t>()> file;
    DecodedPicture (*reader)(std::span<const std::uint8_t>);
};

// A PNG whose header declares width x height and that ends right after it.
std::vector<std::uint8_t> pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (const std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(static_cast<std::uint8_t>(value >> shift));
    for (const std::uint8_t byte : {8, 2, 0, 0, 0, 0, 0, 0, 0}) file.push_back(byte); // RGB, 8 bits; CRC
    return file;
}

class RefusedFile : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedFile, IsNotAValidBitmap) {
    try {
        static_cast<void>(GetParam().reader(GetParam().file()));
        FAIL() << "decoded";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::InvalidBitmap);
        EXPECT_STREQ(error.what(), "Bitmap image is not valid");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFile,
    ::testing::Values(
        RefusedCase{"PngCutInItsPixelData", [] { return fixtureBytes("damaged.png"); }, readPng},
        RefusedCase{"PngWithBrokenCompressedData", [] { return fixtureBytes("bad_deflate.png"); }, readPng},
        RefusedCase{"PngWithoutItsEndChunk",
                    [] {
                        std::vector<std::uint8_t> file = fixtureBytes("rgb8.png");
                        file.resize(file.size() - 12);
                        return file;
                    },
                    readPng},
        RefusedCase{"PngChunkLongerThanTheFile",
                    [] {
                        std::vector<std::uint8_t> file = fixtureBytes("rgb8.png");
                        file[33] = 0x40; // the first IDAT's length, now about a gigabyte
                        return file;
                    },
                    readPng},
        RefusedCase{"JpegCutInItsHuffmanTables", [] { return fixtureBytes("damaged.jpg"); }, readJpeg},
        RefusedCase{"JpegWithMoreThan256HuffmanCodes", [] { return fixtureBytes("huffman_overflow.jpg"); },
                    readJpeg},
        RefusedCase{"JpegOfFarMorePixelsThanItsData", [] { return fixtureBytes("too_little_data.jpg"); },
                    readJpeg},
        // A component no scan codes would come from memory the file never filled; rows the
        // data does not reach would be made up.
        RefusedCase{"JpegHeadersThenEndOfImage",
                    [] { return fixtureBytes("damaged_uncoded_headers_then_eoi.jpg"); }, readJpeg},
        RefusedCase{"JpegOfOnlyTheYScan", [] { return fixtureBytes("damaged_uncoded_only_y_scan.jpg"); },
                    readJpeg},
        RefusedCase{"JpegOfOnlyTheYDcScan", [] { return fixtureBytes("damaged_uncoded_only_y_dc_scan.jpg"); },
                    readJpeg},
        RefusedCase{"JpegCutInHalfWithEndOfImage",
                    [] { return fixtureBytes("damaged_cut_with_eoi_baseline.jpg"); }, readJpeg},
        RefusedCase{"ProgressiveJpegCutInHalfWithEndOfImage",
                    [] { return fixtureBytes("damaged_cut_with_eoi_progressive.jpg"); }, readJpeg},
        RefusedCase{"JpegFrameTallerThanItsData",
                    [] { return fixtureBytes("damaged_frame_taller_than_data_baseline.jpg"); }, readJpeg},
        RefusedCase{"ProgressiveJpegFrameTallerThanItsData",
                    [] { return fixtureBytes("damaged_frame_taller_than_data_progressive.jpg"); }, readJpeg},
        RefusedCase{"JpegWithoutItsEndOfImage", [] { return colourWithout(2); }, readJpeg},
        RefusedCase{"JpegScanWithAnUndefinedHuffmanTable", [] { return jpegScanWithTables(0x02); }, readJpeg},
        RefusedCase{"JpegScanWithATableNumberPastThree", [] { return jpegScanWithTables(0x04); }, readJpeg},
        RefusedCase{"PngPaletteIndexPastItsPalette",
                    [] { return fixtureBytes("damaged_palette_index_past_plte.png"); }, readPng},
        RefusedCase{"PngWithABrokenPixelDataCrc",
                    [] {
                        std::vector<std::uint8_t> file = fixtureBytes("rgb8.png");
                        const std::uint8_t idat[] = {'I', 'D', 'A', 'T'};
                        const auto chunk =
                            std::search(file.begin(), file.end(), std::begin(idat), std::end(idat));
                        const std::size_t at = static_cast<std::size_t>(chunk - file.begin());
                        const std::size_t length = std::size_t{file[at - 2]} << 8 | file[at - 1];
                        file[at + 4 + length] ^= 0x01; // the first of the two chunks' CRCs
                        return file;
                    },
                    readPng},
        RefusedCase{"PngWithAWrongCrcOnItsLastIdat",
                    [] {
                        // The second IDAT's CRC is the four bytes before IEND's length and type.
                        std::vector<std::uint8_t> file = fixtureBytes("rgb8.png");
                        file[file.size() - 13] ^= 0x01;
                        return file;
                    },
                    readPng},
        RefusedCase{"PngWithAWrongCrcOnIend",
                    [] {
                        std::vector<std::uint8_t> file = fixtureBytes("rgb8.png");
                        file.back() ^= 0x01;
                        return file;
                    },
                    readPng},
        RefusedCase{"EmptyPng", [] { return std::vector<std::uint8_t>{}; }, readPng},
        RefusedCase{"EmptyJpeg", [] { return std::vector<std::uint8_t>{}; }, readJpeg},
        // The extension names the kind: a decoder could read these, but they are not what they say.
        RefusedCase{"JpegReadAsPng", [] { return fixtureBytes("colour420.jpg"); }, readPng},
        RefusedCase{"PngReadAsJpeg", [] { return fixtureBytes("rgb8.png"); }, readJpeg},
        RefusedCase{"BmpReadAsPng", [] { return fixtureBytes("rgb8.expected.bmp"); }, readPng},
        // One pixel past the bitmap bound of 16384 x 16384, and a side past it with one row.
        RefusedCase{"PngBeyondTheBitmapBound", [] { return pngHeaderOnly(16385, 16384); }, readPng},
        RefusedCase{"PngWiderThanTheBitmapBound", [] { return pngHeaderOnly(0x7FFFFFFF, 1); }, readPng},
        RefusedCase{"PngOfNoPixels", [] { return pngHeaderOnly(0, 5); }, readPng}),
    [](const auto& info) { return std::string(info.param.description); });

} // namespace
} // namespace velmora::testing
