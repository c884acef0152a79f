#include "splash/logo_positions.h"

#include <algorithm>

namespace velmora::splash {

LogoPositions positionsWithinScrollBars(std::optional<int> x, std::optional<int> y,
                                        std::optional<int> publisherY) {
    LogoPositions positions = kFirstRunPositions;
    if (x) positions.x = std::clamp(*x, std::max(kSimulatorXRange.min, kLeastX), kSimulatorXRange.max);
    if (y) positions.y = std::clamp(*y, kSimulatorYRange.min, kSimulatorYRange.max);
    if (publisherY)
        positions.publisherY = std::clamp(*publisherY, kPublisherYRange.min, kPublisherYRange.max);
    return positions;
}

} // namespace velmora::splash
