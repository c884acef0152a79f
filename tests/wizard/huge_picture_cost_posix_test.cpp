#include "support/bmp_file_builder.h"
#include "support/cost_in_child_posix.h"
#include "wizard/wizard_fixture.h"

#include <stdexcept>

namespace velmora::testing {
namespace {

using PictureLoadingTest = WizardTest;

TEST_F(PictureLoadingTest, AFileThatDeclaresAHugePictureLoadsAndStretchesCheaply) {
    if (!costFiguresAreMeaningful()) GTEST_SKIP() << "sanitizer builds change what memory and time cost";
    // 62 bytes that declare 16384 x 16384 pixels at 24 bits and hold two and a bit of them: a
    // valid picture, black wherever the file holds nothing.
    const std::string huge = folder.file("huge.bmp");
    writeFileBytes(huge, asString(makeBmp({.width = 16384, .height = 16384, .pixels = Bytes(8, 0x7F)})));
    start();

    const WorkCost cost = costInChild(
        [&] {
            dialogs.queueAnswer(ModalResult::Yes);
            load(huge);
            // The child cannot report a failed expectation, so it reports a wrong outcome instead.
            if (!dialogs.errors().empty()) throw std::runtime_error(dialogs.errors()[0].text);
            if (dialogs.questions().size() != 1 || canvasPixel(400, 300) != Rgb{})
                throw std::runtime_error("the picture was not stretched onto the canvas");
        },
        10);

    ASSERT_TRUE(cost.finished) << cost.outcome;
    EXPECT_EQ(cost.outcome, "done");
    EXPECT_LT(cost.seconds, 0.5);
    EXPECT_LT(cost.residentGrowthBytes, 100U * 1024 * 1024)
        << cost.residentGrowthBytes / (1024 * 1024) << " MiB";
}

} // namespace
} // namespace velmora::testing
