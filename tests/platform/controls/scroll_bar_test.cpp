#include "platform/controls/scroll_bar.h"
#include "recording_observer.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace velmora {
namespace {

using velmora::testing::PrintTo;

using testing::RecordingObserver;

// A scroll bar that records the position seen by each of its change events.
struct WatchedScrollBar {
    WatchedScrollBar(int min, int max, int position) {
        bar.setRange(min, max);
        bar.setPosition(position);
        bar.setObserver(&observer);
        bar.OnChange = [this](Control&) { positionsSeen.push_back(bar.position()); };
    }
    ScrollBar bar;
    RecordingObserver observer;
    std::vector<int> positionsSeen;
};

struct PositionCase {
    const char* name;
    int min, max, start, requested;
    int expected;
};

class ScrollBarSetPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(ScrollBarSetPosition, ClampsAndFiresOnlyWhenTheClampedValueDiffers) {
    const PositionCase& c = GetParam();
    WatchedScrollBar watched(c.min, c.max, c.start);

    watched.bar.setPosition(c.requested);

    EXPECT_EQ(watched.bar.position(), c.expected);
    const bool moved = c.expected != c.start;
    EXPECT_EQ(watched.positionsSeen, moved ? std::vector<int>{c.expected} : std::vector<int>{});
    EXPECT_EQ(watched.observer.count(ControlProperty::Position), moved ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(ScrollBar, ScrollBarSetPosition,
                         ::testing::Values(PositionCase{"InsideRange", 0, 189, 91, 100, 100},
                                           PositionCase{"SameAgain", 0, 189, 91, 91, 91},
                                           PositionCase{"BelowMinimum", 0, 189, 91, -5, 0},
                                           PositionCase{"AboveMaximum", 0, 189, 91, 500, 189},
                                           PositionCase{"AboveMaximumWhileAtMaximum", 0, 189, 189, 500, 189},
                                           PositionCase{"BelowMinimumWhileAtMinimum", 136, 600, 136, 3, 136},
                                           PositionCase{"OpacityFromLayoutToDefault", 0, 100, 70, 30, 30},
                                           PositionCase{"StoredOpacityTooLarge", 0, 100, 70, 150, 100}),
                         [](const auto& info) { return info.param.name; });

TEST(ScrollBar, NarrowerRangePullsThePositionIn) {
    WatchedScrollBar watched(136, 600, 141);

    watched.bar.setRange(150, 600);
    EXPECT_EQ(watched.bar.position(), 150);
    EXPECT_EQ(watched.positionsSeen, std::vector<int>{150});

    watched.bar.setRange(0, 800);
    EXPECT_EQ(watched.bar.position(), 150);
    EXPECT_EQ(watched.positionsSeen, std::vector<int>{150}) << "a wider range moves nothing";
    EXPECT_EQ(watched.observer.count(ControlProperty::Position), 2) << "but the view hears of the new range";

    watched.bar.setRange(0, 800);
    EXPECT_EQ(watched.observer.count(ControlProperty::Position), 2);
}

TEST(ScrollBar, RejectsRangeWithMinimumAboveMaximum) {
    ScrollBar bar;
    EXPECT_THROW(bar.setRange(10, 9), std::invalid_argument);
}

struct KeyCase {
    const char* name;
    Key key;
    int start;
    int expected;
};

class ScrollBarKeys : public ::testing::TestWithParam<KeyCase> {};

// Range 0..100 with SmallChange and LargeChange 1, as every scroll bar of the wizard has.
TEST_P(ScrollBarKeys, MoveThePositionThroughTheSetter) {
    const KeyCase& c = GetParam();
    WatchedScrollBar watched(0, 100, c.start);

    watched.bar.userKey(c.key);

    EXPECT_EQ(watched.bar.position(), c.expected);
    EXPECT_EQ(watched.positionsSeen.size(), c.expected != c.start ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(
    ScrollBar, ScrollBarKeys,
    ::testing::Values(KeyCase{"Left", Key::Left, 50, 49}, KeyCase{"Up", Key::Up, 50, 49},
                      KeyCase{"Right", Key::Right, 50, 51}, KeyCase{"Down", Key::Down, 50, 51},
                      KeyCase{"PageUp", Key::PageUp, 50, 49}, KeyCase{"PageDown", Key::PageDown, 50, 51},
                      KeyCase{"Home", Key::Home, 50, 0}, KeyCase{"End", Key::End, 50, 100},
                      KeyCase{"LeftAtMinimum", Key::Left, 0, 0},
                      KeyCase{"PageDownAtMaximum", Key::PageDown, 100, 100},
                      KeyCase{"HomeAtMinimum", Key::Home, 0, 0}, KeyCase{"EnterIgnored", Key::Enter, 50, 50},
                      KeyCase{"BackspaceIgnored", Key::Backspace, 50, 50}),
    [](const auto& info) { return info.param.name; });

TEST(ScrollBar, LargerChangesMoveByTheirOwnAmount) {
    WatchedScrollBar watched(0, 100, 50);
    watched.bar.setSmallChange(5);
    watched.bar.setLargeChange(20);

    watched.bar.userLineRight();
    watched.bar.userPageLeft();
    watched.bar.userPageLeft();
    watched.bar.userPageLeft();

    EXPECT_EQ(watched.positionsSeen, (std::vector<int>{55, 35, 15, 0}));
}

TEST(ScrollBar, DraggedThumbFiresOnceForEveryChange) {
    WatchedScrollBar watched(0, 189, 91);

    for (const int step : {92, 93, 93, 94, 250, 300}) watched.bar.userDragThumb(step);

    EXPECT_EQ(watched.positionsSeen, (std::vector<int>{92, 93, 94, 189}));
}

} // namespace
} // namespace velmora
