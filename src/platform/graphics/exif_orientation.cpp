// A reader of the one EXIF tag the program uses rather than libexif: the tag lies in the first
// directory of a small TIFF structure, so reading it is a dozen bounds-checked reads, while
// libexif would parse (and allocate for) every tag, maker note and thumbnail of the block, and
// would have to be cross-built for Windows besides. The fuzzer in fuzz/ runs it.

#include "platform/graphics/exif_orientation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace velmora {
namespace {

constexpr std::array<std::uint8_t, 6> kExifMark{'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint16_t kTiffMagic = 42;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kTiffHeaderBytes = 8;
constexpr std::size_t kEntryBytes = 12;

// Reads 16- and 32-bit fields of a TIFF structure in its own byte order; nothing past the end.
class TiffFields {
public:
    TiffFields(std::span<const std::uint8_t> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    [[nodiscard]] std::optional<std::uint16_t> u16(std::uint64_t at) const {
        if (at > bytes_.size() || bytes_.size() - at < 2) return std::nullopt;
        const unsigned first = bytes_[static_cast<std::size_t>(at)];
        const unsigned second = bytes_[static_cast<std::size_t>(at) + 1];
        return static_cast<std::uint16_t>(bigEndian_ ? first << 8 | second : second << 8 | first);
    }

    [[nodiscard]] std::optional<std::uint32_t> u32(std::uint64_t at) const {
        const std::optional<std::uint16_t> first = u16(at);
        const std::optional<std::uint16_t> second = u16(at + 2);
        if (!first || !second) return std::nullopt;
        return bigEndian_ ? std::uint32_t{*first} << 16 | *second : std::uint32_t{*second} << 16 | *first;
    }

private:
    std::span<const std::uint8_t> bytes_;
    bool bigEndian_;
};

std::optional<Orientation> orientationOf(std::span<const std::uint8_t> tiff) {
    if (tiff.size() < kTiffHeaderBytes) return std::nullopt;
    bool bigEndian = false;
    if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else if (tiff[0] != 'I' || tiff[1] != 'I')
        return std::nullopt;
    const TiffFields fields(tiff, bigEndian);
    const std::optional<std::uint32_t> directory = fields.u32(4);
    if (fields.u16(2) != kTiffMagic || !directory) return std::nullopt;
    const std::optional<std::uint16_t> entries = fields.u16(*directory);
    if (!entries) return std::nullopt;
    for (std::size_t entry = 0; entry < *entries; ++entry) {
        const std::uint64_t at = std::uint64_t{*directory} + 2 + entry * kEntryBytes;
        const std::optional<std::uint16_t> tag = fields.u16(at);
        if (!tag) return std::nullopt;
        if (*tag != kOrientationTag) continue;
        // One SHORT, held in the entry itself.
        if (fields.u16(at + 2) != kShortType || fields.u32(at + 4) != 1u) return std::nullopt;
        const std::optional<std::uint16_t> value = fields.u16(at + 8);
        if (!value || *value < 1 || *value > 8) return std::nullopt;
        return static_cast<Orientation>(*value);
    }
    return std::nullopt;
}

} // namespace

Orientation readExifOrientation(std::span<const std::uint8_t> exif) {
    if (exif.size() >= kExifMark.size() && std::equal(kExifMark.begin(), kExifMark.end(), exif.begin()))
        exif = exif.subspan(kExifMark.size());
    return orientationOf(exif).value_or(Orientation::AsStored);
}

} // namespace velmora
