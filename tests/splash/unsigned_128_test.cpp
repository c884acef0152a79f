#include "splash/unsigned_128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace velmora {
namespace {

constexpr std::uint64_t kAllOnes = std::numeric_limits<std::uint64_t>::max();

Unsigned128 fromHalves(std::uint64_t high, std::uint64_t low) { return (Unsigned128{high} << 64) + low; }

std::uint64_t highHalf(const Unsigned128& x) { return static_cast<std::uint64_t>(x >> 64); }
std::uint64_t lowHalf(const Unsigned128& x) { return static_cast<std::uint64_t>(x); }

// Worked by hand, so that they hold on compilers without a built-in 128-bit type as well.
TEST(Unsigned128Test, CarriesAndBorrowsAcrossTheHalves) {
    EXPECT_EQ(Unsigned128{kAllOnes} + 1, fromHalves(1, 0));
    EXPECT_EQ(fromHalves(1, 0) - 1, Unsigned128{kAllOnes});
    EXPECT_EQ(Unsigned128{0} - 1, fromHalves(kAllOnes, kAllOnes));
    EXPECT_EQ(fromHalves(kAllOnes, kAllOnes) + 1, Unsigned128{0});
    // (2^64 - 1)^2 = 2^128 - 2^65 + 1.
    EXPECT_EQ(Unsigned128{kAllOnes} * kAllOnes, fromHalves(kAllOnes - 1, 1));
    EXPECT_LT(Unsigned128{kAllOnes}, fromHalves(1, 0));
}

TEST(Unsigned128Test, DividesTheMixsLargestDividendByAHundred) {
    // 255 * 2^72 / 100 = 652.8 * 2^64, and 0.8 * 2^64 is 0xCCCC...CCCC.8 in hexadecimal.
    const Unsigned128 dividend = Unsigned128{255} << 72;
    EXPECT_EQ(dividend / 100, fromHalves(652, 0xCCCC'CCCC'CCCC'CCCCU));
    EXPECT_EQ(dividend % 100, 80U);
    EXPECT_EQ(dividend >> 72, Unsigned128{255});
}

#if defined(__SIZEOF_INT128__)
__extension__ using Builtin128 = unsigned __int128;

Builtin128 toBuiltin(const Unsigned128& x) { return (Builtin128{highHalf(x)} << 64) | lowHalf(x); }

// Values at the edges of the halves and of the whole.
std::vector<Unsigned128> edgeValues() {
    const std::uint64_t halves[] = {0,
                                    1,
                                    2,
                                    99,
                                    100,
                                    0xFFFF'FFFFU,
                                    0x1'0000'0000U,
                                    0x8000'0000'0000'0000U,
                                    0x3D70'A3D7'0A3D'70A3U,
                                    kAllOnes - 1,
                                    kAllOnes};
    std::vector<Unsigned128> values;
    for (const std::uint64_t high : halves) {
        for (const std::uint64_t low : halves) values.push_back(fromHalves(high, low));
    }
    return values;
}

TEST(Unsigned128Test, AddsSubtractsAndComparesAsTheBuiltInType) {
    const std::vector<Unsigned128> values = edgeValues();
    for (const Unsigned128& x : values) {
        for (const Unsigned128& y : values) {
            SCOPED_TRACE(::testing::Message() << std::hex << highHalf(x) << ':' << lowHalf(x) << " and "
                                              << highHalf(y) << ':' << lowHalf(y));
            ASSERT_EQ(toBuiltin(x + y), toBuiltin(x) + toBuiltin(y));
            ASSERT_EQ(toBuiltin(x - y), toBuiltin(x) - toBuiltin(y));
            ASSERT_EQ(toBuiltin(x & y), toBuiltin(x) & toBuiltin(y));
            ASSERT_EQ(x < y, toBuiltin(x) < toBuiltin(y));
            ASSERT_EQ(x == y, toBuiltin(x) == toBuiltin(y));
        }
    }
}

TEST(Unsigned128Test, MultipliesShiftsAndDividesAsTheBuiltInType) {
    const std::uint64_t factors[] = {0, 1, 100, 0xFFFF'FFFFU, 0x1'0000'0001U, kAllOnes};
    const int shifts[] = {0, 1, 31, 32, 63, 64, 65, 72, 127};
    const std::uint32_t divisors[] = {1, 3, 100, 0xFFFF'FFFFU};
    for (const Unsigned128& x : edgeValues()) {
        SCOPED_TRACE(::testing::Message() << std::hex << highHalf(x) << ':' << lowHalf(x));
        for (const std::uint64_t factor : factors)
            ASSERT_EQ(toBuiltin(x * factor), toBuiltin(x) * factor) << factor;
        for (const int shift : shifts) {
            ASSERT_EQ(toBuiltin(x << shift), toBuiltin(x) << shift) << shift;
            ASSERT_EQ(toBuiltin(x >> shift), toBuiltin(x) >> shift) << shift;
        }
        for (const std::uint32_t divisor : divisors) {
            ASSERT_EQ(toBuiltin(x / divisor), toBuiltin(x) / divisor) << divisor;
            ASSERT_EQ(Builtin128{x % divisor}, toBuiltin(x) % divisor) << divisor;
        }
        ASSERT_EQ(static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(toBuiltin(x)));
    }
}
#endif

} // namespace
} // namespace velmora
