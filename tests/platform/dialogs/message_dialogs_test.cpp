#include "platform/dialogs/message_dialogs.h"
#include "support/scripted_dialog_host.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(MessageDialogsTest, MessageDlgAsksUnderConfirmCaptionAndReturnsTheButton) {
    ScriptedDialogHost host;
    host.queueAnswer(ModalResult::No);
    host.queueAnswer(ModalResult::Yes);

    EXPECT_EQ(MessageDlg(host, "Picture size > 800x600 ! Do you want to stretch it?"), ModalResult::No);
    EXPECT_EQ(MessageDlg(host, "again?"), ModalResult::Yes);
    ASSERT_EQ(host.questions().size(), 2u);
    EXPECT_EQ(host.questions()[0].caption, "Confirm");
    EXPECT_EQ(host.questions()[0].text, "Picture size > 800x600 ! Do you want to stretch it?");
    EXPECT_EQ(host.questions()[0].buttons, QuestionButtons::YesNoCancel);
}

TEST(MessageDialogsTest, MessageDlgCanOfferOnlyYesAndNo) {
    ScriptedDialogHost host;
    host.queueAnswer(ModalResult::No);
    EXPECT_EQ(MessageDlg(host, "Exit?", QuestionButtons::YesNo), ModalResult::No);
    ASSERT_EQ(host.questions().size(), 1u);
    EXPECT_EQ(host.questions()[0].caption, "Confirm");
    EXPECT_EQ(host.questions()[0].buttons, QuestionButtons::YesNo);
}

TEST(MessageDialogsTest, ShowMessageShowsCaptionAndText) {
    ScriptedDialogHost host;
    ShowMessage(host, "Velmora", "SplashScreen saved at /tmp/a.bmp");
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].caption, "Velmora");
    EXPECT_EQ(host.messages()[0].text, "SplashScreen saved at /tmp/a.bmp");
}

} // namespace
} // namespace velmora
