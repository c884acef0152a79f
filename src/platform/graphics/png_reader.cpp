// PNG files through libpng (Debian's libpng 1.6; the Windows build links the same version,
// cross-built from Debian's source), read row by row into the bitmap: memory stays at the bitmap
// and a row or two of the file's pixels, whatever their depth.
//
// libpng leaves a failing call by longjmp to png_jmpbuf, set by setjmp in the member function that
// made the call (compared with 0 as the whole condition of an if, a form the C standard allows);
// the callbacks end the reading the same way once the last row is in, noting first why. No object
// with a non-trivial destructor is alive in a frame the jump leaves: readAll and the callbacks
// hold plain values only (the bitmap is a member of the decoder, which lives in the caller's
// frame), and no exception passes through libpng's C frames. This is the standard libpng pattern,
// well defined in C++.

#include "platform/graphics/png_jpeg_reader.h"

#include "platform/platform_error.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include <png.h>
#include <zlib.h>

namespace velmora {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, then the IHDR chunk's length and type, then its width and height.
constexpr std::size_t kHeaderWidthAt = 16;
constexpr std::size_t kHeaderHeightAt = 20;
constexpr std::array<std::uint8_t, 8> kHeaderChunkStart{0, 0, 0, 13, 'I', 'H', 'D', 'R'};

constexpr unsigned kOpaque = 255;
constexpr int kAdam7Passes = 7;
// The largest chunk libpng may allocate or inflate into: an iCCP profile (a CMYK printing
// profile is a few megabytes) or a palette. Larger profiles are ignored.
constexpr png_alloc_size_t kMaxChunkMemory = png_alloc_size_t{16} << 20;

std::uint8_t onBlack(unsigned channel, unsigned alpha) {
    return static_cast<std::uint8_t>((channel * alpha + kOpaque / 2) / kOpaque);
}

bool startsWithSignature(std::span<const std::uint8_t> file) {
    return file.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), file.begin());
}

// Where a row of the file's pixels lands in the bitmap: every pixel of a plain file, or the
// pixels of one Adam7 pass of an interlaced one (each pass is a small picture of its own whose
// pixels lie on a grid).
struct RowPlace {
    int y = 0;
    int firstX = 0;
    int stepX = 1;
};

// One decompression through libpng's progressive reader, which hands over each row as soon as
// its data is inflated: once the last row is in, reading stops (libpng's own row reader would
// go on to inflate whatever compressed data follows, a gigabyte for a crafted file of one pixel).
class PngDecoder {
public:
    explicit PngDecoder(std::span<const std::uint8_t> file) : file_(file) {}
    ~PngDecoder() {
        if (png_) png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
    }
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    // Decodes the whole picture; nothing when libpng or we refuse the file.
    std::optional<DecodedPicture> decode() {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &fail, &ignoreWarning);
        if (!png_) return std::nullopt;
        info_ = png_create_info_struct(png_);
        if (!info_) return std::nullopt;
        readAll();
        if (!finished_) return std::nullopt;
        return std::move(picture_);
    }

private:
    void readAll() {
        if (setjmp(png_jmpbuf(png_)) != 0) return;
        // No ancillary chunk but the colour profile is used (no gamma or text): none other is even
        // inflated. PLTE and tRNS are always read.
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        static constexpr png_byte kProfileChunk[] = {'i', 'C', 'C', 'P', '\0'};
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_AS_DEFAULT, kProfileChunk, 1);
        png_set_chunk_malloc_max(png_, kMaxChunkMemory);
        png_set_user_limits(png_, Bitmap::kMaxSide, Bitmap::kMaxSide);
        png_set_progressive_read_fn(png_, this, &onInfo, &onRow, nullptr);
        png_process_data(png_, info_, const_cast<png_bytep>(file_.data()), file_.size());
        // The data ran out before the last row.
    }

    [[noreturn]] static void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    // Warnings concern chunks the program ignores or repairs libpng makes itself.
    static void ignoreWarning(png_structp, png_const_charp) {}

    static PngDecoder& of(png_structp png) { return *static_cast<PngDecoder*>(png_get_progressive_ptr(png)); }

    // The header is read: 8 bits a channel (a 16-bit channel keeps its top byte), grey of 1, 2
    // or 4 bits widened to 8, a tRNS colour made an alpha channel, palette indices one a byte
    // (they are looked up here, so an index past the palette is caught); then the bitmap.
    static void onInfo(png_structp png, png_infop info) {
        PngDecoder& decoder = of(png);
        const int colourType = png_get_color_type(png, info);
        const int bitDepth = png_get_bit_depth(png, info);
        png_set_strip_16(png);
        if (colourType == PNG_COLOR_TYPE_PALETTE) {
            png_set_packing(png);
            png_colorp palette = nullptr;
            int entries = 0;
            if (png_get_PLTE(png, info, &palette, &entries) == 0) png_error(png, "no palette");
            decoder.paletteEntries_ = entries;
            std::memcpy(decoder.palette_.data(), palette,
                        sizeof(png_color) * static_cast<std::size_t>(entries));
            png_bytep alphas = nullptr;
            int alphaEntries = 0;
            if (png_get_tRNS(png, info, &alphas, &alphaEntries, nullptr) != 0 && alphas)
                std::memcpy(decoder.alpha_.data(), alphas,
                            static_cast<std::size_t>(std::min(alphaEntries, entries)));
        } else {
            if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
            if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(png);
        }
        decoder.interlaced_ = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
        if ((colourType & PNG_COLOR_MASK_COLOR) == 0) decoder.picture_.samples = SampleModel::Grey;
        png_charp profileName = nullptr;
        int compression = 0;
        png_bytep profile = nullptr;
        png_uint_32 profileLength = 0;
        if (png_get_iCCP(png, info, &profileName, &compression, &profile, &profileLength) != 0 && profile)
            decoder.profileBytes_ = {profile, profileLength};
        png_read_update_info(png, info);
        decoder.channels_ = png_get_channels(png, info);

        const std::uint32_t width = png_get_image_width(png, info);
        const std::uint32_t height = png_get_image_height(png, info);
        if (!Bitmap::sizeIsAllowed(width, height)) png_error(png, "too large");
        decoder.rowsLeft_ = 0;
        for (int pass = 0; pass < (decoder.interlaced_ ? kAdam7Passes : 1); ++pass)
            if (!decoder.interlaced_ || PNG_PASS_COLS(width, pass) != 0)
                decoder.rowsLeft_ += decoder.interlaced_ ? PNG_PASS_ROWS(height, pass) : height;
        bool made = true;
        try {
            decoder.picture_.iccProfile.assign(decoder.profileBytes_.begin(), decoder.profileBytes_.end());
            decoder.picture_.bitmap =
                Bitmap(static_cast<int>(width), static_cast<int>(height), PixelFormat::pf24bit);
            decoder.pixels_ = decoder.picture_.bitmap.pixelBytes().data();
        } catch (...) {
            made = false; // no exception may pass through libpng's C frames
        }
        if (!made) png_error(png, "no memory");
    }

    // Each row of the file, or of one Adam7 pass of an interlaced file: each pass is a small
    // picture of its own whose pixels lie on a grid of the whole.
    static void onRow(png_structp png, png_bytep row, png_uint_32 rowNumber, int pass) {
        PngDecoder& decoder = of(png);
        if (!row) return;
        const std::uint32_t width = png_get_image_width(png, decoder.info_);
        const RowPlace place =
            decoder.interlaced_
                ? RowPlace{static_cast<int>(PNG_ROW_FROM_PASS_ROW(rowNumber, pass)),
                           static_cast<int>(PNG_COL_FROM_PASS_COL(0, pass)), 1 << PNG_PASS_COL_SHIFT(pass)}
                : RowPlace{static_cast<int>(rowNumber), 0, 1};
        const int columns = static_cast<int>(decoder.interlaced_ ? PNG_PASS_COLS(width, pass) : width);
        if (!decoder.place(row, columns, place)) png_error(png, "palette index past the palette");
        if (--decoder.rowsLeft_ == 0) {
            decoder.finished_ = true;
            png_longjmp(png, 1);
        }
    }

    // Lays one row's pixels into the bitmap, with alpha on black; false for a palette index
    // past the palette's end.
    bool place(const std::uint8_t* row, int columns, RowPlace at) {
        std::uint8_t* target = pixels_ + static_cast<std::size_t>(at.y) * picture_.bitmap.rowSize() +
                               static_cast<std::size_t>(at.firstX) * 3;
        const std::size_t step = static_cast<std::size_t>(at.stepX) * 3;
        if (paletteEntries_ > 0) {
            for (int x = 0; x < columns; ++x, target += step) {
                const unsigned index = row[x];
                if (index >= static_cast<unsigned>(paletteEntries_)) return false;
                put(target, palette_[index].red, palette_[index].green, palette_[index].blue, alpha_[index]);
            }
            return true;
        }
        for (int x = 0; x < columns; ++x, target += step, row += channels_) {
            switch (channels_) {
            case 1: put(target, row[0], row[0], row[0], kOpaque); break;
            case 2: put(target, row[0], row[0], row[0], row[1]); break;
            case 3: put(target, row[0], row[1], row[2], kOpaque); break;
            default: put(target, row[0], row[1], row[2], row[3]); break;
            }
        }
        return true;
    }

    static void put(std::uint8_t* bgr, unsigned red, unsigned green, unsigned blue, unsigned alpha) {
        if (alpha == kOpaque) {
            bgr[0] = static_cast<std::uint8_t>(blue);
            bgr[1] = static_cast<std::uint8_t>(green);
            bgr[2] = static_cast<std::uint8_t>(red);
        } else {
            bgr[0] = onBlack(blue, alpha);
            bgr[1] = onBlack(green, alpha);
            bgr[2] = onBlack(red, alpha);
        }
    }

    std::span<const std::uint8_t> file_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    DecodedPicture picture_;
    std::span<const std::uint8_t> profileBytes_; // libpng's own copy, until the bitmap is made
    bool finished_ = false;
    std::uint8_t* pixels_ = nullptr; // the bitmap's rows, top row first
    bool interlaced_ = false;
    int channels_ = 0;
    std::uint64_t rowsLeft_ = 0;
    int paletteEntries_ = 0;
    std::array<png_color, PNG_MAX_PALETTE_LENGTH> palette_{};
    std::array<std::uint8_t, PNG_MAX_PALETTE_LENGTH> alpha_ = [] {
        std::array<std::uint8_t, PNG_MAX_PALETTE_LENGTH> opaque{};
        opaque.fill(kOpaque);
        return opaque;
    }();
};

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

bool isCritical(const std::uint8_t* type) { return (type[0] & 0x20) == 0; }

// A chunk: its length and type, its data, then the CRC.
constexpr std::size_t kLengthAndType = 8;
constexpr std::size_t kCrc = 4;
using ChunkType = std::array<std::uint8_t, 4>;
constexpr ChunkType kExifChunk{'e', 'X', 'I', 'f'};

bool isChunk(const std::uint8_t* type, const ChunkType& name) {
    return std::equal(name.begin(), name.end(), type);
}

// Whether the CRC behind a chunk's data is right; it covers the type and the data, and the
// caller has made sure all of them lie in the file.
bool crcIsRight(const std::uint8_t* type, std::uint32_t length) {
    const std::uint8_t* data = type + 4;
    const auto crc = static_cast<std::uint32_t>(crc32(crc32(0, type, 4), data, static_cast<uInt>(length)));
    return crc == bigEndian32(data + length);
}

// Reading stops after the last row, so libpng never sees the end of the file; this walk over
// the chunks does, and refuses a file cut off anywhere: every chunk (length, type, data, CRC)
// must lie whole in the file, up to IEND, and every critical chunk's CRC be right (the last
// IDAT's and IEND's among them, which libpng would not reach). An ancillary chunk with a wrong
// CRC is passed over, as libpng passes over one. Bytes behind IEND are ignored, as libpng would.
// Gives the data of the first eXIf chunk whose CRC is right (empty when there is none), or
// nothing for a refused file.
std::optional<std::span<const std::uint8_t>> walkChunks(std::span<const std::uint8_t> file) {
    constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF; // 31 bits in a valid file
    constexpr ChunkType kEnd{'I', 'E', 'N', 'D'};
    std::span<const std::uint8_t> exif;
    std::size_t at = kSignature.size();
    for (;;) {
        if (file.size() - at < kLengthAndType) return std::nullopt;
        const std::uint32_t length = bigEndian32(file.data() + at);
        const std::uint8_t* type = file.data() + at + 4;
        at += kLengthAndType;
        if (length > kMaxChunkLength || file.size() - at < std::size_t{length} + kCrc) return std::nullopt;
        const bool crcRight = crcIsRight(type, length);
        if (!crcRight && isCritical(type)) return std::nullopt;
        if (crcRight && exif.empty() && isChunk(type, kExifChunk)) exif = file.subspan(at, length);
        at += std::size_t{length} + kCrc;
        if (isChunk(type, kEnd)) return exif;
    }
}

} // namespace

std::optional<PictureSize> readPngDeclaredSize(std::span<const std::uint8_t> fileStart) {
    if (fileStart.size() < kPngDeclaredSizeBytes || !startsWithSignature(fileStart) ||
        !std::equal(kHeaderChunkStart.begin(), kHeaderChunkStart.end(),
                    fileStart.begin() + kSignature.size()))
        return std::nullopt;
    const std::uint32_t width = bigEndian32(fileStart.data() + kHeaderWidthAt);
    const std::uint32_t height = bigEndian32(fileStart.data() + kHeaderHeightAt);
    if (!Bitmap::sizeIsAllowed(width, height)) return std::nullopt;
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

Orientation readPngHeaderOrientation(std::span<const std::uint8_t> fileStart) {
    constexpr std::size_t kLengthTypeAndCrc = kLengthAndType + kCrc;
    constexpr ChunkType kData{'I', 'D', 'A', 'T'};
    if (fileStart.size() < kSignature.size()) return Orientation::AsStored;
    for (std::size_t at = kSignature.size(); fileStart.size() - at >= kLengthTypeAndCrc;) {
        const std::uint32_t length = bigEndian32(fileStart.data() + at);
        const std::uint8_t* type = fileStart.data() + at + 4;
        if (isChunk(type, kData) || fileStart.size() - at - kLengthTypeAndCrc < length) break;
        if (isChunk(type, kExifChunk) && crcIsRight(type, length))
            return readExifOrientation(fileStart.subspan(at + kLengthAndType, length));
        at += kLengthTypeAndCrc + std::size_t{length};
    }
    return Orientation::AsStored;
}

DecodedPicture readPng(std::span<const std::uint8_t> file) {
    // libpng checks the signature too, but the extension alone names the kind: a file of
    // another kind is refused before libpng sees it.
    if (!startsWithSignature(file)) throw PlatformError::invalidBitmap();
    const std::optional<std::span<const std::uint8_t>> exif = walkChunks(file);
    if (!exif) throw PlatformError::invalidBitmap();
    PngDecoder decoder(file);
    std::optional<DecodedPicture> picture = decoder.decode();
    if (!picture) throw PlatformError::invalidBitmap();
    picture->orientation = readExifOrientation(*exif);
    return std::move(*picture);
}

} // namespace velmora
