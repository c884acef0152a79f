#pragma once

#include <string>

namespace velmora {

// Appends the UTF-8 form of a code point (up to U+10FFFF) to text. A surrogate's value is
// written as its own three bytes, which is how invalid UTF-16 is carried through UTF-8 text.
void appendUtf8(std::string& text, char32_t code);

} // namespace velmora
