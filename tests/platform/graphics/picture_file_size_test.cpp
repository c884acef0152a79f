// readPictureFileSize: the size a BMP, PNG or JPEG file declares, from its header alone, and
// nothing for a file the program would refuse to load or of a kind without a size.

#include "platform/graphics/picture.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velmora::testing {
namespace {

struct SizeCase {
    const char* name;
    std::string fileName;
    std::optional<PictureSize> size;
};

// A PNG of the given size that ends right after its header chunk.
std::string pngHeader(char widthHigh, char heightHigh) {
    return std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0", 18) + widthHigh + '\0' +
           std::string("\0\0", 2) + heightHigh + '\0' + std::string("\x08\x02\0\0\0\0\0\0\0", 9);
}

TEST(PictureFileSize, ComesFromTheHeaderOrIsUnknown) {
    TemporaryFolder folder;
    writeBmpFile(folder.file("pattern.bmp"), patternBitmap(13, 7));
    writeFileBytes(folder.file("huge.png"), pngHeader('\x40', '\x40'));     // 16384 x 16384
    writeFileBytes(folder.file("too-huge.png"), pngHeader('\x40', '\x41')); // one row more than the bound
    writeFileBytes(folder.file("text.png"), "not a picture");
    writeFileBytes(folder.file("rgb8.txt"), readFileBytes(fixturePicture("rgb8.png")));
    writeFileBytes(folder.file("icon.ico"), "an icon");

    const SizeCase cases[] = {
        {"BMP", folder.file("pattern.bmp"), PictureSize{13, 7}},
        {"PNG", fixturePicture("rgb8.png"), PictureSize{7, 5}},
        {"JPEG", fixturePicture("colour420.jpg"), PictureSize{35, 21}},
        {"CMYK JPEG", fixturePicture("cmyk.jpg"), PictureSize{35, 21}},
        {"PNG of nothing but its header", folder.file("huge.png"), PictureSize{16384, 16384}},
        {"JPEG frame taller than its data", fixturePicture("damaged_frame_taller_than_data_baseline.jpg"),
         PictureSize{64, 96}},
        {"JPEG without any scan", fixturePicture("damaged_uncoded_headers_then_eoi.jpg"), std::nullopt},
        {"PNG beyond the bound", folder.file("too-huge.png"), std::nullopt},
        {"PNG that is not one", folder.file("text.png"), std::nullopt},
        {"JPEG cut in its Huffman tables", fixturePicture("damaged.jpg"), std::nullopt},
        {"PNG named otherwise", folder.file("rgb8.txt"), std::nullopt},
        {"icon", folder.file("icon.ico"), std::nullopt},
        {"missing file", folder.file("none.png"), std::nullopt},
    };
    for (const SizeCase& c : cases) EXPECT_EQ(readPictureFileSize(c.fileName), c.size) << c.name;
}

} // namespace
} // namespace velmora::testing
