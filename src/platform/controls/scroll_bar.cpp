#include "platform/controls/scroll_bar.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {

void ScrollBar::setRange(int min, int max) {
    if (min > max) throw std::invalid_argument("scroll bar '" + name() + "': min above max");
    if (min == min_ && max == max_) return;
    min_ = min;
    max_ = max;
    const int clamped = std::clamp(position_, min_, max_);
    if (clamped != position_)
        setPosition(clamped);
    else
        // The view shows range and position together, so a new range is reported as a
        // position change even where the position itself stays.
        notify(ControlProperty::Position);
}

void ScrollBar::setPosition(int position) {
    const int clamped = std::clamp(position, min_, max_);
    if (clamped == position_) return;
    position_ = clamped;
    notify(ControlProperty::Position);
    if (OnChange) OnChange(*this);
}

void ScrollBar::userKey(Key key) {
    switch (key) {
    case Key::Left:
    case Key::Up: userLineLeft(); break;
    case Key::Right:
    case Key::Down: userLineRight(); break;
    case Key::PageUp: userPageLeft(); break;
    case Key::PageDown: userPageRight(); break;
    case Key::Home: userHome(); break;
    case Key::End: userEnd(); break;
    default: break;
    }
}

} // namespace velmora
