#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/message_dialogs.h"
#include "platform/platform_error.h"
#include "support/scripted_dialog_host.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora {
namespace {

// A dialog the test did not plan for must stop the test, and must never look like a system
// message that a form would report and carry on from.
template <class Action> void expectScriptError(Action action) {
    try {
        action();
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& error) {
        ADD_FAILURE() << "PlatformError: " << error.what();
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("no answer was queued"), std::string::npos) << error.what();
    }
}

TEST(ScriptedDialogHostTest, DialogWithoutQueuedAnswerThrowsLogicError) {
    ScriptedDialogHost host;
    OpenPictureDialog open(host);
    SavePictureDialog save(host);
    host.queueSave("/tmp/a.bmp");

    expectScriptError([&] { open.Execute(); });
    expectScriptError([&] { MessageDlg(host, "Stretch?"); });
    EXPECT_EQ(host.unusedAnswers(), 1u) << "an answer of another kind must not be taken";
    EXPECT_TRUE(save.Execute());
    expectScriptError([&] { save.Execute(); });
}

TEST(ScriptedDialogHostTest, QuestionAnswerMustBeYesNoOrCancel) {
    ScriptedDialogHost host;
    EXPECT_THROW(host.queueAnswer(ModalResult::Ok), std::logic_error);
    EXPECT_THROW(host.queueAnswer(ModalResult::None), std::logic_error);
    host.queueAnswer(ModalResult::Cancel);
    EXPECT_EQ(host.unusedAnswers(), 1u);
}

TEST(ScriptedDialogHostTest, CancelCannotAnswerAQuestionWithoutACancelButton) {
    ScriptedDialogHost host;
    host.queueAnswer(ModalResult::Cancel);
    EXPECT_THROW(MessageDlg(host, "Exit?", QuestionButtons::YesNo), std::logic_error);
}

TEST(ScriptedDialogHostTest, RecordsEveryCallInOrder) {
    ScriptedDialogHost host;
    OpenPictureDialog open(host);
    host.queueOpen(std::nullopt);
    host.queueAnswer(ModalResult::Yes);
    host.queueOpen("/tmp/unused.bmp");

    host.showError("Velmora", "Cannot open file ./VMR-data/empty_pic.bmp.");
    open.Execute();
    MessageDlg(host, "Stretch?");
    ShowMessage(host, "Velmora", "done");

    using Call = ScriptedDialogHost::Call;
    EXPECT_EQ(host.calls(),
              (std::vector<Call>{Call::Error, Call::OpenPicture, Call::Question, Call::Message}));
    ASSERT_EQ(host.errors().size(), 1u);
    EXPECT_EQ(host.errors()[0].text, "Cannot open file ./VMR-data/empty_pic.bmp.");
    EXPECT_EQ(host.unusedAnswers(), 1u);
    host.discardUnusedAnswers();
    EXPECT_EQ(host.unusedAnswers(), 0u);
}

} // namespace
} // namespace velmora
