#include "platform/graphics/upright_turn.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace velmora {
namespace {

constexpr std::size_t kChannels = 3;

void mirrorRowAcross(std::uint8_t* row, int width) {
    for (std::size_t left = 0, right = static_cast<std::size_t>(width) - 1; left < right; ++left, --right)
        std::swap_ranges(row + left * kChannels, row + (left + 1) * kChannels, row + right * kChannels);
}

void mirrorDown(Bitmap& picture) {
    for (int top = 0, bottom = picture.height() - 1; top < bottom; ++top, --bottom) {
        const std::span<std::uint8_t> upper = picture.scanLine(top);
        std::swap_ranges(upper.begin(), upper.end(), picture.scanLine(bottom).begin());
    }
}

// Target pixel (x, y) of the upright picture comes from the stored pixel this gives, for the
// orientations whose upright width is the stored height.
struct SwappedSource {
    int x;
    int y;
};

SwappedSource swappedSource(Orientation orientation, int x, int y, int storedWidth, int storedHeight) {
    switch (orientation) {
    case Orientation::Transposed: return {y, x};
    case Orientation::QuarterClockwise: return {y, storedHeight - 1 - x};
    case Orientation::Transversed: return {storedWidth - 1 - y, storedHeight - 1 - x};
    case Orientation::QuarterAnticlockwise: return {storedWidth - 1 - y, x};
    default: throw std::logic_error("not an orientation that swaps the sides");
    }
}

Bitmap turnWithSidesSwapped(const Bitmap& stored, Orientation orientation) {
    Bitmap upright(stored.height(), stored.width(), PixelFormat::pf24bit);
    // Each upright row is written in order while the reads stride down a column of the stored
    // picture.
    const std::uint8_t* pixels = stored.pixelBytes().data();
    std::uint8_t* target = upright.pixelBytes().data();
    const std::size_t storedRow = stored.rowSize();
    const std::size_t uprightRow = upright.rowSize();
    for (int y = 0; y < upright.height(); ++y)
        for (int x = 0; x < upright.width(); ++x) {
            const SwappedSource from = swappedSource(orientation, x, y, stored.width(), stored.height());
            std::memcpy(target + static_cast<std::size_t>(y) * uprightRow +
                            static_cast<std::size_t>(x) * kChannels,
                        pixels + static_cast<std::size_t>(from.y) * storedRow +
                            static_cast<std::size_t>(from.x) * kChannels,
                        kChannels);
        }
    return upright;
}

} // namespace

Bitmap turnUpright(Bitmap stored, Orientation orientation) {
    if (stored.empty() || orientation == Orientation::AsStored) return stored;
    if (stored.pixelFormat() != PixelFormat::pf24bit)
        throw std::invalid_argument("turnUpright needs a 24-bit picture");
    switch (orientation) {
    case Orientation::MirroredAcross:
        for (int y = 0; y < stored.height(); ++y) mirrorRowAcross(stored.scanLine(y).data(), stored.width());
        return stored;
    case Orientation::HalfTurn:
        mirrorDown(stored);
        for (int y = 0; y < stored.height(); ++y) mirrorRowAcross(stored.scanLine(y).data(), stored.width());
        return stored;
    case Orientation::MirroredDown: mirrorDown(stored); return stored;
    default: return turnWithSidesSwapped(stored, orientation);
    }
}

} // namespace velmora
