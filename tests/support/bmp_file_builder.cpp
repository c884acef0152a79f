#include "support/bmp_file_builder.h"

namespace velmora::testing {
namespace {

void put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFFU);
    put16(out, value >> 16);
}

void putMasks(Bytes& out, const BitMasks& masks) {
    put32(out, masks.red);
    put32(out, masks.green);
    put32(out, masks.blue);
}

} // namespace

Bytes makeBmp(const BmpParts& parts) {
    const bool core = parts.headerSize == 12;
    Bytes info;
    put32(info, parts.headerSize);
    if (core) {
        put16(info, static_cast<std::uint32_t>(parts.width));
        put16(info, static_cast<std::uint32_t>(parts.height));
        put16(info, parts.planes);
        put16(info, parts.bitsPerPixel);
    } else {
        put32(info, static_cast<std::uint32_t>(parts.width));
        put32(info, static_cast<std::uint32_t>(parts.height));
        put16(info, parts.planes);
        put16(info, parts.bitsPerPixel);
        put32(info, parts.compression);
        put32(info, parts.imageSize);
        put32(info, 2835); // horizontal pixels per metre
        put32(info, 2835); // vertical pixels per metre
        put32(info, parts.coloursUsed);
        put32(info, 0); // important colours
        if (parts.masks && parts.headerSize >= 52) putMasks(info, *parts.masks);
        info.resize(parts.headerSize, 0);
        if (parts.masks && parts.headerSize < 52) putMasks(info, *parts.masks);
    }
    for (const PaletteEntry& entry : parts.palette) {
        info.push_back(entry.blue);
        info.push_back(entry.green);
        info.push_back(entry.red);
        if (!core) info.push_back(entry.reserved);
    }
    info.resize(info.size() + parts.gapBeforePixels, 0xEE);

    const auto pixelStart = static_cast<std::uint32_t>(14 + info.size());
    Bytes file;
    file.push_back('B');
    file.push_back('M');
    put32(file, static_cast<std::uint32_t>(pixelStart + parts.pixels.size()));
    put32(file, 0); // reserved
    put32(file, parts.pixelDataOffset.value_or(pixelStart));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), parts.pixels.begin(), parts.pixels.end());
    return file;
}

Palette greyPalette(std::size_t count) {
    Palette palette(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        palette[i] = {level, level, level, 0};
    }
    return palette;
}

} // namespace velmora::testing
