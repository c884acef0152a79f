/*
 * Checks the bytes that encodeBmp produces at fixed file offsets, then passes its output to
 * readBmp to show that the pixels survive. The canvas tests start from savedCanvas, some after
 * changing its palette or header form, and read multi-byte fields through u16At and u32At. Small
 * bitmaps cover empty input, row padding, an 8-bit source and the round trip.
 */
#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/bmp_writer.h"
#include "support/case_names.h"
#include "support/test_pictures.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace velmora {
namespace {

using velmora::testing::PrintTo;

using testing::patternBitmap;
using testing::setPixel;
using testing::solidBitmap;

using Bytes = std::vector<std::uint8_t>;

// Assembles a little-endian value, low byte first. The at() calls throw on a file that is too
// short, so a truncated result fails the test instead of reading past the end.
std::uint32_t u16At(const Bytes& file, std::size_t offset) {
    return static_cast<std::uint32_t>(file.at(offset) | (file.at(offset + 1) << 8));
}

std::uint32_t u32At(const Bytes& file, std::size_t offset) {
    return u16At(file, offset) | (u16At(file, offset + 2) << 16);
}

// The 800x600 canvas as it is saved: 15 bits per pixel, distinct corner pixels.
Bitmap savedCanvas() {
    // Colours are set with eight bits a channel and cut to five by the format change at the end,
    // so blue 7 becomes 0 and green 128 becomes 16.
    Bitmap canvas = solidBitmap(800, 600, {90, 90, 90});
    setPixel(canvas, 0, 599, {255, 128, 7}); // bottom-left
    setPixel(canvas, 799, 0, {8, 16, 248});  // top-right
    setPixel(canvas, 0, 0, {248, 248, 248}); // top-left
    canvas.setPixelFormat(PixelFormat::pf15bit);
    return canvas;
}

// Size must not exceed 256, as the index is stored in one byte. Entry 200 is {200, 55, 100, 7};
// the reserved byte is often nonzero so that a writer which merely puts zero there is caught.
Palette paletteOf(int size) {
    Palette palette;
    for (int i = 0; i < size; ++i)
        palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>(i / 2), static_cast<std::uint8_t>(i % 3 == 0 ? 0 : 7)});
    return palette;
}

TEST(BmpWriter, WritesThe800By600CanvasAs960054Bytes) {
    const Bytes file = encodeBmp(savedCanvas());

    // An ASSERT, because the unchecked file[0] and file[1] below need a file of the right length.
    // The size is 14 + 40 header bytes plus 600 rows of 800 * 2 bytes.
    ASSERT_EQ(file.size(), 960054U);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(u32At(file, 2), 960054U);  // bfSize
    EXPECT_EQ(u32At(file, 6), 0U);       // bfReserved1, bfReserved2
    EXPECT_EQ(u32At(file, 10), 54U);     // bfOffBits
    EXPECT_EQ(u32At(file, 14), 40U);     // biSize
    EXPECT_EQ(u32At(file, 18), 800U);    // biWidth
    EXPECT_EQ(u32At(file, 22), 600U);    // biHeight
    EXPECT_EQ(u16At(file, 26), 1U);      // biPlanes
    EXPECT_EQ(u16At(file, 28), 16U);     // biBitCount
    EXPECT_EQ(u32At(file, 30), 0U);      // biCompression
    EXPECT_EQ(u32At(file, 34), 960000U); // biSizeImage
    EXPECT_EQ(u32At(file, 38), 0U);      // biXPelsPerMeter
    EXPECT_EQ(u32At(file, 42), 0U);      // biYPelsPerMeter
    EXPECT_EQ(u32At(file, 46), 0U);      // biClrUsed
    EXPECT_EQ(u32At(file, 50), 0U);      // biClrImportant
}

TEST(BmpWriter, StartsWithTheBottomLeftPixelAndEndsWithTheTopRight) {
    const Bytes file = encodeBmp(savedCanvas());

    EXPECT_EQ(file[54], 0x00); // red 255, green 128, blue 7: 0x7E00
    EXPECT_EQ(file[55], 0x7E);
    // The top-right pixel {8, 16, 248} shifted right by three gives 1, 2 and 31, packed as five
    // bits each with red highest.
    EXPECT_EQ(u16At(file, file.size() - 2), (1U << 10) | (2U << 5) | 31U);
    EXPECT_EQ(u16At(file, 54 + 599 * 1600), 0x7FFFU); // the top row comes last
}

TEST(BmpWriter, PaletteBecomesTheColourTable) {
    Bitmap canvas = savedCanvas();
    canvas.setPalette(paletteOf(256));

    const Bytes file = encodeBmp(canvas);

    // 256 entries of 4 bytes add 1024 to the plain file's 960054 bytes, and move the pixels from
    // offset 54 to 1078.
    ASSERT_EQ(file.size(), 961078U);
    EXPECT_EQ(u32At(file, 2), 961078U);
    EXPECT_EQ(u32At(file, 10), 1078U);
    EXPECT_EQ(u32At(file, 46), 256U); // biClrUsed
    EXPECT_EQ(u32At(file, 50), 0U);   // biClrImportant
    for (std::size_t i = 0; i < 256; ++i) {
        const PaletteEntry& entry = canvas.palette()[i];
        const std::size_t at = 54 + i * 4;
        ASSERT_EQ((Bytes{file[at], file[at + 1], file[at + 2], file[at + 3]}),
                  (Bytes{entry.blue, entry.green, entry.red, entry.reserved}))
            << i;
    }
    EXPECT_EQ(file[1078], 0x00);
    EXPECT_EQ(file[1079], 0x7E);
}

TEST(BmpWriter, CoreHeaderFormIsWrittenWithTheTwelveByteHeaderAndNoColourTable) {
    Bitmap canvas = savedCanvas();
    // The palette is set so that the size check below proves the core form leaves it out: 14 + 12
    // header bytes, then pixels at once.
    canvas.setPalette(paletteOf(256));
    canvas.setHeaderForm(HeaderForm::Core);

    const Bytes file = encodeBmp(canvas);

    ASSERT_EQ(file.size(), 26U + 960000U);
    EXPECT_EQ(u32At(file, 2), 960026U); // bfSize
    EXPECT_EQ(u32At(file, 10), 26U);    // bfOffBits
    EXPECT_EQ(u32At(file, 14), 12U);    // bcSize
    EXPECT_EQ(u16At(file, 18), 800U);   // bcWidth
    EXPECT_EQ(u16At(file, 20), 600U);   // bcHeight
    EXPECT_EQ(u16At(file, 22), 1U);     // bcPlanes
    EXPECT_EQ(u16At(file, 24), 16U);    // bcBitCount
    EXPECT_EQ(file[26], 0x00);
    EXPECT_EQ(file[27], 0x7E);
}

TEST(BmpWriter, EmptyBitmapGivesAnEmptyFile) {
    EXPECT_TRUE(encodeBmp(Bitmap{}).empty());
    EXPECT_TRUE(encodeBmp(Bitmap(0, 0, PixelFormat::pf15bit)).empty());
}

TEST(BmpWriter, PadsEachRowWithZerosWhateverMemoryHolds) {
    // 3x2, 24 bpp: 9 pixel bytes a row, 3 bytes of padding, filled with 0xFF in memory.
    Bitmap bitmap = patternBitmap(3, 2);
    // Rows take 12 bytes in memory, so this dirties bytes 9 to 11 and 21 to 23.
    for (int y = 0; y < 2; ++y)
        for (std::size_t i = 9; i < 12; ++i) bitmap.pixelBytes()[static_cast<std::size_t>(y) * 12 + i] = 0xFF;

    const Bytes file = encodeBmp(bitmap);

    ASSERT_EQ(file.size(), 54U + 24U);
    EXPECT_EQ(u16At(file, 28), 24U);
    EXPECT_EQ(u32At(file, 34), 24U);
    const auto bottomRow = bitmap.scanLine(1);
    // scanLine covers just the 9 pixel bytes; with the 0xFF padding included, this comparison
    // against zeroed file padding would fail.
    EXPECT_TRUE(std::equal(bottomRow.begin(), bottomRow.end(), file.begin() + 54));
    EXPECT_EQ((Bytes(file.begin() + 63, file.begin() + 66)), (Bytes{0, 0, 0}));
    EXPECT_EQ((Bytes(file.end() - 3, file.end())), (Bytes{0, 0, 0}));
}

TEST(BmpWriter, OtherFormatsAreWrittenAsTwentyFourBits) {
    // 2x1, 8 bpp, palette of 2: written as 24 bits with the palette as its colour table.
    Bitmap bitmap(2, 1, PixelFormat::pf8bit);
    bitmap.setPalette({{1, 2, 3, 0}, {4, 5, 6, 0}});
    // Pixel 0 keeps index 0, so the row uses both palette entries.
    bitmap.scanLine(0)[1] = 1;

    const Bytes file = encodeBmp(bitmap);

    EXPECT_EQ(u16At(file, 28), 24U);
    EXPECT_EQ(u32At(file, 46), 2U);
    // Pixels start at 54 + 2 * 4 = 62, after the colour table. The file stores blue first, as does
    // PaletteEntry, so the entries appear in the order they were listed.
    EXPECT_EQ((Bytes(file.begin() + 62, file.begin() + 68)), (Bytes{1, 2, 3, 4, 5, 6}));
}

class WriterRoundTrip : public ::testing::TestWithParam<PixelFormat> {};

TEST_P(WriterRoundTrip, ReaderGetsBackTheSamePixels) {
    // A width of 13 needs padding in both formats: 39 bytes grow to 40, and 26 to 28.
    Bitmap bitmap = patternBitmap(13, 7);
    bitmap.setPixelFormat(GetParam());

    const Bytes file = encodeBmp(bitmap);
    const Bitmap read = readBmp(file);

    EXPECT_EQ(read.width(), 13);
    EXPECT_EQ(read.height(), 7);
    EXPECT_EQ(read.pixelFormat(), GetParam());
    for (int y = 0; y < 7; ++y) {
        // The expected rows come from the already converted bitmap, so precision lost in going to
        // 15 bits does not count as a difference.
        const auto expected = bitmap.scanLine(y);
        const auto actual = read.scanLine(y);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), actual.begin(), actual.end())) << y;
    }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, WriterRoundTrip,
                         ::testing::Values(PixelFormat::pf24bit, PixelFormat::pf15bit),
                         [](const auto& info) { return testing::pixelFormatName(info.param); });

} // namespace
} // namespace velmora
