#include "platform/controls/spin_edit.h"

#include "platform/whole_number.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace velmora {
namespace {

// Limits that are equal do not limit at all.
int limited(int value, int minValue, int maxValue) {
    if (minValue == maxValue) return value;
    if (value < minValue) return minValue;
    if (value > maxValue) return maxValue;
    return value;
}

int saturated(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool isTypeable(char character) {
    return (character >= '0' && character <= '9') || character == '+' || character == '-' || character == '.';
}

} // namespace

void SpinEdit::setLimits(int minValue, int maxValue) {
    // The text stays as it is: the limits apply from the next setValue, step or leaving of
    // the field.
    minValue_ = minValue;
    maxValue_ = maxValue;
}

int SpinEdit::value() const { return parseWholeNumber(text_).value_or(minValue_); }

void SpinEdit::setValue(int value) { setText(std::to_string(limited(value, minValue_, maxValue_))); }

void SpinEdit::setText(std::string text) {
    if (text == text_) return;
    // A text set by the program replaces the whole text; the selection collapses to a caret
    // at its end.
    const int end = static_cast<int>(text.size());
    changeText(std::move(text), end);
}

void SpinEdit::userSelect(int start, int length) {
    const int size = static_cast<int>(text_.size());
    const int clampedStart = std::clamp(start, 0, size);
    const int clampedLength = std::clamp(length, 0, size - clampedStart);
    if (clampedStart == selectionStart_ && clampedLength == selectionLength_) return;
    selectionStart_ = clampedStart;
    selectionLength_ = clampedLength;
    notify(ControlProperty::Selection);
}

void SpinEdit::userType(char character) {
    if (!isTypeable(character)) return;
    const int resultLength = static_cast<int>(text_.size()) - selectionLength_ + 1;
    if (maxLength_ > 0 && resultLength > maxLength_) return;
    replaceSelection(std::string(1, character));
}

void SpinEdit::userPaste(const std::string& text) {
    if (text.empty()) return;
    std::string insert = text;
    if (maxLength_ > 0) {
        const int kept = static_cast<int>(text_.size()) - selectionLength_;
        const auto room = static_cast<std::size_t>(std::max(0, maxLength_ - kept));
        if (insert.size() > room) insert.resize(room);
    }
    replaceSelection(insert);
}

void SpinEdit::userBackspace() {
    if (selectionLength_ > 0) {
        replaceSelection({});
        return;
    }
    if (selectionStart_ == 0) return;
    std::string shorter = text_;
    shorter.erase(static_cast<std::size_t>(selectionStart_ - 1), 1);
    changeText(std::move(shorter), selectionStart_ - 1);
}

void SpinEdit::userDelete() {
    if (selectionLength_ > 0) {
        replaceSelection({});
        return;
    }
    if (selectionStart_ >= static_cast<int>(text_.size())) return;
    std::string shorter = text_;
    shorter.erase(static_cast<std::size_t>(selectionStart_), 1);
    changeText(std::move(shorter), selectionStart_);
}

void SpinEdit::userStepUp() { setValue(saturated(std::int64_t{value()} + increment_)); }

void SpinEdit::userStepDown() { setValue(saturated(std::int64_t{value()} - increment_)); }

void SpinEdit::userKey(Key key) {
    switch (key) {
    case Key::Up: userStepUp(); break;
    case Key::Down: userStepDown(); break;
    case Key::Backspace: userBackspace(); break;
    case Key::Delete: userDelete(); break;
    default: break;
    }
}

void SpinEdit::userLeave() {
    const int current = value();
    if (limited(current, minValue_, maxValue_) != current) setValue(current);
}

void SpinEdit::replaceSelection(const std::string& insert) {
    const auto start = static_cast<std::size_t>(selectionStart_);
    const auto length = static_cast<std::size_t>(selectionLength_);
    std::string replaced = text_.substr(0, start) + insert + text_.substr(start + length);
    changeText(std::move(replaced), selectionStart_ + static_cast<int>(insert.size()));
}

void SpinEdit::changeText(std::string text, int caret) {
    const bool textChanged = text != text_;
    const bool selectionChanged = caret != selectionStart_ || selectionLength_ != 0;
    text_ = std::move(text);
    selectionStart_ = caret;
    selectionLength_ = 0;
    if (textChanged) notify(ControlProperty::Text);
    if (selectionChanged) notify(ControlProperty::Selection);
    // Last, because the handler may set the text again (the scroll bar coupling does).
    if (textChanged && OnChange) OnChange(*this);
}

} // namespace velmora
