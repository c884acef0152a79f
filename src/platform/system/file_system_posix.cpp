#include "platform/system/file_system.h"

#include "platform/platform_error.h"
#include "platform/system/file_descriptor_posix.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

using posix::FileDescriptor;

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

std::string nullDeviceName() { return "/dev/null"; }

std::string joinPath(const std::string& folder, const std::string& name) { return folder + "/" + name; }

} // namespace velmora
