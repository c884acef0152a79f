// The picture operations around a load and a save, each timed beside a memcpy of the bytes it
// has to touch (see timing_against_baseline.h):
// - reading a 1024x768 24-bit BMP file, against a memcpy of the file: goal at most 2 times;
// - drawing the 611x136 simulator logo with its background left out onto the 800x600 canvas,
//   against a memcpy of the logo's pixel bytes: goal at most 3 times;
// - reducing the 800x600 canvas to 15 bits per pixel and encoding the file, against a memcpy
//   of the canvas: goal at most 3 times.
// Build with CMAKE_BUILD_TYPE=Release to measure.

#include "platform/graphics/bitmap.h"
#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/bmp_writer.h"
#include "platform/graphics/drawing.h"
#include "timing_against_baseline.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace velmora {
namespace {

using bench::timeAgainstBaseline;

// A photograph stands in as a gradient with noise, so neighbouring pixels differ.
Bitmap photograph(int width, int height) {
    Bitmap picture(width, height, PixelFormat::pf24bit);
    std::mt19937 random(2002);
    std::uniform_int_distribution<int> noise(0, 15);
    for (int y = 0; y < height; ++y) {
        const auto row = picture.scanLine(y);
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<std::uint8_t>((static_cast<int>(i) / 12 + y / 3 + noise(random)) % 256);
    }
    return picture;
}

// The simulator logo's shape: a round emblem at the left and a line of block letters, each a
// frame with a bar across, in shaded colours on a white background that is left out.
Bitmap simulatorLogo() {
    constexpr int kWidth = 611;
    constexpr int kHeight = 136;
    constexpr int kLetterWidth = 44;
    constexpr int kLetterGap = 10;
    constexpr int kStroke = 9;
    constexpr int kLettersLeft = 150;
    constexpr int kLettersTop = 30;
    constexpr int kLettersBottom = 106;
    Bitmap logo(kWidth, kHeight, PixelFormat::pf24bit);
    for (int y = 0; y < kHeight; ++y) {
        const auto row = logo.scanLine(y);
        for (int x = 0; x < kWidth; ++x) {
            const int dx = x - 68;
            const int dy = y - 68;
            const bool emblem = dx * dx + dy * dy < 60 * 60 && dx * dx + dy * dy > 20 * 20;
            const int cell = x - kLettersLeft;
            const int inLetter = cell % (kLetterWidth + kLetterGap);
            const bool letterRows = y >= kLettersTop && y < kLettersBottom;
            const bool letter = cell >= 0 && letterRows && inLetter < kLetterWidth &&
                                (inLetter < kStroke || inLetter >= kLetterWidth - kStroke ||
                                 y < kLettersTop + kStroke || (y >= 64 && y < 64 + kStroke));
            std::uint8_t* pixel = row.data() + 3 * static_cast<std::size_t>(x);
            if (emblem || letter) {
                pixel[0] = static_cast<std::uint8_t>(40 + y);
                pixel[1] = static_cast<std::uint8_t>(60 + x % 100);
                pixel[2] = 200;
            } else {
                std::memset(pixel, 0xFF, 3);
            }
        }
    }
    logo.setTransparent(true);
    return logo;
}

void BM_ReadBmpAgainstMemcpy(benchmark::State& state) {
    const std::vector<std::uint8_t> file = encodeBmp(photograph(1024, 768));
    std::vector<std::uint8_t> copy(file.size());
    Bitmap read;
    timeAgainstBaseline(
        state, [&] { read = readBmp(file); }, [&] { std::memcpy(copy.data(), file.data(), file.size()); });
    state.SetLabel("goal: ratio <= 2");
}
BENCHMARK(BM_ReadBmpAgainstMemcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TransparentDrawAgainstMemcpy(benchmark::State& state) {
    const Bitmap logo = simulatorLogo();
    Bitmap canvas = photograph(800, 600);
    std::vector<std::uint8_t> copy(logo.pixelBytes().size());
    // Where the wizard's default settings put it: left edge at X 92, bottom at Y 141.
    constexpr int kLeft = 92;
    constexpr int kTop = 141 - 136;
    timeAgainstBaseline(
        state, [&] { drawBitmap(canvas, kLeft, kTop, logo); },
        [&] { std::memcpy(copy.data(), logo.pixelBytes().data(), copy.size()); });
    state.SetLabel("goal: ratio <= 3");
}
BENCHMARK(BM_TransparentDrawAgainstMemcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SaveEncodingAgainstMemcpy(benchmark::State& state) {
    const Bitmap finished = photograph(800, 600);
    Bitmap canvas;
    std::vector<std::uint8_t> copy(finished.pixelBytes().size());
    std::vector<std::uint8_t> file;
    timeAgainstBaseline(
        state, [&] { canvas = finished; },
        [&] {
            canvas.setPixelFormat(PixelFormat::pf15bit);
            file = encodeBmp(canvas);
        },
        [&] { std::memcpy(copy.data(), finished.pixelBytes().data(), copy.size()); });
    state.SetLabel("goal: ratio <= 3");
}
BENCHMARK(BM_SaveEncodingAgainstMemcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
