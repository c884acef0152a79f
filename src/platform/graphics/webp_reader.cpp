// WebP files through libwebp. A still picture without alpha is decoded straight into the
// bitmap's rows; one with alpha through a blue-green-red-alpha buffer, since libwebp's own
// premultiplication truncates where the program rounds; an animation through libwebp's
// animation decoder, which lays the first frame on its canvas as a viewer shows it.

#include "platform/graphics/webp_reader.h"

#include "platform/platform_error.h"

#include <cstring>
#include <memory>
#include <vector>

#include <webp/decode.h>
#include <webp/demux.h>

namespace velmora {
namespace {

constexpr unsigned kOpaque = 255;
constexpr std::size_t kBgrChannels = 3;
constexpr std::size_t kBgraChannels = 4;
// libwebp's decoders keep a few rows of macroblocks for a lossy picture, a whole picture of
// 32-bit pixels for a lossless one; the animation decoder keeps two canvases of them besides.
constexpr std::uint64_t kLosslessBytesPerPixel = 4;
constexpr std::uint64_t kAlphaBytesPerPixel = 1 + kBgraChannels;
constexpr std::uint64_t kAnimationBytesPerPixel = 2 * kBgraChannels + kLosslessBytesPerPixel;

std::uint8_t onBlack(unsigned channel, unsigned alpha) {
    return static_cast<std::uint8_t>((channel * alpha + kOpaque / 2) / kOpaque);
}

// The working memory of a picture of this many pixels with these features; the most a
// picture of its kind may take when the features do not tell (a mixed or unknown format).
std::uint64_t workingBytesOf(const WebPBitstreamFeatures& features) {
    const std::uint64_t pixels = std::uint64_t(features.width) * std::uint64_t(features.height);
    if (features.has_animation) return pixels * kAnimationBytesPerPixel;
    std::uint64_t perPixel = features.has_alpha ? kAlphaBytesPerPixel : 0;
    if (features.format != 1) perPixel += kLosslessBytesPerPixel;
    return pixels * perPixel;
}

struct DemuxerDeleter {
    void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};
struct AnimationDecoderDeleter {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

std::vector<std::uint8_t> chunkOf(const WebPDemuxer* demuxer, const char* fourCc) {
    WebPChunkIterator chunk{};
    std::vector<std::uint8_t> bytes;
    if (WebPDemuxGetChunk(demuxer, fourCc, 1, &chunk) != 0)
        bytes.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
    return bytes;
}

void layOnBlack(const std::uint8_t* bgra, std::size_t bgraStride, Bitmap& bitmap) {
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint8_t* from = bgra + static_cast<std::size_t>(y) * bgraStride;
        std::uint8_t* to = bitmap.scanLine(y).data();
        for (int x = 0; x < bitmap.width(); ++x, from += kBgraChannels, to += kBgrChannels) {
            const unsigned alpha = from[3];
            for (std::size_t channel = 0; channel < kBgrChannels; ++channel)
                to[channel] = alpha == kOpaque ? from[channel] : onBlack(from[channel], alpha);
        }
    }
}

void decodeStill(std::span<const std::uint8_t> file, const WebPBitstreamFeatures& features, Bitmap& bitmap) {
    WebPDecoderConfig config;
    if (WebPInitDecoderConfig(&config) == 0) throw PlatformError::invalidBitmap();
    WebPDecBuffer& output = config.output;
    output.is_external_memory = 1;
    std::vector<std::uint8_t> bgra;
    if (features.has_alpha) {
        bgra.resize(std::size_t(bitmap.width()) * bitmap.height() * kBgraChannels);
        output.colorspace = MODE_BGRA;
        output.u.RGBA = {bgra.data(), static_cast<int>(std::size_t(bitmap.width()) * kBgraChannels),
                         bgra.size()};
    } else {
        const std::span<std::uint8_t> rows = bitmap.pixelBytes();
        output.colorspace = MODE_BGR;
        output.u.RGBA = {rows.data(), static_cast<int>(bitmap.rowSize()), rows.size()};
    }
    const VP8StatusCode status = WebPDecode(file.data(), file.size(), &config);
    WebPFreeDecBuffer(&output);
    if (status != VP8_STATUS_OK) throw PlatformError::invalidBitmap();
    if (features.has_alpha) layOnBlack(bgra.data(), std::size_t(bitmap.width()) * kBgraChannels, bitmap);
}

void decodeFirstFrame(std::span<const std::uint8_t> file, Bitmap& bitmap) {
    WebPAnimDecoderOptions options;
    if (WebPAnimDecoderOptionsInit(&options) == 0) throw PlatformError::invalidBitmap();
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    const WebPData data{file.data(), file.size()};
    const std::unique_ptr<WebPAnimDecoder, AnimationDecoderDeleter> decoder(
        WebPAnimDecoderNew(&data, &options));
    if (!decoder) throw PlatformError::invalidBitmap();
    WebPAnimInfo info{};
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (WebPAnimDecoderGetInfo(decoder.get(), &info) == 0 ||
        info.canvas_width != static_cast<std::uint32_t>(bitmap.width()) ||
        info.canvas_height != static_cast<std::uint32_t>(bitmap.height()) ||
        WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) == 0)
        throw PlatformError::invalidBitmap();
    layOnBlack(canvas, std::size_t(bitmap.width()) * kBgraChannels, bitmap);
}

} // namespace

std::optional<WebpHeaderFacts> readWebpHeaderFacts(std::span<const std::uint8_t> fileStart) {
    WebPBitstreamFeatures features{};
    const VP8StatusCode status = WebPGetFeatures(fileStart.data(), fileStart.size(), &features);
    // A prefix may end before the first image chunk says whether it is lossy: then the most a
    // picture of its size may take counts.
    if (status == VP8_STATUS_NOT_ENOUGH_DATA && features.width == 0) return std::nullopt;
    if (status != VP8_STATUS_OK && status != VP8_STATUS_NOT_ENOUGH_DATA) return std::nullopt;
    if (!Bitmap::sizeIsAllowed(features.width, features.height) || features.width == 0) return std::nullopt;
    if (status != VP8_STATUS_OK) features.format = 0;
    return WebpHeaderFacts{{features.width, features.height}, workingBytesOf(features)};
}

DecodedPicture readWebp(std::span<const std::uint8_t> file) {
    WebPBitstreamFeatures features{};
    if (WebPGetFeatures(file.data(), file.size(), &features) != VP8_STATUS_OK ||
        !Bitmap::sizeIsAllowed(features.width, features.height) || features.width == 0 ||
        features.height == 0)
        throw PlatformError::invalidBitmap();
    requireWithinDecodingBudget(workingBytesOf(features));

    DecodedPicture picture;
    const WebPData data{file.data(), file.size()};
    const std::unique_ptr<WebPDemuxer, DemuxerDeleter> demuxer(WebPDemux(&data));
    if (!demuxer) throw PlatformError::invalidBitmap();
    const std::uint32_t flags = WebPDemuxGetI(demuxer.get(), WEBP_FF_FORMAT_FLAGS);
    if ((flags & ICCP_FLAG) != 0) picture.iccProfile = chunkOf(demuxer.get(), "ICCP");
    if ((flags & EXIF_FLAG) != 0) picture.orientation = readExifOrientation(chunkOf(demuxer.get(), "EXIF"));

    picture.bitmap = Bitmap(features.width, features.height, PixelFormat::pf24bit);
    if (features.has_animation)
        decodeFirstFrame(file, picture.bitmap);
    else
        decodeStill(file, features, picture.bitmap);
    return picture;
}

} // namespace velmora
