#include "platform/system/file_system.h"

#include "platform/platform_error.h"
#include "platform/system/wide_text_windows.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>
#include <windows.h>

namespace velmora {
namespace {

using windows::toWide;

// Another process may read, write or rename the file while this one holds it, as the C
// runtime's own fopen allows.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes a file's owner sets by hand, which a rewrite must not lose.
constexpr DWORD kOwnersAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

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

bool isMissingError(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_BAD_NETPATH || error == ERROR_INVALID_DRIVE;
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

// What writeFileSafely finds under the name before it writes.
struct WriteTarget {
    enum class Kind { Missing, Device, Directory, ReadOnlyFile, File } kind = Kind::Missing;
    std::wstring realName; // a File's own name with links followed, where its temporary goes
    bool hasOtherLinks = false;
    DWORD attributes = 0;
};

std::wstring finalNameOf(HANDLE file, const std::wstring& fallback) {
    return windows::wideTextOf([file](wchar_t* buffer, unsigned long size) {
               return ::GetFinalPathNameByHandleW(file, buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
           }).value_or(fallback);
}

// The full name. Wine's ReplaceFileW makes its own backup name in the replaced file's folder,
// which it cannot find from a bare name such as "dlgsplash.bmp".
std::wstring fullNameOf(const std::wstring& name) {
    return windows::wideTextOf([&name](wchar_t* buffer, unsigned long size) {
               return ::GetFullPathNameW(name.c_str(), size, buffer, nullptr);
           }).value_or(name);
}

WriteTarget inspectWriteTarget(const std::wstring& name, const std::string& shownName) {
    const Handle existing = openToInspect(name);
    if (!existing.valid()) {
        if (isMissingError(::GetLastError())) return {};
        throw PlatformError::cannotCreateFile(shownName);
    }
    if (::GetFileType(existing.get()) != FILE_TYPE_DISK) return {WriteTarget::Kind::Device, name};
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(existing.get(), &information) == 0)
        throw PlatformError::cannotCreateFile(shownName);
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return {WriteTarget::Kind::Directory, name};
    if (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) return {WriteTarget::Kind::ReadOnlyFile, name};
    // Only a link's target is written: the temporary file goes beside the file the handle
    // reached, which it replaces, so a link itself stays. (Wine shows a Linux symbolic link as
    // a plain file, so every name is resolved, not only those marked as reparse points.)
    return {WriteTarget::Kind::File, finalNameOf(existing.get(), fullNameOf(name)), information.nNumberOfLinks > 1,
            information.dwFileAttributes};
}

// A file created beside the target under a short unused name ("~vm" + 8 hex digits + ".tmp"),
// so it fits wherever the target's own name fits. Removed again unless it was moved into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::wstring& target) {
        const std::size_t folderEnd = target.find_last_of(L"\\/:");
        const std::wstring folder = folderEnd == std::wstring::npos ? L"" : target.substr(0, folderEnd + 1);
        std::random_device seed;
        std::mt19937 random(seed());
        for (int attempt = 0; attempt < 16 && !handle_.valid(); ++attempt) {
            wchar_t suffix[16];
            ::swprintf(suffix, 16, L"~vm%08x.tmp", static_cast<unsigned>(random()));
            name_ = folder + suffix;
            handle_.reset(::CreateFileW(name_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            error_ = handle_.valid() ? ERROR_SUCCESS : ::GetLastError();
            if (error_ != ERROR_FILE_EXISTS && error_ != ERROR_ALREADY_EXISTS) break;
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        handle_.close();
        if (!kept_ && !name_.empty()) ::DeleteFileW(name_.c_str());
    }

    [[nodiscard]] bool created() const { return handle_.valid(); }
    [[nodiscard]] bool folderRefused() const { return error_ == ERROR_ACCESS_DENIED; }
    [[nodiscard]] const std::wstring& name() const { return name_; }

    // Writes the bytes and flushes them to the disk, then closes the file.
    [[nodiscard]] bool writeAndFlush(std::span<const std::uint8_t> bytes) {
        const bool written = writeAll(handle_.get(), bytes) && ::FlushFileBuffers(handle_.get()) != 0;
        return handle_.close() && written;
    }

    // The file now lives under another name: nothing to remove.
    void keep() { kept_ = true; }

private:
    Handle handle_{INVALID_HANDLE_VALUE};
    std::wstring name_;
    DWORD error_ = ERROR_SUCCESS;
    bool kept_ = false;
};

// Rewrites an existing file or a device through its own name: it keeps every link to it, and a
// device is never replaced by a file.
void writeInPlace(const std::wstring& name, const std::string& shownName, std::span<const std::uint8_t> bytes,
                  bool isDevice) {
    Handle file = openExisting(name, GENERIC_WRITE);
    if (!file.valid()) throw PlatformError::cannotCreateFile(shownName);
    const bool written = writeAll(file.get(), bytes) &&
                         (isDevice || (::SetEndOfFile(file.get()) != 0 && ::FlushFileBuffers(file.get()) != 0));
    if (!file.close() || !written) throw PlatformError::streamWriteError();
}

} // namespace

PathKind pathKind(const std::string& name) {
    const std::optional<std::wstring> wide = toWide(name);
    if (!wide) return PathKind::Missing;
    const Handle file = openToInspect(*wide);
    if (!file.valid()) return isMissingError(::GetLastError()) ? PathKind::Missing : PathKind::Inaccessible;
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) return PathKind::Other;
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(file.get(), &information) == 0) return PathKind::Inaccessible;
    return information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? PathKind::Directory : PathKind::RegularFile;
}

std::optional<std::uint64_t> regularFileSize(const std::string& name) {
    const std::optional<std::wstring> wide = toWide(name);
    if (!wide) return std::nullopt;
    const Handle file = openToInspect(*wide);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK ||
        ::GetFileInformationByHandle(file.get(), &information) == 0 ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return std::uint64_t{information.nFileSizeHigh} << 32 | information.nFileSizeLow;
}

std::vector<std::uint8_t> readFileUpTo(const std::string& fileName, std::uint64_t maxBytes) {
    const std::optional<std::wstring> wide = toWide(fileName);
    if (!wide) throw PlatformError::cannotOpenFile(fileName);
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened at all; a console, pipe or
    // other device opens at once but could block a read, so only disk files are read.
    const Handle file = openExisting(*wide, GENERIC_READ, FILE_FLAG_SEQUENTIAL_SCAN);
    if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK) throw PlatformError::cannotOpenFile(fileName);

    std::vector<std::uint8_t> content;
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file.get(), &size) != 0 && size.QuadPart > 0)
        content.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(size.QuadPart), maxBytes)));
    std::uint8_t chunk[65536];
    while (content.size() < maxBytes) {
        const DWORD wanted = static_cast<DWORD>(std::min<std::uint64_t>(sizeof chunk, maxBytes - content.size()));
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
    case WriteTarget::Kind::ReadOnlyFile:
        throw PlatformError::cannotCreateFile(fileName);
    case WriteTarget::Kind::Device:
        writeInPlace(*wide, fileName, bytes, true);
        return;
    case WriteTarget::Kind::Missing:
    case WriteTarget::Kind::File:
        break;
    }

    const bool exists = target.kind == WriteTarget::Kind::File;
    TemporaryFile temporary(exists ? target.realName : *wide);
    if (!temporary.created()) {
        if (exists && temporary.folderRefused()) return writeInPlace(target.realName, fileName, bytes, false);
        throw PlatformError::cannotCreateFile(fileName);
    }
    // The whole new content reaches the disk before the old file is touched, so a full disk
    // leaves the old file as it was.
    if (!temporary.writeAndFlush(bytes)) throw PlatformError::streamWriteError();

    if (!exists) {
        if (::MoveFileExW(temporary.name().c_str(), wide->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
            throw PlatformError::cannotCreateFile(fileName);
        temporary.keep();
    } else if (target.hasOtherLinks) {
        // Replacing would split the links: copy the checked content into the file itself.
        writeInPlace(target.realName, fileName, bytes, false);
    } else {
        // ReplaceFileW keeps the old file's attributes, security descriptor and creation time.
        if (::ReplaceFileW(target.realName.c_str(), temporary.name().c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                           nullptr, nullptr) == 0)
            throw PlatformError::cannotCreateFile(fileName);
        temporary.keep();
        // Wine's ReplaceFileW drops the attributes (hidden, system, ...); setting them again is
        // harmless where they were kept. The content changed, so the file is marked for backup.
        ::SetFileAttributesW(target.realName.c_str(), (target.attributes & kOwnersAttributes) | FILE_ATTRIBUTE_ARCHIVE);
    }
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

std::string nullDeviceName() { return "NUL"; }

std::string joinPath(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

} // namespace velmora
