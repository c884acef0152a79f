#include "support/test_pictures.h"

#include "platform/graphics/bmp_reader.h"
#include "platform/graphics/bmp_writer.h"
#include "support/temporary_folder.h"

#include <fstream>
#include <iterator>

namespace velmora::testing {

Bitmap solidBitmap(int width, int height, Rgb colour) {
    Bitmap bitmap(width, height, PixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) setPixel(bitmap, x, y, colour);
    return bitmap;
}

Bitmap patternBitmap(int width, int height) {
    Bitmap bitmap(width, height, PixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setPixel(bitmap, x, y,
                     {static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(y * 5 + 3),
                      static_cast<std::uint8_t>(x + y * 11)});
    return bitmap;
}

void setPixel(Bitmap& bitmap, int x, int y, Rgb colour) {
    auto row = bitmap.scanLine(y);
    const auto at = static_cast<std::size_t>(x) * 3;
    row[at] = colour.blue;
    row[at + 1] = colour.green;
    row[at + 2] = colour.red;
}

void writeBmpFile(const std::string& fileName, const Bitmap& bitmap) {
    const auto bytes = encodeBmp(bitmap);
    std::ofstream(pathFromUtf8(fileName), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bitmap readBmpFile(const std::string& fileName) {
    const std::string bytes = readFileBytes(fileName);
    return readBmp(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::string fixturePicture(const std::string& name) {
    return std::string(VELMORA_TEST_DATA_DIR) + "/pictures/" + name;
}

std::string asString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string readFileBytes(const std::string& fileName) {
    std::ifstream in(pathFromUtf8(fileName), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::string& fileName, const std::string& bytes) {
    std::ofstream(pathFromUtf8(fileName), std::ios::binary) << bytes;
}

} // namespace velmora::testing
