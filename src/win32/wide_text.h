#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Text is UTF-8 inside the program and UTF-16 at every Windows call; these two functions are
// the only place where it changes form. A byte sequence that is not UTF-8 (a Linux file name,
// say) becomes the replacement character rather than being dropped.
[[nodiscard]] std::wstring wideText(std::string_view utf8);
[[nodiscard]] std::string utf8Text(std::wstring_view wide);

} // namespace velmora
