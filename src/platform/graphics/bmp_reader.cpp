#include "platform/graphics/bmp_reader.h"

#include "platform/graphics/byte_reader.h"
#include "platform/platform_error.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace velmora {
namespace {

constexpr std::uint16_t kSignature = 0x4D42; // "BM"
constexpr std::uint32_t kCoreHeaderSize = 12;
// From the 52-byte header on, the red, green and blue masks follow the info-header fields.
constexpr std::uint32_t kHeaderSizeWithMasks = 52;
// No pixel of 8 bits or fewer can index past this, so no more entries are kept.
constexpr std::uint64_t kColourTableLimit = 256;

enum Compression : std::uint32_t { kNone = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// Escape codes of run-length coded data: a count of 0 followed by one of these.
enum RleEscape : std::uint8_t { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

struct FileHeader {
    std::uint16_t signature = 0;
    std::uint32_t pixelDataOffset = 0;
};

// The info header of any size, the 12-byte core header normalised into it.
struct InfoHeader {
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: rows stored top-down
    std::uint16_t planes = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = kNone;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
    std::optional<BitMasks> masks; // only in headers of kHeaderSizeWithMasks bytes and more

    [[nodiscard]] bool isCore() const { return headerSize == kCoreHeaderSize; }
    [[nodiscard]] bool topDown() const { return height < 0; }
    [[nodiscard]] std::int64_t rows() const { return topDown() ? -std::int64_t{height} : height; }
    [[nodiscard]] bool runLengthCoded() const { return compression == kRle8 || compression == kRle4; }
};

FileHeader readFileHeader(ByteReader& reader) {
    FileHeader header;
    header.signature = reader.u16();
    // The file size is not consulted: some writers put the header size there, and the file's own
    // length is what bounds every read anyway.
    reader.skip(4);
    reader.skip(4); // reserved (2) + reserved (2); OS/2 keeps a hotspot there
    header.pixelDataOffset = reader.u32();
    if (header.signature != kSignature) throw PlatformError::invalidBitmap();
    return header;
}

InfoHeader readInfoHeader(ByteReader& reader) {
    InfoHeader info;
    info.headerSize = reader.u32();
    if (info.isCore()) {
        info.width = reader.u16();
        info.height = reader.u16();
        info.planes = reader.u16();
        info.bitsPerPixel = reader.u16();
        return info;
    }

    // A header shorter than 40 bytes (OS/2 writes one of 16) leaves its missing fields zero; of a
    // longer one only the first 40 bytes and the masks count.
    const auto body = reader.bytes(info.headerSize > 4 ? info.headerSize - 4 : 0);
    std::array<std::uint8_t, kHeaderSizeWithMasks - 4> fields{};
    std::copy_n(body.begin(), std::min(body.size(), fields.size()), fields.begin());
    ByteReader field(fields);
    info.width = field.i32();
    info.height = field.i32();
    info.planes = field.u16();
    info.bitsPerPixel = field.u16();
    info.compression = field.u32();
    info.imageSize = field.u32();
    field.skip(8); // horizontal and vertical resolution (4 + 4): pixels are not rescaled
    info.coloursUsed = field.u32();
    field.skip(4); // important colour count: every entry is kept anyway
    if (info.headerSize >= kHeaderSizeWithMasks) {
        BitMasks masks;
        masks.red = field.u32();
        masks.green = field.u32();
        masks.blue = field.u32();
        info.masks = masks;
    }
    return info;
}

// Everything the header must satisfy before any memory is taken for the pixels.
void checkInfoHeader(const InfoHeader& info) {
    const bool validBitCount = info.bitsPerPixel == 1 || info.bitsPerPixel == 4 || info.bitsPerPixel == 8 ||
                               info.bitsPerPixel == 16 || info.bitsPerPixel == 24 || info.bitsPerPixel == 32;
    const bool bitFieldsFit = info.bitsPerPixel == 16 || info.bitsPerPixel == 32;
    const bool compressionFits = info.compression == kNone ||
                                 (info.compression == kRle8 && info.bitsPerPixel == 8) ||
                                 (info.compression == kRle4 && info.bitsPerPixel == 4) ||
                                 (info.compression == kBitFields && bitFieldsFit);
    // Run-length codes walk the rows from the bottom (end of line, delta); a top-down coded
    // bitmap has no defined meaning.
    const bool orderFits = !(info.runLengthCoded() && info.topDown());
    // The row count of a height of -2^31 has no 32-bit value.
    const bool heightFits = info.height != std::numeric_limits<std::int32_t>::min();
    if (info.planes != 1 || !validBitCount || !compressionFits || !orderFits || !heightFits || info.width < 0)
        throw PlatformError::invalidBitmap();
    if (!Bitmap::sizeIsAllowed(info.width, info.rows())) throw PlatformError::invalidBitmap();
}

// The masks of a bit-fields bitmap: inside a header that has room for them, else right behind it.
std::optional<BitMasks> readBitMasks(ByteReader& reader, const InfoHeader& info) {
    if (info.compression != kBitFields) return std::nullopt;
    if (info.masks) return info.masks;
    BitMasks masks;
    masks.red = reader.u32();
    masks.green = reader.u32();
    masks.blue = reader.u32();
    return masks;
}

Palette readColourTable(ByteReader& reader, const InfoHeader& info) {
    std::uint64_t count = info.coloursUsed;
    if (count == 0 && info.bitsPerPixel <= 8) count = std::uint64_t{1} << info.bitsPerPixel;
    const std::uint64_t entrySize = info.isCore() ? 3 : 4;
    const std::uint64_t kept = std::min(count, kColourTableLimit);

    const auto table = reader.bytes(kept * entrySize);
    Palette palette(static_cast<std::size_t>(kept));
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::uint8_t* entry = table.data() + i * entrySize;
        palette[i].blue = entry[0];
        palette[i].green = entry[1];
        palette[i].red = entry[2];
        palette[i].reserved = info.isCore() ? 0 : entry[3];
    }
    // Entries past the limit cannot be indexed, but they still stand between table and pixels.
    reader.skip((count - kept) * entrySize);
    return palette;
}

PixelFormat pixelFormatFor(std::uint16_t bitsPerPixel, const std::optional<BitMasks>& masks) {
    switch (bitsPerPixel) {
    case 1: return PixelFormat::pf1bit;
    case 4: return PixelFormat::pf4bit;
    case 8: return PixelFormat::pf8bit;
    case 16: return !masks || *masks == kMasks555 ? PixelFormat::pf15bit : PixelFormat::pf16bit;
    case 24: return PixelFormat::pf24bit;
    default: return PixelFormat::pf32bit;
    }
}

// The one lenient read: pixel data may end early, and then the bitmap's zero bytes stand for
// what the file lacks. Headers, masks and colour table get no such grace.
std::span<const std::uint8_t> takePixelBytes(ByteReader& reader, std::uint64_t wanted) {
    return reader.bytes(std::min(wanted, reader.remaining()));
}

// Every write goes through the rows (or parts of rows) it fills, so the bitmap knows which of its
// bytes the file left zero. This gives the start of the row of the given line (counted from the
// bottom), for writing columns first to end - 1 of it and nothing else: only their bytes are
// marked as written.
std::uint8_t* rowForColumns(Bitmap& bitmap, std::uint64_t line, std::uint64_t first, std::uint64_t end,
                            bool fourBit) {
    const int row = bitmap.height() - 1 - static_cast<int>(line);
    // Columns of a bitmap that exists, so they fit a size_t on 32-bit systems too.
    const auto firstColumn = static_cast<std::size_t>(first);
    const auto endColumn = static_cast<std::size_t>(end);
    const ByteSpan bytes =
        fourBit ? ByteSpan{firstColumn / 2, (endColumn + 1) / 2} : ByteSpan{firstColumn, endColumn};
    return bitmap.rowPart(row, bytes).data() - bytes.first;
}

// A pf15bit bitmap holds bit 15 of every pixel clear, as the 5-5-5 layout leaves it unused and
// readers of a written file may take a set bit for something else. A file may carry it set, so
// it is cleared as the pixels are copied, eight bytes (four pixels) at a time: the high byte of
// each little-endian pixel is every second byte.
void clearUnusedTopBits(std::uint8_t* pixels, std::size_t size) {
    constexpr std::uint8_t kLowSevenBits = 0x7F;
    constexpr std::array<std::uint8_t, 8> kPattern{0xFF, kLowSevenBits, 0xFF, kLowSevenBits,
                                                   0xFF, kLowSevenBits, 0xFF, kLowSevenBits};
    std::uint64_t mask = 0;
    std::memcpy(&mask, kPattern.data(), sizeof mask);
    std::size_t at = 0;
    for (; at + sizeof mask <= size; at += sizeof mask) {
        std::uint64_t word = 0;
        std::memcpy(&word, pixels + at, sizeof word);
        word &= mask;
        std::memcpy(pixels + at, &word, sizeof word);
    }
    for (; at + 1 < size; at += 2) pixels[at + 1] &= kLowSevenBits;
}

void copyRows(std::span<const std::uint8_t> data, bool topDown, Bitmap& bitmap) {
    if (data.empty()) return;
    const bool clearTopBits = bitmap.pixelFormat() == PixelFormat::pf15bit;
    const std::size_t rowSize = bitmap.rowSize();
    // The rows the data reaches: the top ones of a top-down file, the bottom ones otherwise.
    const auto rowsHeld = static_cast<int>((data.size() + rowSize - 1) / rowSize);
    if (topDown) {
        std::uint8_t* rows = bitmap.rowBytes({0, rowsHeld}).data();
        std::memcpy(rows, data.data(), data.size());
        if (clearTopBits) clearUnusedTopBits(rows, data.size());
        return;
    }
    std::uint8_t* rows = bitmap.rowBytes({bitmap.height() - rowsHeld, bitmap.height()}).data();
    for (std::size_t line = 0; line * rowSize < data.size(); ++line) {
        const std::size_t stored = std::min(rowSize, data.size() - line * rowSize);
        std::uint8_t* row = rows + (static_cast<std::size_t>(rowsHeld) - 1 - line) * rowSize;
        std::memcpy(row, data.data() + line * rowSize, stored);
        if (clearTopBits) clearUnusedTopBits(row, stored);
    }
}

// Decodes RLE8 or RLE4 into the bitmap's bottom-up rows. Runs, deltas and absolute runs may
// reach anywhere; every pixel outside the bitmap is dropped, so a hostile stream costs no more
// than one row's width of work per code. Pixels the stream never sets keep index 0.
void decodeRle(std::span<const std::uint8_t> data, std::uint32_t compression, Bitmap& bitmap) {
    const bool fourBit = compression == kRle4;
    const auto width = static_cast<std::uint64_t>(bitmap.width());
    const auto height = static_cast<std::uint64_t>(bitmap.height());
    const auto put = [fourBit](std::uint8_t* row, std::uint64_t column, unsigned index) {
        if (!fourBit) {
            row[column] = static_cast<std::uint8_t>(index);
            return;
        }
        std::uint8_t& pair = row[column / 2];
        pair = column % 2 == 0 ? static_cast<std::uint8_t>((pair & 0x0FU) | (index << 4))
                               : static_cast<std::uint8_t>((pair & 0xF0U) | index);
    };
    const auto nibble = [](std::uint8_t byte, std::uint64_t i) {
        return i % 2 == 0 ? static_cast<unsigned>(byte >> 4U) : static_cast<unsigned>(byte & 0x0FU);
    };

    std::uint64_t x = 0;
    std::uint64_t line = 0;
    std::size_t at = 0;
    while (line < height && data.size() - at >= 2) {
        const std::uint8_t count = data[at];
        const std::uint8_t code = data[at + 1];
        at += 2;
        if (count > 0) {
            // Encoded run: count pixels of one index, or for RLE4 of the byte's two nibbles in turn.
            const std::uint64_t end = std::min(x + count, width);
            if (x < end) {
                std::uint8_t* row = rowForColumns(bitmap, line, x, end, fourBit);
                for (std::uint64_t column = x; column < end; ++column)
                    put(row, column, fourBit ? nibble(code, column - x) : code);
            }
            x += count;
        } else if (code == kEndOfLine) {
            x = 0;
            ++line;
        } else if (code == kEndOfBitmap) {
            return;
        } else if (code == kDelta) {
            if (data.size() - at < 2) return;
            x += data[at];
            line += data[at + 1];
            at += 2;
        } else {
            // Absolute run of `code` pixels, its bytes padded to a 16-bit boundary.
            const std::size_t byteCount = fourBit ? (code + 1U) / 2U : code;
            const auto run = data.subspan(at, std::min(byteCount, data.size() - at));
            const std::uint64_t held = fourBit ? std::min<std::uint64_t>(code, run.size() * 2) : run.size();
            const std::uint64_t end = std::min(x + held, width);
            if (x < end) {
                std::uint8_t* row = rowForColumns(bitmap, line, x, end, fourBit);
                for (std::uint64_t column = x; column < end; ++column) {
                    const std::uint64_t i = column - x;
                    put(row, column, fourBit ? nibble(run[i / 2], i) : run[i]);
                }
            }
            x += code;
            at += std::min(byteCount + byteCount % 2, data.size() - at);
        }
    }
}

// Some writers leave a gap between the colour table and the pixels, which only the file header's
// pixel-data offset tells. An offset behind the table and inside the file is followed; one that
// points back into the headers or past the end is a writer's mistake, and the pixels are then
// taken from right behind the table, where every file without a gap keeps them.
void seekPixelData(ByteReader& reader, const FileHeader& header) {
    if (header.pixelDataOffset >= reader.position() &&
        header.pixelDataOffset - reader.position() <= reader.remaining())
        reader.seek(header.pixelDataOffset);
}

// Everything before the pixels: the headers, the masks and the colour table.
struct Description {
    FileHeader header;
    InfoHeader info;
    std::optional<BitMasks> masks;
    Palette palette;
    PixelFormat format = PixelFormat::pf24bit;

    [[nodiscard]] std::uint64_t rowsSize() const {
        return static_cast<std::uint64_t>(Bitmap::rowSizeFor(info.width, format)) *
               static_cast<std::uint64_t>(info.rows());
    }
    // The most bytes of pixels the file may give: what the header declares, else every row.
    [[nodiscard]] std::uint64_t declaredSize() const {
        return info.imageSize != 0 ? info.imageSize : rowsSize();
    }
};

Description readDescription(ByteReader& reader) {
    Description description;
    description.header = readFileHeader(reader);
    description.info = readInfoHeader(reader);
    checkInfoHeader(description.info);
    description.masks = readBitMasks(reader, description.info);
    description.palette = readColourTable(reader, description.info);
    description.format = pixelFormatFor(description.info.bitsPerPixel, description.masks);
    return description;
}

void describe(Bitmap& bitmap, Description&& description) {
    if (description.masks && description.format != PixelFormat::pf15bit) bitmap.setMasks(*description.masks);
    bitmap.setPalette(std::move(description.palette));
    if (description.info.isCore()) bitmap.setHeaderForm(HeaderForm::Core);
}

void readPixels(ByteReader& reader, const Description& description, Bitmap& bitmap) {
    seekPixelData(reader, description.header);
    // Coded data has no fixed relation to the size of the rows it fills, so only the declared
    // size and the file bound it.
    if (description.info.runLengthCoded())
        decodeRle(takePixelBytes(reader, description.declaredSize()), description.info.compression, bitmap);
    else
        copyRows(takePixelBytes(reader, std::min(description.declaredSize(), description.rowsSize())),
                 description.info.topDown(), bitmap);
}

// The bitmap the description and the pixels after it make, decoded into rows of its own.
Bitmap decodedBitmap(ByteReader& reader, Description&& description) {
    Bitmap bitmap(description.info.width, static_cast<int>(description.info.rows()), description.format);
    readPixels(reader, description, bitmap);
    describe(bitmap, std::move(description));
    return bitmap;
}

// Where the file holds every row exactly as the bitmap keeps it (no coding, no bit to clear, none
// missing), the position of its first stored row; copyRows would copy them as they stand. A file
// whose rows take up less than half of its memory is not kept: bytes after the rows, however
// many, would stay in memory as long as the bitmap.
std::optional<std::size_t> storedRowsStart(ByteReader& reader, const Description& description,
                                           std::size_t fileMemory) {
    seekPixelData(reader, description.header);
    const std::uint64_t rowsSize = description.rowsSize();
    const bool asStored = !description.info.runLengthCoded() && description.format != PixelFormat::pf15bit;
    if (!asStored || rowsSize == 0 || description.declaredSize() < rowsSize ||
        reader.remaining() < rowsSize || rowsSize < fileMemory / 2)
        return std::nullopt;
    return static_cast<std::size_t>(reader.position());
}

// Moves the rows from start to the front of bytes and puts them top row first.
void uprightInPlace(std::uint8_t* bytes, std::size_t start, std::size_t rowSize, std::size_t rows,
                    bool topDown) {
    std::memmove(bytes, bytes + start, rowSize * rows);
    if (topDown) return;
    for (std::size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(bytes + top * rowSize, bytes + (top + 1) * rowSize, bytes + bottom * rowSize);
}

} // namespace

Bitmap readBmp(std::span<const std::uint8_t> file) {
    if (file.empty()) return Bitmap{};

    ByteReader reader(file);
    return decodedBitmap(reader, readDescription(reader));
}

Bitmap readBmp(std::vector<std::uint8_t>&& file) {
    if (file.empty()) return Bitmap{};

    ByteReader reader(file);
    Description description = readDescription(reader);
    const std::optional<std::size_t> rowsStart = storedRowsStart(reader, description, file.capacity());
    if (!rowsStart) return decodedBitmap(reader, std::move(description));

    const int width = description.info.width;
    const auto height = static_cast<int>(description.info.rows());
    const std::size_t rowSize = Bitmap::rowSizeFor(width, description.format);
    uprightInPlace(file.data(), *rowsStart, rowSize, static_cast<std::size_t>(height),
                   description.info.topDown());
    Bitmap bitmap(width, height, description.format,
                  PixelBuffer(std::move(file), rowSize * static_cast<std::size_t>(height)));
    describe(bitmap, std::move(description));
    return bitmap;
}

BmpDeclaredSize readBmpDeclaredSize(std::span<const std::uint8_t> fileStart) {
    ByteReader reader(fileStart);
    readFileHeader(reader);
    const bool core = reader.u32() == kCoreHeaderSize;
    BmpDeclaredSize size;
    size.width = core ? reader.u16() : reader.i32();
    const std::int64_t height = core ? reader.u16() : reader.i32();
    size.height = height < 0 ? -height : height;
    return size;
}

} // namespace velmora
