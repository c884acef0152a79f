#pragma once

// Readable names for the cases of parameterised suites, so a run names each case by what it
// holds rather than by its index or its parameter's bytes. GoogleTest takes only letters,
// digits and underscores.

#include "platform/graphics/bitmap.h"

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

namespace velmora::testing {

// The description with signs spelled out and every other character that is neither letter nor
// digit (blanks among them) written as an underscore; "Empty" for an empty one.
inline std::string caseNameFor(std::string_view description) {
    std::string name;
    for (const char c : description) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0)
            name += c;
        else if (c == '-')
            name += "minus";
        else if (c == '+')
            name += "plus";
        else if (c == '$')
            name += "dollar";
        else
            name += '_';
    }
    return name.empty() ? "Empty" : name;
}

inline std::string pixelFormatName(PixelFormat format) {
    return "Bits" + std::to_string(format == PixelFormat::pf15bit ? 15 : bitsPerPixel(format));
}

// How GoogleTest prints a parameterised case in --gtest_list_tests and in failures: by its
// name, never as bytes. It finds PrintTo by argument-dependent lookup in the namespace of the
// case's type, so a test file brings this one in with `using velmora::testing::PrintTo;` beside
// its case types. A case names itself by the first text it has of these: its description, its
// name, its text, its settings line.
template <typename Case>
concept LabelledCase = requires(const Case& c) {
    std::string_view(c.description);
}
|| requires(const Case& c) { std::string_view(c.name); }
|| requires(const Case& c) { std::string_view(c.text); }
|| requires(const Case& c) { std::string_view(c.line); };

template <LabelledCase Case> std::string_view caseLabel(const Case& c) {
    if constexpr (requires { std::string_view(c.description); })
        return c.description;
    else if constexpr (requires { std::string_view(c.name); })
        return c.name;
    else if constexpr (requires { std::string_view(c.text); })
        return c.text;
    else
        return c.line;
}

template <LabelledCase Case> void PrintTo(const Case& c, std::ostream* out) {
    *out << caseNameFor(caseLabel(c));
}

} // namespace velmora::testing

namespace velmora {

// Pixel formats as parameters print by name as well; found through the format's own namespace.
inline void PrintTo(PixelFormat format, std::ostream* out) { *out << testing::pixelFormatName(format); }

} // namespace velmora
