#include "cli/printable_text.h"

#include <cstdint>

namespace velmora::cli {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void appendEscape(std::string& out, std::uint8_t byte) {
    switch (byte) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default:
        out += "\\x";
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0xF];
    }
}

bool isControl(std::uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

// The second byte of a C1 control after its lead byte 0xC2.
bool isC1Tail(std::uint8_t byte) { return byte >= 0x80 && byte <= 0x9F; }

} // namespace

std::string printableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (isControl(byte)) {
            appendEscape(out, byte);
        } else if (byte == 0xC2 && i + 1 < text.size() && isC1Tail(static_cast<std::uint8_t>(text[i + 1]))) {
            appendEscape(out, byte);
            appendEscape(out, static_cast<std::uint8_t>(text[++i]));
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace velmora::cli
