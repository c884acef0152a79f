#include "platform/system/file_system.h"

#include "platform/platform_error.h"
#include "platform/system/file_descriptor_posix.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velmora {
namespace {

using posix::FileDescriptor;
using posix::writeAll;
using posix::writeAllAt;

// Symbolic links form chains; the system gives up after 40 of them, and so do we.
constexpr int kMaxLinkHops = 40;

// Before a file is rewritten in place its old content is kept in memory, so that a write failing
// part-way can put it back. Far larger than any picture or settings file; a larger file is
// rewritten without that copy rather than making the save cost any amount of memory.
constexpr off_t kMaxRestorableBytes = off_t{256} << 20;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The name a chain of symbolic links ends at: the file that writing through them must change,
// or, for a dangling link, the file that it names. A name that is no link is its own target.
std::string linkTarget(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        // Not st_size: links under /proc report a size shorter than the name they hold.
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return path;
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : folderOf(path) + "/" + target;
    }
    return path;
}

// New files get the usual permissions (0666 less the umask), not mkstemp's private 0600.
mode_t permissionsForNewFile() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// A file beside the target that holds the new content until it takes the target's place. Its
// name is ten bytes, which fits wherever any file name does, so a target whose own name uses the
// whole of the file system's limit still gets one. It is removed unless it took a target's place.
class TemporaryFile {
public:
    static std::optional<TemporaryFile> createIn(const std::string& folder) {
        std::string name = folder + "/.vmrXXXXXX";
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        return TemporaryFile(fd, std::move(name));
    }

    TemporaryFile(TemporaryFile&& other) noexcept
        : file_(std::move(other.file_)), name_(std::move(other.name_)),
          removeAtEnd_(std::exchange(other.removeAtEnd_, false)) {}
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    ~TemporaryFile() {
        if (removeAtEnd_) ::unlink(name_.c_str());
    }

    // Gives the file the target's owner, group and permission bits; false when the process may
    // not (another user's file, a group the user is not in).
    bool takeIdentityOf(const struct stat& target) {
        // Changing the owner clears the set-user-ID and set-group-ID bits, so the mode comes last.
        return ::fchown(file_.get(), target.st_uid, target.st_gid) == 0 &&
               ::fchmod(file_.get(), target.st_mode & 07777) == 0;
    }
    void setMode(mode_t mode) { ::fchmod(file_.get(), mode); }

    // Writes the bytes and flushes them to the disk: a full disk is found here.
    bool writeAndFlush(std::span<const std::uint8_t> bytes) {
        return writeAll(file_.get(), bytes) && ::fsync(file_.get()) == 0;
    }

    // Puts the file in target's place in one step; false (and the target untouched) on failure.
    bool replace(const std::string& target) {
        if (!file_.close() || ::rename(name_.c_str(), target.c_str()) != 0) return false;
        removeAtEnd_ = false;
        return true;
    }

private:
    TemporaryFile(int fd, std::string name) : file_(fd), name_(std::move(name)) {}

    FileDescriptor file_;
    std::string name_;
    bool removeAtEnd_ = true;
};

// Keeps SIGPIPE, whose default action ends the program, from firing while a pipe is written:
// a reader that goes away then makes the write fail with EPIPE instead.
class BrokenPipeSignalHeld {
public:
    BrokenPipeSignalHeld() {
        sigemptyset(&pipeSignal_);
        sigaddset(&pipeSignal_, SIGPIPE);
        wasPending_ = pending();
        pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previousMask_);
    }
    BrokenPipeSignalHeld(const BrokenPipeSignalHeld&) = delete;
    BrokenPipeSignalHeld& operator=(const BrokenPipeSignalHeld&) = delete;
    ~BrokenPipeSignalHeld() {
        // Take back the signal our own write raised before it can be delivered.
        if (!wasPending_ && pending()) {
            const timespec noWait{};
            sigtimedwait(&pipeSignal_, nullptr, &noWait);
        }
        pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    }

private:
    static bool pending() {
        sigset_t set;
        sigemptyset(&set);
        return sigpending(&set) == 0 && sigismember(&set, SIGPIPE) == 1;
    }

    sigset_t pipeSignal_{};
    sigset_t previousMask_{};
    bool wasPending_ = false;
};

// A character device, a FIFO or a pipe (/dev/null, /dev/stdout): written where it is, and never
// replaced by a file. Opening never waits: a FIFO that nobody reads is refused at once.
void writeToDevice(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    FileDescriptor device(::open(fileName.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!device.valid() || ::fstat(device.get(), &status) != 0 || S_ISREG(status.st_mode) ||
        S_ISDIR(status.st_mode))
        throw PlatformError::cannotCreateFile(fileName);
    // Once open, a slow reader is waited for like any reader of a pipe.
    const int flags = ::fcntl(device.get(), F_GETFL);
    if (flags == -1 || ::fcntl(device.get(), F_SETFL, flags & ~O_NONBLOCK) == -1)
        throw PlatformError::cannotCreateFile(fileName);
    const BrokenPipeSignalHeld signalHeld;
    if (!writeAll(device.get(), bytes) || !device.close()) throw PlatformError::streamWriteError();
}

// A new file, at the name a (possibly dangling) link chain ends at. Until the rename nothing of
// that name exists, so a failure leaves nothing behind.
void createFile(const std::string& fileName, const std::string& path, std::span<const std::uint8_t> bytes) {
    std::optional<TemporaryFile> temporary = TemporaryFile::createIn(folderOf(path));
    if (!temporary) throw PlatformError::cannotCreateFile(fileName);
    temporary->setMode(permissionsForNewFile());
    if (!temporary->writeAndFlush(bytes)) throw PlatformError::streamWriteError();
    if (!temporary->replace(path)) throw PlatformError::cannotCreateFile(fileName);
}

std::optional<std::vector<std::uint8_t>> readWhole(int fd, off_t size) {
    std::vector<std::uint8_t> content(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t got = ::pread(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return content;
}

bool overwrite(int fd, std::span<const std::uint8_t> bytes) {
    return writeAllAt(fd, bytes, 0) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// Rewrites the open file itself, so it keeps its identity whatever the folder allows: hard links,
// owner, group, permission bits and any other attribute stay. Should the write fail part-way (an
// I/O error, another program filling the disk since the temporary file proved there was room),
// the old content, read just before, is put back.
void rewriteInPlace(const std::string& fileName, int fd, bool readable, off_t oldSize,
                    std::span<const std::uint8_t> bytes) {
    std::optional<std::vector<std::uint8_t>> oldContent;
    if (readable && oldSize <= kMaxRestorableBytes) {
        oldContent = readWhole(fd, oldSize);
        if (!oldContent) throw PlatformError::cannotCreateFile(fileName);
    }
    if (overwrite(fd, bytes)) return;
    if (oldContent) overwrite(fd, *oldContent);
    throw PlatformError::streamWriteError();
}

// The target may be read as well as written where the user may read it; only then can its old
// content be put back after a failed rewrite in place.
struct OpenedTarget {
    FileDescriptor file;
    bool readable;
};

OpenedTarget openForWriting(const std::string& fileName) {
    constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    FileDescriptor readWrite(::open(fileName.c_str(), O_RDWR | kFlags));
    if (readWrite.valid()) return {std::move(readWrite), true};
    return {FileDescriptor(::open(fileName.c_str(), O_WRONLY | kFlags)), false};
}

// An existing regular file, opened for writing first: a file the user may not write is refused
// before anything is made. The whole new content then goes to a temporary file beside the file
// (a full disk is found there, before the old file is touched), which takes the file's place with
// the file's owner, group and mode. Where it cannot (more than one hard link, an owner or group the
// process may not give, a folder that refuses new files or the replacement), the temporary file
// is dropped, which returns its room to the disk, and the file is rewritten in place.
void replaceRegularFile(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    OpenedTarget target = openForWriting(fileName);
    struct stat old {};
    if (!target.file.valid() || ::fstat(target.file.get(), &old) != 0 || !S_ISREG(old.st_mode))
        throw PlatformError::cannotCreateFile(fileName);

    // Through /proc a link can name a file that no folder holds any more; then only its
    // descriptor leads to it.
    const std::string path = linkTarget(fileName);
    struct stat atPath {};
    const bool pathNamesTheFile =
        ::stat(path.c_str(), &atPath) == 0 && atPath.st_dev == old.st_dev && atPath.st_ino == old.st_ino;

    std::optional<TemporaryFile> temporary =
        pathNamesTheFile ? TemporaryFile::createIn(folderOf(path)) : std::nullopt;
    if (temporary) {
        const bool mayReplace = old.st_nlink == 1 && temporary->takeIdentityOf(old);
        if (!temporary->writeAndFlush(bytes)) throw PlatformError::streamWriteError();
        if (mayReplace && temporary->replace(path)) return;
        temporary.reset();
    }
    rewriteInPlace(fileName, target.file.get(), target.readable, old.st_size, bytes);
}

} // namespace

void writeFileSafely(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    struct stat status {};
    if (::stat(fileName.c_str(), &status) != 0) {
        // Missing, or a link to something missing; any other failure (a folder that may not be
        // searched, a loop of links) is one the write cannot get past either.
        if (errno != ENOENT) throw PlatformError::cannotCreateFile(fileName);
        createFile(fileName, linkTarget(fileName), bytes);
    } else if (S_ISDIR(status.st_mode)) {
        throw PlatformError::cannotCreateFile(fileName);
    } else if (S_ISREG(status.st_mode)) {
        replaceRegularFile(fileName, bytes);
    } else {
        writeToDevice(fileName, bytes);
    }
}

} // namespace velmora
