#include "platform/system/wine_registry_posix.h"

#include "platform/ascii_case.h"
#include "platform/utf8.h"
#include <algorithm>
#include <cstdint>
#include <vector>

namespace velmora {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// UTF-16 code units, as Wine's "\x" escapes give them, joined into UTF-8; the file's other
// characters are UTF-8 already and pass through as bytes.
class Unescaped {
public:
    void byte(char c) {
        flushUnit();
        text_ += c;
    }
    void unit(std::uint16_t u) {
        if (u >= 0xD800 && u < 0xDC00) {
            flushUnit();
            highSurrogate_ = u;
            return;
        }
        if (u >= 0xDC00 && u < 0xE000 && highSurrogate_) {
            appendUtf8(text_, 0x10000 + ((char32_t(*highSurrogate_) - 0xD800) << 10) + (u - 0xDC00));
            highSurrogate_.reset();
            return;
        }
        flushUnit();
        appendUtf8(text_, u);
    }
    std::string take() {
        flushUnit();
        return std::move(text_);
    }

private:
    void flushUnit() {
        if (highSurrogate_) appendUtf8(text_, 0xFFFD);
        highSurrogate_.reset();
    }
    std::string text_;
    std::optional<std::uint16_t> highSurrogate_;
};

// Reads an escaped string from line at pos up to the unescaped character end, leaving pos just
// past it; nothing when the line ends first.
std::optional<std::string> readEscaped(std::string_view line, std::size_t& pos, char end) {
    Unescaped out;
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == end) return out.take();
        if (c != '\\' || pos == line.size()) {
            out.byte(c);
            continue;
        }
        const char escaped = line[pos++];
        switch (escaped) {
        case 'n': out.byte('\n'); break;
        case 'r': out.byte('\r'); break;
        case 't': out.byte('\t'); break;
        case '0': out.byte('\0'); break;
        case 'x': {
            std::uint16_t unit = 0;
            int digits = 0;
            for (; digits < 4 && pos < line.size() && hexDigit(line[pos]) >= 0; ++digits)
                unit = static_cast<std::uint16_t>(unit << 4 | hexDigit(line[pos++]));
            if (digits == 0)
                out.byte('x');
            else
                out.unit(unit);
            break;
        }
        default: out.byte(escaped); // "\\", "\"", "\[", "\]" and any other stand for themselves
        }
    }
    return std::nullopt;
}

// The key named by a "[Key\\Path] stamp" line.
std::optional<std::string> keyOfLine(std::string_view line) {
    if (!line.starts_with('[')) return std::nullopt;
    std::size_t pos = 1;
    return readEscaped(line, pos, ']');
}

// The text of a "\"Name\"=\"text\"" or "\"Name\"=str(2):\"text\"" line when its name is
// valueName ("@" for the key's default value).
std::optional<std::string> textOfValueLine(std::string_view line, std::string_view valueName) {
    std::size_t pos = 0;
    std::optional<std::string> name;
    if (line.starts_with('@')) {
        name = "@";
        pos = 1;
    } else if (line.starts_with('"')) {
        pos = 1;
        name = readEscaped(line, pos, '"');
    }
    if (!name || !equalIgnoringAsciiCase(*name, valueName)) return std::nullopt;
    std::string_view rest = line.substr(pos);
    if (!rest.starts_with('=')) return std::nullopt;
    rest.remove_prefix(1);
    if (rest.starts_with("str(2):")) rest.remove_prefix(7);
    if (!rest.starts_with('"')) return std::nullopt;
    std::size_t textPos = 1;
    return readEscaped(rest, textPos, '"');
}

} // namespace

std::optional<std::string> wineRegistryText(std::string_view fileText, std::string_view keyPath,
                                            std::string_view valueName) {
    bool inKey = false;
    std::size_t start = 0;
    while (start < fileText.size()) {
        std::size_t end = fileText.find('\n', start);
        if (end == std::string_view::npos) end = fileText.size();
        std::string_view line = fileText.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        start = end + 1;

        if (line.starts_with('[')) {
            const auto key = keyOfLine(line);
            inKey = key && equalIgnoringAsciiCase(*key, keyPath);
        } else if (inKey) {
            if (auto text = textOfValueLine(line, valueName)) return text;
        }
    }
    return std::nullopt;
}

} // namespace velmora
