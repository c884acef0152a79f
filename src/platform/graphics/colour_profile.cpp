#include "platform/graphics/colour_profile.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <lcms2.h>

namespace velmora {
namespace {

constexpr std::size_t kChannels = 3;
constexpr int kGreyLevels = 256;
// The few profiles kept: one camera's batch needs one; a mixed folder rarely more than a few.
constexpr std::size_t kKeptConversions = 4;
// Sample values per channel of the lattice that decides whether a profile changes any colour.
constexpr int kLatticeSteps = 18;
// A profile's header, then its count of tags: the least a profile holds.
constexpr std::size_t kLeastProfileBytes = 132;

// A profile begins with its own size in bytes. One that claims more than it holds was cut off
// (a lost segment, a short chunk): Little CMS would read what is there and may build a transform
// of it, where libpng and the browsers' colour engines refuse it, so a PNG and a JPEG of the
// same damaged profile would differ. Bytes after the claimed size are padding and harmless.
bool holdsItsDeclaredSize(std::span<const std::uint8_t> profile) {
    if (profile.size() < kLeastProfileBytes) return false;
    const std::uint32_t declared = std::uint32_t{profile[0]} << 24 | std::uint32_t{profile[1]} << 16 |
                                   std::uint32_t{profile[2]} << 8 | profile[3];
    return declared >= kLeastProfileBytes && declared <= profile.size();
}

cmsUInt32Number lcmsInputFormat(SampleModel model) {
    switch (model) {
    case SampleModel::Rgb: return TYPE_BGR_8;
    case SampleModel::Grey: return TYPE_GRAY_8;
    case SampleModel::InvertedCmyk: return TYPE_CMYK_8_REV;
    }
    return TYPE_BGR_8;
}

cmsColorSpaceSignature colourSpaceOf(SampleModel model) {
    switch (model) {
    case SampleModel::Rgb: return cmsSigRgbData;
    case SampleModel::Grey: return cmsSigGrayData;
    case SampleModel::InvertedCmyk: return cmsSigCmykData;
    }
    return cmsSigRgbData;
}

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

} // namespace

// lcms2's transform, or for grey pictures the 256 colours it gives (a grey picture is then
// converted by looking up its middle channel).
struct SrgbConversion::Transform {
    explicit Transform(cmsHTRANSFORM handle) : handle(handle) {}
    ~Transform() { cmsDeleteTransform(handle); }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    cmsHTRANSFORM handle;
    std::array<std::uint8_t, kGreyLevels * kChannels> greyToBgr{};
};

namespace {

// Whether the transform leaves every colour of a lattice over the samples' range (every grey
// level for grey) within 1 of itself, as an sRGB profile does up to lcms2's rounding.
bool changesNoColour(const SrgbConversion::Transform& transform, SampleModel model) {
    if (model == SampleModel::InvertedCmyk) return false;
    if (model == SampleModel::Grey) {
        for (int level = 0; level < kGreyLevels; ++level)
            for (std::size_t channel = 0; channel < kChannels; ++channel)
                if (std::abs(transform.greyToBgr[static_cast<std::size_t>(level) * kChannels + channel] -
                             level) > 1)
                    return false;
        return true;
    }
    std::vector<std::uint8_t> lattice;
    for (int red = 0; red < kLatticeSteps; ++red)
        for (int green = 0; green < kLatticeSteps; ++green)
            for (int blue = 0; blue < kLatticeSteps; ++blue)
                for (const int step : {red, green, blue})
                    lattice.push_back(static_cast<std::uint8_t>(step * 255 / (kLatticeSteps - 1)));
    const std::size_t pixels = lattice.size() / kChannels;
    std::vector<std::uint8_t> bgr(lattice.size());
    cmsDoTransform(transform.handle, lattice.data(), bgr.data(), static_cast<cmsUInt32Number>(pixels));
    for (std::size_t pixel = 0; pixel < pixels; ++pixel)
        for (std::size_t channel = 0; channel < kChannels; ++channel)
            if (std::abs(bgr[pixel * kChannels + channel] - lattice[pixel * kChannels + channel]) > 1)
                return false;
    return true;
}

std::unique_ptr<SrgbConversion::Transform> makeTransform(std::span<const std::uint8_t> profile,
                                                         SampleModel model) {
    if (!holdsItsDeclaredSize(profile)) return nullptr;
    ProfileHandle source(cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size())));
    if (!source || cmsGetColorSpace(source.get()) != colourSpaceOf(model)) return nullptr;
    const ProfileHandle srgb(cmsCreate_sRGBProfile());
    if (!srgb) return nullptr;
    // Without lcms2's one-pixel cache a transform is safe to share between threads.
    cmsHTRANSFORM handle = cmsCreateTransform(source.get(), lcmsInputFormat(model), srgb.get(), TYPE_BGR_8,
                                              INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    if (!handle) return nullptr;
    auto transform = std::make_unique<SrgbConversion::Transform>(handle);
    if (model == SampleModel::Grey) {
        std::array<std::uint8_t, kGreyLevels> levels{};
        for (int level = 0; level < kGreyLevels; ++level)
            levels[static_cast<std::size_t>(level)] = static_cast<std::uint8_t>(level);
        cmsDoTransform(handle, levels.data(), transform->greyToBgr.data(), kGreyLevels);
    }
    return transform;
}

// The conversions made lately, newest first, each with the profile bytes it was made from.
class KeptConversions {
public:
    // The kept conversion (null for a profile that needs none or cannot make one), or nothing
    // when the profile is not among those kept.
    std::optional<std::shared_ptr<const SrgbConversion>> find(std::span<const std::uint8_t> profile,
                                                              SampleModel model) {
        const std::lock_guard lock(mutex_);
        const auto kept = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
            return entry.model == model &&
                   std::equal(entry.profile.begin(), entry.profile.end(), profile.begin(), profile.end());
        });
        if (kept == entries_.end()) return std::nullopt;
        return kept->conversion;
    }

    void keep(std::span<const std::uint8_t> profile, SampleModel model,
              std::shared_ptr<const SrgbConversion> conversion) {
        const std::lock_guard lock(mutex_);
        entries_.push_front(
            {std::vector<std::uint8_t>(profile.begin(), profile.end()), model, std::move(conversion)});
        if (entries_.size() > kKeptConversions) entries_.pop_back();
    }

private:
    struct Entry {
        std::vector<std::uint8_t> profile;
        SampleModel model;
        std::shared_ptr<const SrgbConversion> conversion;
    };
    std::mutex mutex_;
    std::deque<Entry> entries_;
};

} // namespace

SrgbConversion::SrgbConversion(std::unique_ptr<Transform> transform, SampleModel model)
    : transform_(std::move(transform)), model_(model) {}

SrgbConversion::~SrgbConversion() = default;

std::shared_ptr<const SrgbConversion> SrgbConversion::forProfile(std::span<const std::uint8_t> profile,
                                                                 SampleModel model) {
    // A memo, not state: a picture reads the same whether its conversion was kept or made anew.
    static KeptConversions kept;
    if (profile.empty()) return nullptr;
    if (std::optional<std::shared_ptr<const SrgbConversion>> known = kept.find(profile, model)) return *known;
    std::unique_ptr<Transform> transform = makeTransform(profile, model);
    std::shared_ptr<const SrgbConversion> conversion;
    if (transform && !changesNoColour(*transform, model))
        conversion = std::make_shared<const SrgbConversion>(std::move(transform), model);
    kept.keep(profile, model, conversion);
    return conversion;
}

void SrgbConversion::convertInPlace(Bitmap& picture) const {
    if (model_ == SampleModel::InvertedCmyk || picture.pixelFormat() != PixelFormat::pf24bit)
        throw std::logic_error("converts only 24-bit RGB or grey pictures in place");
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* row = picture.scanLine(y).data();
        if (model_ == SampleModel::Grey) {
            for (int x = 0; x < picture.width(); ++x) {
                std::uint8_t* pixel = row + static_cast<std::size_t>(x) * kChannels;
                const std::uint8_t* colour = transform_->greyToBgr.data() + std::size_t{pixel[1]} * kChannels;
                std::copy(colour, colour + kChannels, pixel);
            }
            continue;
        }
        convertRow(row, row, picture.width());
    }
}

void SrgbConversion::convertRow(const std::uint8_t* samples, std::uint8_t* bgr, int width) const {
    cmsDoTransform(transform_->handle, samples, bgr, static_cast<cmsUInt32Number>(width));
}

} // namespace velmora
