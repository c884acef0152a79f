#include "platform/graphics/picture.h"

#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/bmp_writer.h"
#include "platform/graphics/picture_reading.h"
#include "platform/platform_error.h"
#include "platform/system/file_system.h"

#include <algorithm>
#include <cctype>

namespace velmora {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::optional<PictureFileKind> pictureFileKind(std::string_view extension) {
    struct KnownExtension {
        std::string_view extension;
        PictureFileKind kind;
    };
    static constexpr KnownExtension kKnown[] = {
        {"bmp", PictureFileKind::Bmp},      {"png", PictureFileKind::Png},
        {"jpg", PictureFileKind::Jpeg},     {"jpeg", PictureFileKind::Jpeg},
        {"webp", PictureFileKind::Webp},    {"ico", PictureFileKind::Icon},
        {"emf", PictureFileKind::Metafile}, {"wmf", PictureFileKind::Metafile},
    };
    for (const KnownExtension& known : kKnown)
        if (equalsIgnoringCase(extension, known.extension)) return known.kind;
    return std::nullopt;
}

std::string_view fileExtension(std::string_view fileName) {
    const std::size_t nameStart = fileName.find_last_of("/\\:");
    const std::string_view ownName =
        nameStart == std::string_view::npos ? fileName : fileName.substr(nameStart + 1);
    const std::size_t dot = ownName.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : ownName.substr(dot + 1);
}

std::optional<PictureSize> readPictureFileSize(const std::string& fileName) {
    const std::optional<PictureHeader> header = readPictureFileHeader(fileName);
    if (!header) return std::nullopt;
    return header->size;
}

Picture& Picture::operator=(const Picture& other) {
    if (this != &other) graphic_ = other.graphic_;
    changed();
    return *this;
}

Picture::Kind Picture::kind() const {
    switch (graphic_.index()) {
    case 1: return Kind::Bitmap;
    case 2: return Kind::Icon;
    case 3: return Kind::Metafile;
    default: return Kind::Empty;
    }
}

int Picture::width() const {
    const Bitmap* held = bitmapIfAny();
    return held ? held->width() : 0;
}

int Picture::height() const {
    const Bitmap* held = bitmapIfAny();
    return held ? held->height() : 0;
}

Bitmap& Picture::bitmap() {
    if (!std::holds_alternative<Bitmap>(graphic_)) {
        graphic_ = Bitmap{};
        changed();
    }
    return std::get<Bitmap>(graphic_);
}

const Bitmap* Picture::bitmapIfAny() const { return std::get_if<Bitmap>(&graphic_); }

Bitmap* Picture::bitmapIfAny() { return std::get_if<Bitmap>(&graphic_); }

void Picture::loadFromFile(const std::string& fileName) { readFile(fileName, std::nullopt); }

void Picture::loadFromFile(const std::string& fileName, const ShrinkTarget& shrinkFor) {
    readFile(fileName, shrinkFor);
}

void Picture::readFile(const std::string& fileName, const std::optional<ShrinkTarget>& shrinkFor) {
    const std::string_view extension = fileExtension(fileName);
    const std::optional<PictureFileKind> kind = pictureFileKind(extension);
    if (!kind) throw PlatformError::unknownPictureExtension(extension);

    // No picture file of any kind can usefully be longer than the largest BMP file: every kind
    // decodes into a bitmap of the same bounded size, and the others compress.
    std::vector<std::uint8_t> content = readFileUpTo(fileName, kMaxBmpFileBytes);
    switch (*kind) {
    case PictureFileKind::Icon: graphic_ = Icon{}; break;
    case PictureFileKind::Metafile: graphic_ = Metafile{}; break;
    default: graphic_ = readPictureContent(*kind, std::move(content), shrinkFor); break;
    }
    changed();
}

void Picture::saveToFile(const std::string& fileName) const {
    const Bitmap* held = bitmapIfAny();
    if (!held) return;
    writeFileSafely(fileName, encodeBmp(*held));
}

void Picture::assignBitmap(const Bitmap& bitmap) {
    graphic_ = bitmap;
    changed();
}

void Picture::setBitmapPixelFormat(PixelFormat format) {
    if (bitmap().setPixelFormat(format)) changed();
}

void Picture::changed() {
    if (onChange_) onChange_();
}

} // namespace velmora
