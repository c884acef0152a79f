#include "platform/controls/button.h"
#include "platform/controls/check_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/label.h"
#include "platform/controls/memo.h"
#include "platform/controls/panel.h"
#include "recording_observer.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velmora {
namespace {

using velmora::testing::PrintTo;

using testing::RecordingObserver;

TEST(ControlTree, AddChildSetsParentAndFindsNestedDescendants) {
    Panel root;
    auto& page = static_cast<Panel&>(root.addChild(std::make_unique<Panel>()));
    page.setName("logopos");
    auto& label = page.addChild(std::make_unique<Label>());
    label.setName("Label9");

    EXPECT_EQ(page.parent(), &root);
    EXPECT_EQ(label.parent(), &page);
    EXPECT_EQ(root.findDescendant("Label9"), &label);
    EXPECT_EQ(root.findDescendant("Label10"), nullptr);
    EXPECT_EQ(&root.descendant<Label>("Label9"), &label);
    EXPECT_THROW((void)root.descendant<Button>("Label9"), std::logic_error);
    EXPECT_THROW((void)root.descendant<Label>("Label10"), std::logic_error);
}

TEST(ControlTree, ShowingNeedsEveryParentVisible) {
    Panel root;
    auto& page = root.addChild(std::make_unique<Panel>());
    auto& button = page.addChild(std::make_unique<Button>());
    EXPECT_TRUE(button.showing());

    page.setVisible(false);
    EXPECT_TRUE(button.visible());
    EXPECT_FALSE(button.showing());

    page.setVisible(true);
    root.setVisible(false);
    EXPECT_FALSE(button.showing());
}

// Each setter applied twice with the same value: the observer hears of the first only.
struct SetterCase {
    const char* name;
    std::function<std::unique_ptr<Control>()> make;
    std::function<void(Control&)> set;
    ControlProperty property;
};

class SetterNotifiesOnlyOnRealChange : public ::testing::TestWithParam<SetterCase> {};

TEST_P(SetterNotifiesOnlyOnRealChange, OnceForTwoEqualSets) {
    const SetterCase& setter = GetParam();
    auto control = setter.make();
    RecordingObserver observer;
    control->setObserver(&observer);

    setter.set(*control);
    setter.set(*control);

    ASSERT_EQ(observer.seen.size(), 1U);
    EXPECT_EQ(observer.seen[0].first, control.get());
    EXPECT_EQ(observer.seen[0].second, setter.property);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, SetterNotifiesOnlyOnRealChange,
    ::testing::Values(SetterCase{"Visible", [] { return std::make_unique<Panel>(); },
                                 [](Control& c) { c.setVisible(false); }, ControlProperty::Visible},
                      SetterCase{"Enabled", [] { return std::make_unique<Button>(); },
                                 [](Control& c) { c.setEnabled(false); }, ControlProperty::Enabled},
                      SetterCase{"Bounds", [] { return std::make_unique<Panel>(); },
                                 [](Control& c) { c.setBounds(8, 8, 449, 169); }, ControlProperty::Bounds},
                      SetterCase{"Left", [] { return std::make_unique<Panel>(); },
                                 [](Control& c) { c.setLeft(552); }, ControlProperty::Bounds},
                      SetterCase{"LabelCaption", [] { return std::make_unique<Label>(); },
                                 [](Control& c) { static_cast<Label&>(c).setCaption("X Axis:"); },
                                 ControlProperty::Caption},
                      SetterCase{"ButtonCaption", [] { return std::make_unique<Button>(); },
                                 [](Control& c) { static_cast<Button&>(c).setCaption("Cancel"); },
                                 ControlProperty::Caption},
                      SetterCase{"CheckBoxCaption", [] { return std::make_unique<CheckBox>(); },
                                 [](Control& c) { static_cast<CheckBox&>(c).setCaption("stamp"); },
                                 ControlProperty::Caption},
                      SetterCase{"Checked", [] { return std::make_unique<CheckBox>(); },
                                 [](Control& c) { static_cast<CheckBox&>(c).setChecked(true); },
                                 ControlProperty::Checked},
                      SetterCase{"EditText", [] { return std::make_unique<Edit>(); },
                                 [](Control& c) { static_cast<Edit&>(c).setText("a.bmp"); },
                                 ControlProperty::Text},
                      SetterCase{"MemoLines", [] { return std::make_unique<Memo>(); },
                                 [](Control& c) {
                                     static_cast<Memo&>(c).setLines({"one", "two"});
                                 },
                                 ControlProperty::Lines}),
    [](const auto& info) { return info.param.name; });

TEST(Edit, ChangeEventFiresOnceAtOnceOnlyOnRealChange) {
    Edit edit;
    std::vector<std::string> textsSeen;
    edit.OnChange = [&](Control& sender) { textsSeen.push_back(static_cast<Edit&>(sender).text()); };

    edit.setText("C:/pictures/a.bmp");
    edit.setText("C:/pictures/a.bmp");
    edit.setText("");

    EXPECT_EQ(textsSeen, (std::vector<std::string>{"C:/pictures/a.bmp", ""}));
}

// A user's press reaches the handler only on a control that is showing and enabled.
struct UserInputCase {
    const char* name;
    bool parentVisible;
    bool visible;
    bool enabled;
    bool reaches;
};

class UserInputNeedsShowingAndEnabled : public ::testing::TestWithParam<UserInputCase> {};

TEST_P(UserInputNeedsShowingAndEnabled, ButtonClick) {
    const UserInputCase& input = GetParam();
    Panel page;
    auto& button = static_cast<Button&>(page.addChild(std::make_unique<Button>()));
    int clicks = 0;
    button.OnClick = [&](Control& sender) {
        EXPECT_EQ(&sender, &button);
        ++clicks;
    };
    page.setVisible(input.parentVisible);
    button.setVisible(input.visible);
    button.setEnabled(input.enabled);

    button.userClick();
    EXPECT_EQ(clicks, input.reaches ? 1 : 0);

    button.Click();
    EXPECT_EQ(clicks, input.reaches ? 2 : 1) << "the program's Click runs the handler in any state";
}

TEST_P(UserInputNeedsShowingAndEnabled, CheckBoxToggle) {
    const UserInputCase& input = GetParam();
    Panel page;
    auto& box = static_cast<CheckBox&>(page.addChild(std::make_unique<CheckBox>()));
    page.setVisible(input.parentVisible);
    box.setVisible(input.visible);
    box.setEnabled(input.enabled);

    box.userToggle();
    EXPECT_EQ(box.checked(), input.reaches);
    box.userToggle();
    EXPECT_FALSE(box.checked());
}

INSTANTIATE_TEST_SUITE_P(Controls, UserInputNeedsShowingAndEnabled,
                         ::testing::Values(UserInputCase{"ShowingAndEnabled", true, true, true, true},
                                           UserInputCase{"Disabled", true, true, false, false},
                                           UserInputCase{"Hidden", true, false, true, false},
                                           UserInputCase{"OnHiddenPage", false, true, true, false}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace velmora
