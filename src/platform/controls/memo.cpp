#include "platform/controls/memo.h"

namespace velmora {

void Memo::setLines(std::vector<std::string> lines) {
    if (lines == lines_) return;
    lines_ = std::move(lines);
    notify(ControlProperty::Lines);
}

void Memo::fillPlaceholder(std::string_view placeholder, std::string_view text) {
    if (placeholder.empty()) return;
    std::vector<std::string> filled = lines_;
    for (std::string& line : filled)
        for (auto at = line.find(placeholder); at != std::string::npos;
             at = line.find(placeholder, at + text.size()))
            line.replace(at, placeholder.size(), text);
    setLines(std::move(filled));
}

} // namespace velmora
