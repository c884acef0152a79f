#include "platform/ini/ini_file.h"

#include "platform/ascii_case.h"
#include "platform/ini/text_encoding.h"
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
            inMatchingSection = equalIgnoringAsciiCase(*name, section);
            inFirstMatchingSection = inMatchingSection && !place.insertAfter;
            if (inFirstMatchingSection) place.insertAfter = i;
            continue;
        }
        if (!inMatchingSection) continue;
        const auto entry = keyValue(lines[i]);
        if (!entry) continue;
        if (equalIgnoringAsciiCase(entry->key, key)) {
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
        return decodeText(readFileUpTo(path, kMaxSettingsFileBytes)).text;
    } catch (const PlatformError&) {
        return {};
    }
}

// The current content for a rewrite: empty when the file does not exist yet, and when a device
// or FIFO stands in its place (it holds no settings; the write goes to it where it is). Of a file
// larger than the limit, the whole lines within it, as much as a read sees. Anything else that
// stops the file from being read (a directory in its place, a file without read access) throws,
// because rewriting would then lose what it holds.
DecodedText contentToRewrite(const std::string& path) {
    const PathKind kind = pathKind(path);
    if (kind == PathKind::Missing || kind == PathKind::Other) return {};
    std::vector<std::uint8_t> bytes = readFileUpTo(path, kMaxSettingsFileBytes + 1);
    const bool tooLong = bytes.size() > kMaxSettingsFileBytes;
    if (tooLong) bytes.resize(kMaxSettingsFileBytes);
    DecodedText content = decodeText(bytes);
    if (tooLong) content.text.resize(content.text.rfind('\n') + 1);
    return content;
}

// Where each key of the section is set: the first line that sets it.
std::vector<std::size_t> keyLinesOf(const std::vector<std::string_view>& lines, std::string_view section,
                                    std::span<const IniFile::Entry> entries) {
    std::vector<std::size_t> keyLines;
    for (const IniFile::Entry& entry : entries)
        if (const auto place = findKey(lines, section, upToLineBreak(entry.key)).keyLine)
            keyLines.push_back(*place);
    return keyLines;
}

// The lines with the key set: its line replaced where it stands, else added after the section's
// last key, else added with a new section at the end.
void setKey(std::vector<std::string_view>& lines, std::string_view section, std::string_view keyLine,
            std::string_view sectionLine, std::string_view key) {
    const KeyPlace place = findKey(lines, section, key);
    if (place.keyLine) {
        lines[*place.keyLine] = keyLine;
    } else if (place.insertAfter) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*place.insertAfter + 1), keyLine);
    } else {
        lines.push_back(sectionLine);
        lines.push_back(keyLine);
    }
}

// Every line end is written as CR LF, so a file of LF lines grows when rewritten: up to twice its
// size for a file of empty lines (and twice again when it is stored as UTF-16). Should the result
// pass maxBytes, whole lines are dropped from the end, least needed first: lines outside the
// sections of the keys' name, then those sections' other lines, then their other keys; the keys
// just set and their section's header always stay. What a read would have seen of the file stays
// as far as the limit allows.
std::vector<std::string_view> keptWithinLimit(const std::vector<std::string_view>& lines,
                                              const std::vector<std::size_t>& keyLines,
                                              std::string_view section, std::uint64_t maxBytes) {
    enum Need { Outside, SectionLine, SectionKey, Kept };
    std::vector<Need> need(lines.size(), Outside);
    std::vector<std::size_t> headerOf(lines.size(), 0);
    std::uint64_t size = 0;
    bool inSection = false;
    std::size_t header = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        size += lines[i].size() + 2;
        if (const auto name = sectionName(lines[i])) {
            inSection = equalIgnoringAsciiCase(*name, section);
            if (inSection) header = i;
            need[i] = inSection ? SectionKey : Outside;
        } else if (inSection) {
            need[i] = keyValue(lines[i]) ? SectionKey : SectionLine;
        }
        headerOf[i] = header;
    }
    for (const std::size_t keyLine : keyLines) {
        need[keyLine] = Kept;
        if (need[headerOf[keyLine]] == SectionKey) need[headerOf[keyLine]] = Kept;
    }

    std::vector<bool> dropped(lines.size(), false);
    for (const Need level : {Outside, SectionLine, SectionKey})
        for (std::size_t i = lines.size(); i-- > 0 && size > maxBytes;) {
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

// How much decoded text the file may hold so that, stored in its encoding, a read still sees
// all of it.
std::uint64_t textLimitFor(TextEncoding encoding) {
    const std::uint64_t markBytes = encoding == TextEncoding::Plain ? 0 : 3;
    return (kMaxSettingsFileBytes - markBytes) / storedBytesPerTextByte(encoding);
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
    const Entry entry{key, std::string(value)};
    WriteEntries(section, std::span(&entry, 1));
}

void IniFile::WriteEntries(std::string_view section, std::span<const Entry> entries) {
    try {
        createFolderOf(path_);
        // Held from the read to the write, so that two programs saving at once each save all
        // their keys, one after the other, never a mix of both.
        const FileLock lock(path_);
        const std::string_view sectionText = upToLineBreak(section);
        const std::string sectionLine = "[" + std::string(sectionText) + "]";
        std::vector<std::string> keyLines;
        keyLines.reserve(entries.size());
        for (const Entry& entry : entries)
            keyLines.push_back(std::string(upToLineBreak(entry.key)) + "=" +
                               std::string(upToLineBreak(entry.value)));

        const DecodedText old = contentToRewrite(path_);
        std::vector<std::string_view> lines = splitLines(old.text);
        for (std::size_t i = 0; i < entries.size(); ++i)
            setKey(lines, sectionText, keyLines[i], sectionLine, upToLineBreak(entries[i].key));
        const std::string content = withLineEnds(keptWithinLimit(
            lines, keyLinesOf(lines, sectionText, entries), sectionText, textLimitFor(old.encoding)));
        writeFileSafely(path_, encodeText(content, old.encoding));
    } catch (const PlatformError&) {
        throw PlatformError::unableToWriteIni(displayName_);
    }
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

} // namespace velmora
