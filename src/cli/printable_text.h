#pragma once

#include <string>
#include <string_view>

namespace velmora::cli {

// The text with every control character written as an escape ("\n", "\r", "\t", else "\xNN"),
// so that a file name cannot split a progress line or send commands to the terminal: the C0
// controls, DEL, and the C1 controls in their UTF-8 form (U+0080 to U+009F, which a terminal
// may read as the start of an escape sequence). Every other byte passes unchanged.
[[nodiscard]] std::string printableText(std::string_view text);

} // namespace velmora::cli
