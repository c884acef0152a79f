// Decoding a 1920 x 1080 JPEG (bench/data/photo_1920x1080.jpg, made by
// tools/make_test_pictures.py with cjpeg's defaults) into a 24-bit bitmap with the program's
// reader (stb_image underneath), timed beside libjpeg-turbo, the decoder of Debian's djpeg,
// decoding the same bytes in memory to RGB rows with djpeg's default settings (see
// timing_against_baseline.h). Goal: at most 1.5 times. Build with CMAKE_BUILD_TYPE=Release to
// measure.

#include "platform/graphics/bmp_reader.h"
#include "platform/system/file_system.h"
#include "platform/graphics/png_jpeg_reader.h"
#include "timing_against_baseline.h"

#include <benchmark/benchmark.h>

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
        state, [&] { decoded = readJpeg(file); }, [&] { decodeWithLibjpegTurbo(file, rgb); });
    if (decoded.width() != 1920 || decoded.height() != 1080 || rgb.size() != 1920U * 1080U * 3U)
        state.SkipWithError("the picture did not decode to 1920 x 1080");
}
BENCHMARK(BM_DecodeJpegAgainstLibjpegTurbo)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
