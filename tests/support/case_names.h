#pragma once

// Readable names for the cases of parameterised suites, so a run names each case by what it
// holds rather than by its index or its parameter's bytes. GoogleTest takes only letters,
// digits and underscores.

#include "platform/graphics/bitmap.h"

#include <cctype>
#include <string>
#include <string_view>

namespace velmora::testing {

// The description with signs spelled out and every other character that is neither letter nor
// digit (blanks among them) written as an underscore; "Empty" for an empty one.
inline std::string caseNameFor(std::string_view description) {
    std::string name;
    for (const char c : description) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) name += c;
        else if (c == '-') name += "minus";
        else if (c == '+') name += "plus";
        else if (c == '$') name += "dollar";
        else name += '_';
    }
    return name.empty() ? "Empty" : name;
}

inline std::string pixelFormatName(PixelFormat format) {
    return "Bits" + std::to_string(format == PixelFormat::pf15bit ? 15 : bitsPerPixel(format));
}

} // namespace velmora::testing
