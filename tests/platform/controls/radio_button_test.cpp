#include "platform/controls/form.h"
#include "platform/controls/panel.h"
#include "platform/controls/radio_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Three radio buttons on one panel and one on another: two groups.
class RadioGroup : public ::testing::Test {
protected:
    RadioGroup() {
        first = &add(panel, "first");
        second = &add(panel, "second");
        third = &add(panel, "third");
        elsewhere = &add(otherPanel, "elsewhere");
        form.setVisible(true);
    }

    RadioButton& add(Panel& parent, const std::string& name) {
        auto button = std::make_unique<RadioButton>();
        button->setName(name);
        button->OnClick = [this](Control& sender) { clicks.push_back(sender.name()); };
        return static_cast<RadioButton&>(parent.addChild(std::move(button)));
    }

    [[nodiscard]] std::vector<bool> checks() const {
        return {first->checked(), second->checked(), third->checked(), elsewhere->checked()};
    }

    Form form{"TTest"};
    Panel& panel = static_cast<Panel&>(form.addChild(std::make_unique<Panel>()));
    Panel& otherPanel = static_cast<Panel&>(form.addChild(std::make_unique<Panel>()));
    RadioButton* first = nullptr;
    RadioButton* second = nullptr;
    RadioButton* third = nullptr;
    RadioButton* elsewhere = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(RadioGroup, CheckingOneClearsTheOthersOfItsParentOnly) {
    elsewhere->setChecked(true);
    first->setChecked(true);
    second->setChecked(true);
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"elsewhere", "first", "second"}));
}

TEST_F(RadioGroup, ClickRunsOnlyWhenTheButtonBecomesChecked) {
    second->setChecked(true);
    second->setChecked(true);
    second->userClick();
    second->setChecked(false);
    EXPECT_EQ(clicks, (std::vector<std::string>{"second"}));
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(RadioGroup, UserClickChecksOnlyAShowingEnabledButton) {
    third->setEnabled(false);
    third->userClick();
    panel.setVisible(false);
    first->userClick();
    EXPECT_TRUE(clicks.empty());
    panel.setVisible(true);
    first->userClick();
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false, false}));
}

TEST(FormDrop, FilesReachTheHandlerOnlyWhenItHasOneAndSomethingWasDropped) {
    Form form{"TTest"};
    form.userDropFiles({"/a.bmp"});
    EXPECT_FALSE(form.acceptsDroppedFiles());
    EXPECT_TRUE(form.droppedFiles().empty());

    std::vector<std::vector<std::string>> received;
    form.OnDropFiles = [&](Control&) { received.push_back(form.droppedFiles()); };
    EXPECT_TRUE(form.acceptsDroppedFiles());
    form.userDropFiles({});
    form.userDropFiles({"/a.bmp", "/b.png"});
    EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"/a.bmp", "/b.png"}}));
}

} // namespace
} // namespace velmora
