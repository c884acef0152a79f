#include "platform/platform_error.h"

namespace velmora {

PlatformError::PlatformError(ErrorKind kind, const std::string& message)
    : std::runtime_error(message), kind_(kind) {}

PlatformError PlatformError::streamReadError() { return {ErrorKind::StreamReadError, "Stream read error"}; }

PlatformError PlatformError::streamWriteError() {
    return {ErrorKind::StreamWriteError, "Stream write error"};
}

PlatformError PlatformError::diskFull() {
    PlatformError error = streamWriteError();
    error.diskFull_ = true;
    return error;
}

PlatformError PlatformError::invalidBitmap() {
    return {ErrorKind::InvalidBitmap, "Bitmap image is not valid"};
}

PlatformError PlatformError::cannotOpenFile(std::string_view fileName) {
    return {ErrorKind::CannotOpenFile, "Cannot open file " + std::string(fileName)};
}

PlatformError PlatformError::cannotCreateFile(std::string_view fileName) {
    return {ErrorKind::CannotCreateFile, "Cannot create file " + std::string(fileName)};
}

PlatformError PlatformError::cannotOpenFolder(std::string_view folder, std::string_view reason) {
    return {ErrorKind::CannotOpenFolder,
            "Cannot open folder " + std::string(folder) + ": " + std::string(reason)};
}

PlatformError PlatformError::cannotCreateFileWithoutRights(std::string_view fileName) {
    PlatformError error = cannotCreateFile(fileName);
    error.accessDenied_ = true;
    return error;
}

PlatformError PlatformError::unknownPictureExtension(std::string_view extension) {
    return {ErrorKind::UnknownPictureExtension,
            "Unknown picture file extension (." + std::string(extension) + ")"};
}

PlatformError PlatformError::scanLineOutOfRange() {
    return {ErrorKind::ScanLineOutOfRange, "Scan line index out of range"};
}

PlatformError PlatformError::canOnlyModifyBitmap() {
    return {ErrorKind::CanOnlyModifyBitmap, "Can only modify an image if it contains a bitmap"};
}

PlatformError PlatformError::unableToWriteIni(std::string_view fileName) {
    return {ErrorKind::UnableToWriteIni, "Unable to write to " + std::string(fileName)};
}

PlatformError PlatformError::overDecodingBudget(std::uint64_t neededBytes, std::uint64_t budgetBytes) {
    constexpr std::uint64_t kMebibyte = std::uint64_t{1} << 20;
    return {ErrorKind::OverDecodingBudget,
            "Picture needs " + std::to_string((neededBytes + kMebibyte - 1) / kMebibyte) +
                " MiB of memory to decode besides its pixels, more than the " +
                std::to_string(budgetBytes / kMebibyte) + " MiB one picture may use"};
}

} // namespace velmora
