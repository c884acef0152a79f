#include "platform/graphics/bmp_reader.h"

#include "platform/platform_error.h"
#include "support/bmp_file_builder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace velmora::testing {
namespace {

// The palette index of every pixel, top row first.
std::vector<std::vector<int>> indices(const Bitmap& bitmap) {
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < bitmap.height(); ++y) {
        const auto line = bitmap.scanLine(y);
        std::vector<int> row;
        for (int x = 0; x < bitmap.width(); ++x) {
            const auto column = static_cast<std::size_t>(x);
            row.push_back(bitmap.pixelFormat() == PixelFormat::pf4bit
                              ? (line[column / 2] >> (column % 2 == 0 ? 4 : 0)) & 0x0F
                              : line[column]);
        }
        rows.push_back(row);
    }
    return rows;
}

void expectError(const Bytes& file, ErrorKind kind, const std::string& message) {
    try {
        static_cast<void>(readBmp(file));
        ADD_FAILURE() << "expected \"" << message << "\"";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.kind(), kind);
        EXPECT_EQ(std::string(error.what()), message);
    }
}

void expectInvalid(const Bytes& file) {
    expectError(file, ErrorKind::InvalidBitmap, "Bitmap image is not valid");
}

TEST(BmpReader, EmptyFileGivesEmptyBitmap) {
    const Bitmap bitmap = readBmp(Bytes{});
    EXPECT_EQ(bitmap.width(), 0);
    EXPECT_EQ(bitmap.height(), 0);
    EXPECT_TRUE(bitmap.empty());
}

TEST(BmpReader, RejectsFileWithoutBmSignature) {
    Bytes file = makeBmp({.pixels = {1, 2, 3, 0}});
    file[1] = 'A';
    expectInvalid(file);
}

TEST(BmpReader, RejectsPlanesOtherThanOne) {
    expectInvalid(makeBmp({.planes = 0, .pixels = {1, 2, 3, 0}}));
    expectInvalid(makeBmp({.planes = 2, .pixels = {1, 2, 3, 0}}));
}

struct RefusalCase {
    const char* what;
    BmpParts parts;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.what; }

class BmpReaderRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(BmpReaderRefuses, AsNotValid) { expectInvalid(makeBmp(GetParam().parts)); }

INSTANTIATE_TEST_SUITE_P(
    HeadersItCannotTurnIntoABitmap, BmpReaderRefuses,
    ::testing::Values(
        RefusalCase{"2 bits per pixel",
                    {.bitsPerPixel = 2, .palette = greyPalette(4), .pixels = {0, 0, 0, 0}}},
        RefusalCase{"64 bits per pixel", {.bitsPerPixel = 64, .pixels = Bytes(8)}},
        RefusalCase{"0 bits per pixel", {.bitsPerPixel = 0, .pixels = Bytes(4)}},
        RefusalCase{"embedded JPEG", {.compression = 4, .pixels = Bytes(4)}},
        RefusalCase{"alpha bit fields", {.bitsPerPixel = 32, .compression = 6, .pixels = Bytes(4)}},
        RefusalCase{"RLE8 on 4 bits", {.bitsPerPixel = 4, .compression = 1, .pixels = {0, 1}}},
        RefusalCase{"RLE4 on 8 bits", {.bitsPerPixel = 8, .compression = 2, .pixels = {0, 1}}},
        RefusalCase{"bit fields on 24 bits", {.compression = 3, .masks = kMasks888, .pixels = Bytes(4)}},
        RefusalCase{"bit fields on 8 bits",
                    {.bitsPerPixel = 8, .compression = 3, .masks = kMasks888, .pixels = Bytes(4)}},
        RefusalCase{"RLE stored top-down",
                    {.height = -1, .bitsPerPixel = 8, .compression = 1, .pixels = {0, 1}}},
        RefusalCase{"negative width", {.width = -1, .pixels = Bytes(4)}},
        RefusalCase{"height of -2^31", {.height = std::numeric_limits<std::int32_t>::min()}}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(BmpReader, RefusesHugeSizeWithoutAllocatingIt) {
    // 60000 x 60000, 24 bits, in a file of 200 bytes: 10.8 GB of pixels that the file cannot hold.
    const Bytes file = makeBmp({.width = 60000, .height = 60000, .pixels = Bytes(146, 0x55)});
    ASSERT_EQ(file.size(), 200U);
    expectInvalid(file);
    expectInvalid(makeBmp({.width = 60000, .height = -60000, .bitsPerPixel = 1, .palette = greyPalette(2)}));
}

struct TruncationCase {
    const char* part;
    BmpParts parts;
    std::size_t keptBytes;
};

void PrintTo(const TruncationCase& truncation, std::ostream* out) { *out << truncation.part; }

class BmpReaderTruncated : public ::testing::TestWithParam<TruncationCase> {};

TEST_P(BmpReaderTruncated, FailsWithStreamReadError) {
    Bytes file = makeBmp(GetParam().parts);
    ASSERT_LT(GetParam().keptBytes, file.size());
    file.resize(GetParam().keptBytes);
    expectError(file, ErrorKind::StreamReadError, "Stream read error");
}

INSTANTIATE_TEST_SUITE_P(
    FileEndsInsideAFixedPart, BmpReaderTruncated,
    ::testing::Values(
        TruncationCase{"FileHeader", {.pixels = Bytes(4)}, 10},
        TruncationCase{"InfoHeader", {.pixels = Bytes(4)}, 14 + 30},
        TruncationCase{"InfoHeaderSizeField", {.pixels = Bytes(4)}, 16},
        TruncationCase{"CoreHeader", {.headerSize = 12, .pixels = Bytes(4)}, 14 + 8},
        TruncationCase{"V5HeaderBeyondItsFirst40Bytes", {.headerSize = 124, .pixels = Bytes(4)}, 14 + 100},
        TruncationCase{"MasksBehindHeader",
                       {.bitsPerPixel = 16, .compression = 3, .masks = kMasks565, .pixels = Bytes(4)},
                       14 + 40 + 6},
        TruncationCase{"ColourTable",
                       {.bitsPerPixel = 8, .coloursUsed = 4, .palette = greyPalette(4), .pixels = Bytes(4)},
                       14 + 40 + 10},
        TruncationCase{"DefaultColourTable",
                       {.bitsPerPixel = 1, .palette = greyPalette(1), .pixels = Bytes(4)},
                       14 + 40 + 4},
        TruncationCase{
            "ColourTableCountedPastTheLimit",
            {.bitsPerPixel = 8, .coloursUsed = 300, .palette = greyPalette(256), .pixels = Bytes(4)},
            14 + 40 + 256 * 4 + 2}),
    [](const ::testing::TestParamInfo<TruncationCase>& info) { return std::string(info.param.part); });

TEST(BmpReader, MissingPixelBytesReadAsZero) {
    // 2x2, 24 bits, bottom-up; the file stops after the bottom row's first pixel and one more byte.
    const Bitmap bitmap = readBmp(makeBmp({.width = 2, .height = 2, .pixels = {10, 20, 30, 40}}));
    ASSERT_EQ(bitmap.width(), 2);
    ASSERT_EQ(bitmap.height(), 2);
    EXPECT_EQ(bitmap.colourAt(0, 1), (Rgb{30, 20, 10}));
    EXPECT_EQ(bitmap.colourAt(1, 1), (Rgb{0, 0, 40}));
    EXPECT_EQ(bitmap.colourAt(0, 0), (Rgb{}));
    EXPECT_EQ(bitmap.colourAt(1, 0), (Rgb{}));
}

TEST(BmpReader, ReadsNoMoreThanTheImageSize) {
    // 1x2, 8 bits: the image size covers only the bottom row, though the file holds both.
    const Bitmap bitmap = readBmp(makeBmp({.height = 2,
                                           .bitsPerPixel = 8,
                                           .imageSize = 4,
                                           .palette = greyPalette(256),
                                           .pixels = {7, 0, 0, 0, 9, 0, 0, 0}}));
    EXPECT_EQ(indices(bitmap), (std::vector<std::vector<int>>{{0}, {7}}));
}

TEST(BmpReader, ReadsAnOversizedImageSizeUpToItsRows) {
    // 1x1, 8 bits, image size 1000, and bytes after the row that belong to nothing.
    const Bitmap bitmap = readBmp(makeBmp({.bitsPerPixel = 8,
                                           .imageSize = 1000,
                                           .palette = greyPalette(256),
                                           .pixels = {5, 0, 0, 0, 9, 9, 9, 9}}));
    EXPECT_EQ(indices(bitmap), (std::vector<std::vector<int>>{{5}}));
    EXPECT_EQ(bitmap.pixelBytes().size(), 4U);
}

TEST(BmpReader, RowsLoadUprightInEitherStoredOrder) {
    // 1x3, 24 bits: red on top, green in the middle, blue at the bottom.
    const Bytes red{0, 0, 255, 0};
    const Bytes green{0, 255, 0, 0};
    const Bytes blue{255, 0, 0, 0};
    const auto rows = [](std::initializer_list<Bytes> stored) {
        Bytes all;
        for (const Bytes& row : stored) all.insert(all.end(), row.begin(), row.end());
        return all;
    };
    for (const Bitmap& bitmap : {readBmp(makeBmp({.height = 3, .pixels = rows({blue, green, red})})),
                                 readBmp(makeBmp({.height = -3, .pixels = rows({red, green, blue})}))}) {
        ASSERT_EQ(bitmap.height(), 3);
        EXPECT_EQ(bitmap.colourAt(0, 0), (Rgb{255, 0, 0}));
        EXPECT_EQ(bitmap.colourAt(0, 1), (Rgb{0, 255, 0}));
        EXPECT_EQ(bitmap.colourAt(0, 2), (Rgb{0, 0, 255}));
    }
}

TEST(BmpReader, KeepsTwentyFourBitRowsAsStored) {
    // 3x2, 24 bits: the padding of each 9-byte row to 12 stays with its row.
    const Bytes pixels{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
    const Bitmap bitmap = readBmp(makeBmp({.width = 3, .height = 2, .pixels = pixels}));
    ASSERT_EQ(bitmap.pixelFormat(), PixelFormat::pf24bit);
    const Bytes top(bitmap.scanLine(0).begin(), bitmap.scanLine(0).end());
    const Bytes bottom(bitmap.scanLine(1).begin(), bitmap.scanLine(1).end());
    EXPECT_EQ(top, (Bytes{11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(bottom, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(BmpReader, FiveFiveFivePixelsHaveTheirUnusedTopBitCleared) {
    // 2x1, 16 bits without masks, stored either way up: 0xFFFF and 0x9234, both with bit 15 set.
    for (const std::int32_t height : {1, -1}) {
        const Bitmap bitmap = readBmp(
            makeBmp({.width = 2, .height = height, .bitsPerPixel = 16, .pixels = {0xFF, 0xFF, 0x34, 0x92}}));
        ASSERT_EQ(bitmap.pixelFormat(), PixelFormat::pf15bit);
        EXPECT_EQ(Bytes(bitmap.scanLine(0).begin(), bitmap.scanLine(0).end()),
                  (Bytes{0xFF, 0x7F, 0x34, 0x12}))
            << "height " << height;
    }
}

TEST(BmpReader, DeclaredSizeComesFromTheFirstBytesAlone) {
    const auto firstBytes = [](const Bytes& file) {
        return Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(kBmpDeclaredSizeBytes));
    };
    // An info header stored top-down, and a core header, each with only its first bytes given.
    const BmpDeclaredSize info = readBmpDeclaredSize(firstBytes(makeBmp({.width = 16384, .height = -9000})));
    EXPECT_EQ(info.width, 16384);
    EXPECT_EQ(info.height, 9000);
    const BmpDeclaredSize core =
        readBmpDeclaredSize(firstBytes(makeBmp({.headerSize = 12, .width = 300, .height = 200})));
    EXPECT_EQ(core.width, 300);
    EXPECT_EQ(core.height, 200);

    const auto errorKindOf = [](const Bytes& start) -> std::optional<ErrorKind> {
        try {
            static_cast<void>(readBmpDeclaredSize(start));
        } catch (const PlatformError& error) {
            return error.kind();
        }
        return std::nullopt;
    };
    Bytes notBmp = firstBytes(makeBmp({}));
    notBmp[0] = 'X';
    EXPECT_EQ(errorKindOf(notBmp), ErrorKind::InvalidBitmap);
    Bytes endsInsideTheHeight = firstBytes(makeBmp({}));
    endsInsideTheHeight.resize(kBmpDeclaredSizeBytes - 1);
    EXPECT_EQ(errorKindOf(endsInsideTheHeight), ErrorKind::StreamReadError);
}

TEST(BmpReader, CoreHeaderIsRecordedWithItsThreeBytePalette) {
    // 2x1, 1 bit, core header: palette of two 3-byte entries, pixels 1 then 0.
    const Bitmap bitmap = readBmp(makeBmp({.headerSize = 12,
                                           .width = 2,
                                           .bitsPerPixel = 1,
                                           .palette = {{1, 2, 3, 0}, {4, 5, 6, 0}},
                                           .pixels = {0x80, 0, 0, 0}}));
    EXPECT_EQ(bitmap.headerForm(), HeaderForm::Core);
    EXPECT_EQ(bitmap.palette(), (Palette{{1, 2, 3, 0}, {4, 5, 6, 0}}));
    EXPECT_EQ(bitmap.colourAt(0, 0), (Rgb{6, 5, 4}));
    EXPECT_EQ(bitmap.colourAt(1, 0), (Rgb{3, 2, 1}));
    EXPECT_EQ(readBmp(makeBmp({.pixels = Bytes(4)})).headerForm(), HeaderForm::Info);
}

TEST(BmpReader, ColourTableDefaultsToTheBitDepthAndKeepsReservedBytes) {
    // 1x1, 4 bits, colours used 0: sixteen entries, the last with reserved byte 0x77.
    Palette sixteen = greyPalette(16);
    sixteen[15].reserved = 0x77;
    const Bitmap bitmap =
        readBmp(makeBmp({.bitsPerPixel = 4, .palette = sixteen, .pixels = {0xF0, 0, 0, 0}}));
    EXPECT_EQ(bitmap.pixelFormat(), PixelFormat::pf4bit);
    EXPECT_EQ(bitmap.palette(), sixteen);
    EXPECT_EQ(bitmap.colourAt(0, 0), (Rgb{15, 15, 15}));
}

TEST(BmpReader, KeepsTheFirst256OfALargerColourTable) {
    // 1x1, 8 bits, 300 entries: the pixels lie behind all 300.
    const Bitmap bitmap = readBmp(makeBmp(
        {.bitsPerPixel = 8, .coloursUsed = 300, .palette = greyPalette(300), .pixels = {200, 0, 0, 0}}));
    EXPECT_EQ(bitmap.palette(), greyPalette(256));
    EXPECT_EQ(indices(bitmap), (std::vector<std::vector<int>>{{200}}));
}

TEST(BmpReader, KeepsTheColourTableOfATrueColourBitmap) {
    const Bitmap bitmap =
        readBmp(makeBmp({.coloursUsed = 3, .palette = greyPalette(3), .pixels = {1, 2, 3, 0}}));
    EXPECT_EQ(bitmap.palette(), greyPalette(3));
    EXPECT_EQ(bitmap.colourAt(0, 0), (Rgb{3, 2, 1}));
}

struct MaskCase {
    const char* what;
    BmpParts parts;
    PixelFormat format;
    BitMasks masks;
};

void PrintTo(const MaskCase& maskCase, std::ostream* out) { *out << maskCase.what; }

class BmpReaderMasks : public ::testing::TestWithParam<MaskCase> {};

TEST_P(BmpReaderMasks, GiveFormatAndMasks) {
    const Bitmap bitmap = readBmp(makeBmp(GetParam().parts));
    EXPECT_EQ(bitmap.pixelFormat(), GetParam().format);
    EXPECT_EQ(bitmap.masks(), GetParam().masks);
}

constexpr BitMasks kMasksBgr{0x000000FF, 0x0000FF00, 0x00FF0000};

INSTANTIATE_TEST_SUITE_P(
    SixteenAndThirtyTwoBits, BmpReaderMasks,
    ::testing::Values(
        MaskCase{
            "Plain16BitsIs555", {.bitsPerPixel = 16, .pixels = Bytes(4)}, PixelFormat::pf15bit, kMasks555},
        MaskCase{"BitFields555Is15Bit",
                 {.bitsPerPixel = 16, .compression = 3, .masks = kMasks555, .pixels = Bytes(4)},
                 PixelFormat::pf15bit,
                 kMasks555},
        MaskCase{"BitFields565",
                 {.bitsPerPixel = 16, .compression = 3, .masks = kMasks565, .pixels = Bytes(4)},
                 PixelFormat::pf16bit,
                 kMasks565},
        MaskCase{
            "Plain32BitsIs888", {.bitsPerPixel = 32, .pixels = Bytes(4)}, PixelFormat::pf32bit, kMasks888},
        MaskCase{"BitFields32",
                 {.bitsPerPixel = 32, .compression = 3, .masks = kMasksBgr, .pixels = Bytes(4)},
                 PixelFormat::pf32bit,
                 kMasksBgr},
        MaskCase{
            "MasksInsideAV4Header",
            {.headerSize = 108, .bitsPerPixel = 32, .compression = 3, .masks = kMasksBgr, .pixels = Bytes(4)},
            PixelFormat::pf32bit,
            kMasksBgr},
        MaskCase{"V4MasksUnusedWithoutBitFields",
                 {.headerSize = 108, .bitsPerPixel = 32, .masks = kMasksBgr, .pixels = Bytes(4)},
                 PixelFormat::pf32bit,
                 kMasks888}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.what); });

TEST(BmpReader, MaskedPixelsTakeTheirChannelsFromTheMasks) {
    // 1x1, 32 bits with red in the low byte: bytes 10, 20, 30 are red, green, blue.
    const Bitmap bitmap = readBmp(
        makeBmp({.bitsPerPixel = 32, .compression = 3, .masks = kMasksBgr, .pixels = {10, 20, 30, 0}}));
    EXPECT_EQ(bitmap.colourAt(0, 0), (Rgb{10, 20, 30}));
}

TEST(BmpReader, FollowsAPixelDataOffsetBehindTheColourTable) {
    // 1x1, 8 bits, 2 entries, then 6 unused bytes before the pixel.
    const Bitmap bitmap = readBmp(makeBmp({.bitsPerPixel = 8,
                                           .coloursUsed = 2,
                                           .palette = greyPalette(2),
                                           .gapBeforePixels = 6,
                                           .pixels = {1, 0, 0, 0}}));
    EXPECT_EQ(indices(bitmap), (std::vector<std::vector<int>>{{1}}));
}

TEST(BmpReader, IgnoresAPixelDataOffsetOutsideThePixelArea) {
    // 1x1, 24 bits; an offset into the info header and one past the file's end.
    for (const std::uint32_t offset : {20U, 100000U}) {
        const Bitmap bitmap = readBmp(makeBmp({.pixelDataOffset = offset, .pixels = {1, 2, 3, 0}}));
        EXPECT_EQ(bitmap.colourAt(0, 0), (Rgb{3, 2, 1})) << "offset " << offset;
    }
}

TEST(BmpReader, ShortOs2HeaderLeavesTheMissingFieldsZero) {
    // 1x1, 8 bits, a 16-byte header that ends after the bit count: no compression, 256 colours.
    const Bitmap bitmap = readBmp(
        makeBmp({.headerSize = 16, .bitsPerPixel = 8, .palette = greyPalette(256), .pixels = {42, 0, 0, 0}}));
    EXPECT_EQ(bitmap.palette().size(), 256U);
    EXPECT_EQ(indices(bitmap), (std::vector<std::vector<int>>{{42}}));
}

struct RleCase {
    const char* what;
    std::uint16_t bitsPerPixel;
    std::int32_t width;
    std::int32_t height;
    Bytes stream;
    std::vector<std::vector<int>> topRowFirst;
};

void PrintTo(const RleCase& rle, std::ostream* out) { *out << rle.what; }

class BmpReaderRle : public ::testing::TestWithParam<RleCase> {};

TEST_P(BmpReaderRle, DecodesWithinTheBitmap) {
    const RleCase& rle = GetParam();
    const Bitmap bitmap = readBmp(makeBmp({.width = rle.width,
                                           .height = rle.height,
                                           .bitsPerPixel = rle.bitsPerPixel,
                                           .compression = rle.bitsPerPixel == 8 ? 1U : 2U,
                                           .imageSize = static_cast<std::uint32_t>(rle.stream.size()),
                                           .palette = greyPalette(rle.bitsPerPixel == 8 ? 256 : 16),
                                           .pixels = rle.stream}));
    EXPECT_EQ(indices(bitmap), rle.topRowFirst);
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, BmpReaderRle,
    ::testing::Values(
        RleCase{"Rle8RunsAndEndOfLine", 8, 3, 2, {3, 5, 0, 0, 2, 7, 0, 1}, {{7, 7, 0}, {5, 5, 5}}},
        RleCase{"Rle8OddAbsoluteRunIsPadded", 8, 4, 1, {0, 3, 1, 2, 3, 0xAA, 1, 9, 0, 1}, {{1, 2, 3, 9}}},
        RleCase{"Rle8DeltaLeavesSkippedPixelsAtZero",
                8,
                4,
                2,
                {1, 9, 0, 2, 2, 1, 1, 8, 0, 1},
                {{0, 0, 0, 8}, {9, 0, 0, 0}}},
        RleCase{"Rle8RunIsCutAtTheRowEnd", 8, 2, 2, {5, 4, 0, 1}, {{0, 0}, {4, 4}}},
        RleCase{"Rle8AbsoluteRunIsCutAtTheRowEnd", 8, 2, 2, {0, 4, 1, 2, 3, 4, 0, 0, 1, 6}, {{6, 0}, {1, 2}}},
        RleCase{"Rle8EndOfBitmapStopsDecoding", 8, 2, 1, {1, 3, 0, 1, 1, 4}, {{3, 0}}},
        RleCase{"Rle8CodesPastTheLastRowAreIgnored", 8, 1, 1, {1, 3, 0, 0, 1, 5, 0, 0, 1, 6}, {{3}}},
        RleCase{"Rle8DeltaPastTheBitmapIsIgnored", 8, 2, 1, {0, 2, 200, 200, 1, 7}, {{0, 0}}},
        RleCase{"Rle8AbsoluteRunCutByTheEndOfData", 8, 4, 1, {0, 4, 1, 2}, {{1, 2, 0, 0}}},
        RleCase{"Rle8DeltaCutByTheEndOfData", 8, 2, 1, {1, 5, 0, 2, 1}, {{5, 0}}},
        RleCase{"Rle4RunAlternatesNibbles", 4, 5, 1, {5, 0x12, 0, 1}, {{1, 2, 1, 2, 1}}},
        RleCase{"Rle4OddAbsoluteRunIsPadded",
                4,
                6,
                1,
                {0, 5, 0x12, 0x34, 0x50, 0xAA, 1, 0x90, 0, 1},
                {{1, 2, 3, 4, 5, 9}}},
        RleCase{"Rle4RunIsCutAtTheRowEnd", 4, 3, 2, {4, 0x56, 0, 1}, {{0, 0, 0}, {5, 6, 5}}},
        RleCase{"Rle4RunsMeetInsideAByte", 4, 3, 1, {1, 0x70, 2, 0x89, 0, 1}, {{7, 8, 9}}}),
    [](const ::testing::TestParamInfo<RleCase>& info) { return std::string(info.param.what); });

// Bytes 1, 2, 3, ... wrapping at 251, so that every row, its padding included, differs from the next.
Bytes countingBytes(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i % 251 + 1);
    return bytes;
}

struct OwnedFileCase {
    const char* what;
    BmpParts parts;
    bool rowsStayWhereTheyLie;
};

void PrintTo(const OwnedFileCase& test, std::ostream* out) { *out << test.what; }

class BmpReaderOwningTheFile : public ::testing::TestWithParam<OwnedFileCase> {};

// Given the file's bytes to keep, the reader makes the same bitmap as from a view of them, and where
// the file holds every row as the bitmap keeps them, and they are most of it, it keeps the rows in
// the file's own memory.
TEST_P(BmpReaderOwningTheFile, MakesTheBitmapAViewOfTheFileMakes) {
    const Bytes file = makeBmp(GetParam().parts);
    const Bitmap viewed = readBmp(std::span<const std::uint8_t>(file));
    Bytes owned = file;
    const std::uint8_t* ownedBytes = owned.data();

    const Bitmap taken = readBmp(std::move(owned));

    EXPECT_EQ(taken, viewed);
    EXPECT_EQ(taken.pixelBytes().data() == ownedBytes, GetParam().rowsStayWhereTheyLie);
}

INSTANTIATE_TEST_SUITE_P(
    StoredLayouts, BmpReaderOwningTheFile,
    ::testing::Values(
        OwnedFileCase{
            "BottomUpWithPadding", {.width = 5, .height = 4, .pixels = countingBytes(4 * 16)}, true},
        OwnedFileCase{"TopDown", {.width = 5, .height = -4, .pixels = countingBytes(4 * 16)}, true},
        OwnedFileCase{
            "CoreHeader", {.headerSize = 12, .width = 3, .height = 3, .pixels = countingBytes(36)}, true},
        OwnedFileCase{"PalettedBehindAGap",
                      {.width = 40,
                       .height = 30,
                       .bitsPerPixel = 8,
                       .palette = greyPalette(256),
                       .gapBeforePixels = 6,
                       .pixels = countingBytes(40 * 30)},
                      true},
        OwnedFileCase{
            "OffsetOutsideThePixelArea",
            {.width = 20, .height = 20, .pixelDataOffset = 100000U, .pixels = countingBytes(60 * 20)},
            true},
        OwnedFileCase{"ThirtyTwoBitMasked",
                      {.width = 8,
                       .height = 8,
                       .bitsPerPixel = 32,
                       .compression = 3,
                       .masks = BitMasks{0xFF0000, 0xFF00, 0xFF},
                       .pixels = countingBytes(8 * 8 * 4)},
                      true},
        OwnedFileCase{"FiveFiveFiveWithTopBitsToClear",
                      {.width = 2, .height = 2, .bitsPerPixel = 16, .pixels = Bytes(8, 0xFF)},
                      false},
        OwnedFileCase{
            "RowsFarShortOfTheFile", {.width = 2, .height = 2, .pixels = countingBytes(100)}, false},
        OwnedFileCase{"RowsMissing", {.width = 2, .height = 3, .pixels = countingBytes(10)}, false},
        OwnedFileCase{"ImageSizeShortOfTheRows",
                      {.width = 2, .height = 2, .imageSize = 8, .pixels = countingBytes(16)},
                      false},
        OwnedFileCase{"RunLengthCoded",
                      {.width = 2,
                       .bitsPerPixel = 8,
                       .compression = 1,
                       .palette = greyPalette(256),
                       .pixels = {2, 5, 0, 1}},
                      false},
        OwnedFileCase{"NoRows", {.width = 4, .height = 0}, false}),
    [](const ::testing::TestParamInfo<OwnedFileCase>& info) { return std::string(info.param.what); });

} // namespace
} // namespace velmora::testing
