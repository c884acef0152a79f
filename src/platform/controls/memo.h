#pragma once

#include "platform/controls/control.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A multi-line text. In this program memos are read-only, borderless, with a vertical
// scroll bar and word wrap; the user can select and copy but not change the text.
class Memo : public Control {
public:
    Memo() : Control("Memo") { setTabStop(true); }

    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    void setLines(std::vector<std::string> lines);
    // Puts text where the lines hold the placeholder, every time it occurs.
    void fillPlaceholder(std::string_view placeholder, std::string_view text);

    [[nodiscard]] bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    [[nodiscard]] bool bordered() const { return bordered_; }
    void setBordered(bool bordered) { bordered_ = bordered; }
    [[nodiscard]] bool verticalScrollBar() const { return verticalScrollBar_; }
    void setVerticalScrollBar(bool shown) { verticalScrollBar_ = shown; }
    [[nodiscard]] bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap) { wordWrap_ = wrap; }

private:
    std::vector<std::string> lines_;
    bool readOnly_ = false;
    bool bordered_ = true;
    bool verticalScrollBar_ = false;
    bool wordWrap_ = true;
};

// The placeholder in the layouts' texts for the toolkit the running front end is built with:
// the information box says what each program really is.
inline constexpr std::string_view kToolkitPlaceholder = "{toolkit}";
// The placeholder for the program's version (kProgramVersion), one for every window.
inline constexpr std::string_view kVersionPlaceholder = "{version}";

} // namespace velmora
