#include "platform/system/file_system.h"

#include "platform/platform_error.h"
#include "platform/system/file_descriptor_posix.h"
#include "platform/utf8.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <locale.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <wctype.h>

namespace velmora {

using posix::FileDescriptor;

namespace {

struct Utf8Character {
    char32_t code;
    std::size_t length;
};

// The character whose UTF-8 form starts at text[at], or nothing for a byte that starts none
// (bytes of another encoding, a sequence cut short, an overlong form).
std::optional<Utf8Character> utf8CharacterAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return Utf8Character{lead, 1};
    const std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead >= 0xF5 || at + length > text.size()) return std::nullopt;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        code = code << 6 | (byte(i) & 0x3F);
    }
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < smallest || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return Utf8Character{code, length};
}

} // namespace

PathKind pathKind(const std::string& name) {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Inaccessible;
    if (S_ISREG(status.st_mode)) return PathKind::RegularFile;
    if (S_ISDIR(status.st_mode)) return PathKind::Directory;
    return PathKind::Other;
}

std::optional<std::uint64_t> regularFileSize(const std::string& name) {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

std::optional<FileIdentity> fileIdentity(const std::string& name) {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

std::vector<std::uint8_t> readFileUpTo(const std::string& fileName, std::uint64_t maxBytes) {
    return readFilePart(fileName, 0, maxBytes);
}

std::vector<std::uint8_t> readFilePart(const std::string& fileName, std::uint64_t offset,
                                       std::uint64_t maxBytes) {
    // A device is not even opened: opening one can have effects of its own (a tape rewinds, a
    // modem line drops).
    if (pathKind(fileName) == PathKind::Other) throw PlatformError::cannotOpenFile(fileName);
    // O_NONBLOCK: should a FIFO take the file's place after the look above, opening it returns
    // at once instead of waiting for a writer that may never come; fstat then refuses it.
    FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) throw PlatformError::cannotOpenFile(fileName);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        throw PlatformError::cannotOpenFile(fileName);
    const auto size = static_cast<std::uint64_t>(std::max<off_t>(status.st_size, 0));
    if (offset > 0 && offset >= size) return {};
    if (offset > 0 && ::lseek(file.get(), static_cast<off_t>(offset), SEEK_SET) < 0)
        throw PlatformError::streamReadError();

    std::vector<std::uint8_t> content;
    content.reserve(static_cast<std::size_t>(std::min(size - offset, maxBytes)));
    std::uint8_t chunk[65536];
    while (content.size() < maxBytes) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, maxBytes - content.size()));
        const ssize_t got = ::read(file.get(), chunk, wanted);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw PlatformError::streamReadError();
        }
        if (got == 0) break;
        content.insert(content.end(), chunk, chunk + got);
    }
    return content;
}

void createFolderOf(const std::string& fileName) {
    const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
    if (folder.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw PlatformError::cannotCreateFile(folder.string());
}

FileLock::FileLock(const std::string& fileName) {
    // A rewrite that put a new file in the name's place while this one waited leaves the lock on
    // the old file; a few attempts catch up with any ordinary run of rewrites.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // A device is not even opened (see readFileUpTo); a FIFO is refused by fstat.
        if (pathKind(fileName) == PathKind::Other) return;
        const int fd = ::open(fileName.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) return;
        struct stat opened {};
        int locked = -1;
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode))
            while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
            }
        struct stat named {};
        if (locked == 0 && ::stat(fileName.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino) {
            handle_ = fd;
            return;
        }
        ::close(fd);
        if (locked != 0) return;
    }
}

FileLock::~FileLock() {
    if (held()) ::close(static_cast<int>(handle_)); // closing gives the lock up
}

std::vector<FolderEntry> folderEntries(const std::string& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) throw PlatformError::cannotOpenFolder(folder, std::generic_category().message(errno));

    std::vector<FolderEntry> entries;
    errno = 0;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat status {};
        PathKind kind = PathKind::Other;
        if (::fstatat(::dirfd(listing.get()), name.c_str(), &status, 0) != 0)
            kind = errno == ENOENT ? PathKind::Missing : PathKind::Inaccessible;
        else if (S_ISREG(status.st_mode))
            kind = PathKind::RegularFile;
        else if (S_ISDIR(status.st_mode))
            kind = PathKind::Directory;
        entries.push_back({name, kind});
        errno = 0;
    }
    if (errno != 0) throw PlatformError::cannotOpenFolder(folder, std::generic_category().message(errno));
    return entries;
}

std::string nameFoldingKey(std::string_view name, NameFolding folding) {
    if (folding == NameFolding::Exact) return std::string(name);
    // glibc's own Unicode tables, through a UTF-8 locale made for this alone, so that the
    // program's locale does not matter.
    static const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    std::string key;
    key.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const std::optional<Utf8Character> character = utf8CharacterAt(name, at);
        if (!character || folding == NameFolding::AsciiLetters || unicode == static_cast<locale_t>(nullptr)) {
            const char c = name[at++];
            key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            continue;
        }
        appendUtf8(key, static_cast<char32_t>(::towupper_l(static_cast<wint_t>(character->code), unicode)));
        at += character->length;
    }
    return key;
}

std::string nullDeviceName() { return "/dev/null"; }

std::string joinPath(const std::string& folder, const std::string& name) { return folder + "/" + name; }

} // namespace velmora
