#include "splash/logo_positions.h"

#include "support/case_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velmora::splash {
namespace {

using velmora::testing::PrintTo;

struct AskedPositions {
    const char* description;
    std::optional<int> x;
    std::optional<int> y;
    std::optional<int> publisherY;
    LogoPositions expected;
};

class PositionsWithinScrollBarsTest : public ::testing::TestWithParam<AskedPositions> {};

TEST_P(PositionsWithinScrollBarsTest, SettleWhereTheScrollBarsLetThem) {
    const AskedPositions& c = GetParam();
    EXPECT_EQ(positionsWithinScrollBars(c.x, c.y, c.publisherY), c.expected);
}

// The first entry into the logo page nudges X from a first run's 91 to 92; the scroll bars
// bound every position asked for, and X never goes below its number field's least value.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionsWithinScrollBarsTest,
    ::testing::Values(AskedPositions{"nothing asked", {}, {}, {}, {92, 141, 590}},
                      AskedPositions{"inside every range", 10, 300, 100, {10, 300, 100}},
                      AskedPositions{"the ranges' ends", 189, 136, 28, {189, 136, 28}},
                      AskedPositions{"X 0 lands on 1", 0, {}, {}, {1, 141, 590}},
                      AskedPositions{"negative X lands on 1", -50, {}, {}, {1, 141, 590}},
                      AskedPositions{"X past the bar", 500, {}, {}, {189, 141, 590}},
                      AskedPositions{"Y above the bar", {}, 20, {}, {92, 136, 590}},
                      AskedPositions{"Y past the canvas", {}, 900, {}, {92, 600, 590}},
                      AskedPositions{"publisher Y above the bar", {}, {}, 10, {92, 141, 28}},
                      AskedPositions{"publisher Y past the bar", {}, {}, 600, {92, 141, 590}}),
    [](const auto& info) { return velmora::testing::caseNameFor(info.param.description); });

} // namespace
} // namespace velmora::splash
