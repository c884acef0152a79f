#include "wizard/wizard_fixture.h"

#include "splash/logo_positions.h"
#include "support/case_names.h"

#include <optional>

namespace velmora::testing {
namespace {

using velmora::testing::PrintTo;

// Counts the canvas's picture changes: each redraw is one assignment and two drawings.
class CanvasChanges : public ControlObserver {
public:
    void controlChanged(Control&, ControlProperty property) override {
        if (property == ControlProperty::Picture) ++count;
    }
    int count = 0;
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

    void goToLogoPage() {
        startWithPicture();
        next();
    }

    CanvasChanges changes;
};

TEST_F(LogoPlacementTest, EnteringThePageDrawsBothLogosAtTheNudgedDefaults) {
    goToLogoPage();
    EXPECT_EQ(Form2->xfs->value(), 92);
    expectSimulatorLogoAt(92, 141);
    EXPECT_EQ(canvasPixel(1, 587), kMsLogoInk);
    EXPECT_EQ(canvasPixel(10, 588), kMsLogoInk);
    EXPECT_EQ(canvasPixel(0, 586), kBlankColour);
    // The fitted picture itself never gets the logos.
    EXPECT_EQ(slotBitmap(*Form1->loadpic).colourAt(94, 133), fittedPixel(94, 133));
}

TEST_F(LogoPlacementTest, EachEntryFromPageZeroMovesTheLogoOnePixel) {
    goToLogoPage();
    back();
    next();
    back();
    next();
    EXPECT_EQ(Form2->xfs->value(), 94);
    EXPECT_EQ(Form2->ScrollBar2->position(), 94);
    expectSimulatorLogoAt(94, 141);
}

TEST_F(LogoPlacementTest, LeftEndOfTheXScrollBarDrawsAtOne) {
    goToLogoPage();
    Form2->ScrollBar2->userHome();
    EXPECT_EQ(Form2->xfs->text(), "1");
    EXPECT_EQ(Form2->ScrollBar2->position(), 1);
    expectSimulatorLogoAt(1, 141);
    Form2->ScrollBar2->userHome();
    EXPECT_EQ(Form2->ScrollBar2->position(), 0);
    EXPECT_EQ(Form2->xfs->text(), "1");
    expectSimulatorLogoAt(1, 141);
}

TEST_F(LogoPlacementTest, TypingBeyondTheScrollBarsRangeStopsAtItsEnd) {
    goToLogoPage();
    Form2->xfs->userSelectAll();
    for (char digit : std::string("500")) Form2->xfs->userType(digit);
    EXPECT_EQ(Form2->ScrollBar2->position(), 189);
    EXPECT_EQ(Form2->xfs->text(), "189");
    expectSimulatorLogoAt(189, 141);

    Form2->yfs->userSelectAll();
    Form2->yfs->userType('3');
    EXPECT_EQ(Form2->ScrollBar3->position(), 136);
    EXPECT_EQ(Form2->yfs->text(), "136");
}

TEST_F(LogoPlacementTest, SpinEditBeyondTheScrollBarsEndWaitsForTheNextRedraw) {
    goToLogoPage();
    Form2->ScrollBar2->userEnd();
    Form1->mainpic->setObserver(&changes);
    for (int step = 0; step < 6; ++step) Form2->xfs->userStepUp();
    EXPECT_EQ(Form2->xfs->text(), "195");
    EXPECT_EQ(Form2->ScrollBar2->position(), 189);
    EXPECT_EQ(changes.count, 0);

    Form2->ScrollBar3->userLineRight();
    EXPECT_EQ(changes.count, 3);
    EXPECT_EQ(canvasPixel(195 + 2, 132 + 2), kLogoInk);
    Form1->mainpic->setObserver(nullptr);
}

TEST_F(LogoPlacementTest, ClearedFieldReadsAsTheMinimum) {
    goToLogoPage();
    Form2->xfs->userSelectAll();
    Form2->xfs->userDelete();
    EXPECT_EQ(Form2->ScrollBar2->position(), 1);
    EXPECT_EQ(Form2->xfs->text(), "1");
}

TEST_F(LogoPlacementTest, PastedValueAboveTheRangeIsClampedWhenLeavingTheField) {
    goToLogoPage();
    Form1->mainpic->setObserver(&changes);
    Form2->yms->userSelectAll();
    Form2->yms->userPaste("999");
    EXPECT_EQ(Form2->yms->text(), "999");
    Form2->yms->userLeave();
    EXPECT_EQ(Form2->yms->text(), "590");
    EXPECT_EQ(changes.count, 0);
    Form1->mainpic->setObserver(nullptr);
}

TEST_F(LogoPlacementTest, AtTheRightEndEnteringThePageDrawsNothing) {
    start();
    Form2->xfs->setValue(189);
    load(userPicture);
    next();
    EXPECT_EQ(Form2->xfs->text(), "190");
    EXPECT_EQ(slotBitmap(*Form1->mainpic), slotBitmap(*Form1->loadpic));
}

TEST_F(LogoPlacementTest, SpinEditBelowTheScrollBarsRangeDrawsPartlyAboveTheCanvasOnTheNextRedraw) {
    goToLogoPage();
    Form2->ScrollBar3->userHome();
    while (Form2->yfs->value() > 5) Form2->yfs->userStepDown();
    EXPECT_EQ(Form2->ScrollBar3->position(), 136);
    Form2->ScrollBar4->userLineLeft();
    // Rows 5 to 9 of the logo land on canvas rows 0 to 4; its ink ends on logo row 7.
    EXPECT_EQ(canvasPixel(92 + 2, 0), kLogoInk);
    EXPECT_EQ(canvasPixel(92 + 2, 2), kLogoInk);
    EXPECT_EQ(canvasPixel(92 + 2, 3), kBlankColour);
}

// What the command line takes for the positions it is given is what the logo page's controls
// settle on when the user types the same numbers into the fields on a first run.
struct TypedPositions {
    const char* description;
    std::optional<int> x;
    std::optional<int> y;
    std::optional<int> publisherY;
};

class PositionsWithinScrollBarsTest : public WizardTest,
                                      public ::testing::WithParamInterface<TypedPositions> {};

TEST_P(PositionsWithinScrollBarsTest, AreWhereTheLogoPageSettles) {
    const TypedPositions& c = GetParam();
    startWithPicture();
    next();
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
}

INSTANTIATE_TEST_SUITE_P(Cases, PositionsWithinScrollBarsTest,
                         ::testing::Values(TypedPositions{"nothing typed", {}, {}, {}},
                                           TypedPositions{"inside every range", 10, 300, 100},
                                           TypedPositions{"the ranges ends", 189, 136, 28},
                                           TypedPositions{"below every range", 0, 20, 10},
                                           TypedPositions{"above every range", 500, 900, 700},
                                           TypedPositions{"the nudged X itself", 92, 141, 590}),
                         [](const auto& info) { return caseNameFor(info.param.description); });

} // namespace
} // namespace velmora::testing
