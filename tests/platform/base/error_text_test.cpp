#include "platform/error_text.h"
#include "support/case_names.h"

#include <gtest/gtest.h>
#include <string>

namespace velmora {
namespace {

using velmora::testing::PrintTo;

struct FullStopCase {
    const char* name;
    std::string message;
    std::string shown;
};

class FullStopRule : public ::testing::TestWithParam<FullStopCase> {};

TEST_P(FullStopRule, AddsAFullStopOnlyAfterACharacterThatSortsAfterIt) {
    EXPECT_EQ(withFullStop(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    LastCharacters, FullStopRule,
    ::testing::Values(FullStopCase{"Letter", "Stream read error", "Stream read error."},
                      FullStopCase{"FileName", "Cannot open file .\\VMR-data\\empty_pic.bmp",
                                   "Cannot open file .\\VMR-data\\empty_pic.bmp."},
                      FullStopCase{"Slash", "Cannot create file /tmp/", "Cannot create file /tmp/."},
                      FullStopCase{"Digit", "Error 5", "Error 5."},
                      FullStopCase{"FullStopItself", "Already stopped.", "Already stopped."},
                      FullStopCase{"ClosingParenthesis", "Unknown picture file extension (.jpg)",
                                   "Unknown picture file extension (.jpg)"},
                      FullStopCase{"Hyphen", "ends in -", "ends in -"},
                      FullStopCase{"Space", "ends in a blank ", "ends in a blank "},
                      FullStopCase{"NonAsciiByte", "Caf\xC3\xA9", "Caf\xC3\xA9."},
                      FullStopCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora
