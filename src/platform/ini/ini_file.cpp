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

KeyPlace findKey(const std::vector<std::string_view>& lines, std::string_view section, std::string_view key) {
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

std::string_view upToLineBreak(std::string_view text) { return text.substr(0, text.find_first_of("\r\n")); }

// Far more than six settings of at most 2047 characters each can take. Reading stops here, so a
// file of any size costs no more memory than this; and a rewrite keeps the file within it (see
// keptWithinLimit), so whatever the program wrote it reads back whole and can write again.
constexpr std::uint64_t kMaxSettingsFileBytes = std::uint64_t{1} << 20;

std::string readFileOrEmpty(const std::string& path) {
    try {
        const std::vector<std::uint8_t> bytes = readFileUpTo(path, kMaxSettingsFileBytes);
        return {bytes.begin(), bytes.end()};
    } catch (const PlatformError&) {
        return {};
    }
}

// The current content for a rewrite: empty when the file does not exist yet, and when a device
// or FIFO stands in its place (it holds no settings; the write goes to it where it is). Of a file
// larger than the limit, the whole lines within it, as much as a read sees. Anything else that
// stops the file from being read (a directory in its place, a file without read access) throws,
// because rewriting would then lose what it holds.
std::string contentToRewrite(const std::string& path) {
    const PathKind kind = pathKind(path);
    if (kind == PathKind::Missing || kind == PathKind::Other) return {};
    const std::vector<std::uint8_t> bytes = readFileUpTo(path, kMaxSettingsFileBytes + 1);
    std::string content(bytes.begin(), bytes.end());
    if (content.size() > kMaxSettingsFileBytes)
        content.resize(content.rfind('\n', kMaxSettingsFileBytes - 1) + 1);
    return content;
}

// The file's lines with the key set, and which of them sets it.
struct RewrittenLines {
    std::vector<std::string_view> lines;
    std::size_t keyLine = 0;
};

RewrittenLines withKeySet(std::string_view content, std::string_view section, const std::string& keyLine,
                          const std::string& sectionLine, std::string_view key) {
    RewrittenLines result{splitLines(content), 0};
    std::vector<std::string_view>& lines = result.lines;
    const KeyPlace place = findKey(lines, section, key);
    if (place.keyLine) {
        result.keyLine = *place.keyLine;
        lines[result.keyLine] = keyLine;
    } else if (place.insertAfter) {
        result.keyLine = *place.insertAfter + 1;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(result.keyLine), keyLine);
    } else {
        lines.push_back(sectionLine);
        lines.push_back(keyLine);
        result.keyLine = lines.size() - 1;
    }
    return result;
}

// Every line end is written as CR LF, so a file of LF lines grows when rewritten: up to twice its
// size for a file of empty lines. Should the result pass the read limit, whole lines are dropped
// from the end, least needed first: lines outside the sections of the key's name, then those
// sections' other lines, then their other keys; the key just set and its section's header always
// stay. What a read would have seen of the file stays as far as the limit allows.
std::vector<std::string_view> keptWithinLimit(const RewrittenLines& rewritten, std::string_view section) {
    const std::vector<std::string_view>& lines = rewritten.lines;
    enum Need { Outside, SectionLine, SectionKey, Kept };
    std::vector<Need> need(lines.size(), Outside);
    std::uint64_t size = 0;
    bool inSection = false;
    std::size_t header = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        size += lines[i].size() + 2;
        if (const auto name = sectionName(lines[i])) {
            inSection = equalsIgnoringCase(*name, section);
            if (inSection && i < rewritten.keyLine) header = i;
            need[i] = inSection ? SectionKey : Outside;
        } else if (inSection) {
            need[i] = keyValue(lines[i]) ? SectionKey : SectionLine;
        }
    }
    need[rewritten.keyLine] = Kept;
    need[header] = need[header] == SectionKey ? Kept : need[header];

    std::vector<bool> dropped(lines.size(), false);
    for (const Need level : {Outside, SectionLine, SectionKey})
        for (std::size_t i = lines.size(); i-- > 0 && size > kMaxSettingsFileBytes;) {
            if (need[i] != level) continue;
            dropped[i] = true;
            size -= lines[i].size() + 2;
        }
    std::vector<std::string_view> kept;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!dropped[i]) kept.push_back(lines[i]);
    return kept;
}

std::string withLineEnds(const std::vector<std::string_view>& lines) {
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
        const std::string_view sectionText = upToLineBreak(section);
        const std::string_view keyName = upToLineBreak(key);
        const std::string keyLine = std::string(keyName) + "=" + std::string(upToLineBreak(value));
        const std::string sectionLine = "[" + std::string(sectionText) + "]";
        const std::string old = contentToRewrite(path_);
        const std::string content = withLineEnds(
            keptWithinLimit(withKeySet(old, sectionText, keyLine, sectionLine, keyName), sectionText));
        writeFileSafely(path_, {reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
    } catch (const PlatformError&) {
        throw PlatformError::unableToWriteIni(displayName_);
    }
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

} // namespace velmora
