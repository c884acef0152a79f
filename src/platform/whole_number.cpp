#include "platform/whole_number.h"

#include <limits>

namespace velmora {
namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length of the hexadecimal prefix at the start of text, or 0 when there is none.
std::size_t hexPrefixLength(std::string_view text) {
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) return 1;
    if (text.starts_with("0x") || text.starts_with("0X")) return 2;
    return 0;
}

std::optional<std::int32_t> parseHex(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t accumulated = 0;
    for (const char c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0) return std::nullopt;
        accumulated = accumulated * 16 + static_cast<std::uint64_t>(digit);
        if (accumulated > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    // All 32 bits are taken as they stand, so 80000000 and above read as negative numbers.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(accumulated));
}

std::optional<std::int32_t> parseDecimal(std::string_view text) {
    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // One more than INT_MAX is allowed while accumulating, for INT_MIN.
    const std::int64_t limit = std::int64_t{std::numeric_limits<int>::max()} + (negative ? 1 : 0);
    std::int64_t accumulated = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        accumulated = accumulated * 10 + (c - '0');
        if (accumulated > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -accumulated : accumulated);
}

} // namespace

std::optional<std::int32_t> parseWholeNumber(std::string_view text) {
    const std::size_t firstNonBlank = text.find_first_not_of(' ');
    if (firstNonBlank == std::string_view::npos) return std::nullopt;
    text.remove_prefix(firstNonBlank);
    if (const std::size_t prefix = hexPrefixLength(text); prefix > 0) return parseHex(text.substr(prefix));
    return parseDecimal(text);
}

} // namespace velmora
