#include "platform/controls/gradient.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

class RedToMaroon : public ::testing::Test {
protected:
    RedToMaroon() {
        gradient.setStartColour(Colour::rgb(255, 0, 0));
        gradient.setEndColour(Colour::rgb(128, 0, 0));
    }

    Gradient gradient;
};

TEST_F(RedToMaroon, TopRowIsTheStartColourAndBottomRowTheEndColour) {
    EXPECT_EQ(gradient.rowColour(0, 709), Colour::rgb(255, 0, 0));
    EXPECT_EQ(gradient.rowColour(708, 709), Colour::rgb(128, 0, 0));
    // Three rows: the middle one halfway, the step truncated toward zero.
    EXPECT_EQ(gradient.rowColour(1, 3), Colour::rgb(192, 0, 0));
}

TEST_F(RedToMaroon, ShadesEvenlyDownwardWithoutSkippingAShade) {
    int previous = 255;
    for (int row = 0; row < 709; ++row) {
        const Colour colour = gradient.rowColour(row, 709);
        EXPECT_LE(colour.red, previous) << "row " << row;
        EXPECT_LE(previous - colour.red, 1) << "row " << row;
        EXPECT_EQ(colour.green, 0);
        EXPECT_EQ(colour.blue, 0);
        previous = colour.red;
    }
}

TEST_F(RedToMaroon, OneRowHighShowsTheStartColour) {
    EXPECT_EQ(gradient.rowColour(0, 1), Colour::rgb(255, 0, 0));
}

} // namespace
} // namespace velmora
