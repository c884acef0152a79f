#include "splash/logo_positions.h"

#include <algorithm>

namespace velmora::splash {

LogoPositions enteredLogoPage(LogoPositions positions) {
    ++positions.x;
    return positions;
}

LogoPositions positionsWithinScrollBars(std::optional<int> x, std::optional<int> y,
                                        std::optional<int> publisherY) {
    LogoPositions positions = enteredLogoPage(kFirstRunPositions);
    if (x) positions.x = std::clamp(*x, std::max(kSimulatorXRange.min, kLeastX), kSimulatorXRange.max);
    if (y) positions.y = std::clamp(*y, kSimulatorYRange.min, kSimulatorYRange.max);
    if (publisherY)
        positions.publisherY = std::clamp(*publisherY, kPublisherYRange.min, kPublisherYRange.max);
    return positions;
}

} // namespace velmora::splash
