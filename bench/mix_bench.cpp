// The two picture operations the user waits for on the canvas, each timed against the plainest
// loop over the same memory in the same run: the opacity mix against a three-stream byte loop
// (goal: at most 1.5 times as long), and the redraw with both logos against a memcpy of the
// canvas (goal: at most 2 times). Each benchmark reports the median times of both and their
// ratio as counters; build with CMAKE_BUILD_TYPE=Release.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/drawing.h"
#include "splash/opacity_mix.h"
#include "timing_against_baseline.h"

namespace velmora {
namespace {

constexpr int kCanvasWidth = 800;
constexpr int kCanvasHeight = 600;

// Where the wizard's default settings put the two logos: the simulator logo with its left edge
// at X 92 and its bottom at Y 141, the other logo at X 0 with its bottom at Y 590.
struct Placement {
    int left;
    int top;
    int width;
    int height;
};
constexpr Placement kSimulatorLogo{92, 141 - 136, 611, 136};
constexpr Placement kSmallLogo{0, 590 - 28, 150, 28};

// A photograph stands in as a gradient with noise.
Bitmap fittedPicture() {
    Bitmap picture(kCanvasWidth, kCanvasHeight, PixelFormat::pf24bit);
    std::mt19937 random(2002);
    std::uniform_int_distribution<int> noise(0, 15);
    for (int y = 0; y < kCanvasHeight; ++y) {
        const auto row = picture.scanLine(y);
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<std::uint8_t>((static_cast<int>(i) / 12 + y / 3 + noise(random)) % 256);
    }
    return picture;
}

// A logo of lettering on a plain background: the bottom-left pixel's colour, left out when drawn.
Bitmap logo(const Placement& size) {
    Bitmap picture(size.width, size.height, PixelFormat::pf24bit);
    for (int y = 0; y < size.height; ++y) {
        const auto row = picture.scanLine(y);
        for (int x = 0; x < size.width; ++x) {
            const bool stroke = y > 2 && y < size.height - 3 && (x / 9) % 2 == 0 && (y / 6) % 3 != 0;
            const std::uint8_t value = stroke ? static_cast<std::uint8_t>(40 + x % 50) : 0xFF;
            for (std::size_t channel = 0; channel < 3; ++channel)
                row[3 * static_cast<std::size_t>(x) + channel] = value;
        }
    }
    picture.setTransparent(true);
    return picture;
}

// The canvas with both logos pasted in whole, background and all: nearly every byte inside their
// rectangles differs from the fitted picture, more than a transparent drawing would change.
Bitmap snapshotOf(const Bitmap& fitted) {
    Bitmap snapshot = fitted;
    for (const Placement& placement : {kSimulatorLogo, kSmallLogo}) {
        const Bitmap pasted = logo(placement);
        for (int y = 0; y < placement.height; ++y) {
            const auto from = pasted.scanLine(y);
            std::memcpy(snapshot.scanLine(placement.top + y).data() +
                            3 * static_cast<std::size_t>(placement.left),
                        from.data(), from.size());
        }
    }
    return snapshot;
}

void threeStreamLoop(const Bitmap& fitted, const Bitmap& snapshot, Bitmap& target) {
    const std::uint8_t* f = fitted.pixelBytes().data();
    const std::uint8_t* s = snapshot.pixelBytes().data();
    std::uint8_t* t = target.pixelBytes().data();
    const std::size_t count = target.pixelBytes().size();
    for (std::size_t i = 0; i < count; ++i) t[i] = static_cast<std::uint8_t>((f[i] + s[i]) >> 1);
}

void BM_MixAgainstThreeStreamLoop(benchmark::State& state) {
    const int opacity = static_cast<int>(state.range(0));
    const Bitmap fitted = fittedPicture();
    const Bitmap snapshot = snapshotOf(fitted);
    Bitmap target(kCanvasWidth, kCanvasHeight, PixelFormat::pf24bit);
    // The table of an opacity is built once per run, at its first mix; time the mixes after it.
    mixPictures(fitted, snapshot, target, opacity);
    bench::timeAgainstBaseline(
        state, [&] { mixPictures(fitted, snapshot, target, opacity); },
        [&] { threeStreamLoop(fitted, snapshot, target); });
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(target.pixelBytes().size()));
}
// 30 is the default opacity and 70 the scroll bar's layout position; at 50 and 75, as at a few
// other round opacities, the extended steps round many halves away from even (at 75 the most),
// and the bytes that may be such go through the table.
BENCHMARK(BM_MixAgainstThreeStreamLoop)
    ->Arg(30)
    ->Arg(50)
    ->Arg(70)
    ->Arg(75)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_RedrawAgainstMemcpy(benchmark::State& state) {
    const Bitmap fitted = fittedPicture();
    const Bitmap simulatorLogo = logo(kSimulatorLogo);
    const Bitmap smallLogo = logo(kSmallLogo);
    Bitmap canvas = fitted;
    bench::timeAgainstBaseline(
        state,
        [&] {
            canvas = fitted;
            drawBitmap(canvas, kSimulatorLogo.left, kSimulatorLogo.top, simulatorLogo);
            drawBitmap(canvas, kSmallLogo.left, kSmallLogo.top, smallLogo);
        },
        [&] {
            std::memcpy(canvas.pixelBytes().data(), fitted.pixelBytes().data(), fitted.pixelBytes().size());
        });
}
BENCHMARK(BM_RedrawAgainstMemcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
