#pragma once

#include <optional>

namespace velmora::splash {

// Where the two logos go. x is the simulator logo's leftmost column; y and publisherY are the
// rows just below the bottom edges of the simulator logo and of the publisher logo, which
// always sits at X 0.
struct LogoPositions {
    int x = 0;
    int y = 0;
    int publisherY = 0;
    friend bool operator==(const LogoPositions&, const LogoPositions&) = default;
};

// A scroll bar's range on the logo page.
struct ScrollRange {
    int min = 0;
    int max = 0;
};

// The scroll bars the positions are set with. Each is narrower than its number field, and the
// pair settles where the scroll bar can go: X never lands below 1 (the field's least value,
// one above the bar's), nor any position beyond its bar's end.
inline constexpr ScrollRange kSimulatorXRange{0, 189};
inline constexpr ScrollRange kSimulatorYRange{136, 600};
inline constexpr ScrollRange kPublisherYRange{28, 590};
inline constexpr int kLeastX = 1;

// A first run's positions. Earlier versions started X at 91 and moved it one column to the
// right at every entry into the logo page, so their first run drew it at 92; entering the page
// now moves nothing, and 92 is where a first run starts.
inline constexpr LogoPositions kFirstRunPositions{92, 141, 590};

// Where the logos end up when, on a first run's logo page, the user sets each position given
// (X, then Y, then the publisher's Y); one not given stays at the first run's.
[[nodiscard]] LogoPositions positionsWithinScrollBars(std::optional<int> x, std::optional<int> y,
                                                      std::optional<int> publisherY);

} // namespace velmora::splash
