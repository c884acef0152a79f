#include "platform/graphics/png_jpeg_reader.h"

#include "platform/graphics/jpeg_structure.h"
#include "platform/platform_error.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <memory>

namespace velmora {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 2> kJpegStartOfImage{0xFF, 0xD8};

constexpr int kRgb = 3;
constexpr int kRgba = 4;
constexpr unsigned kOpaque = 255;

struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};
using StbPixels = std::unique_ptr<stbi_uc, StbFree>;

// stb decodes any kind it knows whatever the file is called; the signature check keeps the
// extension the judge of the kind, as it is for BMP files.
template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> file, const std::array<std::uint8_t, N>& signature) {
    return file.size() >= N && std::equal(signature.begin(), signature.end(), file.begin());
}

// Decodes to `channels` bytes per pixel (RGB or RGBA, top row first) after checking the size
// the header declares against the bitmap bound.
StbPixels decode(std::span<const std::uint8_t> file, int channels, int& width, int& height) {
    if (file.size() > static_cast<std::size_t>(INT_MAX)) throw PlatformError::invalidBitmap();
    const auto* data = reinterpret_cast<const stbi_uc*>(file.data());
    const int length = static_cast<int>(file.size());
    int storedChannels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &storedChannels) ||
        !Bitmap::sizeIsAllowed(width, height))
        throw PlatformError::invalidBitmap();
    int decodedWidth = 0;
    int decodedHeight = 0;
    StbPixels pixels(stbi_load_from_memory(data, length, &decodedWidth, &decodedHeight, &storedChannels, channels));
    // The bound was checked on the size the header declares; the pixels must have that size.
    if (!pixels || decodedWidth != width || decodedHeight != height) throw PlatformError::invalidBitmap();
    return pixels;
}

std::uint8_t onBlack(unsigned channel, unsigned alpha) {
    return static_cast<std::uint8_t>((channel * alpha + kOpaque / 2) / kOpaque);
}

Bitmap fromRgba(const stbi_uc* pixels, int width, int height) {
    Bitmap bitmap(width, height, PixelFormat::pf24bit);
    for (int y = 0; y < height; ++y) {
        const stbi_uc* source = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * kRgba;
        std::uint8_t* target = bitmap.scanLine(y).data();
        for (int x = 0; x < width; ++x, source += kRgba, target += 3) {
            const unsigned alpha = source[3];
            target[0] = onBlack(source[2], alpha);
            target[1] = onBlack(source[1], alpha);
            target[2] = onBlack(source[0], alpha);
        }
    }
    return bitmap;
}

Bitmap fromRgb(const stbi_uc* pixels, int width, int height) {
    Bitmap bitmap(width, height, PixelFormat::pf24bit);
    for (int y = 0; y < height; ++y) {
        const stbi_uc* source = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * kRgb;
        std::uint8_t* target = bitmap.scanLine(y).data();
        for (int x = 0; x < width; ++x, source += kRgb, target += 3) {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
        }
    }
    return bitmap;
}

} // namespace

Bitmap readPng(std::span<const std::uint8_t> file) {
    if (!startsWith(file, kPngSignature)) throw PlatformError::invalidBitmap();
    int width = 0;
    int height = 0;
    const StbPixels pixels = decode(file, kRgba, width, height);
    return fromRgba(pixels.get(), width, height);
}

Bitmap readJpeg(std::span<const std::uint8_t> file) {
    if (!startsWith(file, kJpegStartOfImage)) throw PlatformError::invalidBitmap();
    checkJpegStructure(file);
    int width = 0;
    int height = 0;
    const StbPixels pixels = decode(file, kRgb, width, height);
    return fromRgb(pixels.get(), width, height);
}

} // namespace velmora
