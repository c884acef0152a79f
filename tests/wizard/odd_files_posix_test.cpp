#include "support/child_process_posix.h"
#include "wizard/wizard_fixture.h"

#include <sys/stat.h>

namespace velmora::testing {
namespace {

// FIFOs where the wizard expects files. Each case runs in a child process under an alarm: the
// wizard used to wait on them for ever, with no repaint and no answer.
class OddFilesTest : public WizardTest {};

TEST_F(OddFilesTest, FifoAsSettingsFileStartsAtTheDefaults) {
    std::filesystem::create_directories(std::filesystem::path(settingsFile()).parent_path());
    ASSERT_EQ(::mkfifo(settingsFile().c_str(), 0644), 0);

    const std::string outcome = inChildProcess(
        [&] {
            start();
            return "xfs " + std::to_string(Form2->xfs->value()) + ", opacity " +
                   std::to_string(Form2->ScrollBar1->position()) + ", errors " +
                   std::to_string(dialogs.errors().size());
        },
        10);

    EXPECT_EQ(outcome, "xfs 92, opacity 30, errors 0");
}

TEST_F(OddFilesTest, FifoChosenAsThePictureCannotBeOpened) {
    const std::string fifo = folder.file("x.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);

    const std::string outcome = inChildProcess(
        [&] {
            startWithPicture();
            load(fifo);
            const bool blank = canvasPixel(400, 300) == kBlankColour;
            return (dialogs.errors().empty() ? std::string("no error") : dialogs.errors().back().text) +
                   (blank ? " | blank canvas" : " | canvas not blank") +
                   (Form2->Button2->enabled() ? " | Next enabled" : "");
        },
        10);

    EXPECT_EQ(outcome, "Cannot open file " + fifo + ". | blank canvas | Next enabled");
}

} // namespace
} // namespace velmora::testing
