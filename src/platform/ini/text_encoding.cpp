#include "platform/ini/text_encoding.h"

#include "platform/utf8.h"
#include <array>

namespace velmora {
namespace {

constexpr std::array<std::uint8_t, 3> kUtf8Mark{0xEF, 0xBB, 0xBF};
constexpr std::array<std::uint8_t, 2> kUtf16LittleEndianMark{0xFF, 0xFE};
constexpr std::array<std::uint8_t, 2> kUtf16BigEndianMark{0xFE, 0xFF};

bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> mark) {
    return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

std::string utf8FromUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
    std::string text;
    text.reserve(bytes.size() / 2);
    const auto unitAt = [&](std::size_t i) -> char32_t {
        return bigEndian ? bytes[i] << 8 | bytes[i + 1] : bytes[i + 1] << 8 | bytes[i];
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        if (isHighSurrogate(unit) && i + 3 < bytes.size() && isLowSurrogate(unitAt(i + 2))) {
            appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00));
            i += 2;
        } else {
            appendUtf8(text, unit); // a lone surrogate as its own three bytes
        }
    }
    return text;
}

// The next character of UTF-8 text (a surrogate's three bytes included), or the byte itself
// for a byte that starts none, so that nothing is lost on the way back.
char32_t nextCharacter(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    const std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    if (lead >= 0x80 && length > 1 && at + length <= text.size()) {
        char32_t code = lead & (0x7F >> length);
        bool valid = true;
        for (std::size_t i = 1; i < length && valid; ++i) {
            valid = (byte(i) & 0xC0) == 0x80;
            code = code << 6 | (byte(i) & 0x3F);
        }
        if (valid) {
            at += length;
            return code;
        }
    }
    ++at;
    return lead;
}

void appendUnit(std::vector<std::uint8_t>& bytes, char32_t unit, bool bigEndian) {
    const auto high = static_cast<std::uint8_t>(unit >> 8);
    const auto low = static_cast<std::uint8_t>(unit & 0xFF);
    bytes.push_back(bigEndian ? high : low);
    bytes.push_back(bigEndian ? low : high);
}

std::vector<std::uint8_t> utf16FromUtf8(std::string_view text, bool bigEndian) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 + text.size() * 2);
    appendUnit(bytes, 0xFEFF, bigEndian);
    for (std::size_t at = 0; at < text.size();) {
        const char32_t code = nextCharacter(text, at);
        if (code >= 0x10000) {
            appendUnit(bytes, 0xD800 + ((code - 0x10000) >> 10), bigEndian);
            appendUnit(bytes, 0xDC00 + ((code - 0x10000) & 0x3FF), bigEndian);
        } else {
            appendUnit(bytes, code, bigEndian);
        }
    }
    return bytes;
}

} // namespace

DecodedText decodeText(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, kUtf8Mark))
        return {std::string(bytes.begin() + kUtf8Mark.size(), bytes.end()), TextEncoding::Utf8WithMark};
    if (startsWith(bytes, kUtf16LittleEndianMark))
        return {utf8FromUtf16(bytes.subspan(2), false), TextEncoding::Utf16LittleEndian};
    if (startsWith(bytes, kUtf16BigEndianMark))
        return {utf8FromUtf16(bytes.subspan(2), true), TextEncoding::Utf16BigEndian};
    return {std::string(bytes.begin(), bytes.end()), TextEncoding::Plain};
}

std::vector<std::uint8_t> encodeText(std::string_view text, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf16LittleEndian: return utf16FromUtf8(text, false);
    case TextEncoding::Utf16BigEndian: return utf16FromUtf8(text, true);
    case TextEncoding::Utf8WithMark: {
        std::vector<std::uint8_t> bytes(kUtf8Mark.begin(), kUtf8Mark.end());
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    }
    case TextEncoding::Plain: break;
    }
    return {text.begin(), text.end()};
}

std::size_t storedBytesPerTextByte(TextEncoding encoding) {
    return encoding == TextEncoding::Utf16LittleEndian || encoding == TextEncoding::Utf16BigEndian ? 2 : 1;
}

} // namespace velmora
