// Reads every file of the bmpsuite corpus: g/ files must match their reference decodings, q/
// files are decoded or refused as the table below records, and b/ files are refused with one
// of the system's messages or decoded without touching memory outside the bitmap.

#include "platform/graphics/bmp_reader.h"
#include "platform/platform_error.h"
#include "platform/system/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

const std::filesystem::path kCorpus = std::filesystem::path(VELMORA_TEST_DATA_DIR) / "bmpsuite";

Bitmap readCorpusFile(const std::string& name) {
    return readBmp(readFileUpTo((kCorpus / name).string(), kMaxBmpFileBytes));
}

struct Reference {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels; // top row first
};

// A binary PPM as the corpus stores it: "P6\n<width> <height>\n255\n", then R, G, B per pixel.
Reference readReference(const std::string& bmpName) {
    const std::string ppmName = bmpName.substr(0, bmpName.size() - 4) + ".ppm";
    const std::vector<std::uint8_t> bytes = readFileUpTo((kCorpus / ppmName).string(), kMaxBmpFileBytes);
    std::istringstream header(
        std::string(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 32)));
    std::string magic;
    int maximum = 0;
    Reference reference;
    header >> magic >> reference.width >> reference.height >> maximum;
    const auto pixelStart = static_cast<std::size_t>(header.tellg()) + 1;
    const auto count = static_cast<std::size_t>(reference.width) * static_cast<std::size_t>(reference.height);
    if (magic != "P6" || maximum != 255 || bytes.size() != pixelStart + count * 3) {
        ADD_FAILURE() << ppmName << " is not a reference decoding";
        return {};
    }
    for (std::size_t i = pixelStart; i < bytes.size(); i += 3)
        reference.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
    return reference;
}

// Channels narrower or wider than 8 bits are widened or narrowed by rounding here and by
// truncation in the reference decoder, so they may differ by one.
int channelTolerance(const Bitmap& bitmap) {
    switch (bitmap.pixelFormat()) {
    case PixelFormat::pf15bit: return 1;
    case PixelFormat::pf16bit:
    case PixelFormat::pf32bit: {
        const BitMasks& masks = bitmap.masks();
        const bool allEightBits = std::popcount(masks.red) == 8 && std::popcount(masks.green) == 8 &&
                                  std::popcount(masks.blue) == 8;
        return allEightBits ? 0 : 1;
    }
    default: return 0;
    }
}

void expectMatchesReference(const std::string& name) {
    const Bitmap bitmap = readCorpusFile(name);
    const Reference reference = readReference(name);
    ASSERT_EQ(bitmap.width(), reference.width);
    ASSERT_EQ(bitmap.height(), reference.height);
    const int tolerance = channelTolerance(bitmap);
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    int mismatches = 0;
    std::string first;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const Rgb got = bitmap.colourAt(x, y);
            const Rgb want = reference.pixels[static_cast<std::size_t>(y * reference.width + x)];
            if (near(got.red, want.red) && near(got.green, want.green) && near(got.blue, want.blue)) continue;
            if (mismatches++ == 0) {
                std::ostringstream where;
                where << "first at (" << x << ", " << y << "): got " << int{got.red} << "," << int{got.green}
                      << "," << int{got.blue} << " want " << int{want.red} << "," << int{want.green} << ","
                      << int{want.blue};
                first = where.str();
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << name << " differs from its reference (tolerance " << tolerance << "), "
                             << first;
}

// Reads every pixel back, so a bitmap whose buffer does not fit its size fails under the sanitizers.
void expectDecodesCompletely(const std::string& name) {
    const Bitmap bitmap = readCorpusFile(name);
    EXPECT_EQ(bitmap.pixelBytes().size(), bitmap.rowSize() * static_cast<std::size_t>(bitmap.height()));
    unsigned sum = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) sum += bitmap.colourAt(x, y).green;
    static_cast<void>(sum);
}

void expectRefused(const std::string& name, ErrorKind kind) {
    try {
        static_cast<void>(readCorpusFile(name));
        ADD_FAILURE() << name << " was decoded";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.kind(), kind) << name << ": " << error.what();
    }
}

std::vector<std::string> bmpFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus / folder))
        if (entry.path().extension() == ".bmp")
            names.push_back(folder + "/" + entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string testName(const std::string& file) {
    std::string name = file.substr(2, file.size() - 6);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class GoodBmp : public testing::TestWithParam<std::string> {};

TEST_P(GoodBmp, MatchesItsReference) { expectMatchesReference(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Bmpsuite, GoodBmp, testing::ValuesIn(bmpFilesIn("g")),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return testName(info.param);
                         });

enum class Outcome { MatchesReference, Decodes, RefusedAsInvalid, RefusedAsTruncated };

struct CorpusCase {
    const char* file;
    Outcome outcome;
};

void PrintTo(const CorpusCase& corpusCase, std::ostream* out) { *out << corpusCase.file; }

void expectOutcome(const CorpusCase& corpusCase) {
    switch (corpusCase.outcome) {
    case Outcome::MatchesReference: expectMatchesReference(corpusCase.file); break;
    case Outcome::Decodes: expectDecodesCompletely(corpusCase.file); break;
    case Outcome::RefusedAsInvalid: expectRefused(corpusCase.file, ErrorKind::InvalidBitmap); break;
    case Outcome::RefusedAsTruncated: expectRefused(corpusCase.file, ErrorKind::StreamReadError); break;
    }
}

std::string caseName(const testing::TestParamInfo<CorpusCase>& info) { return testName(info.param.file); }

// Questionable files: what this reader does with each. "Decodes" marks files it reads whose
// reference cannot be matched: the reference decoder shifts odd-width channels where this reader
// scales them (rgb16-231, rgb16-3103, rgb32-7187, rgba32-61754), or the file's palette is shorter
// than its bit depth calls for, so the pixels are taken from behind a full table (pal8os2sp).
const CorpusCase kQuestionable[] = {
    {"q/pal1huffmsb.bmp", Outcome::RefusedAsInvalid}, // Huffman coding, labelled as bit fields
    {"q/pal1p1.bmp", Outcome::MatchesReference},
    {"q/pal2.bmp", Outcome::RefusedAsInvalid},      // 2 bits per pixel
    {"q/pal2color.bmp", Outcome::RefusedAsInvalid}, // 2 bits per pixel
    {"q/pal4rlecut.bmp", Outcome::MatchesReference},
    {"q/pal4rletrns.bmp", Outcome::MatchesReference},
    {"q/pal8offs.bmp", Outcome::MatchesReference},
    {"q/pal8os2-hs.bmp", Outcome::MatchesReference},
    {"q/pal8os2-sz.bmp", Outcome::MatchesReference},
    {"q/pal8os2sp.bmp", Outcome::Decodes},
    {"q/pal8os2v2-16.bmp", Outcome::MatchesReference},
    {"q/pal8os2v2-40sz.bmp", Outcome::MatchesReference},
    {"q/pal8os2v2-sz.bmp", Outcome::MatchesReference},
    {"q/pal8os2v2.bmp", Outcome::MatchesReference},
    {"q/pal8oversizepal.bmp", Outcome::MatchesReference},
    {"q/pal8rlecut.bmp", Outcome::MatchesReference},
    {"q/pal8rletrns.bmp", Outcome::MatchesReference},
    {"q/rgb16-231.bmp", Outcome::Decodes},
    {"q/rgb16-3103.bmp", Outcome::Decodes},
    {"q/rgb16faketrns.bmp", Outcome::MatchesReference},
    {"q/rgb24jpeg.bmp", Outcome::RefusedAsInvalid}, // embedded JPEG
    {"q/rgb24largepal.bmp", Outcome::MatchesReference},
    {"q/rgb24lprof.bmp", Outcome::MatchesReference},
    {"q/rgb24png.bmp", Outcome::RefusedAsInvalid}, // embedded PNG
    {"q/rgb24prof.bmp", Outcome::MatchesReference},
    {"q/rgb24prof2.bmp", Outcome::MatchesReference},
    {"q/rgb24rle24.bmp", Outcome::RefusedAsInvalid}, // OS/2 RLE24
    {"q/rgb32-111110.bmp", Outcome::MatchesReference},
    {"q/rgb32-7187.bmp", Outcome::Decodes},
    {"q/rgb32-xbgr.bmp", Outcome::MatchesReference},
    {"q/rgb32fakealpha.bmp", Outcome::MatchesReference},
    {"q/rgb32h52.bmp", Outcome::MatchesReference},
    {"q/rgba16-1924.bmp", Outcome::MatchesReference},
    {"q/rgba16-4444.bmp", Outcome::MatchesReference},
    {"q/rgba16-5551.bmp", Outcome::MatchesReference},
    {"q/rgba32-1.bmp", Outcome::MatchesReference},
    {"q/rgba32-1010102.bmp", Outcome::MatchesReference},
    {"q/rgba32-2.bmp", Outcome::MatchesReference},
    {"q/rgba32-61754.bmp", Outcome::Decodes},
    {"q/rgba32-81284.bmp", Outcome::MatchesReference},
    {"q/rgba32abf.bmp", Outcome::RefusedAsInvalid}, // alpha bit fields
    {"q/rgba32h56.bmp", Outcome::MatchesReference},
    {"q/rgba64.bmp", Outcome::RefusedAsInvalid}, // 64 bits per pixel
};

// Bad files: refused where the headers give the reader a reason, otherwise decoded within
// bounds (a short file's missing pixels stay zero; absurd densities, file sizes or image sizes
// are not consulted or are cut to what the rows take; bad run-length codes are dropped).
const CorpusCase kBad[] = {
    {"b/badbitcount.bmp", Outcome::RefusedAsInvalid},
    {"b/badbitssize.bmp", Outcome::Decodes},
    {"b/baddens1.bmp", Outcome::Decodes},
    {"b/baddens2.bmp", Outcome::Decodes},
    {"b/badfilesize.bmp", Outcome::Decodes},
    {"b/badheadersize.bmp", Outcome::Decodes},
    {"b/badpalettesize.bmp", Outcome::RefusedAsTruncated},
    {"b/badplanes.bmp", Outcome::RefusedAsInvalid},
    {"b/badrle.bmp", Outcome::Decodes},
    {"b/badrle4.bmp", Outcome::Decodes},
    {"b/badrle4bis.bmp", Outcome::Decodes},
    {"b/badrle4ter.bmp", Outcome::Decodes},
    {"b/badrlebis.bmp", Outcome::Decodes},
    {"b/badrleter.bmp", Outcome::Decodes},
    {"b/badwidth.bmp", Outcome::RefusedAsInvalid},
    {"b/pal8badindex.bmp", Outcome::Decodes},
    {"b/reallybig.bmp", Outcome::RefusedAsInvalid},
    {"b/rgb16-880.bmp", Outcome::Decodes},
    {"b/rletopdown.bmp", Outcome::RefusedAsInvalid},
    {"b/shortfile.bmp", Outcome::Decodes},
};

class QuestionableBmp : public testing::TestWithParam<CorpusCase> {};

TEST_P(QuestionableBmp, IsDecodedOrRefusedAsRecorded) { expectOutcome(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Bmpsuite, QuestionableBmp, testing::ValuesIn(kQuestionable), caseName);

class BadBmp : public testing::TestWithParam<CorpusCase> {};

TEST_P(BadBmp, IsRefusedOrDecodedWithinBounds) { expectOutcome(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Bmpsuite, BadBmp, testing::ValuesIn(kBad), caseName);

TEST(BmpCorpus, EveryQuestionableAndBadFileHasARecordedOutcome) {
    const auto recorded = [](const auto& table) {
        std::vector<std::string> names;
        for (const CorpusCase& corpusCase : table) names.emplace_back(corpusCase.file);
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(recorded(kQuestionable), bmpFilesIn("q"));
    EXPECT_EQ(recorded(kBad), bmpFilesIn("b"));
}

TEST(BmpCorpus, ShortFileKeepsTheRowsItHolds) {
    // b/shortfile.bmp is g/pal1.bmp cut inside its pixels: the rows it holds match, the rest is index 0.
    const Bitmap cut = readCorpusFile("b/shortfile.bmp");
    const Bitmap whole = readCorpusFile("g/pal1.bmp");
    ASSERT_EQ(cut.height(), whole.height());
    const int bottom = whole.height() - 1;
    for (int x = 0; x < whole.width(); ++x)
        EXPECT_EQ(cut.colourAt(x, bottom), whole.colourAt(x, bottom)) << x;
    const Rgb indexZero{cut.palette()[0].red, cut.palette()[0].green, cut.palette()[0].blue};
    for (int x = 0; x < whole.width(); ++x) EXPECT_EQ(cut.colourAt(x, 0), indexZero) << x;
}

} // namespace
} // namespace velmora
