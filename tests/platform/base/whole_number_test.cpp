#include "platform/whole_number.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora {
namespace {

using velmora::testing::PrintTo;

struct WholeNumberCase {
    const char* name;
    const char* text;
    std::optional<int> expected; // nothing: not a whole number
};

class ParseWholeNumber : public ::testing::TestWithParam<WholeNumberCase> {};

TEST_P(ParseWholeNumber, ReadsTheTextOrRefusesIt) {
    const WholeNumberCase& c = GetParam();
    EXPECT_EQ(parseWholeNumber(c.text), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    WholeNumber, ParseWholeNumber,
    ::testing::Values(
        WholeNumberCase{"Decimal", "91", 91}, WholeNumberCase{"Zero", "0", 0},
        WholeNumberCase{"LeadingZeros", "007", 7}, WholeNumberCase{"PlusSign", "+7", 7},
        WholeNumberCase{"MinusSign", "-5", -5}, WholeNumberCase{"LeadingBlanks", "   42", 42},
        WholeNumberCase{"BlanksBeforeSign", "  -42", -42},
        WholeNumberCase{"Int32Max", "2147483647", 2147483647},
        WholeNumberCase{"Int32Min", "-2147483648", -2147483647 - 1},
        WholeNumberCase{"Int32MaxPlusOne", "2147483648", std::nullopt},
        WholeNumberCase{"Int32MinMinusOne", "-2147483649", std::nullopt},
        WholeNumberCase{"HugeDecimal", "99999999999999999999", std::nullopt},
        WholeNumberCase{"Dollar", "$40", 64}, WholeNumberCase{"LowerX", "x40", 64},
        WholeNumberCase{"UpperX", "X40", 64}, WholeNumberCase{"ZeroX", "0x40", 64},
        WholeNumberCase{"ZeroUpperX", "0X40", 64}, WholeNumberCase{"HexDigitsEitherCase", "$aBcD", 0xABCD},
        WholeNumberCase{"HexAfterBlanks", "  $1F", 31},
        WholeNumberCase{"HexLargestPositive", "$7FFFFFFF", 2147483647},
        WholeNumberCase{"HexFromSignBitIsNegative", "$80000000", -2147483647 - 1},
        WholeNumberCase{"HexAllOnesIsMinusOne", "$FFFFFFFF", -1},
        WholeNumberCase{"HexLeadingZerosStillFit", "$000000001", 1},
        WholeNumberCase{"HexBeyond32Bits", "$100000000", std::nullopt},
        WholeNumberCase{"HexPrefixWithoutDigits", "$", std::nullopt},
        WholeNumberCase{"ZeroXWithoutDigits", "0x", std::nullopt},
        WholeNumberCase{"SignedHex", "-$10", std::nullopt},
        WholeNumberCase{"HexWithNonHexDigit", "$4G", std::nullopt},
        WholeNumberCase{"Empty", "", std::nullopt}, WholeNumberCase{"OnlyBlanks", "   ", std::nullopt},
        WholeNumberCase{"LoneMinus", "-", std::nullopt}, WholeNumberCase{"LonePlus", "+", std::nullopt},
        WholeNumberCase{"DecimalPoint", ".", std::nullopt}, WholeNumberCase{"Fraction", "1.5", std::nullopt},
        WholeNumberCase{"TrailingBlank", "42 ", std::nullopt},
        WholeNumberCase{"TrailingLetter", "12x", std::nullopt},
        WholeNumberCase{"Letters", "abc", std::nullopt}, WholeNumberCase{"DoubleSign", "--1", std::nullopt},
        WholeNumberCase{"LeadingTab", "\t42", std::nullopt}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace velmora
