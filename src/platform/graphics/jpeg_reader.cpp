// JPEG files through libjpeg-turbo (Debian's libjpeg62-turbo; the Windows build links the same
// version, cross-built from Debian's source), decoded row by row straight into the bitmap.
//
// libjpeg reports a fatal error by calling the error manager's error_exit, which must not return.
// It leaves by longjmp to a setjmp in the member function that made the libjpeg call; no object
// with a non-trivial destructor is alive between the two (every such function holds plain values
// only, and the bitmap and row buffer live in the caller's frame above it), so the jump skips no
// destructor and is well defined in C++. Throwing an exception from error_exit instead would
// unwind through libjpeg's C frames and its hand-written SIMD code, which need not carry unwind
// information on either system.

#include "platform/graphics/png_jpeg_reader.h"

#include "platform/platform_error.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstddef>
#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace velmora {
namespace {

constexpr std::array<std::uint8_t, 2> kStartOfImage{0xFF, 0xD8};

// A progressive file written by any encoder has a handful of scans per component (libjpeg's own
// script: 10 in all, 4 to 6 over each component; hand-made scripts of one scan per coefficient
// band and bit stay in the low hundreds), while each scan makes the decoder walk every 8 x 8
// block of its components once more, about 15 ns a block here even when the scan's data is a
// few bytes. So two limits: 500 scans (the limit libjpeg-turbo's own fuzzers use), and blocks
// walked by all scans together at most 20 times the frame's blocks, or 16 million (a quarter of a
// second) for a smaller picture. A real file stays far inside both; a file made to keep the
// decoder busy is refused at the scan that passes one, before its data is decoded.
constexpr int kMaxScans = 500;
constexpr std::uint64_t kMaxPassesOverTheFrame = 20;
constexpr std::uint64_t kBlocksWalkedAlways = std::uint64_t{1} << 24;

constexpr int kCmykChannels = 4;
constexpr int kBgrChannels = 3;
constexpr unsigned kFull = 255;

// Warnings that say nothing is missing from the picture: stray bytes between segments, scan
// parameters a sequential file does not use, an Adobe transform code or JFIF version of its own,
// an ICC profile marker that is damaged (the profile is never used). Every other warning means
// data ended or was damaged before the picture was complete (a premature end of the file or of
// a scan, a bad Huffman or arithmetic code, lost restart markers, an inconsistent progression):
// libjpeg would fill what is missing with grey or repeat rows, so the picture is refused.
bool isHarmless(int warning) {
    switch (warning) {
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_ADOBE_XFORM:
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC: return true;
    default: return false;
    }
}

std::uint8_t scaled(unsigned channel, unsigned by) {
    return static_cast<std::uint8_t>((channel * by + kFull / 2) / kFull);
}

// One decompression: libjpeg's state, its error manager and progress monitor, and what the
// monitor learns about the scans.
class JpegDecoder {
public:
    explicit JpegDecoder(std::span<const std::uint8_t> file) : file_(file) {
        info_.err = jpeg_std_error(&errors_);
        errors_.error_exit = &fail;
        errors_.emit_message = &onMessage;
        errors_.output_message = [](j_common_ptr) {};
        progress_.progress_monitor = &onProgress;
        info_.client_data = this;
    }
    ~JpegDecoder() { jpeg_destroy_decompress(&info_); }
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // Reads the markers up to the first scan; false for anything libjpeg or we refuse.
    bool readHeader() {
        if (setjmp(jump_)) return false;
        jpeg_create_decompress(&info_);
        info_.progress = &progress_;
        jpeg_mem_src(&info_, file_.data(), static_cast<unsigned long>(file_.size()));
        jpeg_read_header(&info_, TRUE);
        noteScan();
        return true;
    }

    [[nodiscard]] int width() const { return static_cast<int>(info_.image_width); }
    [[nodiscard]] int height() const { return static_cast<int>(info_.image_height); }
    [[nodiscard]] bool isCmyk() const {
        return info_.jpeg_color_space == JCS_CMYK || info_.jpeg_color_space == JCS_YCCK;
    }

    // Decodes every row into the bitmap, which has the header's size. A CMYK picture comes
    // through cmykRow, which holds one row of it; grey and colour go straight into the bitmap.
    // libjpeg's defaults are djpeg's: the accurate integer transform, fancy upsampling.
    bool decode(Bitmap& bitmap, std::uint8_t* cmykRow) {
        if (setjmp(jump_)) return false;
        info_.out_color_space = isCmyk() ? JCS_CMYK : JCS_EXT_BGR;
        jpeg_start_decompress(&info_);
        // A file of several scans is read whole by now: each component must have had one.
        if (!everyComponentCoded()) return false;
        while (info_.output_scanline < info_.output_height) {
            const int y = static_cast<int>(info_.output_scanline);
            std::uint8_t* target = bitmap.scanLine(y).data();
            JSAMPROW row = cmykRow ? cmykRow : target;
            if (jpeg_read_scanlines(&info_, &row, 1) != 1) return false;
            if (cmykRow) cmykToBgr(cmykRow, target);
        }
        // Reads on to the end marker, so a file cut after its last row is refused as well.
        jpeg_finish_decompress(&info_);
        return true;
    }

private:
    [[noreturn]] static void fail(j_common_ptr info) {
        std::longjmp(static_cast<JpegDecoder*>(info->client_data)->jump_, 1);
    }

    static void onMessage(j_common_ptr info, int level) {
        // Level -1 is a warning; higher levels are trace messages, never shown.
        if (level < 0 && !isHarmless(info->err->msg_code)) fail(info);
    }

    static void onProgress(j_common_ptr info) {
        auto* decoder = static_cast<JpegDecoder*>(info->client_data);
        if (!decoder->noteScan()) fail(info);
    }

    // The monitor runs before each step of reading the file, so it sees every scan once its
    // header is read and before its data is decoded.
    bool noteScan() {
        if (info_.input_scan_number == scansSeen_) return true;
        scansSeen_ = info_.input_scan_number;
        if (scansSeen_ > kMaxScans) return false;
        for (int i = 0; i < info_.comps_in_scan; ++i) {
            const jpeg_component_info& component = *info_.cur_comp_info[i];
            if (component.component_index >= 0 && component.component_index < MAX_COMPONENTS)
                coded_[static_cast<std::size_t>(component.component_index)] = true;
            blocksWalked_ += blocksOf(component);
        }
        std::uint64_t frameBlocks = 0;
        for (int i = 0; i < info_.num_components; ++i) frameBlocks += blocksOf(info_.comp_info[i]);
        return blocksWalked_ <= std::max(kBlocksWalkedAlways, kMaxPassesOverTheFrame * frameBlocks);
    }

    static std::uint64_t blocksOf(const jpeg_component_info& component) {
        return std::uint64_t{component.width_in_blocks} * component.height_in_blocks;
    }

    // A component no scan coded would come out of memory libjpeg zeroed, a colour the file
    // never named; libjpeg does not object, so we do.
    [[nodiscard]] bool everyComponentCoded() const {
        return std::all_of(coded_.begin(), coded_.begin() + info_.num_components,
                           [](bool coded) { return coded; });
    }

    // libjpeg gives CMYK as an Adobe file stores it, each ink inverted (255 is none), and turns
    // YCCK into that too: each colour channel scaled by the black one.
    void cmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr) const {
        for (JDIMENSION x = 0; x < info_.output_width; ++x, cmyk += kCmykChannels, bgr += kBgrChannels) {
            bgr[0] = scaled(cmyk[2], cmyk[3]);
            bgr[1] = scaled(cmyk[1], cmyk[3]);
            bgr[2] = scaled(cmyk[0], cmyk[3]);
        }
    }

    std::span<const std::uint8_t> file_;
    jpeg_decompress_struct info_{};
    jpeg_error_mgr errors_{};
    jpeg_progress_mgr progress_{};
    std::jmp_buf jump_{};
    int scansSeen_ = 0;
    std::uint64_t blocksWalked_ = 0;
    std::array<bool, MAX_COMPONENTS> coded_{};
};

bool startsWithSoi(std::span<const std::uint8_t> file) {
    return file.size() >= kStartOfImage.size() &&
           std::equal(kStartOfImage.begin(), kStartOfImage.end(), file.begin());
}

} // namespace

std::optional<PictureSize> readJpegDeclaredSize(std::span<const std::uint8_t> file) {
    if (!startsWithSoi(file)) return std::nullopt;
    JpegDecoder decoder(file);
    if (!decoder.readHeader()) return std::nullopt;
    return PictureSize{decoder.width(), decoder.height()};
}

Bitmap readJpeg(std::span<const std::uint8_t> file) {
    // libjpeg reads whatever begins with SOI; the extension alone names the kind, so a file of
    // another kind is refused here rather than guessed.
    if (!startsWithSoi(file)) throw PlatformError::invalidBitmap();
    JpegDecoder decoder(file);
    if (!decoder.readHeader() || !Bitmap::sizeIsAllowed(decoder.width(), decoder.height()))
        throw PlatformError::invalidBitmap();
    Bitmap bitmap(decoder.width(), decoder.height(), PixelFormat::pf24bit);
    std::vector<std::uint8_t> cmykRow(
        decoder.isCmyk() ? static_cast<std::size_t>(decoder.width()) * kCmykChannels : 0);
    if (!decoder.decode(bitmap, cmykRow.empty() ? nullptr : cmykRow.data()))
        throw PlatformError::invalidBitmap();
    return bitmap;
}

} // namespace velmora
