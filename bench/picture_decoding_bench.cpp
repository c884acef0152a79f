// Decoding a 1920 x 1080 JPEG (bench/data/photo_1920x1080.jpg, made by
// tools/make_test_pictures.py with cjpeg's defaults) into a 24-bit bitmap with the program's
// reader (libjpeg-turbo underneath), timed beside libjpeg-turbo itself, the decoder of Debian's
// djpeg, decoding the same bytes in memory to RGB rows with djpeg's default settings (see
// timing_against_baseline.h). Goal: at most 1.1 times.
//
// A 16-bit RGBA PNG at the bitmap bound (16384 x 16384) timed beside an 8-bit one of the same
// size and content, both through the program's reader. Goal: at most 2 times. Build with
// CMAKE_BUILD_TYPE=Release to measure.

#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/png_jpeg_reader.h"
#include "platform/system/file_system.h"
#include "timing_against_baseline.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using bench::timeAgainstBaseline;

const std::string kPhoto = std::string(VELMORA_SOURCE_DIR) + "/bench/data/photo_1920x1080.jpg";

// What djpeg does between reading the file and writing the output: the whole decode, with the
// library's default (accurate integer) inverse transform and smooth upsampling.
void decodeWithLibjpegTurbo(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& rgb) {
    jpeg_decompress_struct decoder{};
    jpeg_error_mgr errors{};
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&decoder, TRUE);
    decoder.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder);
    const std::size_t rowSize = static_cast<std::size_t>(decoder.output_width) * decoder.output_components;
    rgb.resize(rowSize * decoder.output_height);
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW row = rgb.data() + rowSize * decoder.output_scanline;
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
}

void BM_DecodeJpegAgainstLibjpegTurbo(benchmark::State& state) {
    const std::vector<std::uint8_t> file = readFileUpTo(kPhoto, kMaxBmpFileBytes);
    std::vector<std::uint8_t> rgb;
    Bitmap decoded;
    timeAgainstBaseline(
        state, [&] { decoded = readJpeg(file).bitmap; }, [&] { decodeWithLibjpegTurbo(file, rgb); });
    if (decoded.width() != 1920 || decoded.height() != 1080 || rgb.size() != 1920U * 1080U * 3U)
        state.SkipWithError("the picture did not decode to 1920 x 1080");
}
BENCHMARK(BM_DecodeJpegAgainstLibjpegTurbo)->UseManualTime()->Unit(benchmark::kMillisecond);

void appendBigEndian(std::vector<std::uint8_t>& to, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) to.push_back(static_cast<std::uint8_t>(value >> shift));
}

void appendChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    appendBigEndian(png, static_cast<std::uint32_t>(
                             crc32(0, png.data() + typeAt, static_cast<uInt>(png.size() - typeAt))));
}

// An RGBA PNG of side x side pixels, every channel sample 0x80 (8 bits) or 0x8080 (16 bits),
// so every pixel goes through the alpha step. Each row is compressed as a fully flushed block
// that refers to nothing before it, so one block serves for every row and the file is made in
// no time.
std::vector<std::uint8_t> flatRgbaPng(int side, int bitDepth) {
    const std::size_t rowBytes =
        1 + static_cast<std::size_t>(side) * 4 * static_cast<std::size_t>(bitDepth / 8);
    std::vector<std::uint8_t> row(rowBytes, 0x80);
    row[0] = 0; // no filter
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    std::vector<std::uint8_t> out(rowBytes + 1024);
    const auto deflateRow = [&](int flush, std::size_t inputBytes) {
        stream.next_in = row.data();
        stream.avail_in = static_cast<uInt>(inputBytes);
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, flush);
        return std::vector<std::uint8_t>(out.begin(), out.end() - stream.avail_out);
    };
    std::vector<std::uint8_t> data = deflateRow(Z_FULL_FLUSH, rowBytes);
    const std::vector<std::uint8_t> block = deflateRow(Z_FULL_FLUSH, rowBytes);
    for (int y = 1; y < side; ++y) data.insert(data.end(), block.begin(), block.end());
    std::vector<std::uint8_t> end = deflateRow(Z_FINISH, 0);
    deflateEnd(&stream);
    end.resize(end.size() - 4);
    data.insert(data.end(), end.begin(), end.end());
    const uLong oneRow = adler32(1, row.data(), static_cast<uInt>(rowBytes));
    uLong checksum = oneRow;
    for (int y = 1; y < side; ++y)
        checksum = adler32_combine(checksum, oneRow, static_cast<z_off_t>(rowBytes));
    appendBigEndian(data, static_cast<std::uint32_t>(checksum));

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    appendBigEndian(header, static_cast<std::uint32_t>(side));
    appendBigEndian(header, static_cast<std::uint32_t>(side));
    header.insert(header.end(), {static_cast<std::uint8_t>(bitDepth), 6, 0, 0, 0});
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", data);
    appendChunk(png, "IEND", {});
    return png;
}

void BM_DecodePng16BitAgainst8BitAtTheBound(benchmark::State& state) {
    constexpr int kSide = 16384;
    const std::vector<std::uint8_t> eightBit = flatRgbaPng(kSide, 8);
    const std::vector<std::uint8_t> sixteenBit = flatRgbaPng(kSide, 16);
    Bitmap decoded;
    timeAgainstBaseline(
        state,
        [&] {
            decoded = Bitmap();
            decoded = readPng(sixteenBit).bitmap;
        },
        [&] {
            decoded = Bitmap();
            decoded = readPng(eightBit).bitmap;
        });
    if (decoded.width() != kSide || decoded.height() != kSide)
        state.SkipWithError("the picture did not decode");
}
BENCHMARK(BM_DecodePng16BitAgainst8BitAtTheBound)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
