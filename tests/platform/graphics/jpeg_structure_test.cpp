// The walk over a JPEG file's segments that runs before the decoder: sound files pass (fill
// bytes, stuffed zeros and restart markers in the scan, a file cut off inside its scan), and
// files the decoder could mishandle are refused, above all a Huffman table of more than 256
// codes.

#include "platform/graphics/jpeg_structure.h"
#include "platform/platform_error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {
namespace {

// A DHT segment holding one table of `codes` codes: up to 255 of length 8, the rest of length 16.
std::string huffmanSegment(unsigned codes) {
    std::string counts(16, '\0');
    counts[7] = static_cast<char>(codes > 255 ? 255 : codes);
    counts[15] = static_cast<char>(codes > 255 ? codes - 255 : 0);
    const std::string table = std::string(1, '\0') + counts + std::string(codes, '\x01');
    const std::size_t length = table.size() + 2;
    return std::string("\xFF\xC4") + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + table;
}

const std::string kStart = "\xFF\xD8";
const std::string kEnd = "\xFF\xD9";
const std::string kComment = std::string("\xFF\xFE\x00\x05", 4) + "abc";
const std::string kScanHeader = std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);

struct StructureCase {
    const char* description;
    std::string file;
    bool sound;
};

class JpegStructure : public ::testing::TestWithParam<StructureCase> {};

TEST_P(JpegStructure, IsAcceptedOnlyWhenSound) {
    const std::string& file = GetParam().file;
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    if (GetParam().sound) {
        EXPECT_NO_THROW(checkJpegStructure(bytes));
    } else {
        EXPECT_THROW(checkJpegStructure(bytes), PlatformError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, JpegStructure,
    ::testing::Values(
        StructureCase{"SegmentsAndScan", kStart + kComment + huffmanSegment(12) + kScanHeader + "\x12\x34" + kEnd, true},
        StructureCase{"FillBytesBeforeAMarker", kStart + "\xFF\xFF" + kComment + kEnd, true},
        StructureCase{"StuffedZeroAndRestartInTheScan",
                      kStart + kScanHeader + std::string("\x01\xFF\x00\x02\xFF\xD0\x03\xFF\xFF\xD7", 10) + kEnd, true},
        StructureCase{"CutOffInsideTheScan", kStart + kScanHeader + "\x12\x34\xFF", true},
        StructureCase{"TwoHundredFiftySixCodes", kStart + huffmanSegment(256) + kEnd, true},
        StructureCase{"TwoHundredFiftySevenCodes", kStart + huffmanSegment(257) + kEnd, false},
        StructureCase{"HuffmanTableLongerThanItsSegment",
                      kStart + std::string("\xFF\xC4\x00\x07\x00\x01\x00\x00\x00", 9) + kEnd, false},
        StructureCase{"HuffmanValuesPastItsSegment", [] {
                          std::string dht = huffmanSegment(12);
                          dht[3] = static_cast<char>(dht[3] - 4);
                          return kStart + dht + kEnd;
                      }(), false},
        StructureCase{"SegmentPastTheEnd", kStart + std::string("\xFF\xFE\x00\x40", 4) + "abc", false},
        StructureCase{"GarbageBetweenSegments", kStart + "xy" + kComment + kEnd, false},
        StructureCase{"RestartOutsideAScan", kStart + "\xFF\xD0" + kEnd, false},
        StructureCase{"NoEndOfImage", kStart + kComment, false},
        StructureCase{"NoStartOfImage", kComment + kEnd, false}),
    [](const auto& info) { return std::string(info.param.description); });

} // namespace
} // namespace velmora
