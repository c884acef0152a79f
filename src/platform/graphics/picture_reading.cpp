#include "platform/graphics/picture_reading.h"

#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/colour_profile.h"
#include "platform/graphics/png_jpeg_reader.h"
#include "platform/graphics/upright_turn.h"
#include "platform/graphics/webp_reader.h"
#include "platform/platform_error.h"
#include "platform/system/file_system.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace velmora {
namespace {

// A PNG's eXIf chunk comes before its pixel data; it is looked for in this much of the file.
constexpr std::uint64_t kPngExifSearchBytes = 64 * 1024;
constexpr std::size_t kRiffHeaderBytes = 12;
constexpr std::size_t kRiffChunkHeaderBytes = 8;
// A WebP's EXIF chunk is usually its last; a file of more chunks than this before it is not
// walked to the end.
constexpr int kMostWebpChunksWalked = 64;
constexpr std::size_t kMostExifBytes = 64 * 1024;

std::uint32_t littleEndian32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[3]} << 24 | std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[1]} << 8 |
           bytes[0];
}

bool namedChunk(const std::uint8_t* type, std::string_view name) {
    return std::equal(name.begin(), name.end(), type, type + name.size());
}

// The orientation of a WebP's EXIF chunk, walking its RIFF chunks by their headers.
Orientation webpOrientation(const std::string& fileName) {
    std::uint64_t at = kRiffHeaderBytes;
    for (int walked = 0; walked < kMostWebpChunksWalked; ++walked) {
        const std::vector<std::uint8_t> header = readFilePart(fileName, at, kRiffChunkHeaderBytes);
        if (header.size() < kRiffChunkHeaderBytes) break;
        const std::uint32_t length = littleEndian32(header.data() + 4);
        if (namedChunk(header.data(), "EXIF"))
            return readExifOrientation(readFilePart(fileName, at + kRiffChunkHeaderBytes,
                                                    std::min<std::uint64_t>(length, kMostExifBytes)));
        // Chunks are padded to an even length.
        at += kRiffChunkHeaderBytes + std::uint64_t{length} + (length & 1U);
    }
    return Orientation::AsStored;
}

PictureHeader shownHeader(PictureSize stored, Orientation orientation, std::uint64_t decoderBytes) {
    PictureHeader header{stored, decoderBytes};
    if (swapsSides(orientation)) {
        header.size = {stored.height, stored.width};
        header.workingBytes += std::uint64_t(Bitmap::rowSizeFor(stored.width, PixelFormat::pf24bit)) *
                               static_cast<std::uint64_t>(stored.height);
    }
    return header;
}

std::optional<PictureHeader> readHeaderOfKind(const std::string& fileName, PictureFileKind kind) {
    switch (kind) {
    case PictureFileKind::Bmp: {
        const std::vector<std::uint8_t> start = readFileUpTo(fileName, kBmpDeclaredSizeBytes);
        if (start.empty()) return std::nullopt;
        const BmpDeclaredSize size = readBmpDeclaredSize(start);
        if (!Bitmap::sizeIsAllowed(size.width, size.height)) return std::nullopt;
        return PictureHeader{{static_cast<int>(size.width), static_cast<int>(size.height)}, 0};
    }
    case PictureFileKind::Png: {
        const std::vector<std::uint8_t> start = readFileUpTo(fileName, kPngExifSearchBytes);
        const std::optional<PictureSize> size = readPngDeclaredSize(start);
        if (!size) return std::nullopt;
        return shownHeader(*size, readPngHeaderOrientation(start), 0);
    }
    case PictureFileKind::Jpeg: {
        const std::optional<JpegHeaderFacts> facts =
            readJpegHeaderFacts([&fileName](std::uint64_t offset, std::size_t maxBytes) {
                return readFilePart(fileName, offset, maxBytes);
            });
        if (!facts) return std::nullopt;
        return shownHeader(facts->size, facts->orientation, facts->workingBytes);
    }
    case PictureFileKind::Webp: {
        const std::optional<WebpHeaderFacts> facts =
            readWebpHeaderFacts(readFileUpTo(fileName, kWebpHeaderBytes));
        if (!facts) return std::nullopt;
        return shownHeader(facts->size, webpOrientation(fileName), facts->workingBytes);
    }
    case PictureFileKind::Icon:
    case PictureFileKind::Metafile: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

void requireWithinDecodingBudget(std::uint64_t workingBytes) {
    if (workingBytes > kDecodingBudgetBytes)
        throw PlatformError::overDecodingBudget(workingBytes, kDecodingBudgetBytes);
}

Bitmap finishDecodedPicture(DecodedPicture decoded) {
    if (const std::shared_ptr<const SrgbConversion> conversion =
            SrgbConversion::forProfile(decoded.iccProfile, decoded.samples))
        conversion->convertInPlace(decoded.bitmap);
    if (swapsSides(decoded.orientation))
        requireWithinDecodingBudget(std::uint64_t(decoded.bitmap.rowSize()) *
                                    static_cast<std::uint64_t>(decoded.bitmap.height()));
    return turnUpright(std::move(decoded.bitmap), decoded.orientation);
}

Bitmap readPictureContent(PictureFileKind kind, std::vector<std::uint8_t> content,
                          const std::optional<ShrinkTarget>& shrinkFor) {
    switch (kind) {
    case PictureFileKind::Bmp: return readBmp(std::move(content));
    case PictureFileKind::Png: return finishDecodedPicture(readPng(content));
    case PictureFileKind::Jpeg: return finishDecodedPicture(readJpeg(content, shrinkFor));
    case PictureFileKind::Webp: return finishDecodedPicture(readWebp(content));
    case PictureFileKind::Icon:
    case PictureFileKind::Metafile: break;
    }
    throw std::invalid_argument("an icon or a metafile has no pixels to read");
}

std::optional<PictureHeader> readPictureFileHeader(const std::string& fileName) {
    const std::optional<PictureFileKind> kind = pictureFileKind(fileExtension(fileName));
    if (!kind) return std::nullopt;
    try {
        return readHeaderOfKind(fileName, *kind);
    } catch (const PlatformError&) {
        // Unreadable or not of its kind: loading it reports why.
    }
    return std::nullopt;
}

} // namespace velmora
