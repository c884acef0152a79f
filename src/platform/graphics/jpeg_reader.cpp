// JPEG files through libjpeg-turbo (Debian's libjpeg62-turbo; the Windows build links the same
// version, cross-built from Debian's source), decoded row by row straight into the bitmap.
//
// libjpeg reports a fatal error by calling the error manager's error_exit, which must not return.
// It leaves by longjmp to a setjmp in the member function that made the libjpeg call, called as
// the whole condition of an if, one of the forms the C standard allows; no object with a
// non-trivial destructor is alive between the two (every such function holds plain values only,
// and the bitmap, row buffer and marker data live in the decoder or in the caller's frame above
// it), so the jump skips no destructor and is well defined in C++. Throwing an exception from error_exit
// instead would unwind through libjpeg's C frames and its hand-written SIMD code, which need not carry unwind
// information on either system.

#include "platform/graphics/png_jpeg_reader.h"

#include "platform/graphics/shrink_on_load.h"
#include "platform/platform_error.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstddef>
#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <cstring>
#include <map>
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

// EXIF data is held in one APP1 segment behind this mark; an ICC profile in APP2 segments, each
// behind this mark, its sequence number (from 1) and the number of segments.
constexpr std::array<std::uint8_t, 6> kExifMark{'E', 'x', 'i', 'f', 0, 0};
constexpr std::array<std::uint8_t, 12> kIccMark{'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
constexpr std::size_t kIccSegmentHeader = kIccMark.size() + 2;
// A header-only reading asks the file for pieces of this size, so a file of long segments that
// are skipped costs little more than their headers.
constexpr std::size_t kHeaderPieceBytes = 4096;
// libjpeg's own bound on top of ours, for its allocations besides the coefficient buffer.
constexpr long kLibjpegMemoryMargin = 64L << 20;
constexpr int kBgrChannels = 3;
constexpr unsigned kFull = 255;

// Warnings that say nothing is missing from the picture: stray bytes between segments, scan
// parameters a sequential file does not use, an Adobe transform code or JFIF version of its own.
// Every other warning means
// data ended or was damaged before the picture was complete (a premature end of the file or of
// a scan, a bad Huffman or arithmetic code, lost restart markers, an inconsistent progression):
// libjpeg would fill what is missing with grey or repeat rows, so the picture is refused.
bool isHarmless(int warning) {
    switch (warning) {
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_ADOBE_XFORM:
    case JWRN_JFIF_MAJOR: return true;
    default: return false;
    }
}

std::uint8_t scaled(unsigned channel, unsigned by) {
    return static_cast<std::uint8_t>((channel * by + kFull / 2) / kFull);
}

// A libjpeg source that reads the file a piece at a time through a PieceReader and skips what
// libjpeg skips without reading it.
struct PieceSource {
    jpeg_source_mgr manager{};
    const JpegPieceReader* read = nullptr;
    std::uint64_t nextOffset = 0;
    std::vector<std::uint8_t> piece;
};

// One decompression: libjpeg's state, its error manager and progress monitor, what the monitor
// learns about the scans, and the EXIF and ICC segments the marker readers keep.
class JpegDecoder {
public:
    JpegDecoder() {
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

    // Reads the markers of a file in memory up to the first scan; false for anything libjpeg
    // or we refuse.
    bool readHeader(std::span<const std::uint8_t> file) {
        if (setjmp(jump_)) return false;
        start();
        jpeg_mem_src(&info_, file.data(), static_cast<unsigned long>(file.size()));
        return readMarkers();
    }

    // Reads the markers of a file through the piece reader; the ICC profile is not kept.
    bool readHeader(const JpegPieceReader& read) {
        if (setjmp(jump_)) return false;
        keepsProfile_ = false;
        start();
        pieces_.read = &read;
        pieces_.manager.init_source = [](j_decompress_ptr) {};
        pieces_.manager.fill_input_buffer = &fillFromPiece;
        pieces_.manager.skip_input_data = &skipPieces;
        pieces_.manager.resync_to_restart = jpeg_resync_to_restart;
        pieces_.manager.term_source = [](j_decompress_ptr) {};
        info_.src = &pieces_.manager;
        return readMarkers();
    }

    [[nodiscard]] int width() const { return static_cast<int>(info_.image_width); }
    [[nodiscard]] int height() const { return static_cast<int>(info_.image_height); }
    [[nodiscard]] bool isCmyk() const {
        return info_.jpeg_color_space == JCS_CMYK || info_.jpeg_color_space == JCS_YCCK;
    }
    [[nodiscard]] bool isGrey() const { return info_.jpeg_color_space == JCS_GRAYSCALE; }
    [[nodiscard]] Orientation orientation() const { return readExifOrientation(exif_); }

    // What decoding takes besides the bitmap: for a file of several scans (progressive, or
    // one scan per component) libjpeg keeps every coefficient of the picture, two bytes each,
    // whatever the size it decodes at.
    [[nodiscard]] std::uint64_t workingBytes() const { return workingBytes_; }

    // The profile of the APP2 segments, when every one of its segments is there.
    [[nodiscard]] std::vector<std::uint8_t> iccProfile() const {
        std::vector<std::uint8_t> profile;
        if (iccSegmentCount_ == 0 || iccSegments_.size() != iccSegmentCount_) return profile;
        for (const auto& [number, segment] : iccSegments_)
            profile.insert(profile.end(), segment.begin(), segment.end());
        return profile;
    }

    // The size decoding at 1 / denominator gives (libjpeg rounds each side up).
    void scaleBy(int denominator) {
        info_.scale_num = 1;
        info_.scale_denom = static_cast<unsigned>(denominator);
    }

    // Decodes every row into the bitmap, which has the decoded size. A CMYK picture comes
    // through cmykRow, which holds one row of it, and through the profile's conversion when it
    // has one; grey and colour go straight into the bitmap. libjpeg's defaults are djpeg's: the
    // accurate integer transform, fancy upsampling.
    bool decode(Bitmap& bitmap, std::uint8_t* cmykRow, const SrgbConversion* cmykConversion) {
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
            if (cmykConversion)
                cmykConversion->convertRow(cmykRow, target, bitmap.width());
            else if (cmykRow)
                cmykToBgr(cmykRow, target);
        }
        // Reads on to the end marker, so a file cut after its last row is refused as well.
        jpeg_finish_decompress(&info_);
        return true;
    }

    // The decoded size once scaleBy has chosen it.
    [[nodiscard]] PictureSize outputSize() {
        if (setjmp(jump_)) return {};
        jpeg_calc_output_dimensions(&info_);
        return {static_cast<int>(info_.output_width), static_cast<int>(info_.output_height)};
    }

private:
    void start() {
        jpeg_create_decompress(&info_);
        info_.progress = &progress_;
        info_.mem->max_memory_to_use = static_cast<long>(kDecodingBudgetBytes) + kLibjpegMemoryMargin;
        jpeg_set_marker_processor(&info_, JPEG_APP0 + 1, &readApp1);
        jpeg_set_marker_processor(&info_, JPEG_APP0 + 2, &readApp2);
    }

    bool readMarkers() {
        jpeg_read_header(&info_, TRUE);
        noteScan();
        if (jpeg_has_multiple_scans(&info_) != 0) {
            std::uint64_t coefficients = 0;
            for (int i = 0; i < info_.num_components; ++i) {
                const jpeg_component_info& component = info_.comp_info[i];
                coefficients += roundedUp(component.width_in_blocks, component.h_samp_factor) *
                                roundedUp(component.height_in_blocks, component.v_samp_factor) * DCTSIZE2;
            }
            workingBytes_ = coefficients * sizeof(JCOEF);
        }
        return true;
    }

    static std::uint64_t roundedUp(JDIMENSION blocks, int multiple) {
        const auto by = static_cast<std::uint64_t>(multiple);
        return (std::uint64_t{blocks} + by - 1) / by * by;
    }

    [[noreturn]] static void fail(j_common_ptr info) {
        std::longjmp(static_cast<JpegDecoder*>(info->client_data)->jump_, 1);
    }

    static JpegDecoder& of(j_decompress_ptr info) { return *static_cast<JpegDecoder*>(info->client_data); }

    static boolean fillFromPiece(j_decompress_ptr info) {
        PieceSource& source = of(info).pieces_;
        source.piece = (*source.read)(source.nextOffset, kHeaderPieceBytes);
        // The file ended before the first scan: no size to tell.
        if (source.piece.empty()) fail(reinterpret_cast<j_common_ptr>(info));
        source.nextOffset += source.piece.size();
        source.manager.next_input_byte = source.piece.data();
        source.manager.bytes_in_buffer = source.piece.size();
        return TRUE;
    }

    static void skipPieces(j_decompress_ptr info, long count) {
        if (count <= 0) return;
        PieceSource& source = of(info).pieces_;
        const auto skipped = static_cast<std::uint64_t>(count);
        if (skipped <= source.manager.bytes_in_buffer) {
            source.manager.next_input_byte += skipped;
            source.manager.bytes_in_buffer -= skipped;
            return;
        }
        source.nextOffset += skipped - source.manager.bytes_in_buffer;
        source.manager.bytes_in_buffer = 0;
    }

    // Copies count bytes of the current segment through libjpeg's source into target (nullptr
    // skips them).
    static void takeBytes(j_decompress_ptr info, std::uint8_t* target, std::size_t count) {
        jpeg_source_mgr& source = *info->src;
        while (count > 0) {
            if (source.bytes_in_buffer == 0 && source.fill_input_buffer(info) == 0)
                fail(reinterpret_cast<j_common_ptr>(info));
            const std::size_t taken = std::min(count, source.bytes_in_buffer);
            if (target) {
                std::memcpy(target, source.next_input_byte, taken);
                target += taken;
            }
            source.next_input_byte += taken;
            source.bytes_in_buffer -= taken;
            count -= taken;
        }
    }

    // The length of the segment's data after its two length bytes.
    static std::size_t segmentDataLength(j_decompress_ptr info) {
        std::array<std::uint8_t, 2> length{};
        takeBytes(info, length.data(), length.size());
        const std::size_t total = std::size_t{length[0]} << 8 | length[1];
        if (total < length.size()) fail(reinterpret_cast<j_common_ptr>(info));
        return total - length.size();
    }

    // An APP1 segment: the first one holding EXIF data is kept (at most 64 KiB, as a segment is).
    static boolean readApp1(j_decompress_ptr info) {
        JpegDecoder& decoder = of(info);
        std::size_t left = segmentDataLength(info);
        if (decoder.exif_.empty() && left >= kExifMark.size()) {
            decoder.exif_.resize(left);
            takeBytes(info, decoder.exif_.data(), left);
            if (!std::equal(kExifMark.begin(), kExifMark.end(), decoder.exif_.begin())) decoder.exif_.clear();
            left = 0;
        }
        takeBytes(info, nullptr, left);
        return TRUE;
    }

    // An APP2 segment: a part of the ICC profile is kept by its sequence number; the first of
    // each number counts, and the count must agree throughout. A profile is at most 255
    // segments of 64 KiB, so what is kept stays within 16 MiB however many segments come.
    static boolean readApp2(j_decompress_ptr info) {
        JpegDecoder& decoder = of(info);
        std::size_t left = segmentDataLength(info);
        if (decoder.keepsProfile_ && left > kIccSegmentHeader) {
            std::array<std::uint8_t, kIccSegmentHeader> header{};
            takeBytes(info, header.data(), header.size());
            left -= header.size();
            const unsigned number = header[kIccMark.size()];
            const unsigned count = header[kIccMark.size() + 1];
            if (std::equal(kIccMark.begin(), kIccMark.end(), header.begin()) && number >= 1 &&
                number <= count && (decoder.iccSegmentCount_ == 0 || decoder.iccSegmentCount_ == count) &&
                !decoder.iccSegments_.contains(number)) {
                decoder.iccSegmentCount_ = count;
                std::vector<std::uint8_t>& segment = decoder.iccSegments_[number];
                segment.resize(left);
                takeBytes(info, segment.data(), left);
                left = 0;
            }
        }
        takeBytes(info, nullptr, left);
        return TRUE;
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

    jpeg_decompress_struct info_{};
    jpeg_error_mgr errors_{};
    jpeg_progress_mgr progress_{};
    std::jmp_buf jump_{};
    PieceSource pieces_;
    int scansSeen_ = 0;
    std::uint64_t blocksWalked_ = 0;
    std::array<bool, MAX_COMPONENTS> coded_{};
    bool keepsProfile_ = true;
    std::uint64_t workingBytes_ = 0;
    std::vector<std::uint8_t> exif_;
    unsigned iccSegmentCount_ = 0;
    std::map<unsigned, std::vector<std::uint8_t>> iccSegments_;
};

bool startsWithSoi(std::span<const std::uint8_t> file) {
    return file.size() >= kStartOfImage.size() &&
           std::equal(kStartOfImage.begin(), kStartOfImage.end(), file.begin());
}

} // namespace

std::optional<JpegHeaderFacts> readJpegHeaderFacts(const JpegPieceReader& read) {
    const std::vector<std::uint8_t> start = read(0, kStartOfImage.size());
    if (!startsWithSoi(start)) return std::nullopt;
    JpegDecoder decoder;
    if (!decoder.readHeader(read) || !Bitmap::sizeIsAllowed(decoder.width(), decoder.height()))
        return std::nullopt;
    return JpegHeaderFacts{
        {decoder.width(), decoder.height()}, decoder.orientation(), decoder.workingBytes()};
}

std::optional<PictureSize> readJpegDeclaredSize(std::span<const std::uint8_t> file) {
    const std::optional<JpegHeaderFacts> facts =
        readJpegHeaderFacts([file](std::uint64_t offset, std::size_t maxBytes) {
            if (offset >= file.size()) return std::vector<std::uint8_t>{};
            const auto from = file.begin() + static_cast<std::ptrdiff_t>(offset);
            return std::vector<std::uint8_t>(from, from + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(
                                                              maxBytes, file.size() - offset)));
        });
    if (!facts) return std::nullopt;
    return facts->size;
}

DecodedPicture readJpeg(std::span<const std::uint8_t> file) { return readJpeg(file, std::nullopt); }

DecodedPicture readJpeg(std::span<const std::uint8_t> file, const std::optional<ShrinkTarget>& shrinkFor) {
    // libjpeg reads whatever begins with SOI; the extension alone names the kind, so a file of
    // another kind is refused here rather than guessed.
    if (!startsWithSoi(file)) throw PlatformError::invalidBitmap();
    JpegDecoder decoder;
    if (!decoder.readHeader(file) || !Bitmap::sizeIsAllowed(decoder.width(), decoder.height()))
        throw PlatformError::invalidBitmap();
    requireWithinDecodingBudget(decoder.workingBytes());

    DecodedPicture picture;
    picture.orientation = decoder.orientation();
    picture.samples = decoder.isGrey() ? SampleModel::Grey : SampleModel::Rgb;
    picture.iccProfile = decoder.iccProfile();
    if (shrinkFor)
        decoder.scaleBy(
            shrinkDenominator(decoder.width(), decoder.height(), picture.orientation, *shrinkFor));
    const PictureSize size = decoder.outputSize();
    if (size.width == 0) throw PlatformError::invalidBitmap();
    picture.bitmap = Bitmap(size.width, size.height, PixelFormat::pf24bit);

    std::vector<std::uint8_t> cmykRow(decoder.isCmyk() ? static_cast<std::size_t>(size.width) * kCmykChannels
                                                       : 0);
    // The inks never reach the bitmap, so a CMYK picture's profile is applied here, row by row.
    std::shared_ptr<const SrgbConversion> cmykConversion;
    if (decoder.isCmyk()) {
        cmykConversion = SrgbConversion::forProfile(picture.iccProfile, SampleModel::InvertedCmyk);
        picture.iccProfile.clear();
    }
    if (!decoder.decode(picture.bitmap, cmykRow.empty() ? nullptr : cmykRow.data(), cmykConversion.get()))
        throw PlatformError::invalidBitmap();
    return picture;
}

} // namespace velmora
