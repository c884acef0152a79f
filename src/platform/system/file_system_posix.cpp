#include "platform/system/file_system.h"

#include "platform/platform_error.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

// Closes a descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }

    bool close() {
        if (fd_ < 0) return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// New files get the usual permissions (0666 less the umask), not mkstemp's private 0600.
mode_t permissionsForNewFile() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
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

std::vector<std::uint8_t> readFileUpTo(const std::string& fileName, std::uint64_t maxBytes) {
    FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) throw PlatformError::cannotOpenFile(fileName);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || S_ISDIR(status.st_mode))
        throw PlatformError::cannotOpenFile(fileName);

    std::vector<std::uint8_t> content;
    if (status.st_size > 0)
        content.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(status.st_size), maxBytes)));
    std::uint8_t chunk[65536];
    while (content.size() < maxBytes) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, maxBytes - content.size()));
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

void writeFileSafely(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    struct stat target {};
    if (::stat(fileName.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
        throw PlatformError::cannotCreateFile(fileName);

    std::string temporaryName = fileName + ".XXXXXX";
    FileDescriptor file(::mkstemp(temporaryName.data()));
    if (!file.valid()) throw PlatformError::cannotCreateFile(fileName);

    const auto discardTemporary = [&] {
        file.close();
        ::unlink(temporaryName.c_str());
    };
    ::fchmod(file.get(), permissionsForNewFile());
    if (!writeAll(file.get(), bytes) || ::fsync(file.get()) != 0 || !file.close()) {
        discardTemporary();
        throw PlatformError::streamWriteError();
    }
    if (::rename(temporaryName.c_str(), fileName.c_str()) != 0) {
        discardTemporary();
        throw PlatformError::cannotCreateFile(fileName);
    }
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
