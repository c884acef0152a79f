// Reading the user's picture, timed against a memcpy of the same file's bytes in the same run
// (goal: at most 2 times as long): a 1024 x 768 BMP of 24 bits per pixel, stored bottom-up as
// nearly every writer does. The benchmark reports the baseline's time per iteration and the
// ratio as counters; build with CMAKE_BUILD_TYPE=Release.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/bmp_reader.h"
#include "timing_against_baseline.h"

namespace velmora {
namespace {

constexpr std::uint32_t kWidth = 1024;
constexpr std::uint32_t kHeight = 768;

void put32(std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A 24-bit BMP with a 40-byte info header whose pixel bytes never repeat their neighbours.
std::vector<std::uint8_t> pictureFile() {
    constexpr std::uint32_t kPixelStart = 14 + 40;
    constexpr std::uint32_t kRowSize = (kWidth * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> file(kPixelStart + std::size_t{kRowSize} * kHeight);
    file[0] = 'B';
    file[1] = 'M';
    put32(file, 2, static_cast<std::uint32_t>(file.size())); // file size
    put32(file, 10, kPixelStart);                            // pixel-data offset
    put32(file, 14, 40);                                     // info-header size
    put32(file, 18, kWidth);                                 // width
    put32(file, 22, kHeight);                                // height, positive: bottom-up
    file[26] = 1;                                            // planes
    file[28] = 24;                                           // bits per pixel
    put32(file, 34, kRowSize * kHeight);                     // image size
    for (std::size_t i = kPixelStart; i < file.size(); ++i)
        file[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
    return file;
}

void BM_ReadBmp24AgainstMemcpy(benchmark::State& state) {
    const std::vector<std::uint8_t> file = pictureFile();
    std::vector<std::uint8_t> copy(file.size());
    bench::timeAgainstBaseline(
        state,
        [&] {
            Bitmap picture = readBmp(file);
            benchmark::DoNotOptimize(picture.pixelBytes().data());
        },
        [&] {
            std::memcpy(copy.data(), file.data(), file.size());
            benchmark::DoNotOptimize(copy.data());
        });
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_ReadBmp24AgainstMemcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
