#include "platform/controls/memo.h"

namespace velmora {

void Memo::setLines(std::vector<std::string> lines) {
    if (lines == lines_) return;
    lines_ = std::move(lines);
    notify(ControlProperty::Lines);
}

} // namespace velmora
