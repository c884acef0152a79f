#include "platform/controls/spin_edit.h"
#include "recording_observer.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using velmora::testing::PrintTo;

using testing::RecordingObserver;

// A spin edit set up like xfs (1..800, increment 1, at most three characters typed), with a
// record of the text seen by each change event.
struct WatchedSpinEdit {
    explicit WatchedSpinEdit(const std::string& text, int minValue = 1, int maxValue = 800) {
        spin.setLimits(minValue, maxValue);
        spin.setMaxLength(3);
        spin.setText(text);
        spin.setObserver(&observer);
        spin.OnChange = [this](Control&) { textsSeen.push_back(spin.text()); };
    }
    SpinEdit spin;
    RecordingObserver observer;
    std::vector<std::string> textsSeen;
};

struct ValueCase {
    const char* name;
    const char* text;
    int expected;
};

class SpinEditValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SpinEditValue, ReadsTheTextWithoutClamping) {
    const ValueCase& c = GetParam();
    WatchedSpinEdit watched(c.text);
    EXPECT_EQ(watched.spin.value(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(SpinEdit, SpinEditValue,
                         ::testing::Values(ValueCase{"InRange", "91", 91},
                                           ValueCase{"AboveMaximumIsNotClamped", "999", 999},
                                           ValueCase{"BelowMinimumIsNotClamped", "-5", -5},
                                           ValueCase{"PastedHexadecimal", "$40", 64},
                                           ValueCase{"EmptyReadsAsMinimum", "", 1},
                                           ValueCase{"LoneSignReadsAsMinimum", "-", 1},
                                           ValueCase{"DecimalPointReadsAsMinimum", "1.5", 1}),
                         [](const auto& info) { return info.param.name; });

struct SetValueCase {
    const char* name;
    int minValue, maxValue;
    int requested;
    const char* expectedText;
};

class SpinEditSetValue : public ::testing::TestWithParam<SetValueCase> {};

TEST_P(SpinEditSetValue, ClampsAndWritesDecimal) {
    const SetValueCase& c = GetParam();
    WatchedSpinEdit watched("91", c.minValue, c.maxValue);
    watched.spin.setValue(c.requested);
    EXPECT_EQ(watched.spin.text(), c.expectedText);
}

INSTANTIATE_TEST_SUITE_P(SpinEdit, SpinEditSetValue,
                         ::testing::Values(SetValueCase{"InRange", 1, 800, 500, "500"},
                                           SetValueCase{"BelowMinimum", 1, 800, 0, "1"},
                                           SetValueCase{"Negative", 1, 800, -5, "1"},
                                           SetValueCase{"AboveMaximum", 1, 800, 801, "800"},
                                           SetValueCase{"EqualLimitsDoNotClamp", 5, 5, -2000, "-2000"}),
                         [](const auto& info) { return info.param.name; });

TEST(SpinEdit, SetTextFiresOnceAndOnlyOnARealChange) {
    WatchedSpinEdit watched("91");

    watched.spin.setText("91");
    watched.spin.setValue(91);
    EXPECT_TRUE(watched.textsSeen.empty());
    EXPECT_TRUE(watched.observer.seen.empty());

    watched.spin.setText("92");
    EXPECT_EQ(watched.textsSeen, std::vector<std::string>{"92"});
    EXPECT_EQ(watched.observer.count(ControlProperty::Text), 1);
}

TEST(SpinEdit, ProgrammaticTextLeavesTheCaretAtItsEnd) {
    WatchedSpinEdit watched("189");
    watched.spin.userSelect(1, 2);

    watched.spin.setText("5");

    EXPECT_EQ(watched.spin.selectionStart(), 1);
    EXPECT_EQ(watched.spin.selectionLength(), 0);
}

TEST(SpinEdit, SelectionIsKeptInsideTheText) {
    WatchedSpinEdit watched("91");

    // Lands where the caret already stands, so the view hears nothing of it.
    watched.spin.userSelect(10, 5);
    EXPECT_EQ(watched.spin.selectionStart(), 2);
    EXPECT_EQ(watched.spin.selectionLength(), 0);

    watched.spin.userSelect(1, 9);
    EXPECT_EQ(watched.spin.selectionStart(), 1);
    EXPECT_EQ(watched.spin.selectionLength(), 1);

    watched.spin.userSelect(-3, -1);
    EXPECT_EQ(watched.spin.selectionStart(), 0);
    EXPECT_EQ(watched.spin.selectionLength(), 0);
    EXPECT_EQ(watched.observer.count(ControlProperty::Selection), 2);
    EXPECT_TRUE(watched.textsSeen.empty());
}

// One user edit on a field that starts with text and a selection; what the field holds after
// it, where the caret is, and how many change events it fired.
struct EditCase {
    const char* name;
    const char* text;
    int selectionStart, selectionLength;
    std::function<void(SpinEdit&)> edit;
    const char* expectedText;
    int expectedCaret;
    int expectedEvents;
};

class SpinEditUserEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(SpinEditUserEdit, ChangesTextCaretAndFiresOncePerRealChange) {
    const EditCase& c = GetParam();
    WatchedSpinEdit watched(c.text);
    watched.spin.userSelect(c.selectionStart, c.selectionLength);

    c.edit(watched.spin);

    EXPECT_EQ(watched.spin.text(), c.expectedText);
    EXPECT_EQ(watched.spin.selectionStart(), c.expectedCaret);
    EXPECT_EQ(watched.spin.selectionLength(), 0);
    EXPECT_EQ(static_cast<int>(watched.textsSeen.size()), c.expectedEvents);
}

std::function<void(SpinEdit&)> type(char character) {
    return [character](SpinEdit& spin) { spin.userType(character); };
}
std::function<void(SpinEdit&)> paste(std::string text) {
    return [text](SpinEdit& spin) { spin.userPaste(text); };
}
std::function<void(SpinEdit&)> press(Key key) {
    return [key](SpinEdit& spin) { spin.userKey(key); };
}

INSTANTIATE_TEST_SUITE_P(
    Typing, SpinEditUserEdit,
    ::testing::Values(EditCase{"DigitReplacesSelection", "91", 0, 2, type('5'), "5", 1, 1},
                      EditCase{"DigitAtCaret", "91", 2, 0, type('3'), "913", 3, 1},
                      EditCase{"DigitInTheMiddle", "91", 1, 0, type('0'), "901", 2, 1},
                      EditCase{"FourthCharacterRefused", "913", 3, 0, type('4'), "913", 3, 0},
                      EditCase{"ReplacingWithinTheLimit", "913", 1, 1, type('7'), "973", 2, 1},
                      EditCase{"Minus", "91", 0, 0, type('-'), "-91", 1, 1},
                      EditCase{"Plus", "91", 2, 0, type('+'), "91+", 3, 1},
                      EditCase{"DecimalSeparator", "91", 1, 0, type('.'), "9.1", 2, 1},
                      EditCase{"LetterRefused", "91", 2, 0, type('a'), "91", 2, 0},
                      EditCase{"DollarRefused", "9", 1, 0, type('$'), "9", 1, 0},
                      EditCase{"BlankRefused", "9", 1, 0, type(' '), "9", 1, 0},
                      EditCase{"EnterRefused", "9", 1, 0, type('\r'), "9", 1, 0},
                      EditCase{"SameDigitOverItselfIsNoChange", "5", 0, 1, type('5'), "5", 1, 0}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Pasting, SpinEditUserEdit,
    ::testing::Values(EditCase{"OverWholeText", "590", 0, 3, paste("999"), "999", 3, 1},
                      EditCase{"TruncatedToTheLimit", "590", 0, 3, paste("12345"), "123", 3, 1},
                      EditCase{"TruncatedToTheRoomLeft", "5", 1, 0, paste("$40"), "5$4", 3, 1},
                      EditCase{"NotFiltered", "12", 0, 0, paste("x"), "x12", 1, 1},
                      EditCase{"HexadecimalIntoEmptyField", "", 0, 0, paste("$1F"), "$1F", 3, 1},
                      EditCase{"NoRoomLeft", "590", 3, 0, paste("1"), "590", 3, 0},
                      EditCase{"EmptyClipboard", "590", 1, 0, paste(""), "590", 1, 0}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Deleting, SpinEditUserEdit,
    ::testing::Values(EditCase{"BackspaceBeforeCaret", "91", 2, 0, press(Key::Backspace), "9", 1, 1},
                      EditCase{"BackspaceAtStart", "91", 0, 0, press(Key::Backspace), "91", 0, 0},
                      EditCase{"BackspaceSelection", "189", 1, 2, press(Key::Backspace), "1", 1, 1},
                      EditCase{"DeleteAfterCaret", "91", 0, 0, press(Key::Delete), "1", 0, 1},
                      EditCase{"DeleteAtEnd", "91", 2, 0, press(Key::Delete), "91", 2, 0},
                      EditCase{"DeleteWholeText", "189", 0, 3, press(Key::Delete), "", 0, 1},
                      EditCase{"OtherKeysIgnored", "91", 1, 0, press(Key::Left), "91", 1, 0}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Stepping, SpinEditUserEdit,
    ::testing::Values(EditCase{"UpArrow", "91", 0, 0, press(Key::Up), "92", 2, 1},
                      EditCase{"DownArrow", "91", 0, 0, press(Key::Down), "90", 2, 1},
                      EditCase{"UpStopsAtMaximum", "800", 0, 0, press(Key::Up), "800", 0, 0},
                      EditCase{"DownStopsAtMinimum", "1", 0, 0, press(Key::Down), "1", 0, 0},
                      EditCase{"DownFromBeyondMaximumClamps", "999", 0, 0, press(Key::Down), "800", 3, 1},
                      EditCase{"UpFromEmptyStepsFromMinimum", "", 0, 0, press(Key::Up), "2", 1, 1},
                      EditCase{"UpFromHexadecimal", "$40", 0, 0, press(Key::Up), "65", 2, 1}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Leaving, SpinEditUserEdit,
    ::testing::Values(
        EditCase{"AboveMaximumIsClamped", "999", 3, 0, [](SpinEdit& s) { s.userLeave(); }, "800", 3, 1},
        EditCase{"BelowMinimumIsClamped", "0", 1, 0, [](SpinEdit& s) { s.userLeave(); }, "1", 1, 1},
        EditCase{"InRangeIsLeftAlone", "50", 1, 0, [](SpinEdit& s) { s.userLeave(); }, "50", 1, 0},
        EditCase{"InRangeHexadecimalIsLeftAlone", "$40", 1, 0, [](SpinEdit& s) { s.userLeave(); }, "$40", 1,
                 0},
        EditCase{"NoNumberReadsInRangeAndStays", "-", 1, 0, [](SpinEdit& s) { s.userLeave(); }, "-", 1, 0}),
    [](const auto& info) { return info.param.name; });

TEST(SpinEdit, EqualLimitsNeverClampOnLeaving) {
    WatchedSpinEdit watched("999", 5, 5);
    watched.spin.userLeave();
    EXPECT_EQ(watched.spin.text(), "999");
    EXPECT_TRUE(watched.textsSeen.empty());
}

TEST(SpinEdit, StepUsesTheIncrement) {
    WatchedSpinEdit watched("91");
    watched.spin.setIncrement(10);
    watched.spin.userStepUp();
    watched.spin.userStepDown();
    watched.spin.userStepDown();
    EXPECT_EQ(watched.textsSeen, (std::vector<std::string>{"101", "91", "81"}));
}

TEST(SpinEdit, StepAtTheEdgeOfTheIntegerRangeDoesNotOverflow) {
    WatchedSpinEdit watched("2147483647", 0, 0);
    watched.spin.userStepUp();
    EXPECT_EQ(watched.spin.text(), "2147483647");
}

TEST(SpinEdit, NewLimitsApplyFromTheNextSetValue) {
    WatchedSpinEdit watched("700");
    watched.spin.setLimits(1, 590);
    EXPECT_EQ(watched.spin.text(), "700");
    watched.spin.userLeave();
    EXPECT_EQ(watched.spin.text(), "590");
}

} // namespace
} // namespace velmora
