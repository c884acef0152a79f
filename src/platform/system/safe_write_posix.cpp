#include "platform/system/file_system.h"

#include "platform/platform_error.h"
#include "platform/system/file_descriptor_posix.h"
#include "platform/system/temporary_file_registry.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <initializer_list>
#include <optional>
#include <pthread.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using posix::FileDescriptor;
using posix::writeAll;
using posix::writeAllAt;
using system_seam::temporaryFiles;

// Symbolic links form chains; the system gives up after 40 of them, and so do we.
constexpr int kMaxLinkHops = 40;

// Before a file is rewritten in place its old content is kept in memory, so that a write failing
// part-way can put it back. Far larger than any picture or settings file; a larger file is
// rewritten without that copy rather than making the save cost any amount of memory.
constexpr off_t kMaxRestorableBytes = off_t{256} << 20;

// The access ACL, kept as an extended attribute like the others.
constexpr const char* kAccessAclAttribute = "system.posix_acl_access";

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string ownNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where the symbolic link at path points (relative targets made relative to its folder), or
// nothing when path is no link.
std::optional<std::string> linkHop(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return std::nullopt;
    // Not st_size: links under /proc report a size shorter than the name they hold.
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    return target.front() == '/' ? target : folderOf(path) + "/" + target;
}

// The name a chain of symbolic links ends at: the file that writing through them must change,
// or, for a dangling link, the file that it names. A name that is no link is its own target.
std::string linkTarget(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::optional<std::string> next = linkHop(path);
        if (!next) return path;
        path = std::move(*next);
    }
    return path;
}

bool isDecimal(const std::string& text) {
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
}

// "/proc/<this process>/fd" or "/proc/<this process>/task/<thread>/fd": where the kernel lists
// this process's open descriptors (/dev/fd, /proc/self/fd and /proc/thread-self/fd lead there).
bool isOwnDescriptorFolder(const std::string& folder) {
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/";
    if (!folder.starts_with(own)) return false;
    const std::string rest = folder.substr(own.size());
    return rest == "fd" ||
           (rest.starts_with("task/") && rest.ends_with("/fd") && isDecimal(rest.substr(5, rest.size() - 8)));
}

// The descriptor of this process that the name stands for: /dev/stdout, /dev/stderr, /dev/fd/N,
// /proc/self/fd/N, or a link to one of them. Opening such a name would make a new open file
// (at position 0, without append mode), and following it to the file would replace that file.
std::optional<int> ownDescriptorNamedBy(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        if (const std::string number = ownNameOf(path); isDecimal(number)) {
            if (char* folder = ::realpath(folderOf(path).c_str(), nullptr)) {
                const bool own = isOwnDescriptorFolder(folder);
                std::free(folder);
                if (own) return std::stoi(number);
            }
        }
        std::optional<std::string> next = linkHop(path);
        if (!next) return std::nullopt;
        path = std::move(*next);
    }
    return std::nullopt;
}

// Holds signals for the life of the object. Held, not ignored, so nothing changes for the rest
// of the program; those our own calls raised can be taken back before they are delivered.
class SignalsHeld {
public:
    enum class Raised { Delivered, Discarded };

    SignalsHeld(std::initializer_list<int> signals, Raised raised) : raised_(raised) {
        sigemptyset(&held_);
        for (const int signalNumber : signals) sigaddset(&held_, signalNumber);
        pendingBefore_ = pending();
        pthread_sigmask(SIG_BLOCK, &held_, &previousMask_);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    ~SignalsHeld() {
        if (raised_ == Raised::Discarded) {
            const sigset_t now = pending();
            for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
                if (sigismember(&held_, signalNumber) != 1 || sigismember(&now, signalNumber) != 1 ||
                    sigismember(&pendingBefore_, signalNumber) == 1)
                    continue;
                sigset_t one;
                sigemptyset(&one);
                sigaddset(&one, signalNumber);
                const timespec noWait{};
                sigtimedwait(&one, nullptr, &noWait);
            }
        }
        pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    }

private:
    static sigset_t pending() {
        sigset_t set;
        sigemptyset(&set);
        sigpending(&set);
        return set;
    }

    Raised raised_;
    sigset_t held_{};
    sigset_t pendingBefore_{};
    sigset_t previousMask_{};
};

// During a save, SIGPIPE (a reader that went away) and SIGXFSZ (a file-size limit), whose default
// actions end the program, make the write fail with EPIPE or EFBIG instead, so the save takes its
// ordinary failure path: the message, the old file whole, no temporary file.
SignalsHeld writeSignalsHeld() { return SignalsHeld({SIGPIPE, SIGXFSZ}, SignalsHeld::Raised::Discarded); }

// The error for the write that just failed, told by errno; made before anything else can change
// errno (a temporary file's removal does).
PlatformError writeFailure() {
    return errno == ENOSPC || errno == EDQUOT ? PlatformError::diskFull() : PlatformError::streamWriteError();
}

std::string randomSuffix() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(6, ' ');
    for (char& c : suffix) c = kLetters[arc4random_uniform(sizeof kLetters - 1)];
    return suffix;
}

// The extended attributes of a file, by name; nothing when they cannot all be read.
std::optional<std::vector<std::pair<std::string, std::vector<char>>>> extendedAttributes(int fd) {
    std::vector<char> names;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP) return std::vector<std::pair<std::string, std::vector<char>>>{};
            return std::nullopt;
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) return std::nullopt; // ERANGE: one was added meanwhile
    }
    std::vector<std::pair<std::string, std::vector<char>>> attributes;
    for (std::size_t at = 0; at < names.size();) {
        std::string name(names.data() + at);
        at += name.size() + 1;
        std::vector<char> value;
        for (;;) {
            const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
            if (size < 0) return std::nullopt;
            value.resize(static_cast<std::size_t>(size));
            const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
            if (got >= 0) {
                value.resize(static_cast<std::size_t>(got));
                break;
            }
            if (errno != ERANGE) return std::nullopt;
        }
        attributes.emplace_back(std::move(name), std::move(value));
    }
    return attributes;
}

// A file beside the target that holds the new content until it takes the target's place. Its
// name (".vmr" and six letters or digits) is ten bytes, which fits wherever any file name does,
// so a target whose own name uses the whole of the file system's limit still gets one; it is
// hidden, and has no picture's extension, so nothing takes a leftover for a picture. It is listed
// where an interruption finds and removes it, and it is removed unless it took a target's place.
class TemporaryFile {
public:
    // mode is the permissions it is created with, less the umask (or as the folder's default ACL
    // says), as the kernel applies them to any new file.
    // nameEnd, when given, follows the random letters (a probe's name needs a letter of its own).
    TemporaryFile(const std::string& folder, mode_t mode, std::string_view nameEnd = {}) {
        // An interruption between creating the file and listing it would leave it behind: in this
        // thread the signals wait, and an interruption in another one waits for the listing.
        const SignalsHeld interruptionsHeld({SIGINT, SIGTERM, SIGHUP}, SignalsHeld::Raised::Delivered);
        if (!temporaryFiles<char>.startMaking()) system_seam::waitForTheEnd();
        for (int attempt = 0; attempt < 100 && !file_.valid(); ++attempt) {
            name_ = folder + "/.vmr" + randomSuffix() + std::string(nameEnd);
            file_.reset(::open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode));
            if (!file_.valid() && errno != EEXIST) break;
        }
        nameTooLong_ = !file_.valid() && errno == ENAMETOOLONG;
        if (file_.valid()) slot_ = temporaryFiles<char>.add(name_.c_str());
        temporaryFiles<char>.doneMaking();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!slot_) return;
        if (!placed_) ::unlink(name_.c_str());
        temporaryFiles<char>.remove(*slot_);
    }

    [[nodiscard]] bool created() const { return slot_.has_value(); }
    // Not made because its name would make the path longer than the system takes, where the
    // target's own (shorter) name still fits.
    [[nodiscard]] bool nameTooLong() const { return nameTooLong_; }
    [[nodiscard]] const std::string& name() const { return name_; }

    // Gives the file the target's owner and group; false when the process may not (another
    // user's file, a group the user is not in).
    bool takeOwnerOf(const struct stat& target) {
        return ::fchown(file_.get(), target.st_uid, target.st_gid) == 0;
    }

    // Copies every extended attribute of the file at fd that the process may read (user
    // attributes, the access ACL, security labels; for root also trusted ones). An access ACL
    // that the folder's default ACL gave this file is removed where the target has none. False
    // when an attribute cannot be read or set (another user's attribute, a label the process
    // may not give).
    bool copyAttributesOf(int fd) {
        const auto attributes = extendedAttributes(fd);
        if (!attributes) return false;
        bool hasAccessAcl = false;
        for (const auto& [name, value] : *attributes) {
            if (::fsetxattr(file_.get(), name.c_str(), value.data(), value.size(), 0) != 0) return false;
            hasAccessAcl = hasAccessAcl || name == kAccessAclAttribute;
        }
        return hasAccessAcl || ::fremovexattr(file_.get(), kAccessAclAttribute) == 0 || errno == ENODATA ||
               errno == ENOTSUP;
    }

    // Last, after the content: writing clears the set-user-ID and set-group-ID bits.
    bool setMode(mode_t mode) { return ::fchmod(file_.get(), mode) == 0; }

    bool write(std::span<const std::uint8_t> bytes) { return writeAll(file_.get(), bytes); }

    // Flushes content and attributes to the disk: a full disk is found here at the latest.
    bool flush() { return ::fsync(file_.get()) == 0; }

    // Puts the file in target's place in one step; false (and the target untouched) on failure.
    bool replace(const std::string& target) {
        if (!file_.close() || ::rename(name_.c_str(), target.c_str()) != 0) return false;
        placed_ = true;
        return true;
    }

    enum class Placement { Placed, NameTaken, Failed };

    // Gives the file the target's name only while nothing has that name, in one step, so a file
    // that appeared there meanwhile is never replaced.
    Placement placeAsNew(const std::string& target) {
        if (!file_.close()) return Placement::Failed;
        if (::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            placed_ = true;
            return Placement::Placed;
        }
        if (errno == EEXIST) return Placement::NameTaken;
        if (errno != EINVAL && errno != ENOSYS) return Placement::Failed;
        // A file system without the no-replace rename: a second name, which link() never takes
        // from another file; the temporary name goes with the destructor.
        if (::link(name_.c_str(), target.c_str()) == 0) return Placement::Placed;
        return errno == EEXIST ? Placement::NameTaken : Placement::Failed;
    }

private:
    FileDescriptor file_{-1};
    std::string name_;
    std::optional<std::size_t> slot_;
    bool placed_ = false;
    bool nameTooLong_ = false;
};

// A character device, a FIFO or a pipe (/dev/null, a named pipe): written where it is, and never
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
    if (!writeAll(device.get(), bytes) || !device.close()) throw writeFailure();
}

// One of the process's own open descriptors: the bytes go through it at its position (at the
// end, in append mode), as a shell's redirection or a pipe expects; the open file is never
// replaced, truncated or reopened.
void writeThroughDescriptor(const std::string& fileName, int fd, std::span<const std::uint8_t> bytes) {
    const int flags = ::fcntl(fd, F_GETFL);
    struct stat status {};
    if (flags == -1 || (flags & O_ACCMODE) == O_RDONLY || ::fstat(fd, &status) != 0 ||
        S_ISDIR(status.st_mode))
        throw PlatformError::cannotCreateFile(fileName);
    if (!writeAll(fd, bytes) || (S_ISREG(status.st_mode) && ::fsync(fd) != 0)) throw writeFailure();
}

// A new file, at the name a (possibly dangling) link chain ends at. Until the rename nothing of
// that name exists, so a failure leaves nothing behind.
// A new file made under its own name at once, for a path that is valid but leaves no room for a
// temporary name beside it. Nothing had the name, so a failure takes the file away again. False,
// making nothing, when the name is taken meanwhile.
bool createInPlace(const std::string& fileName, const std::string& path,
                   std::span<const std::uint8_t> bytes) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
    if (!file.valid()) {
        if (errno == EEXIST) return false;
        throw PlatformError::cannotCreateFile(fileName);
    }
    if (writeAll(file.get(), bytes) && ::fsync(file.get()) == 0 && file.close()) return true;
    const PlatformError failure = writeFailure();
    ::unlink(path.c_str());
    throw failure;
}

void createFile(const std::string& fileName, const std::string& path, std::span<const std::uint8_t> bytes) {
    TemporaryFile temporary(folderOf(path), 0666);
    if (!temporary.created() && temporary.nameTooLong() && createInPlace(fileName, path, bytes)) return;
    if (!temporary.created()) throw PlatformError::cannotCreateFile(fileName);
    if (!temporary.write(bytes) || !temporary.flush()) throw writeFailure();
    if (!temporary.replace(path)) throw PlatformError::cannotCreateFile(fileName);
}

std::optional<std::vector<std::uint8_t>> readWhole(int fd, off_t size) {
    std::vector<std::uint8_t> content(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t got =
            ::pread(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return content;
}

bool overwrite(int fd, std::span<const std::uint8_t> bytes) {
    return writeAllAt(fd, bytes, 0) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
           ::fsync(fd) == 0;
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
    const PlatformError failure = writeFailure();
    if (oldContent) overwrite(fd, *oldContent);
    throw failure;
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
// the file's owner, group, extended attributes (its ACL among them) and mode. Where it cannot
// (more than one hard link, an owner, group or attribute the process may not give, a folder that
// refuses new files or the replacement), the temporary file is dropped, which returns its room to
// the disk, and the file is rewritten in place.
void replaceRegularFile(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    OpenedTarget target = openForWriting(fileName);
    struct stat old {};
    if (!target.file.valid() || ::fstat(target.file.get(), &old) != 0 || !S_ISREG(old.st_mode))
        throw PlatformError::cannotCreateFile(fileName);

    // Through another process's /proc entries a link can name a file that no folder holds any
    // more; then only the descriptor leads to it.
    const std::string path = linkTarget(fileName);
    struct stat atPath {};
    const bool pathNamesTheFile =
        ::stat(path.c_str(), &atPath) == 0 && atPath.st_dev == old.st_dev && atPath.st_ino == old.st_ino;

    if (pathNamesTheFile) {
        // Private until it has the file's owner and mode: the old file may be one others may
        // not read.
        TemporaryFile temporary(folderOf(path), 0600);
        if (temporary.created()) {
            bool mayReplace = old.st_nlink == 1 && temporary.takeOwnerOf(old);
            if (!temporary.write(bytes)) throw writeFailure();
            mayReplace = mayReplace && temporary.copyAttributesOf(target.file.get()) &&
                         temporary.setMode(old.st_mode & 07777);
            if (!temporary.flush()) throw writeFailure();
            if (mayReplace && temporary.replace(path)) return;
        }
    }
    rewriteInPlace(fileName, target.file.get(), target.readable, old.st_size, bytes);
}

} // namespace

void writeFileSafely(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    const SignalsHeld held = writeSignalsHeld();
    if (const std::optional<int> fd = ownDescriptorNamedBy(fileName))
        return writeThroughDescriptor(fileName, *fd, bytes);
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

NameFolding folderNameFolding(const std::string& folder) {
    // The probe is a temporary file like a save's, so an interruption removes it too. Its name
    // ends in "é", lower case, after ".vmr" and six letters or digits.
    std::string existing = folder.empty() ? "." : folder;
    while (pathKind(existing) != PathKind::Directory && existing != folderOf(existing))
        existing = folderOf(existing);
    const TemporaryFile probe(existing, 0600, "\u00e9");
    if (!probe.created()) return NameFolding::AllLetters;
    const std::string& name = probe.name();
    const std::size_t ownName = name.rfind('/') + 1;
    std::string asciiUpper = name;
    asciiUpper.replace(ownName, 4, ".VMR");
    std::string accentUpper = name;
    accentUpper.replace(accentUpper.size() - 2, 2, "\u00c9");
    struct stat status {};
    if (::lstat(accentUpper.c_str(), &status) == 0) return NameFolding::AllLetters;
    if (::lstat(asciiUpper.c_str(), &status) == 0) return NameFolding::AsciiLetters;
    return NameFolding::Exact;
}

bool writeNewFileSafely(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    const SignalsHeld held = writeSignalsHeld();
    struct stat status {};
    if (::lstat(fileName.c_str(), &status) == 0) return false;
    if (errno != ENOENT) throw PlatformError::cannotCreateFile(fileName);
    TemporaryFile temporary(folderOf(fileName), 0666);
    if (!temporary.created() && temporary.nameTooLong()) return createInPlace(fileName, fileName, bytes);
    if (!temporary.created()) throw PlatformError::cannotCreateFile(fileName);
    if (!temporary.write(bytes) || !temporary.flush()) throw writeFailure();
    switch (temporary.placeAsNew(fileName)) {
    case TemporaryFile::Placement::Placed: return true;
    case TemporaryFile::Placement::NameTaken: return false;
    case TemporaryFile::Placement::Failed: break;
    }
    throw PlatformError::cannotCreateFile(fileName);
}

} // namespace velmora
