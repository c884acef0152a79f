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
constexpr std::uint8_t kFirstRestart = 0xD0;
constexpr std::uint8_t kLastRestart = 0xD7;

constexpr std::size_t kHuffmanCodeLengths = 16;
constexpr unsigned kMaxHuffmanCodes = 256;

bool isRestart(std::uint8_t marker) { return marker >= kFirstRestart && marker <= kLastRestart; }

// Markers that stand alone, without a length: SOI, EOI, RSTn and TEM.
bool standsAlone(std::uint8_t marker) {
    return marker == kStartOfImage || marker == kEndOfImage || isRestart(marker) || marker == 0x01;
}

class Walk {
public:
    explicit Walk(std::span<const std::uint8_t> file) : file_(file) {}

    void run() {
        if (nextMarker() != kStartOfImage) refuse();
        for (;;) {
            const std::uint8_t marker = nextMarker();
            if (marker == kEndOfImage) return;
            if (standsAlone(marker)) refuse();
            const std::span<const std::uint8_t> body = segmentBody();
            if (marker == kDefineHuffmanTables) checkHuffmanTables(body);
            if (marker == kStartOfScan && !skipEntropyCodedData()) return;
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

    // The bytes behind a segment's 2-byte length, which counts itself.
    std::span<const std::uint8_t> segmentBody() {
        const unsigned length = static_cast<unsigned>(byte()) << 8 | byte();
        if (length < 2 || length - 2 > file_.size() - position_) refuse();
        const std::span<const std::uint8_t> body = file_.subspan(position_, length - 2);
        position_ += length - 2;
        return body;
    }

    // Each table: its class and number, 16 counts of codes by length, then the codes' values.
    static void checkHuffmanTables(std::span<const std::uint8_t> body) {
        std::size_t at = 0;
        while (at < body.size()) {
            if (body.size() - at < 1 + kHuffmanCodeLengths) refuse();
            unsigned codes = 0;
            for (std::size_t i = 0; i < kHuffmanCodeLengths; ++i) codes += body[at + 1 + i];
            if (codes > kMaxHuffmanCodes) refuse();
            at += 1 + kHuffmanCodeLengths;
            if (body.size() - at < codes) refuse();
            at += codes;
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
};

} // namespace

void checkJpegStructure(std::span<const std::uint8_t> file) { Walk(file).run(); }

} // namespace velmora
