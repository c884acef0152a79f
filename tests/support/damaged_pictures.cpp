#include "support/damaged_pictures.h"

#include "platform/system/file_system.h"
#include "support/test_pictures.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <utility>

namespace velmora::testing {
namespace {

constexpr const char* kNotValid = "Bitmap image is not valid";
constexpr std::size_t kRiffHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
// VP8X's flags: the file holds an ICC profile, EXIF data, an animation.
constexpr std::uint8_t kIccFlag = 0x20;
constexpr std::uint8_t kExifFlag = 0x08;
constexpr std::uint8_t kAnimationFlag = 0x02;
// Where the VP8X chunk, always the first, keeps its flags and the canvas's width and height less
// one (24 bits each).
constexpr std::size_t kVp8xFlagsAt = kRiffHeaderBytes + kChunkHeaderBytes;
constexpr std::size_t kVp8xCanvasAt = kVp8xFlagsAt + 4;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kApp1 = 0xE1;
constexpr std::uint8_t kApp2 = 0xE2;
constexpr std::string_view kExifMark{"Exif\0\0", 6};
constexpr std::string_view kIccMark{"ICC_PROFILE\0", 12};
constexpr std::size_t kMostIccBytesASegment = 65535 - 2 - kIccMark.size() - 2;
// An ICC profile's header, then its tag count and the table of tags (signature, offset, size).
constexpr std::size_t kIccHeaderBytes = 128;
constexpr std::size_t kIccTagBytes = 12;

Bytes fixtureFile(const std::string& name) { return readFileUpTo(fixturePicture(name), 1 << 24); }

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

void append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

void appendLittleEndian32(Bytes& to, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) to.push_back(static_cast<std::uint8_t>(value >> shift));
}

void appendBigEndian(Bytes& to, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        to.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t readLittleEndian32(const Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes.at(at)} | std::uint32_t{bytes.at(at + 1)} << 8 |
           std::uint32_t{bytes.at(at + 2)} << 16 | std::uint32_t{bytes.at(at + 3)} << 24;
}

std::uint32_t readBigEndian32(const Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes.at(at)} << 24 | std::uint32_t{bytes.at(at + 1)} << 16 |
           std::uint32_t{bytes.at(at + 2)} << 8 | bytes.at(at + 3);
}

// The bytes with `value` written over `width` bytes at `at`, least significant first or last.
Bytes withNumber(Bytes bytes, std::size_t at, std::uint32_t value, int width, bool bigEndian) {
    for (int i = 0; i < width; ++i) {
        const int shift = 8 * (bigEndian ? width - 1 - i : i);
        bytes.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> shift);
    }
    return bytes;
}

Bytes cut(const Bytes& bytes, std::size_t size) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

// --- WebP: RIFF chunks ----------------------------------------------------------------------------

struct Chunk {
    std::string type;
    Bytes data;
};

std::vector<Chunk> riffChunks(const Bytes& file) {
    std::vector<Chunk> chunks;
    for (std::size_t at = kRiffHeaderBytes; at + kChunkHeaderBytes <= file.size();) {
        const std::size_t length = readLittleEndian32(file, at + 4);
        const auto data = file.begin() + static_cast<std::ptrdiff_t>(at + kChunkHeaderBytes);
        chunks.push_back({std::string(file.begin() + static_cast<std::ptrdiff_t>(at), data - 4),
                          Bytes(data, data + static_cast<std::ptrdiff_t>(length))});
        at += kChunkHeaderBytes + length + (length & 1U);
    }
    return chunks;
}

Bytes riffFile(const std::vector<Chunk>& chunks) {
    Bytes body = bytesOf("WEBP");
    for (const Chunk& chunk : chunks) {
        append(body, bytesOf(chunk.type));
        appendLittleEndian32(body, static_cast<std::uint32_t>(chunk.data.size()));
        append(body, chunk.data);
        if (chunk.data.size() % 2 != 0) body.push_back(0);
    }
    Bytes file = bytesOf("RIFF");
    appendLittleEndian32(file, static_cast<std::uint32_t>(body.size()));
    append(file, body);
    return file;
}

Bytes webpWithChunk(const Bytes& file, const std::string& type, const Bytes& data) {
    std::vector<Chunk> chunks = riffChunks(file);
    for (Chunk& chunk : chunks)
        if (chunk.type == type) chunk.data = data;
    return riffFile(chunks);
}

// The file without the chunk, its VP8X flag cleared.
Bytes webpWithoutChunk(const Bytes& file, const std::string& type, std::uint8_t flag) {
    std::vector<Chunk> chunks = riffChunks(file);
    std::erase_if(chunks, [&](const Chunk& chunk) { return chunk.type == type; });
    chunks.front().data.front() &= static_cast<std::uint8_t>(~flag);
    return riffFile(chunks);
}

// Where the chunk's length field lies in the file.
std::size_t webpChunkLengthAt(const Bytes& file, const std::string& type) {
    std::size_t at = kRiffHeaderBytes;
    for (const Chunk& chunk : riffChunks(file)) {
        if (chunk.type == type) return at + 4;
        at += kChunkHeaderBytes + chunk.data.size() + (chunk.data.size() & 1U);
    }
    return 0;
}

// An animation of many frames: the second frame of the fixture's two repeated.
Bytes webpAnimationOfFrames(int frames) {
    std::vector<Chunk> chunks = riffChunks(fixtureFile("webp_animated.webp"));
    const Chunk second = chunks.back();
    chunks.insert(chunks.end(), static_cast<std::size_t>(frames - 2), second);
    return riffFile(chunks);
}

// The fixture with its VP8X canvas claiming 16384 x 16384 pixels.
Bytes webpOnHugeCanvas(const std::string& name) {
    const Bytes file = fixtureFile(name);
    return withNumber(withNumber(file, kVp8xCanvasAt, 16383, 3, false), kVp8xCanvasAt + 3, 16383, 3, false);
}

// --- PNG: chunks, each ending in its CRC --------------------------------------------------------

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::vector<Chunk> pngChunks(const Bytes& file) {
    std::vector<Chunk> chunks;
    for (std::size_t at = kPngSignature.size(); at + kChunkHeaderBytes <= file.size();) {
        const std::size_t length = readBigEndian32(file, at);
        const auto data = file.begin() + static_cast<std::ptrdiff_t>(at + kChunkHeaderBytes);
        chunks.push_back(
            {std::string(data - 4, data), Bytes(data, data + static_cast<std::ptrdiff_t>(length))});
        at += kChunkHeaderBytes + length + 4;
    }
    return chunks;
}

Bytes pngFile(const std::vector<Chunk>& chunks) {
    Bytes file(kPngSignature.begin(), kPngSignature.end());
    for (const Chunk& chunk : chunks) {
        appendBigEndian(file, static_cast<std::uint32_t>(chunk.data.size()), 4);
        const std::size_t typeAt = file.size();
        append(file, bytesOf(chunk.type));
        append(file, chunk.data);
        appendBigEndian(file, pngCrc(file.data() + typeAt, file.size() - typeAt), 4);
    }
    return file;
}

// The file with the chunk's data replaced, or without the chunk when data is empty.
Bytes pngWithChunk(const Bytes& file, const std::string& type, const Bytes& data) {
    std::vector<Chunk> chunks = pngChunks(file);
    for (Chunk& chunk : chunks)
        if (chunk.type == type) chunk.data = data;
    std::erase_if(chunks, [&](const Chunk& chunk) { return chunk.type == type && chunk.data.empty(); });
    return pngFile(chunks);
}

// --- JPEG: the segments before the first scan ----------------------------------------------------

struct Segment {
    std::uint8_t marker = 0;
    Bytes data;
};

struct JpegParts {
    std::vector<Segment> segments;
    Bytes fromFirstScan;
};

JpegParts jpegParts(const Bytes& file) {
    JpegParts parts;
    std::size_t at = 2;
    while (file.at(at + 1) != kStartOfScan) {
        const std::size_t length = std::size_t{file.at(at + 2)} << 8 | file.at(at + 3);
        const auto data = file.begin() + static_cast<std::ptrdiff_t>(at + 4);
        parts.segments.push_back(
            {file.at(at + 1), Bytes(data, data + static_cast<std::ptrdiff_t>(length - 2))});
        at += 2 + length;
    }
    parts.fromFirstScan.assign(file.begin() + static_cast<std::ptrdiff_t>(at), file.end());
    return parts;
}

bool startsWith(const Bytes& data, std::string_view mark) {
    return data.size() >= mark.size() && std::equal(mark.begin(), mark.end(), data.begin());
}

// The file with its segments of the marker that begin with the mark replaced by segments of
// the given data, which go where the first of them stood (at the start when there was none).
Bytes jpegWithSegments(const Bytes& file, std::uint8_t marker, std::string_view mark,
                       const std::vector<Bytes>& datas) {
    JpegParts parts = jpegParts(file);
    auto& segments = parts.segments;
    const auto isReplaced = [&](const Segment& segment) {
        return segment.marker == marker && startsWith(segment.data, mark);
    };
    const auto first = std::find_if(segments.begin(), segments.end(), isReplaced);
    const std::ptrdiff_t insertAt = first == segments.end() ? 0 : first - segments.begin();
    std::erase_if(segments, isReplaced);
    std::vector<Segment> added;
    for (const Bytes& data : datas) added.push_back({marker, data});
    segments.insert(segments.begin() + insertAt, added.begin(), added.end());

    Bytes result{0xFF, 0xD8};
    for (const Segment& segment : segments) {
        result.push_back(0xFF);
        result.push_back(segment.marker);
        appendBigEndian(result, static_cast<std::uint32_t>(segment.data.size() + 2), 2);
        append(result, segment.data);
    }
    append(result, parts.fromFirstScan);
    return result;
}

Bytes iccSegment(unsigned number, unsigned count, const Bytes& part) {
    Bytes data = bytesOf(kIccMark);
    data.push_back(static_cast<std::uint8_t>(number));
    data.push_back(static_cast<std::uint8_t>(count));
    append(data, part);
    return data;
}

// The APP2 segments of the file that hold its profile, as they stand.
std::vector<Bytes> iccSegmentsOf(const Bytes& file) {
    std::vector<Bytes> found;
    for (const Segment& segment : jpegParts(file).segments)
        if (segment.marker == kApp2 && startsWith(segment.data, kIccMark)) found.push_back(segment.data);
    return found;
}

// The profile the file's APP2 segments hold, joined in the order they stand.
Bytes jpegProfile(const Bytes& file) {
    Bytes profile;
    for (const Bytes& segment : iccSegmentsOf(file))
        profile.insert(profile.end(), segment.begin() + static_cast<std::ptrdiff_t>(kIccMark.size() + 2),
                       segment.end());
    return profile;
}

Bytes jpegWithProfile(const Bytes& file, const Bytes& profile) {
    std::vector<Bytes> segments;
    const std::size_t count = (profile.size() + kMostIccBytesASegment - 1) / kMostIccBytesASegment;
    for (std::size_t at = 0; at < profile.size(); at += kMostIccBytesASegment) {
        const auto begin = profile.begin() + static_cast<std::ptrdiff_t>(at);
        const Bytes part(
            begin, begin + static_cast<std::ptrdiff_t>(std::min(kMostIccBytesASegment, profile.size() - at)));
        segments.push_back(
            iccSegment(static_cast<unsigned>(segments.size() + 1), static_cast<unsigned>(count), part));
    }
    return jpegWithSegments(file, kApp2, kIccMark, segments);
}

// --- EXIF: big-endian TIFF blocks ---------------------------------------------------------------

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kMakeTag = 0x010F;
constexpr std::uint16_t kExifDirectoryTag = 0x8769;
constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kAscii = 2;
constexpr std::uint16_t kLong = 4;
constexpr std::uint32_t kFirstDirectoryAt = 8;

struct TiffEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::uint32_t value; // the four bytes of the entry's value field, big-endian
};

TiffEntry orientationEntry(std::uint16_t value) {
    return {kOrientationTag, kShort, 1, std::uint32_t{value} << 16};
}

// A TIFF block whose header points at directoryAt; its directory lies at byte 8 whatever that
// says, declares declaredEntries and holds the given ones, and points on to nextDirectory.
Bytes tiffBlock(std::uint32_t directoryAt, std::uint16_t declaredEntries,
                const std::vector<TiffEntry>& entries, std::uint32_t nextDirectory) {
    Bytes block = bytesOf("MM");
    appendBigEndian(block, 42, 2);
    appendBigEndian(block, directoryAt, 4);
    appendBigEndian(block, declaredEntries, 2);
    for (const TiffEntry& entry : entries) {
        appendBigEndian(block, entry.tag, 2);
        appendBigEndian(block, entry.type, 2);
        appendBigEndian(block, entry.count, 4);
        appendBigEndian(block, entry.value, 4);
    }
    appendBigEndian(block, nextDirectory, 4);
    return block;
}

struct ExifDamage {
    const char* description;
    Bytes block;
};

std::vector<ExifDamage> exifDamages() {
    const TiffEntry make{kMakeTag, kAscii, 4, 0x43616D00}; // "Cam"
    Bytes cutInValue = tiffBlock(kFirstDirectoryAt, 1, {orientationEntry(6)}, 0);
    cutInValue.resize(kFirstDirectoryAt + 2 + 9);
    return {
        // The first directory points on to itself, and so does its EXIF directory.
        {"EXIF directories in a loop",
         tiffBlock(kFirstDirectoryAt, 2, {make, {kExifDirectoryTag, kLong, 1, kFirstDirectoryAt}},
                   kFirstDirectoryAt)},
        {"EXIF entry count of 65535", tiffBlock(kFirstDirectoryAt, 65535, {make}, 0)},
        // A whole directory turning a quarter lies in the block, but the header points past it.
        {"EXIF directory offset past the block", tiffBlock(0xFFFFFFF0, 1, {orientationEntry(6)}, 0)},
        {"EXIF orientation 0", tiffBlock(kFirstDirectoryAt, 1, {orientationEntry(0)}, 0)},
        {"EXIF orientation 9", tiffBlock(kFirstDirectoryAt, 1, {orientationEntry(9)}, 0)},
        {"EXIF orientation 65535", tiffBlock(kFirstDirectoryAt, 1, {orientationEntry(65535)}, 0)},
        {"EXIF cut in the orientation", cutInValue},
    };
}

// --- ICC profiles -------------------------------------------------------------------------------

struct ProfileDamage {
    const char* description;
    std::function<Bytes(Bytes)> damage;
};

std::vector<ProfileDamage> profileDamages() {
    return {
        {"profile cut in half", [](Bytes profile) { return cut(profile, profile.size() / 2); }},
        // Only the end of its last tag is lost: enough for Little CMS to build a transform.
        {"profile short of its last 4 bytes", [](Bytes profile) { return cut(profile, profile.size() - 4); }},
        {"profile claiming 4 GiB",
         [](Bytes profile) { return withNumber(std::move(profile), 0, 0xFFFFFFFF, 4, true); }},
        {"profile of 16 million tags",
         [](Bytes profile) { return withNumber(std::move(profile), kIccHeaderBytes, 0x00FFFFFF, 4, true); }},
        {"profile tag offsets past its end",
         [](Bytes profile) {
             const std::uint32_t tags = readBigEndian32(profile, kIccHeaderBytes);
             for (std::uint32_t tag = 0; tag < tags; ++tag)
                 profile = withNumber(std::move(profile), kIccHeaderBytes + 4 + tag * kIccTagBytes + 4,
                                      0xFFFFFF00, 4, true);
             return profile;
         }},
        {"CMYK profile on RGB pixels",
         [](const Bytes&) { return jpegProfile(fixtureFile("profile_cmyk.jpg")); }},
    };
}

// The profiled fixtures of each kind, and how each kind takes a profile in and out.
struct ProfiledKind {
    PictureFileKind kind;
    const char* name;
    const char* fixture;
    Bytes (*withProfile)(const Bytes& file, const Bytes& profile);
    Bytes (*withoutProfile)(const Bytes& file);
};

Bytes pngWithProfile(const Bytes& file, const Bytes& profile) {
    return pngWithProfileStream(file, zlibStored(profile));
}

const std::array<ProfiledKind, 3> kProfiledKinds{{
    {PictureFileKind::Jpeg, "JPEG", "profile_display_p3.jpg", jpegWithProfile,
     [](const Bytes& file) { return jpegWithSegments(file, kApp2, kIccMark, {}); }},
    {PictureFileKind::Png, "PNG", "profile_display_p3.png", pngWithProfile,
     [](const Bytes& file) { return pngWithChunk(file, "iCCP", {}); }},
    {PictureFileKind::Webp, "WebP", "profile_display_p3.webp",
     [](const Bytes& file, const Bytes& profile) { return webpWithChunk(file, "ICCP", profile); },
     [](const Bytes& file) { return webpWithoutChunk(file, "ICCP", kIccFlag); }},
}};

// The fixtures turned a quarter by their EXIF data, and how each kind takes the data in and out.
struct TurnedKind {
    PictureFileKind kind;
    const char* name;
    const char* fixture;
    Bytes (*withExif)(const Bytes& file, const Bytes& tiff);
    Bytes (*withoutExif)(const Bytes& file);
};

const std::array<TurnedKind, 3> kTurnedKinds{{
    {PictureFileKind::Jpeg, "JPEG", "upright_6.jpg",
     [](const Bytes& file, const Bytes& tiff) {
         Bytes data = bytesOf(kExifMark);
         append(data, tiff);
         return jpegWithSegments(file, kApp1, kExifMark, {data});
     },
     [](const Bytes& file) { return jpegWithSegments(file, kApp1, kExifMark, {}); }},
    {PictureFileKind::Png, "PNG", "upright_6.png",
     [](const Bytes& file, const Bytes& tiff) { return pngWithChunk(file, "eXIf", tiff); },
     [](const Bytes& file) { return pngWithChunk(file, "eXIf", {}); }},
    {PictureFileKind::Webp, "WebP", "upright_6.webp",
     [](const Bytes& file, const Bytes& tiff) { return webpWithChunk(file, "EXIF", tiff); },
     [](const Bytes& file) { return webpWithoutChunk(file, "EXIF", kExifFlag); }},
}};

// Descriptions made at run time live as long as the program, as the table's literals do.
const char* kept(std::string text) {
    static std::vector<std::unique_ptr<std::string>> texts;
    texts.push_back(std::make_unique<std::string>(std::move(text)));
    return texts.back()->c_str();
}

std::function<Bytes()> fixtureMaker(const char* name) {
    return [name] { return fixtureFile(name); };
}

void addWebpDamages(std::vector<DamagedPicture>& pictures) {
    const auto refusedCut = [&](const char* description, const char* fixture, std::size_t size) {
        pictures.push_back({description,
                            PictureFileKind::Webp,
                            [fixture, size] { return cut(fixtureFile(fixture), size); },
                            kNotValid,
                            {}});
    };
    refusedCut("WebP cut in its RIFF header", "webp_lossy.webp", 10);
    refusedCut("WebP cut in its VP8 chunk", "webp_lossy.webp", 200);
    refusedCut("WebP cut in its VP8L chunk", "webp_lossless.webp", 500);
    refusedCut("WebP cut in its ALPH chunk", "webp_alpha_lossy.webp", 70);
    refusedCut("WebP cut in its ANIM chunk", "webp_animated.webp", 40);
    refusedCut("WebP cut in its first frame", "webp_animated.webp", 300);
    refusedCut("WebP cut in its second frame", "webp_animated.webp", 600);
    refusedCut("WebP cut in its EXIF chunk", "upright_6.webp", 110);

    const auto refusedSize = [&](const char* description, const char* fixture, const char* chunk) {
        pictures.push_back({description,
                            PictureFileKind::Webp,
                            [fixture, chunk] {
                                const Bytes file = fixtureFile(fixture);
                                const std::size_t at = chunk == nullptr ? 4 : webpChunkLengthAt(file, chunk);
                                return withNumber(file, at, 0xFFFFFFF0, 4, false);
                            },
                            kNotValid,
                            {}});
    };
    refusedSize("WebP whose RIFF size claims 4 GiB", "webp_lossy.webp", nullptr);
    refusedSize("WebP whose VP8 chunk claims 4 GiB", "webp_lossy.webp", "VP8 ");
    refusedSize("WebP whose EXIF chunk claims 4 GiB", "upright_6.webp", "EXIF");
    refusedSize("WebP whose ICCP chunk claims 4 GiB", "profile_display_p3.webp", "ICCP");

    // The largest lossy picture, for the data of one of 37 x 23: its bitmap is allowed, but the
    // data runs out in its first row of macroblocks.
    pictures.push_back({"WebP VP8 frame claiming 16383 x 16383 pixels",
                        PictureFileKind::Webp,
                        [] {
                            constexpr std::size_t kFrameSizeAt = kRiffHeaderBytes + kChunkHeaderBytes + 6;
                            const Bytes file = fixtureFile("webp_lossy.webp");
                            return withNumber(withNumber(file, kFrameSizeAt, 16383, 2, false),
                                              kFrameSizeAt + 2, 16383, 2, false);
                        },
                        kNotValid,
                        {}});
    pictures.push_back({"WebP still picture on a canvas of 16384 x 16384",
                        PictureFileKind::Webp,
                        [] { return webpOnHugeCanvas("upright_6.webp"); },
                        kNotValid,
                        {}});
    // A canvas larger than its frames is allowed in an animation; this one would take 3 GiB of
    // libwebp's canvases, beyond the decoding budget.
    pictures.push_back(
        {"WebP animation on a canvas of 16384 x 16384",
         PictureFileKind::Webp,
         [] { return webpOnHugeCanvas("webp_animated.webp"); },
         "Picture needs 3072 MiB of memory to decode besides its pixels, more than the 512 MiB "
         "one picture may use",
         {}});
    pictures.push_back({"WebP animation flag without frames",
                        PictureFileKind::Webp,
                        [] {
                            Bytes file = fixtureFile("upright_6.webp");
                            file.at(kVp8xFlagsAt) |= kAnimationFlag;
                            return file;
                        },
                        kNotValid,
                        {}});
    pictures.push_back({"WebP frame placed past its canvas",
                        PictureFileKind::Webp,
                        [] {
                            std::vector<Chunk> chunks = riffChunks(fixtureFile("webp_animated.webp"));
                            chunks.at(2).data = withNumber(chunks.at(2).data, 0, 0x7FFFFF, 3, false);
                            return riffFile(chunks);
                        },
                        kNotValid,
                        {}});
    pictures.push_back({"WebP ALPH chunk of noise",
                        PictureFileKind::Webp,
                        [] {
                            const Bytes file = fixtureFile("webp_alpha_lossy.webp");
                            Bytes noise = riffChunks(file).at(1).data;
                            for (std::size_t i = 1; i < noise.size(); ++i)
                                noise[i] = static_cast<std::uint8_t>(i * 151 + 7);
                            return webpWithChunk(file, "ALPH", noise);
                        },
                        kNotValid,
                        {}});
    // Only the first frame is decoded; the others cost their chunk headers.
    pictures.push_back({"WebP animation of 50000 frames", PictureFileKind::Webp,
                        [] { return webpAnimationOfFrames(50000); }, nullptr,
                        fixtureMaker("webp_animated.webp")});
}

void addExifDamages(std::vector<DamagedPicture>& pictures) {
    for (const ExifDamage& damage : exifDamages())
        for (const TurnedKind& kind : kTurnedKinds)
            pictures.push_back(
                {kept(std::string(damage.description) + " in " + kind.name), kind.kind,
                 [block = damage.block, &kind] { return kind.withExif(fixtureFile(kind.fixture), block); },
                 nullptr, [&kind] { return kind.withoutExif(fixtureFile(kind.fixture)); }});
    // An ancillary chunk whose CRC is wrong is passed over, as libpng passes over one.
    pictures.push_back({"EXIF chunk with a wrong CRC in PNG", PictureFileKind::Png,
                        [] {
                            Bytes file = fixtureFile("upright_6.png");
                            const std::string_view type("eXIf");
                            const auto typeAt =
                                std::search(file.begin(), file.end(), type.begin(), type.end());
                            const std::size_t crcAt =
                                static_cast<std::size_t>(typeAt - file.begin()) + 4 +
                                readBigEndian32(file, static_cast<std::size_t>(typeAt - file.begin()) - 4);
                            file.at(crcAt) ^= 0x01;
                            return file;
                        },
                        nullptr, [] { return pngWithChunk(fixtureFile("upright_6.png"), "eXIf", {}); }});
}

void addProfileDamages(std::vector<DamagedPicture>& pictures) {
    for (const ProfileDamage& damage : profileDamages())
        for (const ProfiledKind& kind : kProfiledKinds)
            pictures.push_back({kept(std::string(damage.description) + " in " + kind.name), kind.kind,
                                [damage = damage.damage, &kind] {
                                    const Bytes file = fixtureFile(kind.fixture);
                                    return kind.withProfile(file, damage(displayP3Profile()));
                                },
                                nullptr, [&kind] { return kind.withoutProfile(fixtureFile(kind.fixture)); }});
}

// The Display P3 JPEG keeps its profile in three APP2 segments.
void addSegmentDamages(std::vector<DamagedPicture>& pictures) {
    using Segments = std::vector<Bytes>;
    struct SegmentCase {
        const char* description;
        Segments (*segments)(const Segments& whole);
        bool profiled; // the profile is whole and used, or ignored
    };
    static const std::array<SegmentCase, 6> kCases{{
        {"ICC segment 2 of 3 missing",
         [](const Segments& s) {
             return Segments{s[0], s[2]};
         },
         false},
        // The first segment of each number counts, as when a writer added a stray copy.
        {"ICC segment 2 of 3 twice, the second of noise",
         [](const Segments& s) {
             Bytes noise = s[1];
             std::fill(noise.begin() + static_cast<std::ptrdiff_t>(kIccMark.size() + 2), noise.end(), 0x5A);
             return Segments{s[0], s[1], noise, s[2]};
         },
         true},
        {"ICC segments in the order 3 1 2",
         [](const Segments& s) {
             return Segments{s[2], s[0], s[1]};
         },
         true},
        {"ICC segments counting 255 of 3",
         [](const Segments& s) {
             Segments counted = s;
             for (Bytes& segment : counted) segment.at(kIccMark.size() + 1) = 255;
             return counted;
         },
         false},
        {"ICC segments numbered 0 1 2 of 3",
         [](const Segments& s) {
             Segments numbered = s;
             for (std::size_t i = 0; i < numbered.size(); ++i)
                 numbered[i].at(kIccMark.size()) = static_cast<std::uint8_t>(i);
             return numbered;
         },
         false},
        // 16 MiB of segments, the most a profile may span: the profile, then zeros.
        {"ICC profile padded to 255 full segments",
         [](const Segments& s) {
             Bytes first(s[0].begin() + static_cast<std::ptrdiff_t>(kIccMark.size() + 2), s[0].end());
             for (const std::size_t i : {1u, 2u})
                 first.insert(first.end(), s[i].begin() + static_cast<std::ptrdiff_t>(kIccMark.size() + 2),
                              s[i].end());
             first.resize(kMostIccBytesASegment);
             Segments padded{iccSegment(1, 255, first)};
             for (unsigned number = 2; number <= 255; ++number)
                 padded.push_back(iccSegment(number, 255, Bytes(kMostIccBytesASegment, 0)));
             return padded;
         },
         true},
    }};
    for (const SegmentCase& segmentCase : kCases) {
        pictures.push_back(
            {segmentCase.description, PictureFileKind::Jpeg,
             [&segmentCase] {
                 const Bytes file = fixtureFile("profile_display_p3.jpg");
                 return jpegWithSegments(file, kApp2, kIccMark, segmentCase.segments(iccSegmentsOf(file)));
             },
             nullptr,
             segmentCase.profiled ? fixtureMaker("profile_display_p3.jpg") : std::function<Bytes()>([] {
                 return jpegWithSegments(fixtureFile("profile_display_p3.jpg"), kApp2, kIccMark, {});
             })});
    }
}

} // namespace

std::vector<DamagedPicture> damagedWebpExifIccPictures() {
    std::vector<DamagedPicture> pictures;
    addWebpDamages(pictures);
    addExifDamages(pictures);
    addProfileDamages(pictures);
    addSegmentDamages(pictures);
    return pictures;
}

Bytes displayP3Profile() { return jpegProfile(fixtureFile("profile_display_p3.jpg")); }

std::string extensionOf(PictureFileKind kind) {
    switch (kind) {
    case PictureFileKind::Png: return "png";
    case PictureFileKind::Jpeg: return "jpg";
    case PictureFileKind::Webp: return "webp";
    default: return "bmp";
    }
}

Bytes zlibStored(const Bytes& bytes) {
    constexpr std::size_t kMostBlockBytes = 65535;
    constexpr std::uint32_t kAdlerModulus = 65521;
    Bytes stream{0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t size = std::min(kMostBlockBytes, bytes.size() - at);
        stream.push_back(at + size == bytes.size() ? 1 : 0); // the last block's flag; type 0, stored
        stream.push_back(static_cast<std::uint8_t>(size));
        stream.push_back(static_cast<std::uint8_t>(size >> 8));
        stream.push_back(static_cast<std::uint8_t>(~size));
        stream.push_back(static_cast<std::uint8_t>(~size >> 8));
        stream.insert(stream.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    } while (at < bytes.size());
    std::uint32_t low = 1;
    std::uint32_t high = 0;
    for (const std::uint8_t byte : bytes) {
        low = (low + byte) % kAdlerModulus;
        high = (high + low) % kAdlerModulus;
    }
    appendBigEndian(stream, high << 16 | low, 4);
    return stream;
}

std::uint32_t pngCrc(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

Bytes pngWithProfileStream(const Bytes& png, const Bytes& zlibData) {
    Bytes data = bytesOf(std::string_view("profile\0\0", 9));
    append(data, zlibData);
    return pngWithChunk(png, "iCCP", data);
}

} // namespace velmora::testing
