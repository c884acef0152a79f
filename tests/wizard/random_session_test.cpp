#include "wizard/wizard_fixture.h"

#include <random>

namespace velmora::testing {
namespace {

// Thousands of user actions at random across all pages, with dialogs answered at random and
// good and bad files: after every action the page, the buttons and the caption must agree with
// the page table, and every error the user sees must be one of the system's messages.
class RandomSessionTest : public WizardTest {
protected:
    void SetUp() override {
        WizardTest::SetUp();
        writeBmpFile(folder.file("large.bmp"), patternBitmap(900, 300));
        writeFileBytes(folder.file("garbage.bmp"), "GIF89a");
        writeFileBytes(folder.file("cut.bmp"), "BM\x36");
        std::filesystem::create_directory(folder.file("folder.bmp"));
        candidates = {userPicture,
                      folder.file("large.bmp"),
                      folder.file("garbage.bmp"),
                      folder.file("cut.bmp"),
                      folder.file("missing.bmp"),
                      folder.file("picture.dat"),
                      folder.file("folder.bmp")};
    }

    template <class T> const T& pick(const std::vector<T>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    void act() {
        switch (between(0, 13)) {
        case 0:
            dialogs.queueOpen(between(0, 5) == 0 ? std::nullopt : std::optional(pick(candidates)));
            dialogs.queueAnswer(pick(std::vector{ModalResult::Yes, ModalResult::No, ModalResult::Cancel}));
            press(*Form2->Button7);
            break;
        case 1:
        case 2: press(*Form2->Button2); break;
        case 3: press(*Form2->Button6); break;
        case 4: press(*Form2->Button3); break;
        case 5:
            dialogs.queueSave(between(0, 3) == 0
                                  ? std::nullopt
                                  : std::optional(pick(std::vector{folder.file("out"), folder.file("folder"),
                                                                   folder.file("none/out.bmp")})));
            press(*Form2->Button4);
            break;
        case 6: application->dispatch([] { Form2->CheckBox1->userToggle(); }); break;
        case 7:
            moveScrollBar(*pick(
                std::vector{Form2->ScrollBar1, Form2->ScrollBar2, Form2->ScrollBar3, Form2->ScrollBar4}));
            break;
        case 8:
        case 9: editSpin(*pick(std::vector{Form2->xfs, Form2->yfs, Form2->yms})); break;
        case 10:
            press(*Form2->Button5);
            if (Form3->modal()) application->dispatch([] { Form3->Button1->userClick(); });
            break;
        default: press(*pick(std::vector{Form2->Button2, Form2->Button6})); break;
        }
        dialogs.discardUnusedAnswers();
    }

    void press(Button& button) {
        application->dispatch([&button] { button.userClick(); });
    }

    void moveScrollBar(ScrollBar& bar) {
        if (!bar.showing()) return;
        application->dispatch([&] {
            switch (between(0, 5)) {
            case 0: bar.userLineLeft(); break;
            case 1: bar.userLineRight(); break;
            case 2: bar.userHome(); break;
            case 3: bar.userEnd(); break;
            default: bar.userDragThumb(between(bar.min() - 5, bar.max() + 5)); break;
            }
        });
    }

    void editSpin(SpinEdit& spin) {
        if (!spin.showing()) return;
        application->dispatch([&] {
            switch (between(0, 6)) {
            case 0: spin.userSelectAll(); break;
            case 1: spin.userType(pick(std::vector{'0', '1', '5', '9', '-', '+', '.', 'a'})); break;
            case 2:
                spin.userPaste(pick(std::vector<std::string>{"999", "$40", "0x1F", "", "12x", "-7"}));
                break;
            case 3: spin.userBackspace(); break;
            case 4: spin.userStepUp(); break;
            case 5: spin.userStepDown(); break;
            default: spin.userLeave(); break;
            }
        });
    }

    void checkAgreement(int step, int previousStep, int action) {
        if (step == 3 && previousStep != 3) expectedCaption = "Exit";
        if (step == 2 && previousStep == 3) expectedCaption = "Cancel";
        chosenAFile = chosenAFile || !Form2->Edit1->text().empty();

        const std::string where = "after action " + std::to_string(action);
        ASSERT_GE(step, 0) << where;
        ASSERT_LE(step, 3) << where;
        const Panel* pages[] = {Form2->loadpic, Form2->logopos, Form2->signs, Form2->savepanel};
        for (int page = 0; page < 4; ++page) ASSERT_EQ(pages[page]->visible(), page == step) << where;
        ASSERT_EQ(Form2->Button6->enabled(), step > 0) << where;
        ASSERT_EQ(Form2->Button2->enabled(), step == 3 ? false : step > 0 || chosenAFile) << where;
        ASSERT_EQ(Form2->Button1->caption(), expectedCaption) << where;
    }

    std::mt19937 random{20261216};
    std::vector<std::string> candidates;
    std::string expectedCaption = "Exit";
    bool chosenAFile = false;
};

bool isSystemMessage(const std::string& text) {
    const std::string_view prefixes[] = {
        "Cannot open file ",
        "Unknown picture file extension (.",
        "Bitmap image is not valid.",
        "Stream read error.",
        "Cannot create file ",
        "Stream write error.",
        "Scan line index out of range.",
        "Unable to write to ",
    };
    for (std::string_view prefix : prefixes)
        if (text.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST_F(RandomSessionTest, PagesButtonsAndMessagesStayConsistent) {
    start();
    for (int action = 0; action < 3000; ++action) {
        const int previousStep = CurrentStep;
        act();
        checkAgreement(CurrentStep, previousStep, action);
        if (HasFatalFailure()) return;
    }
    for (const auto& error : dialogs.errors()) EXPECT_TRUE(isSystemMessage(error.text)) << error.text;
    closeWizard();
    EXPECT_TRUE(application->Terminated());
}

} // namespace
} // namespace velmora::testing
