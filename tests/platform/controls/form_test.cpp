#include "platform/controls/form.h"
#include "platform/controls/panel.h"
#include "recording_observer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::RecordingObserver;

// A headless host that writes down what the form asks of it. Its modal loop returns at once,
// leaving the form open and modal for the test to drive.
class RecordingHost : public FormHost {
public:
    void runModalLoop(Form& form) override { log.push_back("loop " + form.name()); }
    void formClosed(Form& form) override { log.push_back("closed " + form.name()); }
    void HandleException(const std::exception& error) override {
        log.push_back(std::string("error ") + error.what());
    }

    std::vector<std::string> log;
};

class FormLifecycle : public ::testing::Test {
protected:
    FormLifecycle() {
        Form2.setName("Form2");
        Form2.setHost(&host);
        Form2.setObserver(&observer);
    }

    Form Form2{"TForm2"};
    RecordingHost host;
    RecordingObserver observer;
};

TEST_F(FormLifecycle, ShowModalRunsOnShowBeforeTheWindowIsVisibleThenTheLoop) {
    Form2.setModalResult(ModalResult::Ok);
    Form2.OnShow = [&](Control& sender) {
        EXPECT_EQ(&sender, &Form2);
        EXPECT_FALSE(Form2.visible());
        EXPECT_TRUE(Form2.modal());
        EXPECT_EQ(Form2.modalResult(), ModalResult::None);
        host.log.push_back("FormShow");
    };

    const ModalResult result = Form2.ShowModal();

    EXPECT_EQ(host.log, (std::vector<std::string>{"FormShow", "loop Form2"}));
    EXPECT_TRUE(Form2.visible());
    EXPECT_TRUE(Form2.modal());
    EXPECT_EQ(result, ModalResult::None);
    EXPECT_EQ(observer.count(ControlProperty::Visible), 1);
}

TEST_F(FormLifecycle, ErrorInOnShowIsReportedAndTheFormIsShownAllTheSame) {
    Form2.OnShow = [&](Control&) { throw std::runtime_error("Cannot open file ./VMR-data/ms_logo.bmp"); };

    Form2.ShowModal();

    EXPECT_EQ(host.log,
              (std::vector<std::string>{"error Cannot open file ./VMR-data/ms_logo.bmp", "loop Form2"}));
    EXPECT_TRUE(Form2.visible());
    EXPECT_TRUE(Form2.modal());
}

TEST_F(FormLifecycle, ErrorInOnShowWithoutHostPropagatesAndLeavesTheFormHidden) {
    Form2.setHost(nullptr);
    Form2.OnShow = [&](Control&) { throw std::runtime_error("Stream read error"); };

    EXPECT_THROW(Form2.ShowModal(), std::runtime_error);
    EXPECT_FALSE(Form2.visible());
    EXPECT_FALSE(Form2.modal());
}

TEST_F(FormLifecycle, ShowingAVisibleFormDoesNotRunOnShowAgain) {
    int shows = 0;
    Form2.OnShow = [&](Control&) { ++shows; };

    Form2.Show();
    Form2.Show();

    EXPECT_EQ(shows, 1);
}

TEST_F(FormLifecycle, CloseOfTheModalFormCancelsHidesAndTellsTheHost) {
    Form2.ShowModal();
    host.log.clear();
    Form2.OnClose = [&](Control& sender, CloseAction& action) {
        EXPECT_EQ(&sender, &Form2);
        EXPECT_EQ(action, CloseAction::Hide);
        EXPECT_EQ(Form2.modalResult(), ModalResult::Cancel);
        EXPECT_TRUE(Form2.visible());
        host.log.push_back("FormClose");
    };

    Form2.Close();

    EXPECT_EQ(host.log, (std::vector<std::string>{"FormClose", "closed Form2"}));
    EXPECT_FALSE(Form2.visible());
    EXPECT_FALSE(Form2.modal());
    EXPECT_EQ(Form2.modalResult(), ModalResult::Cancel);
}

TEST_F(FormLifecycle, ErrorInOnCloseCallsTheClosingOffAndPropagates) {
    Form2.ShowModal();
    host.log.clear();
    int attempts = 0;
    Form2.OnClose = [&](Control&, CloseAction&) {
        ++attempts;
        if (attempts == 1) throw std::runtime_error("Unable to write to KTLW-VMR.cfg");
    };

    EXPECT_THROW(Form2.Close(), std::runtime_error);
    EXPECT_TRUE(Form2.visible());
    EXPECT_TRUE(Form2.modal());
    EXPECT_EQ(Form2.modalResult(), ModalResult::None);
    EXPECT_TRUE(host.log.empty());

    // A later attempt runs the whole closing again.
    Form2.Close();
    EXPECT_EQ(attempts, 2);
    EXPECT_FALSE(Form2.visible());
    EXPECT_EQ(host.log, (std::vector<std::string>{"closed Form2"}));
}

TEST_F(FormLifecycle, CloseActionNoneCallsTheClosingOff) {
    Form2.ShowModal();
    host.log.clear();
    Form2.OnClose = [](Control&, CloseAction& action) { action = CloseAction::None; };

    Form2.Close();

    EXPECT_TRUE(Form2.visible());
    EXPECT_TRUE(Form2.modal());
    EXPECT_EQ(Form2.modalResult(), ModalResult::None);
    EXPECT_TRUE(host.log.empty());
}

TEST_F(FormLifecycle, CloseOfANonModalFormHidesItAndKeepsItsModalResult) {
    Form2.Show();
    host.log.clear();

    Form2.Close();

    EXPECT_FALSE(Form2.visible());
    EXPECT_EQ(Form2.modalResult(), ModalResult::None);
    EXPECT_EQ(host.log, (std::vector<std::string>{"closed Form2"}));
}

TEST_F(FormLifecycle, ActivateRunsOnActivate) {
    int activations = 0;
    Form2.OnActivate = [&](Control& sender) {
        EXPECT_EQ(&sender, &Form2);
        ++activations;
    };
    Form2.activate();
    EXPECT_EQ(activations, 1);
}

TEST(FormGeometry, OuterSizeIsClientPlusFrame) {
    Form form("TForm2");
    RecordingObserver observer;
    form.setObserver(&observer);

    form.setClientSize(466, 216);
    EXPECT_EQ(form.width(), 472);
    EXPECT_EQ(form.height(), 241);

    form.setFrame(Form::Frame{4, 30, 4, 4});
    EXPECT_EQ(form.clientWidth(), 466);
    EXPECT_EQ(form.clientHeight(), 216);
    EXPECT_EQ(form.width(), 474);
    EXPECT_EQ(form.height(), 250);
    EXPECT_EQ(observer.count(ControlProperty::Bounds), 2);

    form.setFrame(Form::Frame{4, 30, 4, 4});
    EXPECT_EQ(observer.count(ControlProperty::Bounds), 2);
}

TEST(FormGeometry, ControlsFillingTheClientAreaFollowItsReportedSize) {
    Form form("TForm1");
    auto& filling = form.addChild(std::make_unique<Panel>());
    filling.setAlign(Align::Client);
    auto& placed = form.addChild(std::make_unique<Panel>());
    placed.setBounds(8, 8, 105, 105);
    form.setClientSize(690, 455);

    form.setClientSize(1280, 1005);

    EXPECT_EQ(filling.width(), 1280);
    EXPECT_EQ(filling.height(), 1005);
    EXPECT_EQ(placed.width(), 105);
    EXPECT_EQ(form.width(), 1286);
}

// The rule runs against the standard frame first, and once more when the real frame is known;
// later frames (and moves by the user) leave the window where it is.
TEST(FormGeometry, PlacementRunsAgainOnceWhenTheRealFrameIsKnown) {
    Form form("TForm2");
    form.setClientSize(466, 216);
    int placements = 0;
    form.place([&placements](Form& placed) {
        ++placements;
        placed.setBounds(1024 - placed.width(), 768 - placed.height() - 32, placed.width(), placed.height());
    });
    EXPECT_EQ(form.left(), 552);
    EXPECT_EQ(form.top(), 495);

    form.setFrame(Form::Frame{1, 20, 1, 1});
    EXPECT_EQ(form.left(), 1024 - 468);
    EXPECT_EQ(form.top(), 768 - 237 - 32);
    EXPECT_EQ(placements, 2);

    form.setBounds(100, 50, form.width(), form.height());
    form.setFrame(Form::Frame{2, 24, 2, 2});
    EXPECT_EQ(form.left(), 100);
    EXPECT_EQ(placements, 2);
}

TEST(FormGeometry, CaptionNotifiesOnlyOnARealChange) {
    Form form("TForm2");
    RecordingObserver observer;
    form.setObserver(&observer);

    form.setCaption("Velmora (VMR)");
    form.setCaption("Velmora (VMR)");

    EXPECT_EQ(form.caption(), "Velmora (VMR)");
    EXPECT_EQ(observer.count(ControlProperty::Caption), 1);
}

TEST(FormGeometry, FormStartsHidden) {
    const Form form("TForm3");
    EXPECT_FALSE(form.visible());
    EXPECT_FALSE(form.modal());
}

} // namespace
} // namespace velmora
