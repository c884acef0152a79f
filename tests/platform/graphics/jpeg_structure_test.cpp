// The walk over a JPEG file's segments that runs before the decoder: sound files pass (fill
// bytes, stuffed zeros and restart markers in the scan, a file cut off inside its scan), and
// files the decoder could mishandle are refused, above all a Huffman table of more than 256
// codes.

#include "platform/graphics/jpeg_structure.h"
#include "platform/platform_error.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {
namespace {

using velmora::testing::PrintTo;

// A DHT segment holding one table of `codes` codes: up to 255 of length 8, the rest of length 16.
// classAndNumber: 0x00 to 0x03 for the DC tables, 0x10 to 0x13 for the AC tables.
std::string huffmanSegment(unsigned codes, char classAndNumber = '\x00') {
    std::string counts(16, '\0');
    counts[7] = static_cast<char>(codes > 255 ? 255 : codes);
    counts[15] = static_cast<char>(codes > 255 ? codes - 255 : 0);
    const std::string table = std::string(1, classAndNumber) + counts + std::string(codes, '\x01');
    const std::size_t length = table.size() + 2;
    return std::string("\xFF\xC4") + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + table;
}

const std::string kStart = "\xFF\xD8";
const std::string kEnd = "\xFF\xD9";
const std::string kComment = std::string("\xFF\xFE\x00\x05", 4) + "abc";
const std::string kFrame = std::string("\xFF\xC0\x00\x0B\x08\x00\x01\x00\x01\x01\x01\x11\x00", 13);
// A frame header of one grey component at the given size.
std::string frameOf(unsigned width, unsigned height) {
    std::string frame = kFrame;
    frame[5] = static_cast<char>(height >> 8);
    frame[6] = static_cast<char>(height & 0xFF);
    frame[7] = static_cast<char>(width >> 8);
    frame[8] = static_cast<char>(width & 0xFF);
    return frame;
}

// One scan of component 1 with DC table 0 and AC table 0, and the frame and tables it needs.
const std::string kScanHeader = std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
const std::string kBeforeScan = kFrame + huffmanSegment(12, '\x00') + huffmanSegment(12, '\x10');
// The same scan with its AC table number changed.
std::string scanWithAcTable(char number) {
    std::string scan = kScanHeader;
    scan[6] = number;
    return scan;
}
// A progressive frame (SOF2) of the same picture.
std::string progressiveFrame() {
    std::string frame = kFrame;
    frame[1] = '\xC2';
    return frame;
}
// A progressive scan of AC coefficients 1 to 63 with the given tables, first pass.
std::string progressiveAcScan(char tables) {
    return std::string("\xFF\xDA\x00\x08\x01\x01", 6) + tables + std::string("\x01\x3F\x00", 3);
}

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
        StructureCase{"SegmentsAndScan", kStart + kComment + kBeforeScan + kScanHeader + "\x12\x34" + kEnd, true},
        StructureCase{"ScanWithAnUndefinedAcTable", kStart + kBeforeScan + scanWithAcTable('\x01') + "\x12" + kEnd, false},
        StructureCase{"ScanWithoutAnyTable", kStart + kFrame + kScanHeader + "\x12" + kEnd, false},
        StructureCase{"ScanWithATableNumberPastThree", kStart + kBeforeScan + scanWithAcTable('\x04') + "\x12" + kEnd, false},
        StructureCase{"ProgressiveAcScanWithItsAcTableOnly",
                      kStart + progressiveFrame() + huffmanSegment(12, '\x11') + progressiveAcScan('\x01') + "\x12" + kEnd,
                      true},
        StructureCase{"ProgressiveAcScanWithAnUndefinedAcTable",
                      kStart + progressiveFrame() + huffmanSegment(12, '\x11') + progressiveAcScan('\x02') + "\x12" + kEnd,
                      false},
        StructureCase{"FillBytesBeforeAMarker", kStart + "\xFF\xFF" + kComment + kEnd, true},
        StructureCase{"StuffedZeroAndRestartInTheScan",
                      kStart + kBeforeScan + kScanHeader + std::string("\x01\xFF\x00\x02\xFF\xD0\x03\xFF\xFF\xD7", 10) + kEnd, true},
        StructureCase{"CutOffInsideTheScan", kStart + kBeforeScan + kScanHeader + "\x12\x34\xFF", true},
        StructureCase{"TwoHundredFiftySixCodes", kStart + huffmanSegment(256) + kEnd, true},
        StructureCase{"TwoHundredFiftySevenCodes", kStart + huffmanSegment(257) + kEnd, false},
        StructureCase{"HuffmanTableLongerThanItsSegment",
                      kStart + std::string("\xFF\xC4\x00\x07\x00\x01\x00\x00\x00", 9) + kEnd, false},
        StructureCase{"HuffmanValuesPastItsSegment", [] {
                          std::string dht = huffmanSegment(12);
                          dht[3] = static_cast<char>(dht[3] - 4);
                          return kStart + dht + kEnd;
                      }(), false},
        // 17 bytes, 136 bits: room for 272 blocks of 8 x 8, 2176 x 8 pixels, and no more.
        StructureCase{"FrameOfTwoBlocksForEveryBitOfTheFile", kStart + frameOf(2176, 8) + kEnd, true},
        StructureCase{"FrameOfOneBlockMore", kStart + frameOf(2177, 8) + kEnd, false},
        StructureCase{"SegmentPastTheEnd", kStart + std::string("\xFF\xFE\x00\x40", 4) + "abc", false},
        StructureCase{"PaddingBetweenSegmentsBeforeTheFrame", kStart + kComment + "xy" + kComment + kEnd, true},
        StructureCase{"PaddingRightAfterTheStartOfImage", kStart + "xy" + kComment + kEnd, false},
        StructureCase{"PaddingAfterTheFrame", kStart + kFrame + "xy" + kComment + kEnd, false},
        StructureCase{"RestartOutsideAScan", kStart + "\xFF\xD0" + kEnd, false},
        StructureCase{"NoEndOfImage", kStart + kComment, false},
        StructureCase{"NoStartOfImage", kComment + kEnd, false}),
    [](const auto& info) { return std::string(info.param.description); });

} // namespace
} // namespace velmora
