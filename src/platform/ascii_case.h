#pragma once

#include <algorithm>
#include <string_view>

namespace velmora {

// Letter case folded for the ASCII letters alone, as Windows' profile functions, its registry
// and its file system compare the names the program looks for (sections and keys, registry
// paths, "UIRES"): the names are ASCII, and no other byte of a UTF-8 name is changed.
[[nodiscard]] constexpr char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

[[nodiscard]] constexpr bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

} // namespace velmora
