// PNG and JPEG files made to keep a decoder busy: thousands of scans of several kinds, scans that
// each walk a large frame, and pixel data that inflates to a gigabyte behind a one-pixel picture. Each is
// refused or loaded within a second of processor time and 100 MB of resident memory beyond its own picture
// (at most 2048 x 2048 here), generous bounds a slow CI machine still keeps. Each case runs in a child
// process of its own, so the figures are its alone; the files are made before the child starts.

#include "platform/graphics/png_jpeg_reader.h"
#include "platform/system/file_system.h"
#include "support/case_names.h"
#include "support/cost_in_child_posix.h"
#include "support/inflation_bomb_posix.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr double kSecondsAllowed = 1.0;
constexpr std::uint64_t kResidentGrowthAllowed = 100ULL * 1024 * 1024;
constexpr unsigned kChildTimeLimitSeconds = 20;
const char* const kLoads = "done";
const char* const kRefused = "Bitmap image is not valid";

Bytes fixture(const std::string& name) { return readFileUpTo(fixturePicture(name), 1 << 24); }

void append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Each scan of a JPEG file: its SOS segment and the entropy-coded data behind it, which runs to
// the next marker other than a restart marker or a stuffed zero.
std::vector<Span> scansOf(const Bytes& file) {
    std::vector<Span> scans;
    for (std::size_t at = 2; at + 3 < file.size();) {
        if (file[at] != 0xFF || file[at + 1] == 0xFF) {
            ++at;
            continue;
        }
        const std::size_t length = std::size_t{file[at + 2]} << 8 | file[at + 3];
        if (file[at + 1] != 0xDA) {
            at += 2 + length;
            continue;
        }
        Span scan{at, at + 2 + length};
        while (scan.end + 1 < file.size() &&
               !(file[scan.end] == 0xFF && file[scan.end + 1] != 0x00 && (file[scan.end + 1] & 0xF8) != 0xD0))
            ++scan.end;
        scans.push_back(scan);
        at = scan.end;
    }
    return scans;
}

// The file up to the end of scan `kept`, then scan `repeated` as many times again, then EOI.
Bytes withScanRepeated(const Bytes& file, std::size_t kept, std::size_t repeated, int times) {
    const std::vector<Span> scans = scansOf(file);
    Bytes result(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(scans.at(kept).end));
    const Bytes scan(file.begin() + static_cast<std::ptrdiff_t>(scans.at(repeated).begin),
                     file.begin() + static_cast<std::ptrdiff_t>(scans.at(repeated).end));
    for (int i = 0; i < times; ++i) append(result, scan);
    append(result, {0xFF, 0xD9});
    return result;
}

// A flat grey 2048 x 2048 progressive frame, its first DC scan, then DC refinement scans of one
// byte each: each one's data ends long before its 65536 blocks do.
Bytes dcRefinementFlood() {
    const Bytes file = fixture("flat2048_progressive_grey.jpg");
    Bytes result(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(scansOf(file).at(0).end));
    const Bytes refinement{0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x10, 0x00};
    for (int i = 0; i < 100000; ++i) append(result, refinement);
    append(result, {0xFF, 0xD9});
    return result;
}

void appendBigEndian(Bytes& to, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) to.push_back(static_cast<std::uint8_t>(value >> shift));
}

void appendChunk(Bytes& png, const char* type, const Bytes& data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    append(png, data);
    appendBigEndian(png, static_cast<std::uint32_t>(
                             crc32(0, png.data() + typeAt, static_cast<uInt>(png.size() - typeAt))));
}

// A 1 x 1 RGB PNG whose pixel data inflates to 1 GiB of zeros.
Bytes inflatingPng() {
    const Bytes data = inflationBomb({}, 1024);
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendChunk(png, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0});
    appendChunk(png, "IDAT", data);
    appendChunk(png, "IEND", {});
    return png;
}

struct HostileCase {
    const char* name;
    std::function<Bytes()> file;
    DecodedPicture (*reader)(std::span<const std::uint8_t>);
    const char* outcome;
};

void PrintTo(const HostileCase& hostile, std::ostream* out) { *out << hostile.name; }

class HostilePngJpegCost : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostilePngJpegCost, LoadsOrIsRefusedCheaply) {
    if (!costFiguresAreMeaningful()) GTEST_SKIP() << "sanitizer builds change what memory and time cost";
    const Bytes file = GetParam().file();
    const auto reader = GetParam().reader;
    const WorkCost cost = costInChild([&] { static_cast<void>(reader(file)); }, kChildTimeLimitSeconds);

    ASSERT_TRUE(cost.finished) << cost.outcome;
    EXPECT_EQ(cost.outcome, GetParam().outcome);
    EXPECT_LT(cost.seconds, kSecondsAllowed);
    EXPECT_LT(cost.residentGrowthBytes, kResidentGrowthAllowed)
        << cost.residentGrowthBytes / (1024 * 1024) << " MiB";
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostilePngJpegCost,
    ::testing::Values(
        HostileCase{"100000 DC refinement scans without their data", dcRefinementFlood, readJpeg, kRefused},
        HostileCase{"20000 repeats of a progressive scan",
                    [] { return withScanRepeated(fixture("progressive.jpg"), 5, 5, 20000); }, readJpeg,
                    kRefused},
        HostileCase{"3000 sequential scans",
                    [] { return withScanRepeated(fixture("three_scans.jpg"), 2, 0, 3000); }, readJpeg,
                    kRefused},
        HostileCase{"100 passes over a frame of 4096 x 4096",
                    [] { return fixture("many_scans_4096_grey.jpg"); }, readJpeg, kRefused},
        HostileCase{"400 sequential scans, within the limit",
                    [] { return withScanRepeated(fixture("three_scans.jpg"), 2, 0, 400); }, readJpeg, kLoads},
        HostileCase{"one pixel inflating to a gibibyte", inflatingPng, readPng, kLoads}),
    [](const auto& info) { return caseNameFor(info.param.name); });

} // namespace
} // namespace velmora::testing
