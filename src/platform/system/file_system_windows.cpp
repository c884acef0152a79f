#include "platform/system/file_system.h"

#include "platform/platform_error.h"
#include "platform/system/file_system_windows_testing.h"
#include "platform/system/temporary_file_registry.h"
#include "platform/system/wide_text_windows.h"

#include <windows.h>
#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>

namespace velmora {
namespace {

using system_seam::temporaryFiles;
using windows::toWide;

// Before a file is rewritten in place its old content is kept in memory, so that a write failing
// part-way can put it back; a larger file is rewritten without that copy.
constexpr std::uint64_t kMaxRestorableBytes = std::uint64_t{256} << 20;

windows::ReplaceFileStandIn replaceFileStandIn = nullptr;
bool refusingWritesForTesting = false;

// ReplaceFileW, or the tests' stand-in for it; the error code, ERROR_SUCCESS when it worked.
DWORD replaceFile(const std::wstring& replaced, const std::wstring& replacement) {
    if (replaceFileStandIn != nullptr) return replaceFileStandIn(replaced.c_str(), replacement.c_str());
    return ::ReplaceFileW(replaced.c_str(), replacement.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                          nullptr, nullptr) != 0
               ? ERROR_SUCCESS
               : ::GetLastError();
}

// Another process may read, write or rename the file while this one holds it, as the C
// runtime's own fopen allows.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes a file's owner sets by hand, which a rewrite must not lose.
constexpr DWORD kOwnersAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Closes a handle on every path out of a function.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { close(); }

    [[nodiscard]] HANDLE get() const { return handle_; }
    [[nodiscard]] bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

    void reset(HANDLE handle) {
        close();
        handle_ = handle;
    }

    // Gives the handle up to the caller, who closes it.
    void release() { handle_ = INVALID_HANDLE_VALUE; }

    bool close() {
        if (!valid()) return true;
        const bool ok = ::CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE handle_;
};

Handle openExisting(const std::wstring& name, DWORD access, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    return Handle(::CreateFileW(name.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr));
}

// Opens only to ask what the name is (no read or write access needed); folders too.
Handle openToInspect(const std::wstring& name) {
    return openExisting(name, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
}

bool equalsIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](wchar_t x, wchar_t y) { return std::towupper(x) == std::towupper(y); });
}

// Whether the name leads to a device rather than a file, told from the name alone, since opening
// a device can have effects of its own (a serial line is raised, a pipe's only instance is taken):
// a device path (\\.\pipe\..., \\.\COM1, anything under \\.\ or \\?\ that is not a drive or a
// share) or a reserved device name as the last part, with any extension (NUL, con.txt, COM1:).
bool isDeviceName(std::wstring_view name) {
    if (name.starts_with(L"\\\\.\\") || name.starts_with(L"\\\\?\\")) {
        const std::wstring_view rest = name.substr(4);
        const bool drive = rest.size() >= 3 && std::iswalpha(rest[0]) && rest[1] == L':' &&
                           (rest[2] == L'\\' || rest[2] == L'/');
        if (!drive && !(rest.size() >= 4 && equalsIgnoringCase(rest.substr(0, 4), L"UNC\\"))) return true;
    }
    const std::size_t folderEnd = name.find_last_of(L"\\/");
    std::wstring_view last = folderEnd == std::wstring_view::npos ? name : name.substr(folderEnd + 1);
    if (last.size() >= 2 && last[1] == L':') last.remove_prefix(2); // C:NUL
    last = last.substr(0, last.find_first_of(L".:"));
    while (!last.empty() && last.back() == L' ') last.remove_suffix(1);
    for (const std::wstring_view reserved :
         {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"})
        if (equalsIgnoringCase(last, reserved)) return true;
    if (last.size() != 4) return false;
    const bool port =
        equalsIgnoringCase(last.substr(0, 3), L"COM") || equalsIgnoringCase(last.substr(0, 3), L"LPT");
    // COM1 to COM9 (COM0 too), and the superscript ones Windows also reserves.
    return port && ((last[3] >= L'0' && last[3] <= L'9') || last[3] == L'\u00b9' || last[3] == L'\u00b2' ||
                    last[3] == L'\u00b3');
}

bool isMissingError(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_BAD_NETPATH || error == ERROR_INVALID_DRIVE;
}

// The error for the write that just failed, told by GetLastError; made before anything else can
// change it (a temporary file's removal does).
PlatformError writeFailure() {
    const DWORD error = ::GetLastError();
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? PlatformError::diskFull()
                                                                       : PlatformError::streamWriteError();
}

bool writeAll(HANDLE file, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 24));
        DWORD written = 0;
        if (::WriteFile(file, bytes.data(), wanted, &written, nullptr) == 0 || written == 0) return false;
        bytes = bytes.subspan(written);
    }
    return true;
}

// Whether the folder holds an entry of that name, whatever it is, without following it.
bool entryExists(const std::wstring& name) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(name.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    ::FindClose(search);
    return true;
}

// Whether a name that cannot be opened is a link to nothing. Windows lists such a link; Wine hides
// it from every look but one: making the name anew fails as for a name that is taken. Where
// nothing is there, the probe's file exists for an instant and goes as it is closed.
bool isLinkToNothing(const std::wstring& name) {
    if (entryExists(name)) return true;
    const HANDLE probe = ::CreateFileW(name.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        ::CloseHandle(probe);
        return false;
    }
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

// What writeFileSafely finds under the name before it writes.
struct WriteTarget {
    enum class Kind { Missing, Device, Directory, ReadOnlyFile, File } kind = Kind::Missing;
    std::wstring realName; // a File's own name with links followed, where its temporary goes
    bool hasOtherLinks = false;
    DWORD attributes = 0;
    bool madeThroughLink = false; // an empty file just made at the end of a link to nothing
};

std::wstring finalNameOf(HANDLE file, const std::wstring& fallback) {
    return windows::wideTextOf([file](wchar_t* buffer, unsigned long size) {
               return ::GetFinalPathNameByHandleW(file, buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
           })
        .value_or(fallback);
}

// The full name. Wine's ReplaceFileW makes its own backup name in the replaced file's folder,
// which it cannot find from a bare name such as "dlgsplash.bmp".
std::wstring fullNameOf(const std::wstring& name) {
    return windows::wideTextOf([&name](wchar_t* buffer, unsigned long size) {
               return ::GetFullPathNameW(name.c_str(), size, buffer, nullptr);
           })
        .value_or(name);
}

WriteTarget inspectOpenTarget(const Handle& existing, const std::wstring& name,
                              const std::string& shownName) {
    if (::GetFileType(existing.get()) != FILE_TYPE_DISK) return {WriteTarget::Kind::Device, name};
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(existing.get(), &information) == 0)
        throw PlatformError::cannotCreateFile(shownName);
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return {WriteTarget::Kind::Directory, name};
    if (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        return {WriteTarget::Kind::ReadOnlyFile, name};
    // Only a link's target is written: the temporary file goes beside the file the handle
    // reached, which it replaces, so a link itself stays. (Wine shows a Linux symbolic link as
    // a plain file, so every name is resolved, not only those marked as reparse points.)
    return {WriteTarget::Kind::File, finalNameOf(existing.get(), fullNameOf(name)),
            information.nNumberOfLinks > 1, information.dwFileAttributes};
}

WriteTarget inspectWriteTarget(const std::wstring& name, const std::string& shownName) {
    const Handle existing = openToInspect(name);
    if (existing.valid()) return inspectOpenTarget(existing, name, shownName);
    if (!isMissingError(::GetLastError())) throw PlatformError::cannotCreateFile(shownName);
    if (!isLinkToNothing(name)) return {};
    // A link to nothing: it stays a link, and the file it names is made, as on Linux. Opening
    // through it makes that file (empty); the save then replaces it like any file, or removes it
    // again should the save fail. (Not CREATE_NEW, which Wine refuses for a link to nothing.)
    const Handle made(::CreateFileW(name.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!made.valid()) throw PlatformError::cannotCreateFile(shownName);
    WriteTarget target = inspectOpenTarget(made, name, shownName);
    target.madeThroughLink = true;
    return target;
}

// A file created beside the target under a short unused name ("~vm" + 8 hex digits + ".tmp"),
// so it fits wherever the target's own name fits; no picture has such a name. It is listed where
// an interruption finds and deletes it (its handle allows that), and removed again unless it was
// moved into place or may hold the only copy of the new content.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::wstring& target) {
        if (!temporaryFiles<wchar_t>.startMaking()) system_seam::waitForTheEnd();
        const std::size_t folderEnd = target.find_last_of(L"\\/:");
        const std::wstring folder = folderEnd == std::wstring::npos ? L"" : target.substr(0, folderEnd + 1);
        std::random_device seed;
        std::mt19937 random(seed());
        if (refusingWritesForTesting) {
            temporaryFiles<wchar_t>.doneMaking();
            error_ = ERROR_ACCESS_DENIED;
            return;
        }
        for (int attempt = 0; attempt < 16 && !handle_.valid(); ++attempt) {
            wchar_t suffix[16];
            ::swprintf(suffix, 16, L"~vm%08x.tmp", static_cast<unsigned>(random()));
            name_ = folder + suffix;
            handle_.reset(::CreateFileW(name_.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
            error_ = handle_.valid() ? ERROR_SUCCESS : ::GetLastError();
            if (error_ != ERROR_FILE_EXISTS && error_ != ERROR_ALREADY_EXISTS) break;
        }
        if (handle_.valid()) slot_ = temporaryFiles<wchar_t>.add(name_.c_str());
        temporaryFiles<wchar_t>.doneMaking();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() { drop(); }

    [[nodiscard]] bool created() const { return slot_.has_value(); }
    [[nodiscard]] bool folderRefused() const { return error_ == ERROR_ACCESS_DENIED; }
    [[nodiscard]] const std::wstring& name() const { return name_; }

    // Writes the bytes and flushes them to the disk, then closes the file.
    [[nodiscard]] bool writeAndFlush(std::span<const std::uint8_t> bytes) {
        const bool written = writeAll(handle_.get(), bytes) && ::FlushFileBuffers(handle_.get()) != 0;
        return handle_.close() && written;
    }

    // The file now lives under another name, or holds what must not be lost: it stays.
    void keep() {
        kept_ = true;
        drop();
    }

    // Deletes the file now (returning its room to the disk) unless it is kept.
    void drop() {
        handle_.close();
        if (!slot_) return;
        if (!kept_) ::DeleteFileW(name_.c_str());
        temporaryFiles<wchar_t>.remove(*slot_);
        slot_.reset();
    }

private:
    Handle handle_{INVALID_HANDLE_VALUE};
    std::wstring name_;
    DWORD error_ = ERROR_SUCCESS;
    std::optional<std::size_t> slot_;
    bool kept_ = false;
};

// A device (NUL, a pipe, a console) is written through its own name and never replaced by a file.
void writeToDevice(const std::wstring& name, const std::string& shownName,
                   std::span<const std::uint8_t> bytes) {
    Handle device = openExisting(name, GENERIC_WRITE);
    if (!device.valid()) throw PlatformError::cannotCreateFile(shownName);
    const bool written = writeAll(device.get(), bytes);
    if (!device.close() || !written) throw writeFailure();
}

std::uint64_t sizeOf(HANDLE file) {
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(file, &size) != 0 && size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart)
                                                                  : 0;
}

std::optional<std::vector<std::uint8_t>> readWhole(HANDLE file, std::uint64_t size) {
    std::vector<std::uint8_t> content(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < content.size()) {
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 24));
        DWORD got = 0;
        if (::ReadFile(file, content.data() + done, wanted, &got, nullptr) == 0 || got == 0)
            return std::nullopt;
        done += got;
    }
    return content;
}

bool overwrite(HANDLE file, std::span<const std::uint8_t> bytes) {
    const LARGE_INTEGER start{};
    return ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) != 0 && writeAll(file, bytes) &&
           ::SetEndOfFile(file) != 0 && ::FlushFileBuffers(file) != 0;
}

// Whether the disk holding name has room for the file to grow from oldSize to newSize.
bool roomToGrow(const std::wstring& name, std::uint64_t oldSize, std::uint64_t newSize) {
    if (newSize <= oldSize) return true;
    const std::size_t folderEnd = name.find_last_of(L"\\/");
    const std::wstring folder = folderEnd == std::wstring::npos ? L"." : name.substr(0, folderEnd + 1);
    ULARGE_INTEGER available{};
    return ::GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr) == 0 ||
           available.QuadPart >= newSize - oldSize;
}

// Rewrites the file itself, so it keeps every link to it, its security and its attributes. A file
// that would not fit on the disk is refused before it is touched, and should the write still fail
// part-way, the old content, read just before (from a file the user may read, of at most 256 MiB),
// is put back, as on Linux.
void rewriteInPlace(const std::wstring& name, const std::string& shownName,
                    std::span<const std::uint8_t> bytes) {
    if (refusingWritesForTesting) throw PlatformError::cannotCreateFileWithoutRights(shownName);
    bool readable = true;
    Handle file = openExisting(name, GENERIC_READ | GENERIC_WRITE);
    if (!file.valid()) {
        readable = false;
        file.reset(::CreateFileW(name.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    if (!file.valid()) {
        if (::GetLastError() == ERROR_ACCESS_DENIED)
            throw PlatformError::cannotCreateFileWithoutRights(shownName);
        throw PlatformError::cannotCreateFile(shownName);
    }
    const std::uint64_t oldSize = sizeOf(file.get());
    if (!roomToGrow(name, oldSize, bytes.size())) throw PlatformError::diskFull();
    std::optional<std::vector<std::uint8_t>> oldContent;
    if (readable && oldSize <= kMaxRestorableBytes) {
        oldContent = readWhole(file.get(), oldSize);
        if (!oldContent) throw PlatformError::cannotCreateFile(shownName);
    }
    if (overwrite(file.get(), bytes)) {
        if (!file.close()) throw writeFailure();
        return;
    }
    const PlatformError failure = writeFailure();
    if (oldContent) overwrite(file.get(), *oldContent);
    throw failure;
}

// Puts the temporary file in place of the existing file realName with ReplaceFileW, which keeps
// the old file's security, attributes and creation time. Should ReplaceFileW fail having moved the
// old file away already (ERROR_UNABLE_TO_MOVE_REPLACEMENT: the old file is gone; _2: it lives on
// under a name of the system's choosing), the temporary file may hold the only copy of the file:
// it is never deleted then, and the move is finished by MoveFileExW. Should that fail too, it stays
// beside the name, holding the new content, and the save fails.
void replaceExisting(TemporaryFile& temporary, const WriteTarget& target, const std::string& shownName) {
    // Off the interruption's list before ReplaceFileW starts: from its first step on the file may
    // be the only copy, and an interruption must never delete that. An interruption in this
    // window leaves a temporary file behind at worst.
    temporary.keep();
    const DWORD error = replaceFile(target.realName, temporary.name());
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        if (::MoveFileExW(temporary.name().c_str(), target.realName.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
            throw PlatformError::cannotCreateFile(shownName);
    } else if (error != ERROR_SUCCESS) {
        // Refused before it touched anything: the old file is whole, the new content not needed.
        ::DeleteFileW(temporary.name().c_str());
        throw PlatformError::cannotCreateFile(shownName);
    }
    // Wine's ReplaceFileW drops the attributes (hidden, system, ...), and MoveFileExW brings the
    // temporary file's own; setting them again is harmless where they were kept. The content
    // changed, so the file is marked for backup.
    ::SetFileAttributesW(target.realName.c_str(),
                         (target.attributes & kOwnersAttributes) | FILE_ATTRIBUTE_ARCHIVE);
}

void writeToTarget(const WriteTarget& target, const std::wstring& name, const std::string& shownName,
                   std::span<const std::uint8_t> bytes) {
    const bool exists = target.kind == WriteTarget::Kind::File;
    TemporaryFile temporary(exists ? target.realName : name);
    if (!temporary.created()) {
        if (exists && temporary.folderRefused()) return rewriteInPlace(target.realName, shownName, bytes);
        if (temporary.folderRefused()) throw PlatformError::cannotCreateFileWithoutRights(shownName);
        throw PlatformError::cannotCreateFile(shownName);
    }
    // The whole new content reaches the disk before the old file is touched, so a full disk
    // leaves the old file as it was.
    if (!temporary.writeAndFlush(bytes)) throw writeFailure();

    if (!exists) {
        if (::MoveFileExW(temporary.name().c_str(), name.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
            throw PlatformError::cannotCreateFile(shownName);
        temporary.keep();
    } else if (target.hasOtherLinks) {
        // Replacing would split the links. The temporary file proved the room; deleted, it gives
        // that room back for the rewrite of the file itself.
        temporary.drop();
        rewriteInPlace(target.realName, shownName, bytes);
    } else {
        replaceExisting(temporary, target, shownName);
    }
}

} // namespace

void windows::replaceFileForTesting(ReplaceFileStandIn standIn) { replaceFileStandIn = standIn; }

void windows::refuseWritesForTesting(bool refuse) { refusingWritesForTesting = refuse; }

PathKind pathKind(const std::string& name) {
    const std::optional<std::wstring> wide = toWide(name);
    if (!wide) return PathKind::Missing;
    if (isDeviceName(*wide)) return PathKind::Other;
    const Handle file = openToInspect(*wide);
    if (!file.valid()) return isMissingError(::GetLastError()) ? PathKind::Missing : PathKind::Inaccessible;
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) return PathKind::Other;
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(file.get(), &information) == 0) return PathKind::Inaccessible;
    return information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::Directory
                                                                   : PathKind::RegularFile;
}

std::optional<std::uint64_t> regularFileSize(const std::string& name) {
    const std::optional<std::wstring> wide = toWide(name);
    if (!wide || isDeviceName(*wide)) return std::nullopt;
    const Handle file = openToInspect(*wide);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK ||
        ::GetFileInformationByHandle(file.get(), &information) == 0 ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return std::uint64_t{information.nFileSizeHigh} << 32 | information.nFileSizeLow;
}

std::optional<FileIdentity> fileIdentity(const std::string& name) {
    const std::optional<std::wstring> wide = toWide(name);
    if (!wide || isDeviceName(*wide)) return std::nullopt;
    const Handle file = openToInspect(*wide);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.valid() || ::GetFileInformationByHandle(file.get(), &information) == 0) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber,
                        std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow};
}

std::vector<std::uint8_t> readFileUpTo(const std::string& fileName, std::uint64_t maxBytes) {
    return readFilePart(fileName, 0, maxBytes);
}

std::vector<std::uint8_t> readFilePart(const std::string& fileName, std::uint64_t offset,
                                       std::uint64_t maxBytes) {
    const std::optional<std::wstring> wide = toWide(fileName);
    // A device is not even opened: opening one can have effects of its own.
    if (!wide || isDeviceName(*wide)) throw PlatformError::cannotOpenFile(fileName);
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened at all; a device that a name
    // did not show (a link to one) opens at once but could block a read, so only disk files are read.
    const Handle file = openExisting(*wide, GENERIC_READ, FILE_FLAG_SEQUENTIAL_SCAN);
    if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK)
        throw PlatformError::cannotOpenFile(fileName);

    const std::uint64_t size = sizeOf(file.get());
    if (offset > 0 && offset >= size) return {};
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (offset > 0 && ::SetFilePointerEx(file.get(), position, nullptr, FILE_BEGIN) == 0)
        throw PlatformError::streamReadError();

    std::vector<std::uint8_t> content;
    content.reserve(static_cast<std::size_t>(std::min(size - offset, maxBytes)));
    std::uint8_t chunk[65536];
    while (content.size() < maxBytes) {
        const DWORD wanted =
            static_cast<DWORD>(std::min<std::uint64_t>(sizeof chunk, maxBytes - content.size()));
        DWORD got = 0;
        if (::ReadFile(file.get(), chunk, wanted, &got, nullptr) == 0) throw PlatformError::streamReadError();
        if (got == 0) break;
        content.insert(content.end(), chunk, chunk + got);
    }
    return content;
}

void writeFileSafely(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    const std::optional<std::wstring> wide = toWide(fileName);
    if (!wide) throw PlatformError::cannotCreateFile(fileName);
    const WriteTarget target = inspectWriteTarget(*wide, fileName);
    switch (target.kind) {
    case WriteTarget::Kind::Directory:
    case WriteTarget::Kind::ReadOnlyFile: throw PlatformError::cannotCreateFile(fileName);
    case WriteTarget::Kind::Device: return writeToDevice(*wide, fileName, bytes);
    case WriteTarget::Kind::Missing:
    case WriteTarget::Kind::File: break;
    }
    try {
        writeToTarget(target, *wide, fileName, bytes);
    } catch (const PlatformError&) {
        // The file made at the end of a link to nothing goes again, while it is still empty
        // (should another program have written it meanwhile, it is theirs).
        if (target.madeThroughLink && regularFileSize(windows::toUtf8(target.realName)) == std::uint64_t{0})
            ::DeleteFileW(target.realName.c_str());
        throw;
    }
}

bool writeNewFileSafely(const std::string& fileName, std::span<const std::uint8_t> bytes) {
    const std::optional<std::wstring> wide = toWide(fileName);
    if (!wide) throw PlatformError::cannotCreateFile(fileName);
    // Taken by anything at all: a file or folder, or a link to nothing.
    if (openToInspect(*wide).valid() || isLinkToNothing(*wide)) return false;
    TemporaryFile temporary(*wide);
    if (!temporary.created()) {
        if (temporary.folderRefused()) throw PlatformError::cannotCreateFileWithoutRights(fileName);
        throw PlatformError::cannotCreateFile(fileName);
    }
    if (!temporary.writeAndFlush(bytes)) throw writeFailure();
    // Without MOVEFILE_REPLACE_EXISTING the move never replaces a file that appeared meanwhile.
    if (::MoveFileExW(temporary.name().c_str(), wide->c_str(), MOVEFILE_WRITE_THROUGH) != 0) {
        temporary.keep();
        return true;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
    throw PlatformError::cannotCreateFile(fileName);
}

void createFolderOf(const std::string& fileName) {
    const std::size_t folderEnd = fileName.find_last_of("\\/");
    if (folderEnd == std::string::npos || folderEnd == 0) return;
    const std::string folder = fileName.substr(0, folderEnd);
    const std::optional<std::wstring> wide = toWide(folder);
    if (!wide) throw PlatformError::cannotCreateFile(folder);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(*wide), error);
    if (error) throw PlatformError::cannotCreateFile(folder);
}

FileLock::FileLock(const std::string& fileName) {
    const std::optional<std::wstring> wide = toWide(fileName);
    // A device is not even opened (see readFileUpTo).
    if (!wide || isDeviceName(*wide)) return;
    // A rewrite that put a new file in the name's place while this one waited leaves the lock on
    // the old file; a few attempts catch up with any ordinary run of rewrites.
    for (int attempt = 0; attempt < 100; ++attempt) {
        Handle file(::CreateFileW(wide->c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        BY_HANDLE_FILE_INFORMATION information{};
        if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK ||
            ::GetFileInformationByHandle(file.get(), &information) == 0 ||
            (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return;
        // Windows' byte locks keep others from reading what they cover: the one byte locked lies
        // far beyond the end of any settings file, so readers pass and writers of the lock wait.
        OVERLAPPED farBeyondTheEnd{};
        farBeyondTheEnd.OffsetHigh = 0x7FFFFFFF;
        if (::LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &farBeyondTheEnd) == 0) return;
        const FileIdentity locked{information.dwVolumeSerialNumber,
                                  std::uint64_t{information.nFileIndexHigh} << 32 |
                                      information.nFileIndexLow};
        if (fileIdentity(fileName) == locked) {
            handle_ = reinterpret_cast<std::intptr_t>(file.get());
            file.release();
            return;
        }
    }
}

FileLock::~FileLock() {
    if (held()) ::CloseHandle(reinterpret_cast<HANDLE>(handle_)); // closing gives the lock up
}

static PlatformError cannotOpenFolder(const std::string& folder, DWORD error = ::GetLastError()) {
    return PlatformError::cannotOpenFolder(folder, std::system_category().message(static_cast<int>(error)));
}

std::vector<FolderEntry> folderEntries(const std::string& folder) {
    const std::optional<std::wstring> wide = toWide(folder);
    if (!wide || wide->empty()) throw PlatformError::cannotOpenFolder(folder, "not a valid name");
    // The "\\?\" form passes the length limit of 260 characters that a plain name meets in
    // FindFirstFileW; it takes a full name with backslashes only.
    std::wstring pattern = fullNameOf(*wide);
    std::replace(pattern.begin(), pattern.end(), L'/', L'\\');
    if (pattern.starts_with(L"\\\\") && !pattern.starts_with(L"\\\\?\\") && !pattern.starts_with(L"\\\\.\\"))
        pattern = L"\\\\?\\UNC\\" + pattern.substr(2);
    else if (!pattern.starts_with(L"\\\\"))
        pattern = L"\\\\?\\" + pattern;
    if (!pattern.ends_with(L'\\')) pattern += L'\\';
    const std::wstring folderPrefix = pattern;
    pattern += L'*';

    WIN32_FIND_DATAW found{};
    const HANDLE search =
        ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) throw cannotOpenFolder(folder);
    std::vector<FolderEntry> entries;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        PathKind kind = PathKind::RegularFile;
        if (isDeviceName(name))
            kind = PathKind::Other;
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            kind = PathKind::Directory;
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            kind = pathKind(windows::toUtf8(folderPrefix + name)); // a link: what it leads to
        entries.push_back({windows::toUtf8(name), kind});
    } while (::FindNextFileW(search, &found) != 0);
    const DWORD error = ::GetLastError();
    ::FindClose(search);
    if (error != ERROR_NO_MORE_FILES) throw cannotOpenFolder(folder, error);
    return entries;
}

// Windows compares names ordinally without regard to case on every file system it writes to
// (a folder made case-sensitive for Linux tools is the rare exception, which the cautious
// answer covers).
NameFolding folderNameFolding(const std::string&) { return NameFolding::AllLetters; }

std::string nameFoldingKey(std::string_view name, NameFolding folding) {
    if (folding == NameFolding::Exact) return std::string(name);
    std::optional<std::wstring> wide = toWide(name);
    if (!wide) return std::string(name);
    if (folding == NameFolding::AsciiLetters) {
        for (wchar_t& c : *wide)
            if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
        return windows::toUtf8(*wide);
    }
    // Upper case by the file system's rules (not the linguistic ones), as the ordinal case-blind
    // comparison of names uses them.
    std::wstring upper(wide->size(), L'\0');
    const int length =
        ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide->c_str(), static_cast<int>(wide->size()),
                        upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0);
    if (length <= 0) return std::string(name);
    upper.resize(static_cast<std::size_t>(length));
    return windows::toUtf8(upper);
}

std::string nullDeviceName() { return "NUL"; }

std::string joinPath(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

} // namespace velmora
