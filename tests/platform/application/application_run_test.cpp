// Application::Run shows the main form and, unless the front end's start left the main window
// minimized and inactive, makes it the focused window at once, which runs its OnActivate.

#include "platform/application/application.h"
#include "support/case_names.h"
#include "support/headless_application.h"
#include "support/scripted_dialog_host.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

using velmora::testing::PrintTo;

class PlainForm : public Form {
public:
    explicit PlainForm(Application&) : Form("TPlainForm") {}
};

// A headless loop that says whether its front end activates the main form itself, later.
class LoopActivatingLater : public HeadlessEventLoop {
public:
    explicit LoopActivatingLater(bool later) : later_(later) {}
    [[nodiscard]] bool activatesMainFormLater() const override { return later_; }

private:
    bool later_;
};

struct RunCase {
    std::string name;
    bool activatedLater;
    int expectedActivations;
};

class ApplicationRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(ApplicationRun, ShowsTheMainFormAndActivatesItUnlessTheLoopDoesItLater) {
    ScriptedDialogHost dialogs;
    FixedDesktop desktop(1024, 768);
    LoopActivatingLater loop(GetParam().activatedLater);
    PlainForm* mainForm = nullptr;
    {
        Application application("velmora", dialogs, desktop, loop);
        application.CreateForm(mainForm);
        int activations = 0;
        mainForm->OnActivate = [&](Control&) { ++activations; };

        application.Run();

        EXPECT_TRUE(mainForm->visible());
        EXPECT_EQ(activations, GetParam().expectedActivations);
        // The front end's later activation is the form's own, and runs its handler then.
        mainForm->activate();
        EXPECT_EQ(activations, GetParam().expectedActivations + 1);
    }
    EXPECT_EQ(mainForm, nullptr);
}

INSTANTIATE_TEST_SUITE_P(StartStates, ApplicationRun,
                         ::testing::Values(RunCase{"ShownNormally", false, 1},
                                           RunCase{"StartedMinimized", true, 0}),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

} // namespace
} // namespace velmora
