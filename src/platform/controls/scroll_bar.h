#pragma once

#include "platform/controls/control.h"

namespace velmora {

// Keys a control reacts to, as the view reports them.
enum class Key {
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Enter,
    Escape,
    Space,
    Tab,
    Backspace,
    Delete
};

// A horizontal scroll bar. Setting the position clamps it to min..max and fires OnChange at
// once, before the setter returns, only when the clamped value differs from the current one.
class ScrollBar : public Control {
public:
    ScrollBar() : Control("ScrollBar") { setTabStop(true); }

    [[nodiscard]] int min() const { return min_; }
    [[nodiscard]] int max() const { return max_; }
    // Sets the range and pulls the position into it (firing OnChange if it moved).
    void setRange(int min, int max);

    [[nodiscard]] int position() const { return position_; }
    void setPosition(int position);

    [[nodiscard]] int smallChange() const { return smallChange_; }
    void setSmallChange(int change) { smallChange_ = change; }
    [[nodiscard]] int largeChange() const { return largeChange_; }
    void setLargeChange(int change) { largeChange_ = change; }
    [[nodiscard]] int pageSize() const { return pageSize_; }
    void setPageSize(int size) { pageSize_ = size; }

    // User input, through the same setter as the program's changes.
    void userLineLeft() { setPosition(position_ - smallChange_); }  // arrow button, Left/Up key
    void userLineRight() { setPosition(position_ + smallChange_); } // arrow button, Right/Down key
    void userPageLeft() { setPosition(position_ - largeChange_); }  // trough click, Page Up
    void userPageRight() { setPosition(position_ + largeChange_); } // trough click, Page Down
    void userHome() { setPosition(min_); }
    void userEnd() { setPosition(max_); }
    // Each step of a dragged thumb: one change event for every change.
    void userDragThumb(int position) { setPosition(position); }
    // Arrow keys, Page Up/Down, Home and End; other keys are ignored.
    void userKey(Key key);

    NotifyEvent OnChange;

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int smallChange_ = 1;
    int largeChange_ = 1;
    int pageSize_ = 0;
};

} // namespace velmora
