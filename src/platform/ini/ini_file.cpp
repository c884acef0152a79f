#include "platform/ini/ini_file.h"

#include "platform/platform_error.h"
#include "platform/system/file_system.h"
#include "platform/whole_number.h"

#include <algorithm>
#include <vector>

namespace velmora {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// The lines of the file without their line ends. Lines end at LF, and a CR just before it
// belongs to the line end, so files written with either convention read the same.
std::vector<std::string_view> splitLines(std::string_view content) {
    std::vector<std::string_view> lines;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
    }
    return lines;
}

std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimBlanks(line);
    if (!line.starts_with('[')) return std::nullopt;
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos) return std::nullopt;
    return trimBlanks(line.substr(1, close - 1));
}

struct KeyValue {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyValue> keyValue(std::string_view line) {
    if (sectionName(line)) return std::nullopt;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return KeyValue{trimBlanks(line.substr(0, equals)), trimBlanks(line.substr(equals + 1))};
}

// Where a key stands in the file, or where it would go.
struct KeyPlace {
    // The first line that sets the key.
    std::optional<std::size_t> keyLine;
    // Where a missing key goes: after the last key line of the first section of that name, or
    // after its header when it has no keys.
    std::optional<std::size_t> insertAfter;
};

KeyPlace findKey(const std::vector<std::string_view>& lines, std::string_view section,
                 std::string_view key) {
    KeyPlace place;
    bool inMatchingSection = false;
    bool inFirstMatchingSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            inMatchingSection = equalsIgnoringCase(*name, section);
            inFirstMatchingSection = inMatchingSection && !place.insertAfter;
            if (inFirstMatchingSection) place.insertAfter = i;
            continue;
        }
        if (!inMatchingSection) continue;
        const auto entry = keyValue(lines[i]);
        if (!entry) continue;
        if (equalsIgnoringCase(entry->key, key)) {
            place.keyLine = i;
            return place;
        }
        if (inFirstMatchingSection) place.insertAfter = i;
    }
    return place;
}

std::string_view upToLineBreak(std::string_view text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

// Far more than six settings of at most 2047 characters each can take; a larger file is not one
// this program wrote, and reading it whole would let it cost any amount of memory.
constexpr std::uint64_t kMaxSettingsFileBytes = std::uint64_t{1} << 20;

std::string readFileOrEmpty(const std::string& path) {
    try {
        const std::vector<std::uint8_t> bytes = readFileUpTo(path, kMaxSettingsFileBytes);
        return {bytes.begin(), bytes.end()};
    } catch (const PlatformError&) {
        return {};
    }
}

// The current content for a rewrite: empty when the file does not exist yet. Anything else
// that stops the file from being read whole (a directory in its place, a file without read
// access, one too large to be ours) throws, because rewriting would then lose what it holds.
std::string contentToRewrite(const std::string& path) {
    if (pathKind(path) == PathKind::Missing) return {};
    const std::vector<std::uint8_t> bytes = readFileUpTo(path, kMaxSettingsFileBytes + 1);
    if (bytes.size() > kMaxSettingsFileBytes) throw PlatformError::cannotOpenFile(path);
    return {bytes.begin(), bytes.end()};
}

std::string withKeySet(std::string_view content, std::string_view section, std::string_view key,
                       std::string_view value) {
    std::vector<std::string_view> lines = splitLines(content);
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    const std::string sectionLine = "[" + std::string(section) + "]";
    const KeyPlace place = findKey(lines, section, key);
    if (place.keyLine) {
        lines[*place.keyLine] = keyLine;
    } else if (place.insertAfter) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*place.insertAfter + 1), keyLine);
    } else {
        lines.push_back(sectionLine);
        lines.push_back(keyLine);
    }

    std::string result;
    for (const std::string_view line : lines) {
        result += line;
        result += "\r\n";
    }
    return result;
}

} // namespace

IniFile::IniFile(std::string path, std::string displayName)
    : path_(std::move(path)), displayName_(std::move(displayName)) {}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const std::string content = readFileOrEmpty(path_);
    const std::vector<std::string_view> lines = splitLines(content);
    const KeyPlace place = findKey(lines, section, key);
    if (!place.keyLine) return std::string(defaultValue);
    return std::string(keyValue(lines[*place.keyLine])->value.substr(0, kMaxValueLength));
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    return parseWholeNumber(ReadString(section, key, "")).value_or(defaultValue);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    try {
        createFolderOf(path_);
        const std::string content = withKeySet(contentToRewrite(path_), upToLineBreak(section),
                                               upToLineBreak(key), upToLineBreak(value));
        writeFileSafely(path_, {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
    } catch (const PlatformError&) {
        throw PlatformError::unableToWriteIni(displayName_);
    }
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

} // namespace velmora
