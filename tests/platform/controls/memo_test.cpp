#include "platform/controls/memo.h"
#include "recording_observer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

TEST(MemoTest, FillPlaceholderReplacesEveryOccurrenceAndTellsTheView) {
    Memo memo;
    memo.setLines({"Developed in C++ with {toolkit}", "plain", "{toolkit} and {toolkit}"});
    RecordingObserver observer;
    memo.setObserver(&observer);
    memo.fillPlaceholder(kToolkitPlaceholder, "Qt 6");
    EXPECT_EQ(memo.lines(),
              (std::vector<std::string>{"Developed in C++ with Qt 6", "plain", "Qt 6 and Qt 6"}));
    EXPECT_EQ(observer.seen.size(), 1u);
    EXPECT_EQ(observer.count(ControlProperty::Lines), 1);
    // A text that holds the placeholder itself is not filled again.
    memo.setLines({"{toolkit}"});
    memo.fillPlaceholder(kToolkitPlaceholder, "a {toolkit} b");
    EXPECT_EQ(memo.lines(), (std::vector<std::string>{"a {toolkit} b"}));
    memo.setObserver(nullptr);
}

// The information box's layout leaves the toolkit to the front end, in one place.
TEST(MemoTest, InformationBoxLayoutHoldsOneToolkitPlaceholder) {
    std::ifstream file(std::string(VELMORA_SOURCE_DIR) + "/resources/layouts/TFORM3.layout");
    ASSERT_TRUE(file);
    const std::string layout((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string quoted = "\"Developed in C++ with " + std::string(kToolkitPlaceholder) + "\"";
    EXPECT_NE(layout.find(quoted), std::string::npos);
    EXPECT_EQ(layout.find(quoted), layout.rfind(quoted));
}

} // namespace
} // namespace velmora::testing
