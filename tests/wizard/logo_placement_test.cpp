#include "wizard/wizard_fixture.h"

#include "splash/logo_positions.h"
#include "support/case_names.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

using velmora::testing::PrintTo;

// The three spin-edit values a redraw of the logos reads: the simulator logo's X and Y, the
// publisher logo's Y.
struct Redraw {
    int x;
    int y;
    int msY;
    friend bool operator==(const Redraw&, const Redraw&) = default;
};

void PrintTo(const Redraw& redraw, std::ostream* out) {
    *out << "{x " << redraw.x << ", y " << redraw.y << ", msY " << redraw.msY << "}";
}

// Counts the canvas's picture changes and records each redraw with the positions the spin
// edits show as it starts: a redraw is one assignment and two drawings.
class CanvasChanges : public ControlObserver {
public:
    void controlChanged(Control&, ControlProperty property) override {
        if (property != ControlProperty::Picture) return;
        if (count++ % 3 == 0)
            redraws.push_back({Form2->xfs->value(), Form2->yfs->value(), Form2->yms->value()});
    }
    int count = 0;
    std::vector<Redraw> redraws;
};

class LogoPlacementTest : public WizardTest {
protected:
    // The user's 640 x 480 picture sits at (80, 60) on the canvas.
    static Rgb fittedPixel(int x, int y) {
        const bool onPicture = x >= 80 && x < 720 && y >= 60 && y < 540;
        return onPicture ? patternBitmap(640, 480).colourAt(x - 80, y - 60) : kBlankColour;
    }

    static void expectSimulatorLogoAt(int x, int y) {
        SCOPED_TRACE("simulator logo at " + std::to_string(x) + ", " + std::to_string(y));
        const int top = y - 10;
        EXPECT_EQ(canvasPixel(x + 2, top + 2), kLogoInk);
        EXPECT_EQ(canvasPixel(x + 17, top + 7), kLogoInk);
        // Background and the background-coloured pixel inside the ink show the picture.
        EXPECT_EQ(canvasPixel(x, top), fittedPixel(x, top));
        EXPECT_EQ(canvasPixel(x + 10, top + 5), fittedPixel(x + 10, top + 5));
        EXPECT_NE(canvasPixel(x + 1, top + 2), kLogoInk);
    }

    // Opens the logo page with the user's picture loaded and watches its controls from there on.
    void goToLogoPage() {
        startWithPicture();
        next();
        watchPositionControls();
    }

    // From here on each change event of the six position controls is counted before the
    // wizard's own handler runs, and each redraw of the canvas is recorded.
    void watchPositionControls() {
        countChangesOf(*Form2->ScrollBar2, *Form2->xfs);
        countChangesOf(*Form2->ScrollBar3, *Form2->yfs);
        countChangesOf(*Form2->ScrollBar4, *Form2->yms);
        Form1->mainpic->setObserver(&changes);
    }

    void countChangesOf(ScrollBar& bar, SpinEdit& spin) {
        countChanges(bar.OnChange);
        countChanges(spin.OnChange);
    }

    void countChanges(NotifyEvent& event) {
        event = [this, handler = event](Control& sender) {
            ++changeEvents[&sender];
            if (handler) handler(sender);
        };
    }

    [[nodiscard]] int events(const Control& control) const {
        const auto found = changeEvents.find(&control);
        return found == changeEvents.end() ? 0 : found->second;
    }

    // Counts from here on only.
    void forgetEvents() {
        changeEvents.clear();
        changes = {};
    }

    CanvasChanges changes;
    std::map<const Control*, int> changeEvents;
};

TEST_F(LogoPlacementTest, EnteringThePageDrawsBothLogosAtTheFirstRunPlaces) {
    goToLogoPage();
    EXPECT_EQ(Form2->xfs->value(), 92);
    expectSimulatorLogoAt(92, 141);
    EXPECT_EQ(canvasPixel(1, 587), kMsLogoInk);
    EXPECT_EQ(canvasPixel(10, 588), kMsLogoInk);
    EXPECT_EQ(canvasPixel(0, 586), kBlankColour);
    // The fitted picture itself never gets the logos.
    EXPECT_EQ(slotBitmap(*Form1->loadpic).colourAt(94, 133), fittedPixel(94, 133));
}

TEST_F(LogoPlacementTest, EachEntryFromPageZeroDrawsTheLogosWithoutMovingThem) {
    startWithPicture();
    watchPositionControls();
    next();
    back();
    next();
    back();
    next();
    EXPECT_EQ(Form2->xfs->value(), 92);
    EXPECT_EQ(Form2->ScrollBar2->position(), 92);
    EXPECT_EQ(events(*Form2->xfs), 0);
    EXPECT_EQ(events(*Form2->ScrollBar2), 0);
    EXPECT_EQ(changes.redraws, (std::vector<Redraw>{{92, 141, 590}, {92, 141, 590}, {92, 141, 590}}));
    expectSimulatorLogoAt(92, 141);
}

TEST_F(LogoPlacementTest, LeftEndOfTheXScrollBarDrawsAtOne) {
    goToLogoPage();
    Form2->ScrollBar2->userKey(Key::Home);
    // The move to 0 writes 1 into xfs, whose change pulls the scroll bar up to 1 (nested), and
    // both scroll-bar changes redraw at X 1.
    EXPECT_EQ(Form2->xfs->text(), "1");
    EXPECT_EQ(Form2->ScrollBar2->position(), 1);
    EXPECT_EQ(events(*Form2->ScrollBar2), 2);
    EXPECT_EQ(events(*Form2->xfs), 1);
    EXPECT_EQ(changes.redraws, (std::vector<Redraw>{{1, 141, 590}, {1, 141, 590}}));
    expectSimulatorLogoAt(1, 141);

    // With xfs already at 1 the scroll bar rests at 0.
    forgetEvents();
    Form2->ScrollBar2->userKey(Key::Home);
    EXPECT_EQ(Form2->ScrollBar2->position(), 0);
    EXPECT_EQ(Form2->xfs->text(), "1");
    EXPECT_EQ(events(*Form2->ScrollBar2), 1);
    EXPECT_EQ(events(*Form2->xfs), 0);
    EXPECT_EQ(changes.redraws, (std::vector<Redraw>{{1, 141, 590}}));
    expectSimulatorLogoAt(1, 141);
}

TEST_F(LogoPlacementTest, ThumbReleasedAtTheLeftEndRestsAtZero) {
    goToLogoPage();
    for (int position = 91; position >= 0; --position) Form2->ScrollBar2->userDragThumb(position);
    EXPECT_EQ(Form2->ScrollBar2->position(), 0);
    EXPECT_EQ(Form2->xfs->text(), "1");
    EXPECT_EQ(events(*Form2->ScrollBar2), 92);
    ASSERT_EQ(changes.redraws.size(), 92U);
    EXPECT_EQ(changes.redraws.back(), (Redraw{1, 141, 590}));
    expectSimulatorLogoAt(1, 141);
}

TEST_F(LogoPlacementTest, TypingBeyondTheScrollBarsRangeStopsAtItsEnd) {
    goToLogoPage();
    Form2->xfs->userSelectAll();
    for (char digit : std::string("500")) Form2->xfs->userType(digit);
    EXPECT_EQ(Form2->ScrollBar2->position(), 189);
    EXPECT_EQ(Form2->xfs->text(), "189");
    EXPECT_EQ(Form2->xfs->selectionStart(), 3);
    // "5", "50", "500", then the 189 written back.
    EXPECT_EQ(events(*Form2->xfs), 4);
    EXPECT_EQ(events(*Form2->ScrollBar2), 3);
    EXPECT_EQ(changes.redraws, (std::vector<Redraw>{{5, 141, 590}, {50, 141, 590}, {189, 141, 590}}));
    expectSimulatorLogoAt(189, 141);

    forgetEvents();
    Form2->yfs->userSelectAll();
    Form2->yfs->userType('3');
    EXPECT_EQ(Form2->ScrollBar3->position(), 136);
    EXPECT_EQ(Form2->yfs->text(), "136");
    EXPECT_EQ(events(*Form2->yfs), 2);
    EXPECT_EQ(events(*Form2->ScrollBar3), 1);
    EXPECT_EQ(changes.redraws, (std::vector<Redraw>{{189, 136, 590}}));
}

TEST_F(LogoPlacementTest, SpinEditBeyondTheScrollBarsEndWaitsForTheNextRedraw) {
    goToLogoPage();
    Form2->ScrollBar2->userEnd();
    forgetEvents();
    for (int step = 0; step < 6; ++step) Form2->xfs->userStepUp();
    EXPECT_EQ(Form2->xfs->text(), "195");
    EXPECT_EQ(Form2->ScrollBar2->position(), 189);
    EXPECT_EQ(events(*Form2->xfs), 6);
    EXPECT_EQ(events(*Form2->ScrollBar2), 0);
    EXPECT_EQ(changes.count, 0);

    Form2->ScrollBar3->userLineRight();
    EXPECT_EQ(changes.count, 3);
    EXPECT_EQ(changes.redraws, (std::vector<Redraw>{{195, 142, 590}}));
    EXPECT_EQ(canvasPixel(195 + 2, 132 + 2), kLogoInk);

    // Up to the field's own end at 800; the step past it changes nothing.
    forgetEvents();
    for (int step = 0; step < 606; ++step) Form2->xfs->userKey(Key::Up);
    EXPECT_EQ(Form2->xfs->text(), "800");
    EXPECT_EQ(events(*Form2->xfs), 605);
    EXPECT_EQ(events(*Form2->ScrollBar2), 0);
    EXPECT_TRUE(changes.redraws.empty());
}

TEST_F(LogoPlacementTest, ClearedFieldReadsAsTheMinimum) {
    goToLogoPage();
    Form2->xfs->userSelectAll();
    Form2->xfs->userKey(Key::Delete);
    EXPECT_EQ(Form2->ScrollBar2->position(), 1);
    EXPECT_EQ(Form2->xfs->text(), "1");
    EXPECT_EQ(events(*Form2->xfs), 2);
    EXPECT_EQ(events(*Form2->ScrollBar2), 1);
    EXPECT_EQ(changes.redraws, (std::vector<Redraw>{{1, 141, 590}}));

    // With the scroll bar already at 1 nothing writes the 1 back: the field stays empty.
    forgetEvents();
    Form2->xfs->userSelectAll();
    Form2->xfs->userKey(Key::Backspace);
    EXPECT_EQ(Form2->xfs->text(), "");
    EXPECT_EQ(Form2->xfs->value(), 1);
    EXPECT_EQ(Form2->ScrollBar2->position(), 1);
    EXPECT_EQ(events(*Form2->xfs), 1);
    EXPECT_EQ(events(*Form2->ScrollBar2), 0);
    EXPECT_TRUE(changes.redraws.empty());
}

TEST_F(LogoPlacementTest, PastedValueAboveTheRangeIsClampedWhenLeavingTheField) {
    goToLogoPage();
    Form2->yms->userSelectAll();
    Form2->yms->userPaste("999");
    EXPECT_EQ(Form2->yms->text(), "999");
    EXPECT_EQ(Form2->yms->value(), 999);
    EXPECT_EQ(Form2->ScrollBar4->position(), 590);
    EXPECT_EQ(events(*Form2->yms), 1);

    Form2->yms->userLeave();
    EXPECT_EQ(Form2->yms->text(), "590");
    EXPECT_EQ(events(*Form2->yms), 2);
    EXPECT_EQ(events(*Form2->ScrollBar4), 0);
    EXPECT_EQ(changes.count, 0);
}

// A value beyond the scroll bar's end, stepped there with the spin edit's arrows, is where the
// page draws the logo when it is entered again.
TEST_F(LogoPlacementTest, BeyondTheScrollBarsEndEnteringThePageDrawsAtTheSpinEditsValue) {
    start();
    Form2->xfs->setValue(189);
    Form2->xfs->setText("300");
    load(userPicture);
    watchPositionControls();
    next();
    EXPECT_EQ(Form2->xfs->text(), "300");
    EXPECT_EQ(Form2->ScrollBar2->position(), 189);
    EXPECT_EQ(events(*Form2->xfs), 0);
    EXPECT_EQ(changes.redraws, (std::vector<Redraw>{{300, 141, 590}}));
    expectSimulatorLogoAt(300, 141);
}

TEST_F(LogoPlacementTest, SpinEditBelowTheScrollBarsRangeDrawsPartlyAboveTheCanvasOnTheNextRedraw) {
    goToLogoPage();
    Form2->ScrollBar3->userHome();
    forgetEvents();
    while (Form2->yfs->value() > 5) Form2->yfs->userKey(Key::Down);
    EXPECT_EQ(Form2->yfs->text(), "5");
    EXPECT_EQ(Form2->ScrollBar3->position(), 136);
    EXPECT_EQ(events(*Form2->ScrollBar3), 0);
    EXPECT_TRUE(changes.redraws.empty());

    Form2->ScrollBar4->userLineLeft();
    EXPECT_EQ(changes.redraws, (std::vector<Redraw>{{92, 5, 589}}));
    // Rows 5 to 9 of the logo land on canvas rows 0 to 4; its ink ends on logo row 7.
    EXPECT_EQ(canvasPixel(92 + 2, 0), kLogoInk);
    EXPECT_EQ(canvasPixel(92 + 2, 2), kLogoInk);
    EXPECT_EQ(canvasPixel(92 + 2, 3), kBlankColour);
}

// What the command line takes for the positions it is given is what the logo page's controls
// settle on when the user types the same numbers into the fields on a first run, or when the
// settings hand them over: each spin edit in turn, xfs, yfs, yms. Each scroll bar that really
// moves redraws once; a value the spin edit clamps onto the number it already shows moves nothing.
struct TypedPositions {
    const char* description;
    std::optional<int> x;
    std::optional<int> y;
    std::optional<int> publisherY;
    int redraws;
};

class PositionsWithinScrollBarsTest : public LogoPlacementTest,
                                      public ::testing::WithParamInterface<TypedPositions> {};

TEST_P(PositionsWithinScrollBarsTest, AreWhereTheLogoPageSettles) {
    const TypedPositions& c = GetParam();
    goToLogoPage();
    EXPECT_EQ(Form2->ScrollBar2->min(), splash::kSimulatorXRange.min);
    EXPECT_EQ(Form2->ScrollBar2->max(), splash::kSimulatorXRange.max);
    EXPECT_EQ(Form2->xfs->minValue(), splash::kLeastX);
    EXPECT_EQ(Form2->ScrollBar3->min(), splash::kSimulatorYRange.min);
    EXPECT_EQ(Form2->ScrollBar3->max(), splash::kSimulatorYRange.max);
    EXPECT_EQ(Form2->ScrollBar4->min(), splash::kPublisherYRange.min);
    EXPECT_EQ(Form2->ScrollBar4->max(), splash::kPublisherYRange.max);
    if (c.x) Form2->xfs->setValue(*c.x);
    if (c.y) Form2->yfs->setValue(*c.y);
    if (c.publisherY) Form2->yms->setValue(*c.publisherY);
    const splash::LogoPositions settled{Form2->xfs->value(), Form2->yfs->value(), Form2->yms->value()};
    EXPECT_EQ(settled, splash::positionsWithinScrollBars(c.x, c.y, c.publisherY));
    EXPECT_EQ(Form2->ScrollBar2->position(), settled.x);
    EXPECT_EQ(Form2->ScrollBar3->position(), settled.y);
    EXPECT_EQ(Form2->ScrollBar4->position(), settled.publisherY);
    EXPECT_EQ(static_cast<int>(changes.redraws.size()), c.redraws);
    if (!changes.redraws.empty()) {
        EXPECT_EQ(changes.redraws.back(), (Redraw{settled.x, settled.y, settled.publisherY}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionsWithinScrollBarsTest,
                         ::testing::Values(TypedPositions{"nothing typed", {}, {}, {}, 0},
                                           TypedPositions{"inside every range", 10, 300, 100, 3},
                                           TypedPositions{"the ranges ends", 189, 136, 28, 3},
                                           TypedPositions{"below every range", 0, 20, 10, 3},
                                           TypedPositions{"above every range", 500, 900, 700, 2},
                                           TypedPositions{"the nudged X itself", 92, 141, 590, 0},
                                           TypedPositions{"X beyond its scroll bar", 500, {}, {}, 1},
                                           TypedPositions{"Y below its scroll bar", {}, 50, {}, 1},
                                           TypedPositions{"publisher Y below its scroll bar", {}, {}, 10, 1},
                                           TypedPositions{"publisher Y beyond its field", {}, {}, 700, 0}),
                         [](const auto& info) { return caseNameFor(info.param.description); });

} // namespace
} // namespace velmora::testing
