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

    static PlatformError streamReadError();
    static PlatformError streamWriteError();
    static PlatformError invalidBitmap();
    static PlatformError cannotOpenFile(std::string_view fileName);
    static PlatformError cannotCreateFile(std::string_view fileName);
    static PlatformError unknownPictureExtension(std::string_view extension);
    static PlatformError scanLineOutOfRange();
    static PlatformError canOnlyModifyBitmap();
    static PlatformError unableToWriteIni(std::string_view fileName);
    // A picture whose decoding would need more working memory than one picture may use.
    static PlatformError overDecodingBudget(std::uint64_t neededBytes, std::uint64_t budgetBytes);

private:
    ErrorKind kind_;
};

} // namespace velmora
