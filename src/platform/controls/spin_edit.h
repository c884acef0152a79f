#pragma once

#include "platform/controls/control.h"
#include "platform/controls/scroll_bar.h"

#include <string>

namespace velmora {

// A number field with up and down arrows.
//  - value() reads the text as a whole number without clamping (decimal with an optional sign,
//    or hexadecimal after "$", "x", "X", "0x", "0X", after leading blanks, nothing behind);
//    text that is no whole number reads as minValue.
//  - setValue() clamps to minValue..maxValue (not when the two are equal) and writes decimal text.
//  - setText() fires OnChange once, at once, only when the text really changes; so does every
//    change of the text by the user.
class SpinEdit : public Control {
public:
    SpinEdit() : Control("SpinEdit") { setTabStop(true); }

    // An arrow held down steps once at once, again after this pause, then at this interval.
    static constexpr int kFirstRepeatMs = 400;
    static constexpr int kRepeatMs = 100;

    [[nodiscard]] int minValue() const { return minValue_; }
    [[nodiscard]] int maxValue() const { return maxValue_; }
    void setLimits(int minValue, int maxValue);
    [[nodiscard]] int increment() const { return increment_; }
    void setIncrement(int increment) { increment_ = increment; }
    [[nodiscard]] int maxLength() const { return maxLength_; }
    void setMaxLength(int length) { maxLength_ = length; }

    [[nodiscard]] int value() const;
    void setValue(int value);

    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string text);

    // The selection (caret when its length is 0), in characters from the start of the text.
    [[nodiscard]] int selectionStart() const { return selectionStart_; }
    [[nodiscard]] int selectionLength() const { return selectionLength_; }
    void userSelect(int start, int length);
    void userSelectAll() { userSelect(0, static_cast<int>(text_.size())); }

    // Typing one character: only digits, "+", "-" and the decimal separator "." are taken,
    // and only while the text stays within maxLength; the character replaces the selection.
    void userType(char character);
    // Pasting replaces the selection with as much of the text as maxLength leaves room for;
    // pasted text is not filtered (hexadecimal can arrive this way).
    void userPaste(const std::string& text);
    void userBackspace();
    void userDelete();
    // The arrows and the Up and Down keys: the value read plus or minus the increment, through
    // setValue. The view repeats a held arrow (after 400 ms, then every 100 ms).
    void userStepUp();
    void userStepDown();
    // Up, Down, Backspace and Delete; other keys are ignored (characters go through userType).
    void userKey(Key key);
    // Leaving the field: a value outside minValue..maxValue is set again, which clamps it.
    void userLeave();

    NotifyEvent OnChange;

private:
    void replaceSelection(const std::string& insert);
    // Puts in the new text with the caret at the given place, tells the view what changed and
    // fires OnChange when the text really changed.
    void changeText(std::string text, int caret);

    int minValue_ = 0;
    int maxValue_ = 100;
    int increment_ = 1;
    int maxLength_ = 0; // 0: no limit
    std::string text_ = "0";
    int selectionStart_ = 0;
    int selectionLength_ = 0;
};

} // namespace velmora
