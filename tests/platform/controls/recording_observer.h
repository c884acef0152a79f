#pragma once

#include "platform/controls/control.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace velmora::testing {

// Remembers every notification a control sends, in order.
class RecordingObserver : public ControlObserver {
public:
    void controlChanged(Control& control, ControlProperty property) override {
        seen.emplace_back(&control, property);
    }

    [[nodiscard]] long count(ControlProperty property) const {
        return std::count_if(seen.begin(), seen.end(),
                             [&](const auto& entry) { return entry.second == property; });
    }

    std::vector<std::pair<Control*, ControlProperty>> seen;
};

} // namespace velmora::testing
