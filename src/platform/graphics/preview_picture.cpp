#include "platform/graphics/preview_picture.h"

#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/picture.h"
#include "platform/system/file_system.h"

#include <cstdint>
#include <exception>
#include <optional>

namespace velmora {
namespace {

constexpr std::int64_t kLargestPreviewPixels = std::int64_t{4096} * 4096;
constexpr std::uint64_t kLargestPreviewFileBytes =
    14 + 124 + 256 * 4 + std::uint64_t{kLargestPreviewPixels} * 4;

bool declaresTooLargeAPicture(const std::string& fileName, PictureFileKind kind) {
    if (kind == PictureFileKind::Bmp) {
        const std::vector<std::uint8_t> start = readFileUpTo(fileName, kBmpDeclaredSizeBytes);
        if (start.empty()) return false;
        const BmpDeclaredSize size = readBmpDeclaredSize(start);
        return size.width * size.height > kLargestPreviewPixels;
    }
    // A PNG, JPEG or WebP file of a few hundred kilobytes may hold a picture of the bitmap bound.
    const std::optional<PictureSize> size = readPictureFileSize(fileName);
    return size && std::int64_t{size->width} * size->height > kLargestPreviewPixels;
}

} // namespace

PreviewPicture readPreviewPicture(const std::string& fileName) {
    PreviewPicture preview;
    const std::optional<PictureFileKind> kind = pictureFileKind(fileExtension(fileName));
    const std::optional<std::uint64_t> length = regularFileSize(fileName);
    if (!kind || !length) return preview;
    try {
        if (*length > kLargestPreviewFileBytes || declaresTooLargeAPicture(fileName, *kind)) {
            preview.outcome = PreviewPicture::Outcome::TooLarge;
            return preview;
        }
        Picture picture;
        picture.loadFromFile(fileName);
        if (const Bitmap* bitmap = picture.bitmapIfAny()) {
            preview.bitmap = *bitmap;
            preview.outcome = PreviewPicture::Outcome::Shown;
        }
    } catch (const std::exception&) {
        // Not a picture the program can read: the pane shows none.
    }
    return preview;
}

} // namespace velmora
