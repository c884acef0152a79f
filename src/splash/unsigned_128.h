#pragma once

#include <compare>
#include <cstdint>

namespace velmora {

// An unsigned 128-bit integer, for the exact arithmetic of the opacity mix. GCC and Clang have
// one built in only on 64-bit targets, and the 32-bit Windows build must give the same bytes, so
// every build uses this one: the tests on a 64-bit machine then check the very code that runs
// on a 32-bit one. It has only the operations the mix needs, all modulo 2^128 like the built-in
// type; the mix uses it while building its tables and for single bytes, never per pixel.
class Unsigned128 {
public:
    constexpr Unsigned128() = default;
    // Implicit, as the built-in types widen: every 64-bit value is exactly representable.
    constexpr Unsigned128(std::uint64_t low) : low_(low) {} // NOLINT(google-explicit-constructor)

    // The lowest 64 bits.
    constexpr explicit operator std::uint64_t() const { return low_; }

    friend constexpr bool operator==(const Unsigned128&, const Unsigned128&) = default;
    // high_ is declared first, so the members compare in order of significance.
    friend constexpr std::strong_ordering operator<=>(const Unsigned128&, const Unsigned128&) = default;

    friend constexpr Unsigned128 operator+(const Unsigned128& x, const Unsigned128& y) {
        const std::uint64_t low = x.low_ + y.low_;
        const std::uint64_t carry = low < x.low_ ? 1 : 0;
        return {x.high_ + y.high_ + carry, low};
    }

    friend constexpr Unsigned128 operator-(const Unsigned128& x, const Unsigned128& y) {
        const std::uint64_t borrow = x.low_ < y.low_ ? 1 : 0;
        return {x.high_ - y.high_ - borrow, x.low_ - y.low_};
    }

    friend constexpr Unsigned128 operator*(const Unsigned128& x, std::uint64_t factor) {
        const Unsigned128 lowProduct = fullProduct(x.low_, factor);
        return {lowProduct.high_ + x.high_ * factor, lowProduct.low_};
    }

    friend constexpr Unsigned128 operator&(const Unsigned128& x, const Unsigned128& y) {
        return {x.high_ & y.high_, x.low_ & y.low_};
    }

    // For 0 <= shift < 128, as with the built-in type.
    friend constexpr Unsigned128 operator<<(const Unsigned128& x, int shift) {
        if (shift == 0) return x;
        if (shift >= 64) return {x.low_ << (shift - 64), 0};
        return {(x.high_ << shift) | (x.low_ >> (64 - shift)), x.low_ << shift};
    }

    friend constexpr Unsigned128 operator>>(const Unsigned128& x, int shift) {
        if (shift == 0) return x;
        if (shift >= 64) return {0, x.high_ >> (shift - 64)};
        return {x.high_ >> shift, (x.low_ >> shift) | (x.high_ << (64 - shift))};
    }

    // Division by a nonzero divisor of at most 32 bits, which is all the mix divides by: long
    // division in 32-bit digits keeps every partial dividend within 64 bits.
    friend constexpr Unsigned128 operator/(const Unsigned128& x, std::uint32_t divisor) {
        const std::uint64_t digits[] = {x.high_ >> 32, x.high_ & kLow32, x.low_ >> 32, x.low_ & kLow32};
        std::uint64_t quotientDigits[4] = {};
        std::uint64_t remainder = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint64_t partial = (remainder << 32) | digits[i];
            quotientDigits[i] = partial / divisor;
            remainder = partial % divisor;
        }
        return {(quotientDigits[0] << 32) | quotientDigits[1], (quotientDigits[2] << 32) | quotientDigits[3]};
    }

    // x - quotient * divisor is below 2^32, so the low halves alone, taken modulo 2^64, give it.
    friend constexpr std::uint32_t operator%(const Unsigned128& x, std::uint32_t divisor) {
        return static_cast<std::uint32_t>(x.low_ - (x / divisor).low_ * divisor);
    }

private:
    constexpr Unsigned128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    static constexpr std::uint64_t kLow32 = 0xFFFF'FFFFU;

    // x * y exactly, from the four products of their 32-bit halves, none of which overflows.
    static constexpr Unsigned128 fullProduct(std::uint64_t x, std::uint64_t y) {
        const std::uint64_t lowLow = (x & kLow32) * (y & kLow32);
        const std::uint64_t lowHigh = (x & kLow32) * (y >> 32);
        const std::uint64_t highLow = (x >> 32) * (y & kLow32);
        const std::uint64_t highHigh = (x >> 32) * (y >> 32);
        // Below 3 * 2^32: no overflow either.
        const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kLow32) + (highLow & kLow32);
        return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
                (middle << 32) | (lowLow & kLow32)};
    }

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

} // namespace velmora
