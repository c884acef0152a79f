#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// An INI file reached by name only: every call reads the file anew and every write replaces it
// as a whole, so the file is never held open and nothing of it is cached between calls.
//
// Look-up follows the private-profile rules: section and key names match regardless of ASCII
// letter case, blanks (spaces and tabs) around a section name, a key and a value are dropped,
// and the first line that matches wins. A section header is a line whose first non-blank
// character is "[" and that holds a "]" after it; a key line is any other line with a "=".
// Values are bytes in the file's own code page and are never converted, except in a file that
// begins with a byte-order mark, which Windows' profile functions read as Unicode: UTF-8 with a
// mark is read past the mark, UTF-16 (either byte order) as UTF-8, and a rewrite stores the
// file again as it found it, mark and encoding kept.
class IniFile {
public:
    // The longest value a read returns; longer values are cut.
    static constexpr std::size_t kMaxValueLength = 2047;

    // path is where the file lives; displayName is how messages name it.
    IniFile(std::string path, std::string displayName);

    [[nodiscard]] const std::string& path() const { return path_; }

    // The key's value, or defaultValue when the file, the section or the key is missing.
    // Reading never fails: a file that cannot be read counts as missing, and so does anything
    // that is not a regular file (a FIFO is never waited on).
    [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                         std::string_view defaultValue) const;
    // The key's value read by parseWholeNumber, or defaultValue when it is missing or no integer.
    [[nodiscard]] std::int32_t ReadInteger(std::string_view section, std::string_view key,
                                           std::int32_t defaultValue) const;

    // Sets the key to the value. The key's line is replaced where it stands (with the key spelt
    // as given); a missing key is added after the last key line of the first section of that
    // name, a missing section at the end of the file, and every other line is kept as it is.
    // Every line end is written as CR LF. The file and its folder are created when missing.
    // Reads see the first MiB of the file, and a rewrite keeps the file within that MiB, so the
    // program always reads back whole what it wrote: of a file that CR LF would make larger (or
    // one that was larger), whole lines are dropped from the end, those outside the section
    // first, the key just set and its section's header never.
    // A value (or key) is written up to its first line break, the one thing a line cannot hold.
    // The file is written as writeFileSafely writes every file: links followed, the file's
    // permissions, owner and hard links kept, and on failure the old content as it was. A device
    // or FIFO in the file's place holds no settings: the new file goes to it as it is.
    // Throws PlatformError "Unable to write to <displayName>" on failure (a read-only file too).
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Writes the integer as decimal text: an optional "-" and the digits, nothing else.
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

    struct Entry {
        std::string_view key;
        std::string value;
    };
    // Sets every key of the section to its value, in order, as WriteString sets one, in one
    // rewrite of the file: one read, one write, one flush to the disk. Where the system has
    // advisory locks (flock on Linux, LockFileEx on Windows) the rewrite holds one on the file,
    // so two programs writing at once leave all the keys of one of them, never a mix.
    void WriteEntries(std::string_view section, std::span<const Entry> entries);

private:
    std::string path_;
    std::string displayName_;
};

} // namespace velmora
