#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/shrink_on_load.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace velmora {

// An icon or metafile read from a file. The program never uses their content: the first
// request for the picture's bitmap replaces them by an empty bitmap.
struct Icon {};
struct Metafile {};

// A picture is empty or holds one graphic. Assignment copies the graphic by value. Every
// change (load, assignment, replacement by a bitmap, drawing through a canvas) calls the
// change handler, which the picture slot that owns it installs.
class Picture {
public:
    enum class Kind { Empty, Bitmap, Icon, Metafile };

    Picture() = default;
    Picture(const Picture& other) : graphic_(other.graphic_) {}
    // Takes the other picture's graphic (copied) and notifies; the change handler stays.
    Picture& operator=(const Picture& other);

    [[nodiscard]] Kind kind() const;
    [[nodiscard]] bool hasGraphic() const { return kind() != Kind::Empty; }

    // Width and height of the graphic in pixels; 0 for an empty picture, an icon or a metafile.
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;

    // The picture's bitmap, making sure there is one: an empty picture, an icon or a metafile is
    // first replaced by a new empty bitmap (and the change handler runs).
    Bitmap& bitmap();
    // The bitmap if the picture holds one, else nullptr; never changes the picture.
    [[nodiscard]] const Bitmap* bitmapIfAny() const;
    [[nodiscard]] Bitmap* bitmapIfAny();

    // Replaces the content by the graphic read from the file. The kind comes from the
    // extension (pictureFileKind); anything else throws "Unknown picture file extension (.<ext>)"
    // without opening the file. PNG, JPEG and WebP files become 24-bit bitmaps in sRGB, turned
    // upright by their EXIF orientation (picture_reading.h). On any failure the picture keeps its
    // previous content.
    void loadFromFile(const std::string& fileName);

    // The same for a picture the caller will shrink into the target's box with the box filter
    // (scaleToFill for BoxFit::Fill, scaleToFit for BoxFit::Fit): a large JPEG may then be
    // decoded at 1/2, 1/4 or 1/8 of its size, never below what the box filter needs, so the
    // shrunk result has the same size as from the whole picture. Not for a stretch, which must
    // see every pixel.
    void loadFromFile(const std::string& fileName, const ShrinkTarget& shrinkFor);

    // Writes the held bitmap as a BMP file (encodeBmp), replacing fileName whole: the file ends
    // up complete or stays as it was. Throws "Cannot create file <fileName>" when it cannot be
    // created or replaced and "Stream write error" when writing fails. A picture without a
    // bitmap has nothing to write and leaves the file alone.
    void saveToFile(const std::string& fileName) const;

    // Replaces the content by a copy of the bitmap, and notifies.
    void assignBitmap(const Bitmap& bitmap);

    // Makes sure there is a bitmap (as bitmap() does) and converts it to the format,
    // notifying only when the pixels really changed.
    void setBitmapPixelFormat(PixelFormat format);

    // Tells the owner that the graphic changed (after drawing on it, converting it).
    void changed();

    void setOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }

private:
    void readFile(const std::string& fileName, const std::optional<ShrinkTarget>& shrinkFor);

    std::variant<std::monostate, Bitmap, Icon, Metafile> graphic_;
    std::function<void()> onChange_;
};

// The kinds of file loadFromFile reads, each chosen by the file name's extension.
enum class PictureFileKind { Bmp, Png, Jpeg, Webp, Icon, Metafile };

// The kind a file extension (without its full stop) names, ignoring letter case: "bmp", "png",
// "jpg" or "jpeg", "webp", "ico", "emf" or "wmf"; nothing for any other.
[[nodiscard]] std::optional<PictureFileKind> pictureFileKind(std::string_view extension);

// A picture's size in pixels.
struct PictureSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The size a BMP, PNG, JPEG or WebP file's picture is shown at, its kind chosen by the extension
// as loadFromFile chooses it, read without decoding a pixel (readPictureFileHeader): the stored
// size turned by the EXIF orientation. Nothing when the file cannot be read, is of another kind,
// has a damaged header or declares a size beyond the bitmap bound; loading such a file gives the
// right message anyway.
[[nodiscard]] std::optional<PictureSize> readPictureFileSize(const std::string& fileName);

// The extension of a file name: the part of its own name (behind the last "/", "\" or ":")
// after its last full stop; empty when that name has no full stop.
[[nodiscard]] std::string_view fileExtension(std::string_view fileName);

} // namespace velmora
