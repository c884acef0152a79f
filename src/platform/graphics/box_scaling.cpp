#include "platform/graphics/box_scaling.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>
#include <stdexcept>
#include <vector>

namespace velmora {
namespace {

constexpr std::size_t kChannels = 3;

// Where the target pixels of one axis fall on the source: target pixel i covers the source
// positions [origin + i * step, origin + (i + 1) * step), counted in units of 1/unit of a
// source pixel. Whole numbers throughout, so a crop by half a pixel is exact.
struct AxisMapping {
    std::uint64_t origin = 0;
    std::uint64_t step = 1;
    std::uint64_t unit = 1;
};

// The same mapping in the coarsest units: smaller weights, smaller sums, cheaper divisions.
AxisMapping inCoarsestUnits(const AxisMapping& mapping) {
    const std::uint64_t common = std::gcd(std::gcd(mapping.origin, mapping.step), mapping.unit);
    return {mapping.origin / common, mapping.step / common, mapping.unit / common};
}

// The source pixels one target pixel covers, weights[firstWeight .. firstWeight + count) being
// how much of each it covers.
struct Coverage {
    int firstSource = 0;
    std::size_t firstWeight = 0;
    std::size_t count = 0;
};

struct AxisPlan {
    std::vector<Coverage> coverage; // one per target pixel
    std::vector<std::uint64_t> weights;
    std::uint64_t totalWeight = 0; // what each target pixel's weights add up to
};

AxisPlan planAxis(int sourceLength, int targetLength, const AxisMapping& wanted) {
    const AxisMapping mapping = inCoarsestUnits(wanted);
    AxisPlan plan;
    plan.totalWeight = mapping.step;
    plan.coverage.reserve(static_cast<std::size_t>(targetLength));
    for (std::uint64_t target = 0; target < static_cast<std::uint64_t>(targetLength); ++target) {
        const std::uint64_t start = mapping.origin + target * mapping.step;
        const std::uint64_t end = start + mapping.step;
        Coverage cover{static_cast<int>(start / mapping.unit), plan.weights.size(), 0};
        for (std::uint64_t pixel = start / mapping.unit; pixel * mapping.unit < end; ++pixel) {
            plan.weights.push_back(std::min(end, (pixel + 1) * mapping.unit) -
                                   std::max(start, pixel * mapping.unit));
            ++cover.count;
        }
        if (cover.firstSource + static_cast<std::int64_t>(cover.count) > sourceLength)
            throw std::logic_error("box scaling reaches past the source");
        plan.coverage.push_back(cover);
    }
    return plan;
}

// One source row summed across each target column: the weighted sums of its covered pixels,
// per channel.
void sumAcross(std::span<const std::uint8_t> row, const AxisPlan& columns, std::vector<std::uint64_t>& sums) {
    std::uint64_t* sum = sums.data();
    for (const Coverage& cover : columns.coverage) {
        const std::uint8_t* pixel = row.data() + static_cast<std::size_t>(cover.firstSource) * kChannels;
        const std::uint64_t* weight = columns.weights.data() + cover.firstWeight;
        std::uint64_t blue = 0;
        std::uint64_t green = 0;
        std::uint64_t red = 0;
        for (std::size_t i = 0; i < cover.count; ++i, pixel += kChannels) {
            blue += weight[i] * pixel[0];
            green += weight[i] * pixel[1];
            red += weight[i] * pixel[2];
        }
        sum[0] = blue;
        sum[1] = green;
        sum[2] = red;
        sum += kChannels;
    }
}

// Rows first summed across (each source row once: a row shared by two target rows is kept),
// then down; one rounding division per channel at the very end.
Bitmap boxScale(const Bitmap& source, int width, int height, const AxisMapping& across,
                const AxisMapping& down) {
    const AxisPlan columns = planAxis(source.width(), width, across);
    const AxisPlan rows = planAxis(source.height(), height, down);
    const std::uint64_t total = columns.totalWeight * rows.totalWeight;

    Bitmap target(width, height, PixelFormat::pf24bit);
    const std::size_t sumCount = static_cast<std::size_t>(width) * kChannels;
    std::vector<std::uint64_t> rowSums(sumCount);
    std::vector<std::uint64_t> areaSums(sumCount);
    int summedRow = -1;
    for (int y = 0; y < height; ++y) {
        std::fill(areaSums.begin(), areaSums.end(), 0);
        const Coverage& cover = rows.coverage[static_cast<std::size_t>(y)];
        for (std::size_t i = 0; i < cover.count; ++i) {
            const int sourceRow = cover.firstSource + static_cast<int>(i);
            if (sourceRow != summedRow) {
                sumAcross(source.scanLine(sourceRow), columns, rowSums);
                summedRow = sourceRow;
            }
            const std::uint64_t weight = rows.weights[cover.firstWeight + i];
            for (std::size_t k = 0; k < sumCount; ++k) areaSums[k] += weight * rowSums[k];
        }
        std::uint8_t* out = target.scanLine(y).data();
        for (std::size_t k = 0; k < sumCount; ++k)
            out[k] = static_cast<std::uint8_t>((areaSums[k] + total / 2) / total);
    }
    return target;
}

void requireScalable(const Bitmap& source, int width, int height) {
    if (source.pixelFormat() != PixelFormat::pf24bit || source.empty())
        throw std::invalid_argument("box scaling needs a non-empty 24-bit source");
    if (width < 1 || height < 1) throw std::invalid_argument("box scaling needs a target of at least 1 x 1");
}

// a * b / c rounded to the nearest whole number, at least 1.
int proportionalLength(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    return static_cast<int>(std::max<std::uint64_t>((2 * a * b + c) / (2 * c), 1));
}

} // namespace

Bitmap scaleToFill(const Bitmap& source, int width, int height) {
    requireScalable(source, width, height);
    const auto w = static_cast<std::uint64_t>(source.width());
    const auto h = static_cast<std::uint64_t>(source.height());
    const auto W = static_cast<std::uint64_t>(width);
    const auto H = static_cast<std::uint64_t>(height);
    if (W * h <= H * w) {
        // Relatively wider than the target: the heights match (scale H/h) and the sides overflow
        // by w·H/h − W target pixels, which is (w − W·h/H)/2 source pixels off each side.
        // In units of 1/(2H) source pixel every boundary is a whole number.
        return boxScale(source, width, height, {w * H - W * h, 2 * h, 2 * H}, {0, 2 * h, 2 * H});
    }
    // Relatively taller: the widths match and top and bottom overflow alike.
    return boxScale(source, width, height, {0, 2 * w, 2 * W}, {h * W - H * w, 2 * w, 2 * W});
}

FittedSize fittedSize(int sourceWidth, int sourceHeight, int width, int height) {
    const auto w = static_cast<std::uint64_t>(sourceWidth);
    const auto h = static_cast<std::uint64_t>(sourceHeight);
    const auto W = static_cast<std::uint64_t>(width);
    const auto H = static_cast<std::uint64_t>(height);
    const bool widthLimits = W * h <= H * w;
    return {widthLimits ? width : proportionalLength(w, H, h),
            widthLimits ? proportionalLength(h, W, w) : height};
}

Bitmap scaleToFit(const Bitmap& source, int width, int height) {
    requireScalable(source, width, height);
    const auto w = static_cast<std::uint64_t>(source.width());
    const auto h = static_cast<std::uint64_t>(source.height());
    const auto [fittedWidth, fittedHeight] = fittedSize(source.width(), source.height(), width, height);
    // The whole source onto the fitted size: target pixel i covers [i·w, (i+1)·w) in units of
    // 1/fittedWidth source pixel, and rows likewise.
    return boxScale(source, fittedWidth, fittedHeight, {0, w, static_cast<std::uint64_t>(fittedWidth)},
                    {0, h, static_cast<std::uint64_t>(fittedHeight)});
}

} // namespace velmora
