#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

// Every failing platform operation throws this one type. The kind lets tests and callers tell
// failures apart; what() is exactly the text the user sees in the error box (before the
// default error report adds its full stop).
enum class ErrorKind {
    StreamReadError,
    StreamWriteError,
    InvalidBitmap,
    CannotOpenFile,
    CannotOpenFolder,
    CannotCreateFile,
    UnknownPictureExtension,
    ScanLineOutOfRange,
    CanOnlyModifyBitmap,
    UnableToWriteIni,
    OverDecodingBudget,
};

class PlatformError : public std::runtime_error {
public:
    PlatformError(ErrorKind kind, const std::string& message);

    [[nodiscard]] ErrorKind kind() const noexcept { return kind_; }
    // A write that failed because the disk (or the user's quota on it) is full: nothing more
    // can be written there, so a run of many saves stops at the first.
    [[nodiscard]] bool isDiskFull() const noexcept { return diskFull_; }
    // Whether the system refused for lack of rights (a folder under Program Files, for a user
    // without administrator rights), which rights could overcome; the message stays the kind's.
    [[nodiscard]] bool isAccessDenied() const noexcept { return accessDenied_; }

    static PlatformError streamReadError();
    static PlatformError streamWriteError();
    // "Stream write error", as for any failed write, marked as a full disk.
    static PlatformError diskFull();
    static PlatformError invalidBitmap();
    static PlatformError cannotOpenFile(std::string_view fileName);
    static PlatformError cannotCreateFile(std::string_view fileName);
    static PlatformError cannotOpenFolder(std::string_view folder, std::string_view reason);
    static PlatformError cannotCreateFileWithoutRights(std::string_view fileName);
    static PlatformError unknownPictureExtension(std::string_view extension);
    static PlatformError scanLineOutOfRange();
    static PlatformError canOnlyModifyBitmap();
    static PlatformError unableToWriteIni(std::string_view fileName);
    // A picture whose decoding would need more working memory than one picture may use.
    static PlatformError overDecodingBudget(std::uint64_t neededBytes, std::uint64_t budgetBytes);

private:
    ErrorKind kind_;
    bool diskFull_ = false;
    bool accessDenied_ = false;
};

} // namespace velmora
