#include "platform/graphics/jpeg_structure.h"

#include "platform/platform_error.h"

#include <cstddef>

namespace velmora {
namespace {

constexpr std::uint8_t kMarkerPrefix = 0xFF;
constexpr std::uint8_t kStuffedZero = 0x00;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kDefineHuffmanTables = 0xC4;
constexpr std::uint8_t kTemporary = 0x01; // TEM, for arithmetic coding
constexpr std::uint8_t kFirstRestart = 0xD0;
// The frame headers the decoder knows: baseline, extended and progressive.
constexpr std::uint8_t kFirstFrameHeader = 0xC0;
constexpr std::uint8_t kLastFrameHeader = 0xC2;
constexpr std::uint8_t kProgressiveFrameHeader = 0xC2;
constexpr std::uint8_t kLastRestart = 0xD7;

constexpr std::size_t kHuffmanCodeLengths = 16;
// Sample precision, height and width lead a frame header.
constexpr std::size_t kFrameSizeFields = 5;
constexpr std::uint64_t kBlockSide = 8;
constexpr std::uint64_t kBitsPerByte = 8;
constexpr unsigned kMaxHuffmanCodes = 256;
// Tables are numbered 0 to 3 in each of the two classes, DC (0) and AC (1).
constexpr unsigned kHuffmanTablesPerClass = 4;
constexpr unsigned kDcClass = 0;
constexpr unsigned kAcClass = 1;

bool isRestart(std::uint8_t marker) { return marker >= kFirstRestart && marker <= kLastRestart; }

// Markers that stand alone, without a length: SOI, EOI, RSTn and TEM.
bool standsAlone(std::uint8_t marker) {
    return marker == kStartOfImage || marker == kEndOfImage || isRestart(marker) || marker == kTemporary;
}

class Walk {
public:
    explicit Walk(std::span<const std::uint8_t> file) : file_(file) {}

    void run() {
        if (nextMarker() != kStartOfImage) refuse();
        bool beforeFrame = true;
        bool firstSegment = true;
        for (;;) {
            // Some writers pad between the segments before the frame header, and the decoder
            // steps over such bytes there, so the walk does too; anywhere else they are damage.
            if (beforeFrame && !firstSegment) skipPadding();
            firstSegment = false;
            const std::uint8_t marker = nextMarker();
            if (marker == kEndOfImage) return;
            if (standsAlone(marker)) refuse();
            const std::span<const std::uint8_t> body = segmentBody();
            if (marker == kDefineHuffmanTables) checkHuffmanTables(body);
            if (marker >= kFirstFrameHeader && marker <= kLastFrameHeader) {
                checkFrameFitsTheFile(body);
                beforeFrame = false;
                progressive_ = marker == kProgressiveFrameHeader;
            }
            if (marker == kStartOfScan) {
                checkScanUsesDefinedTables(body);
                if (!skipEntropyCodedData()) return;
            }
        }
    }

private:
    [[noreturn]] static void refuse() { throw PlatformError::invalidBitmap(); }

    std::uint8_t byte() {
        if (position_ >= file_.size()) refuse();
        return file_[position_++];
    }

    // A marker: 0xFF, any number of 0xFF fill bytes, then the marker's code.
    std::uint8_t nextMarker() {
        if (byte() != kMarkerPrefix) refuse();
        std::uint8_t code = byte();
        while (code == kMarkerPrefix) code = byte();
        if (code == kStuffedZero) refuse();
        return code;
    }

    // Each component codes every one of its 8 x 8 blocks in at least one bit (its DC difference
    // in the shortest Huffman code), and the components together have at least half as many
    // blocks as the whole frame at full resolution (sampling factors of 4 x 1 and 1 x 4 come
    // closest). A file of fewer than half a bit per block cannot hold the picture its frame header
    // declares: the decoder would make up nearly all of it, at great cost in time and memory, for
    // a picture of up to the bitmap bound from a few hundred bytes.
    void checkFrameFitsTheFile(std::span<const std::uint8_t> frame) const {
        if (frame.size() < kFrameSizeFields) refuse();
        const std::uint64_t height = static_cast<std::uint64_t>(frame[1]) << 8 | frame[2];
        const std::uint64_t width = static_cast<std::uint64_t>(frame[3]) << 8 | frame[4];
        const std::uint64_t blocks = (width + kBlockSide - 1) / kBlockSide * ((height + kBlockSide - 1) / kBlockSide);
        if (blocks > std::uint64_t{file_.size()} * kBitsPerByte * 2) refuse();
    }

    void skipPadding() {
        while (position_ < file_.size() && file_[position_] != kMarkerPrefix) ++position_;
    }

    // The bytes behind a segment's 2-byte length, which counts itself.
    std::span<const std::uint8_t> segmentBody() {
        const unsigned length = static_cast<unsigned>(byte()) << 8 | byte();
        if (length < 2 || length - 2 > file_.size() - position_) refuse();
        const std::span<const std::uint8_t> body = file_.subspan(position_, length - 2);
        position_ += length - 2;
        return body;
    }

    // Each table: its class and number, 16 counts of codes by length, then the codes' values.
    void checkHuffmanTables(std::span<const std::uint8_t> body) {
        std::size_t at = 0;
        while (at < body.size()) {
            if (body.size() - at < 1 + kHuffmanCodeLengths) refuse();
            const unsigned tableClass = body[at] >> 4;
            const unsigned tableNumber = body[at] & 0x0F;
            if (tableClass > kAcClass || tableNumber >= kHuffmanTablesPerClass) refuse();
            defined_[tableClass][tableNumber] = true;
            unsigned codes = 0;
            for (std::size_t i = 0; i < kHuffmanCodeLengths; ++i) codes += body[at + 1 + i];
            if (codes > kMaxHuffmanCodes) refuse();
            at += 1 + kHuffmanCodeLengths;
            if (body.size() - at < codes) refuse();
            at += codes;
        }
    }

    // A scan names, for each of its components, the DC and the AC table it is coded with. The
    // decoder keeps its tables in memory it never clears, so a table no DHT segment defined
    // would be read as whatever that memory last held: such a scan is refused. A progressive
    // scan uses only one class: DC tables for a first DC scan, none for a DC refinement, AC
    // tables for a scan of AC coefficients.
    void checkScanUsesDefinedTables(std::span<const std::uint8_t> scan) const {
        if (scan.empty()) refuse();
        const std::size_t components = scan[0];
        const std::size_t spectralStart = 1 + 2 * components;
        if (scan.size() < spectralStart + 3) refuse();
        const bool dcScan = scan[spectralStart] == 0;
        const bool refinement = (scan[spectralStart + 2] >> 4) != 0;
        const bool usesDc = !progressive_ || (dcScan && !refinement);
        const bool usesAc = !progressive_ || !dcScan;
        for (std::size_t i = 0; i < components; ++i) {
            const unsigned tables = scan[2 + 2 * i];
            const unsigned dcTable = tables >> 4;
            const unsigned acTable = tables & 0x0F;
            if (dcTable >= kHuffmanTablesPerClass || acTable >= kHuffmanTablesPerClass) refuse();
            if (usesDc && !defined_[kDcClass][dcTable]) refuse();
            if (usesAc && !defined_[kAcClass][acTable]) refuse();
        }
    }

    // Moves to the marker that ends the scan's entropy-coded data, skipping stuffed zeros and
    // restart markers; false when the file ends first.
    bool skipEntropyCodedData() {
        while (position_ < file_.size()) {
            if (file_[position_] != kMarkerPrefix) {
                ++position_;
                continue;
            }
            std::size_t code = position_ + 1;
            while (code < file_.size() && file_[code] == kMarkerPrefix) ++code;
            if (code == file_.size()) return false;
            if (file_[code] != kStuffedZero && !isRestart(file_[code])) return true;
            position_ = code + 1;
        }
        return false;
    }

    std::span<const std::uint8_t> file_;
    std::size_t position_ = 0;
    bool progressive_ = false;
    bool defined_[kAcClass + 1][kHuffmanTablesPerClass] = {};
};

} // namespace

void checkJpegStructure(std::span<const std::uint8_t> file) { Walk(file).run(); }

} // namespace velmora
