#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// Text read as a whole number, the rule of both the spin edits and the settings file: after
// any leading blanks, either decimal digits with an optional "+" or "-" within the signed 32-bit
// range, or hexadecimal digits of either case after "$", "x", "X", "0x" or "0X" that fit in
// 32 bits (from 80000000 up they read as negative numbers). Nothing may follow the digits.
// Anything else is no whole number.
[[nodiscard]] std::optional<std::int32_t> parseWholeNumber(std::string_view text);

} // namespace velmora
