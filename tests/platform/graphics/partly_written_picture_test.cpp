// A picture its file fills only in part keeps track of the bytes that were written, so that
// converting and stretching it can leave the rest untouched. The results must be exactly those
// of the same picture with every byte counted as written.

#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/drawing.h"
#include "support/bmp_file_builder.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velmora::testing {
namespace {

struct PartlyWrittenCase {
    const char* name;
    BmpParts parts;
};

void PrintTo(const PartlyWrittenCase& partly, std::ostream* out) { *out << partly.name; }

Palette colourZeroNotBlack() {
    Palette palette = greyPalette(16);
    palette[0] = {10, 20, 30, 0};
    return palette;
}

class PartlyWrittenPicture : public ::testing::TestWithParam<PartlyWrittenCase> {};

TEST_P(PartlyWrittenPicture, ConvertsAndStretchesLikeTheSamePictureWrittenWhole) {
    const Bitmap read = readBmp(makeBmp(GetParam().parts));
    Bitmap whole = read;
    static_cast<void>(whole.pixelBytes()); // a writable view of every byte: all count as written
    ASSERT_EQ(read, whole);

    for (const PixelFormat target : {PixelFormat::pf24bit, PixelFormat::pf15bit}) {
        Bitmap partly = read;
        Bitmap written = whole;
        partly.setPixelFormat(target);
        written.setPixelFormat(target);
        EXPECT_EQ(partly, written) << "to " << bitsPerPixel(target) << " bits";
    }

    Bitmap partly = read;
    partly.setPixelFormat(PixelFormat::pf24bit);
    Bitmap written = whole;
    written.setPixelFormat(PixelFormat::pf24bit);
    for (const Rect rect : {Rect{0, 0, 97, 61}, Rect{-5, 3, 30, 20}}) {
        Bitmap fromPartly(80, 50, PixelFormat::pf24bit);
        Bitmap fromWritten(80, 50, PixelFormat::pf24bit);
        stretchDrawBitmap(fromPartly, rect, partly);
        stretchDrawBitmap(fromWritten, rect, written);
        EXPECT_EQ(fromPartly, fromWritten)
            << "stretched into " << rect.right - rect.left << " x " << rect.bottom - rect.top;
    }
}

// Each picture is 50 x 40, its file holding a few of its bytes; RLE codes start and end runs on
// odd columns so that partly written bytes of 4-bit rows are met.
INSTANTIATE_TEST_SUITE_P(
    Files, PartlyWrittenPicture,
    ::testing::Values(
        PartlyWrittenCase{"RLE4 runs and an absolute run at odd columns",
                          {.width = 50,
                           .height = 40,
                           .bitsPerPixel = 4,
                           .compression = 2,
                           .palette = greyPalette(16),
                           .pixels = {0, 2, 3, 1, 5, 0x1F, 0, 0, 0, 2, 7, 4, 0, 3, 0x9A, 0xB0, 0, 1}}},
        PartlyWrittenCase{"RLE8 runs, a delta and an absolute run",
                          {.width = 50,
                           .height = 40,
                           .bitsPerPixel = 8,
                           .compression = 1,
                           .coloursUsed = 16,
                           .palette = greyPalette(16),
                           .pixels = {0, 2, 7, 3, 4, 9, 0, 0, 0, 3, 1, 2, 3, 0, 0, 2, 40, 30, 3, 15, 0, 1}}},
        PartlyWrittenCase{"1 bit, ten bytes",
                          {.width = 50,
                           .height = 40,
                           .bitsPerPixel = 1,
                           .palette = greyPalette(2),
                           .pixels = Bytes(10, 0xA5)}},
        PartlyWrittenCase{"4 bits whose colour 0 is not black",
                          {.width = 50,
                           .height = 40,
                           .bitsPerPixel = 4,
                           .palette = colourZeroNotBlack(),
                           .pixels = Bytes(30, 0x31)}},
        PartlyWrittenCase{"16 bits top down, a row and a half",
                          {.width = 50, .height = -40, .bitsPerPixel = 16, .pixels = Bytes(150, 0x5A)}},
        PartlyWrittenCase{"24 bits, a row and a half",
                          {.width = 50, .height = 40, .pixels = Bytes(225, 0xC3)}}),
    [](const auto& info) { return caseNameFor(info.param.name); });

} // namespace
} // namespace velmora::testing
