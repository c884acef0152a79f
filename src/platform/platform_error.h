#pragma once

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
    CannotCreateFile,
    UnknownPictureExtension,
    ScanLineOutOfRange,
    CanOnlyModifyBitmap,
    UnableToWriteIni,
};

class PlatformError : public std::runtime_error {
public:
    PlatformError(ErrorKind kind, const std::string& message);

    [[nodiscard]] ErrorKind kind() const noexcept { return kind_; }
    // Whether the system refused for lack of rights (a folder under Program Files, for a user
    // without administrator rights), which rights could overcome; the message stays the kind's.
    [[nodiscard]] bool accessDenied() const noexcept { return accessDenied_; }

    static PlatformError streamReadError();
    static PlatformError streamWriteError();
    static PlatformError invalidBitmap();
    static PlatformError cannotOpenFile(std::string_view fileName);
    static PlatformError cannotCreateFile(std::string_view fileName);
    static PlatformError cannotCreateFileWithoutRights(std::string_view fileName);
    static PlatformError unknownPictureExtension(std::string_view extension);
    static PlatformError scanLineOutOfRange();
    static PlatformError canOnlyModifyBitmap();
    static PlatformError unableToWriteIni(std::string_view fileName);

private:
    ErrorKind kind_;
    bool accessDenied_ = false;
};

} // namespace velmora
