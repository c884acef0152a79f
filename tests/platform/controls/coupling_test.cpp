// The logo page pairs each position scroll bar with a spin edit. These tests wire the two kinds
// of control exactly as the wizard does and check that the pairs settle where they must, with
// one change event per real change and a redraw only when a scroll bar really moved.
#include "platform/controls/scroll_bar.h"
#include "platform/controls/spin_edit.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace velmora {
namespace {

using velmora::testing::PrintTo;

// The three spin-edit values a redraw reads: the simulator logo's X and Y, the Microsoft
// logo's Y.
struct Redraw {
    int x;
    int y;
    int msY;
    friend bool operator==(const Redraw&, const Redraw&) = default;
};

void PrintTo(const Redraw& redraw, std::ostream* out) {
    *out << "{x " << redraw.x << ", y " << redraw.y << ", msY " << redraw.msY << "}";
}

class LogoPositionCoupling : public ::testing::Test {
protected:
    LogoPositionCoupling() {
        setUp(ScrollBar2, 0, 189, 91, xfs, 1, 800);
        setUp(ScrollBar3, 136, 600, 141, yfs, 1, 600);
        setUp(ScrollBar4, 28, 590, 590, yms, 1, 590);
        couple(ScrollBar2, xfs);
        couple(ScrollBar3, yfs);
        couple(ScrollBar4, yms);
    }

    static void setUp(ScrollBar& bar, int barMin, int barMax, int position, SpinEdit& spin, int minValue,
                      int maxValue) {
        bar.setRange(barMin, barMax);
        bar.setPosition(position);
        spin.setLimits(minValue, maxValue);
        spin.setIncrement(1);
        spin.setMaxLength(3);
        spin.setValue(position);
    }

    void couple(ScrollBar& bar, SpinEdit& spin) {
        spin.OnChange = [this, &bar, &spin](Control& sender) {
            ++changeEvents[&sender];
            bar.setPosition(spin.value());
        };
        bar.OnChange = [this, &bar, &spin](Control& sender) {
            ++changeEvents[&sender];
            spin.setValue(bar.position());
            redraws.push_back({xfs.value(), yfs.value(), yms.value()});
        };
    }

    int events(const Control& control) { return changeEvents[&control]; }

    // Counts from here on only.
    void forgetEvents() {
        changeEvents.clear();
        redraws.clear();
    }

    static void selectAllAndType(SpinEdit& spin, const std::string& characters) {
        spin.userSelectAll();
        for (const char c : characters) spin.userType(c);
    }

    ScrollBar ScrollBar2, ScrollBar3, ScrollBar4;
    SpinEdit xfs, yfs, yms;
    std::map<const Control*, int> changeEvents;
    std::vector<Redraw> redraws;
};

TEST_F(LogoPositionCoupling, TypingFiveHundredIntoXfsStopsAtTheScrollBarsEnd) {
    selectAllAndType(xfs, "500");

    EXPECT_EQ(ScrollBar2.position(), 189);
    EXPECT_EQ(xfs.text(), "189");
    EXPECT_EQ(xfs.selectionStart(), 3);
    // "5", "50", "500", then the 189 written back.
    EXPECT_EQ(events(xfs), 4);
    EXPECT_EQ(events(ScrollBar2), 3);
    EXPECT_EQ(redraws, (std::vector<Redraw>{{5, 141, 590}, {50, 141, 590}, {189, 141, 590}}));
}

TEST_F(LogoPositionCoupling, ScrollBar2ToItsLeftEndRestsAtOneFromALargerX) {
    ScrollBar2.userKey(Key::Home);

    // The move to 0 writes 1 into xfs, whose change pulls the scroll bar up to 1 (nested),
    // and both handlers redraw at X 1.
    EXPECT_EQ(ScrollBar2.position(), 1);
    EXPECT_EQ(xfs.text(), "1");
    EXPECT_EQ(events(ScrollBar2), 2);
    EXPECT_EQ(events(xfs), 1);
    EXPECT_EQ(redraws, (std::vector<Redraw>{{1, 141, 590}, {1, 141, 590}}));
}

TEST_F(LogoPositionCoupling, ScrollBar2ToItsLeftEndRestsAtZeroWhenXfsAlreadyShowsOne) {
    ScrollBar2.userKey(Key::Home);
    forgetEvents();

    ScrollBar2.userKey(Key::Home);

    EXPECT_EQ(ScrollBar2.position(), 0);
    EXPECT_EQ(xfs.text(), "1");
    EXPECT_EQ(events(ScrollBar2), 1);
    EXPECT_EQ(events(xfs), 0);
    EXPECT_EQ(redraws, (std::vector<Redraw>{{1, 141, 590}}));
}

TEST_F(LogoPositionCoupling, ThumbReleasedAtTheLeftEndRestsAtZero) {
    for (int position = 90; position >= 0; --position) ScrollBar2.userDragThumb(position);

    EXPECT_EQ(ScrollBar2.position(), 0);
    EXPECT_EQ(xfs.text(), "1");
    EXPECT_EQ(events(ScrollBar2), 91);
    EXPECT_EQ(redraws.size(), 91U);
    EXPECT_EQ(redraws.back(), (Redraw{1, 141, 590}));
}

TEST_F(LogoPositionCoupling, UpArrowBeyondTheScrollBarsEndMovesNeitherBarNorCanvas) {
    xfs.setValue(189);
    forgetEvents();

    for (int step = 0; step < 612; ++step) xfs.userKey(Key::Up);

    EXPECT_EQ(xfs.text(), "800");
    EXPECT_EQ(events(xfs), 611) << "190 to 800; the step past 800 changes nothing";
    EXPECT_EQ(ScrollBar2.position(), 189);
    EXPECT_EQ(events(ScrollBar2), 0);
    EXPECT_TRUE(redraws.empty());

    // The next redraw, from any scroll bar, takes X from the spin edit.
    ScrollBar3.userLineRight();
    EXPECT_EQ(redraws, (std::vector<Redraw>{{800, 142, 590}}));
}

TEST_F(LogoPositionCoupling, TypingThreeOverYfsMovesScrollBar3ToItsMinimumAndRewritesTheText) {
    selectAllAndType(yfs, "3");

    EXPECT_EQ(ScrollBar3.position(), 136);
    EXPECT_EQ(yfs.text(), "136");
    EXPECT_EQ(events(yfs), 2);
    EXPECT_EQ(events(ScrollBar3), 1);
    EXPECT_EQ(redraws, (std::vector<Redraw>{{91, 136, 590}}));
}

TEST_F(LogoPositionCoupling, ClearingXfsReadsAsOne) {
    xfs.userSelectAll();
    xfs.userKey(Key::Delete);

    EXPECT_EQ(ScrollBar2.position(), 1);
    EXPECT_EQ(xfs.text(), "1");
    EXPECT_EQ(events(xfs), 2);
    EXPECT_EQ(events(ScrollBar2), 1);
    EXPECT_EQ(redraws, (std::vector<Redraw>{{1, 141, 590}}));
}

TEST_F(LogoPositionCoupling, ClearingXfsWhileScrollBar2StandsAtOneLeavesTheFieldEmpty) {
    xfs.setValue(1);
    forgetEvents();

    xfs.userSelectAll();
    xfs.userKey(Key::Backspace);

    EXPECT_EQ(xfs.text(), "");
    EXPECT_EQ(xfs.value(), 1);
    EXPECT_EQ(ScrollBar2.position(), 1);
    EXPECT_EQ(events(xfs), 1);
    EXPECT_EQ(events(ScrollBar2), 0);
    EXPECT_TRUE(redraws.empty());
}

TEST_F(LogoPositionCoupling, PastedValueBeyondYmsKeepsItsTextUntilTheFieldIsLeft) {
    yms.userSelectAll();
    yms.userPaste("999");

    EXPECT_EQ(yms.text(), "999");
    EXPECT_EQ(yms.value(), 999);
    EXPECT_EQ(ScrollBar4.position(), 590);
    EXPECT_EQ(events(yms), 1);

    yms.userLeave();

    EXPECT_EQ(yms.text(), "590");
    EXPECT_EQ(events(yms), 2);
    EXPECT_EQ(events(ScrollBar4), 0);
    EXPECT_TRUE(redraws.empty());
}

TEST_F(LogoPositionCoupling, DownArrowOfYfsBelowScrollBar3sRangeIsUsedByTheNextRedraw) {
    yfs.setValue(136);
    forgetEvents();

    yfs.userKey(Key::Down);
    yfs.userKey(Key::Down);

    EXPECT_EQ(yfs.text(), "134");
    EXPECT_EQ(ScrollBar3.position(), 136);
    EXPECT_TRUE(redraws.empty());

    ScrollBar2.userKey(Key::Right);
    EXPECT_EQ(redraws, (std::vector<Redraw>{{92, 134, 590}}));
}

struct StoredValueCase {
    const char* name;
    int x, y, msY;
    Redraw settled;
    int expectedRedraws;
};

class StoredPositions : public LogoPositionCoupling, public ::testing::WithParamInterface<StoredValueCase> {};

// The settings hand each stored value to its spin edit with setValue, in the order xfs, yfs, yms.
TEST_P(StoredPositions, SettleInsideTheScrollBarRanges) {
    const StoredValueCase& c = GetParam();

    xfs.setValue(c.x);
    yfs.setValue(c.y);
    yms.setValue(c.msY);

    EXPECT_EQ((Redraw{xfs.value(), yfs.value(), yms.value()}), c.settled);
    EXPECT_EQ(ScrollBar2.position(), c.settled.x);
    EXPECT_EQ(ScrollBar3.position(), c.settled.y);
    EXPECT_EQ(ScrollBar4.position(), c.settled.msY);
    EXPECT_EQ(static_cast<int>(redraws.size()), c.expectedRedraws);
}

INSTANTIATE_TEST_SUITE_P(
    LogoPositionCoupling, StoredPositions,
    ::testing::Values(StoredValueCase{"Defaults", 91, 141, 590, {91, 141, 590}, 0},
                      StoredValueCase{"XBeyondScrollBar", 500, 141, 590, {189, 141, 590}, 1},
                      StoredValueCase{"YBelowScrollBar", 91, 50, 590, {91, 136, 590}, 1},
                      StoredValueCase{"SmallYBelowScrollBar", 91, 20, 590, {91, 136, 590}, 1},
                      StoredValueCase{"MsYBelowScrollBar", 91, 141, 10, {91, 141, 28}, 1},
                      StoredValueCase{"MsYBeyondSpinEdit", 91, 141, 700, {91, 141, 590}, 0},
                      StoredValueCase{"AllInside", 100, 300, 400, {100, 300, 400}, 3}),
    [](const auto& info) { return info.param.name; });

TEST_F(LogoPositionCoupling, NudgeMovesTheLogoOnePixelUntilTheScrollBarsEnd) {
    for (int pass = 0; pass < 3; ++pass) xfs.setValue(xfs.value() + 1);
    EXPECT_EQ(redraws, (std::vector<Redraw>{{92, 141, 590}, {93, 141, 590}, {94, 141, 590}}));

    xfs.setValue(189);
    forgetEvents();
    xfs.setValue(xfs.value() + 1);

    EXPECT_EQ(xfs.text(), "190");
    EXPECT_EQ(ScrollBar2.position(), 189);
    EXPECT_TRUE(redraws.empty());
}

} // namespace
} // namespace velmora
