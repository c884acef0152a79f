#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// How a settings file's text is stored, told by its byte-order mark as Windows' own profile
// functions tell it: UTF-8 with a mark (as some editors save), UTF-16 in either byte order, or
// plain bytes in the file's own code page, which the program never converts.
enum class TextEncoding { Plain, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };

struct DecodedText {
    std::string text; // without the mark; UTF-16 brought to UTF-8
    TextEncoding encoding = TextEncoding::Plain;
};

// The file's text and how it was stored. UTF-16 that is not valid (a lone surrogate) is carried
// through UTF-8 as the code unit it is, so encodeText gives back the very same units; an odd
// last byte (a file cut short) is dropped.
[[nodiscard]] DecodedText decodeText(std::span<const std::uint8_t> bytes);

// The bytes of text stored as encoding, its mark first: what decodeText read, written back.
[[nodiscard]] std::vector<std::uint8_t> encodeText(std::string_view text, TextEncoding encoding);

// At most how many bytes the file takes for each byte of decoded text (UTF-16 takes two for an
// ASCII character), so a writer can keep the file within a size.
[[nodiscard]] std::size_t storedBytesPerTextByte(TextEncoding encoding);

} // namespace velmora
