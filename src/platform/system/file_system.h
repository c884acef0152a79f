#pragma once

// The program's only door to files. Names are UTF-8 inside the program; each operating system's
// side of this seam converts them where it must (to UTF-16 on Windows). Every failure throws
// PlatformError with the message the user sees.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// What a name refers to, links followed.
enum class PathKind {
    Missing, // nothing of that name (or a link to nothing)
    RegularFile,
    Directory,
    Other,        // a device, a FIFO, a socket
    Inaccessible, // something is there, but its folder may not be searched
};

[[nodiscard]] PathKind pathKind(const std::string& name);

// The length of a regular file (a link to one counts), or nothing for anything else, so a caller
// can refuse a file by its size before reading a byte of it.
[[nodiscard]] std::optional<std::uint64_t> regularFileSize(const std::string& name);

// The content of a regular file (a link to one counts), at most maxBytes of it: a longer file is
// read up to maxBytes and the rest is left unread, so no file can cost more than the caller
// allows. Only a regular file is read, and opening never waits: a device, a FIFO, a socket or a
// folder (or a link to one) is refused like a file that cannot be opened, and a device is not
// even opened.
// Throws "Cannot open file <fileName>" (the name exactly as passed) when the file cannot be
// opened or is not a regular file, and "Stream read error" when reading fails part-way.
[[nodiscard]] std::vector<std::uint8_t> readFileUpTo(const std::string& fileName, std::uint64_t maxBytes);

// As readFileUpTo, for the part of the file from byte offset on: at most maxBytes of it, none
// when the file ends before offset. Lets a reader walk a long file a piece at a time and skip
// what it need not see.
[[nodiscard]] std::vector<std::uint8_t> readFilePart(const std::string& fileName, std::uint64_t offset,
                                                     std::uint64_t maxBytes);

// Makes fileName hold exactly bytes, treating the user's file with care. What the name is decides
// how (symbolic links are followed all the way: the file at the end of the chain is written, or
// created for a link to nothing, and every link stays a link):
// - one of the program's own open descriptors (/dev/stdout, /dev/stderr, /dev/fd/N,
//   /proc/self/fd/N, or a link to one; on Linux): the bytes go through that descriptor at its
//   position (at the end in append mode), so a shell's redirection or pipe gets them after what it
//   holds; the file behind it is never replaced or truncated.
// - nothing: the bytes go to a temporary file in the target's folder, are flushed to the disk and
//   the file is renamed to the name. It is created as any new file is (0666 less the umask, or as
//   the folder's default ACL says; on Windows as the folder's security says). On Windows a name
//   that cannot be opened is first made for an instant and deleted as it is closed, to tell a
//   link to nothing (which Wine shows in no other way) from nothing.
// - a regular file: it must be writable by the user, else it is refused before anything is made.
//   The whole new content goes to a temporary file beside it first and is flushed, so a full disk
//   is found before the old file is touched. The temporary file then takes the old one's place
//   with its owner, group, extended attributes (its ACL among them) and permission bits, set last
//   so that set-user-ID and set-group-ID bits survive; on Windows with what ReplaceFileW keeps
//   (security, attributes, creation time). Where that would change the file's identity (more
//   than one hard link; an owner, group or attribute the process may not give) or the folder
//   refuses it (no new files, or no replacing, as in a sticky folder), the temporary file is
//   removed and the old file itself is rewritten in place and flushed: it keeps its links,
//   owner, group, bits and other attributes. Should that rewrite fail part-way, the old content
//   (read just before, for a file the user may read and of at most 256 MiB) is written back; an
//   interruption or a crash during it can leave a mix of old and new, which no system call
//   avoids.
// - a directory: refused.
// - anything else (a character or block device, a FIFO, a pipe: /dev/null, NUL): written
//   directly, in place, with no temporary file, and never replaced. Opening never waits: a FIFO
//   that nobody reads (and a socket) is refused. A reader that goes away, and a file-size limit,
//   make the write fail instead of ending the program.
// The temporary file's name is ten bytes in the same folder (".vmr" and six letters or digits on
// Linux, "~vm" and eight hex digits ".tmp" on Windows), so a target whose name uses the whole of
// the file system's limit still saves; no picture has such a name. Where the temporary name
// would make the path longer than the system takes though the target's fits (a short name deep
// in folders), a file is rewritten in place, and a new one written under its own name at once
// and removed again should the write fail. An interruption (see
// interruption.h) removes it; only a kill that gives the program no chance (SIGKILL, a power
// cut) leaves it behind. On any failure the old file is byte for byte as it was (for the in-place
// rewrite: as far as writing back its old content succeeds) and no temporary file remains.
// Throws "Cannot create file <fileName>" when the file cannot be created, replaced or opened for
// writing (a folder of that name, a read-only file, a missing folder, a FIFO without a reader),
// and "Stream write error" when writing fails part-way (a full disk, a file-size limit).
void writeFileSafely(const std::string& fileName, std::span<const std::uint8_t> bytes);

// Makes a new file fileName holding exactly bytes, as writeFileSafely makes a missing one, but
// only while nothing has that name (a link, even one to nothing, counts): the finished file takes
// the name in one step that never replaces what another program put there meanwhile. Returns
// false, writing nothing, when the name is taken; throws as writeFileSafely does.
[[nodiscard]] bool writeNewFileSafely(const std::string& fileName, std::span<const std::uint8_t> bytes);

// An advisory lock on a file, held from construction to destruction, around a read and rewrite
// of the file that others must not mix with theirs: every program that takes it on the same file
// waits for the others (flock on Linux, LockFileEx on Windows). The file is created, empty, when
// missing, so there is something to lock; the lock follows the file should a rewrite put a new
// file in its place meanwhile (checked after taking it, taken again on the new file). Anything
// that is no regular file (a device, a FIFO) is neither opened nor locked, and where a lock
// cannot be had (a folder without write access, a file system without locks) none is held and
// the caller goes on without, as before locks existed.
class FileLock {
public:
    explicit FileLock(const std::string& fileName);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    [[nodiscard]] bool held() const { return handle_ != kNone; }

private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone; // the locked file's descriptor, or its HANDLE on Windows
};

// What tells one file from another whatever names lead to it: the device and inode on Linux,
// the volume serial number and file index on Windows.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of what the name leads to, links followed, or nothing when it cannot be reached.
[[nodiscard]] std::optional<FileIdentity> fileIdentity(const std::string& name);

// Creates the folder that holds fileName, with every missing folder above it. Throws
// "Cannot create file <folder>" when a folder cannot be made (a file in its place, no access).
void createFolderOf(const std::string& fileName);

// One entry of a folder: its own name (UTF-8) and what it is, links followed.
struct FolderEntry {
    std::string name;
    PathKind kind = PathKind::Missing;
    friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
};

// The entries directly in the folder, "." and ".." left out, in no particular order. Paths of
// any length work, on Windows with or without the "\\?\" prefix. A name that stands for a
// device on Windows (NUL.jpg, com1.png) is an entry of kind Other, as is anything that is no
// regular file or folder; a link to nothing is Missing. Throws
// "Cannot open folder <folder>: <the system's reason>" when the folder cannot be read.
[[nodiscard]] std::vector<FolderEntry> folderEntries(const std::string& folder);

// How the file system holding a folder tells file names apart: exactly, byte for byte (most
// Linux file systems); with ASCII letters alike in either case (FAT on Linux); or with every
// letter alike in either case (Windows, whose comparison is ordinal and case-blind; an ext4
// folder with case folding; exFAT).
enum class NameFolding { Exact, AsciiLetters, AllLetters };

// Found out by asking the folder (or, when it does not exist yet, the nearest folder above it,
// whose file system a new folder joins): on Linux a probe file is made there under a name in
// lower case, looked for under the same name in upper case, and removed. A folder that cannot be
// probed counts as folding all letters, which refuses more names as the same, never fewer.
[[nodiscard]] NameFolding folderNameFolding(const std::string& folder);

// The name as such a folder sees it: two names with equal keys lead to one file there.
[[nodiscard]] std::string nameFoldingKey(std::string_view name, NameFolding folding);

// The name of the device that swallows what is written and reads as empty ("/dev/null", "NUL").
[[nodiscard]] std::string nullDeviceName();

// folder + the operating system's own separator + name, so messages show the paths a user of
// that system would type.
[[nodiscard]] std::string joinPath(const std::string& folder, const std::string& name);

} // namespace velmora
