#include "platform/controls/button.h"
#include "platform/controls/check_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/gradient.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/layout_loader.h"
#include "platform/controls/memo.h"
#include "platform/controls/panel.h"
#include "platform/controls/radio_button.h"
#include "platform/controls/scroll_bar.h"
#include "platform/controls/spin_edit.h"
#include "support/case_names.h"

#include <cctype>
#include <gtest/gtest.h>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
namespace {

using velmora::testing::PrintTo;

constexpr Colour kBtnFace = Colour::system(Colour::System::BtnFace);
constexpr Colour kWindow = Colour::system(Colour::System::Window);
constexpr Colour kWindowText = Colour::system(Colour::System::WindowText);
constexpr Colour kMaroon = Colour::rgb(128, 0, 0);

// Every handler writes its own name into calls, so a test sees which one ran.
struct RecordingHandlers {
    RecordingHandlers(std::initializer_list<std::string_view> notifyNames,
                      std::initializer_list<std::string_view> closeNames = {}) {
        for (const auto name : notifyNames)
            table.add(std::string(name), [this, name](Control&) { calls.emplace_back(name); });
        for (const auto name : closeNames)
            table.addClose(std::string(name),
                           [this, name](Control&, CloseAction&) { calls.emplace_back(name); });
    }

    HandlerTable table;
    std::vector<std::string> calls;
};

std::string captionOf(const Control& control) {
    if (const auto* label = dynamic_cast<const Label*>(&control)) return label->caption();
    if (const auto* button = dynamic_cast<const Button*>(&control)) return button->caption();
    if (const auto* box = dynamic_cast<const CheckBox*>(&control)) return box->caption();
    if (const auto* radio = dynamic_cast<const RadioButton*>(&control)) return radio->caption();
    return {};
}

// What the user sees of one control: its place in the tree, caption, geometry, tab order and state.
struct ControlExpectation {
    std::string_view name;
    std::string_view className;
    std::string_view parent;
    std::string_view caption;
    int left, top, width, height;
    int tabOrder; // -1: takes no place in the tab order
    bool visible;
    bool enabled;
};

void expectControls(const Form& form, std::span<const ControlExpectation> expected) {
    for (const auto& row : expected) {
        SCOPED_TRACE(std::string(row.name));
        const Control* control = form.findDescendant(row.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->className(), row.className);
        ASSERT_NE(control->parent(), nullptr);
        EXPECT_EQ(control->parent()->name(), row.parent);
        EXPECT_EQ(captionOf(*control), row.caption);
        EXPECT_EQ(control->left(), row.left);
        EXPECT_EQ(control->top(), row.top);
        EXPECT_EQ(control->width(), row.width);
        EXPECT_EQ(control->height(), row.height);
        EXPECT_EQ(control->tabOrder(), row.tabOrder);
        EXPECT_EQ(control->visible(), row.visible);
        EXPECT_EQ(control->enabled(), row.enabled);
    }
}

// How each kind of control raises its event, for checking which handler a layout bound.
void raiseEvent(Form& form, std::string_view controlName) {
    Control* control = controlName == form.name() ? &form : form.findDescendant(controlName);
    ASSERT_NE(control, nullptr) << controlName;
    if (auto* button = dynamic_cast<Button*>(control)) {
        button->Click();
    } else if (auto* bar = dynamic_cast<ScrollBar*>(control)) {
        bar->setPosition(bar->position() == bar->min() ? bar->min() + 1 : bar->min());
    } else if (auto* spin = dynamic_cast<SpinEdit*>(control)) {
        spin->setText(spin->text() + "0");
    } else if (auto* edit = dynamic_cast<Edit*>(control)) {
        edit->setText(edit->text() + "x");
    } else if (auto* radio = dynamic_cast<RadioButton*>(control)) {
        radio->setChecked(false);
        radio->setChecked(true);
    } else if (auto* droppedOn = dynamic_cast<Form*>(control)) {
        droppedOn->userDropFiles({"/pictures/dropped.jpg"});
    } else {
        FAIL() << controlName << " raises no event here";
    }
}

struct EventBinding {
    std::string_view control;
    std::string_view handler;
};

void expectEventsBound(Form& form, RecordingHandlers& handlers, std::span<const EventBinding> bindings) {
    for (const auto& binding : bindings) {
        SCOPED_TRACE(std::string(binding.control));
        handlers.calls.clear();
        raiseEvent(form, binding.control);
        EXPECT_EQ(handlers.calls, std::vector<std::string>{std::string(binding.handler)});
    }
}

// --- The loader's rules, on small layouts ----------------------------------------------------

struct ErrorCase {
    std::string_view description;
    std::string_view text;
    int line;
    std::string_view reason; // a part of the message after "TEST line N: "
};

const ErrorCase kErrorCases[] = {
    {"string not closed", "TTest Form {\n  caption \"abc\n}\n", 2, "string is not closed"},
    {"escape other than quote or backslash", "TTest Form {\n\n  caption \"a\\nb\"\n}\n", 3, "backslash"},
    {"unknown class", "TTest Form {\n  Slider s1 {\n  }\n}\n", 2, "unknown class 'Slider'"},
    {"property the class lacks", "TTest Form {\n  Label l {\n    checked true\n  }\n}\n", 3,
     "unknown property 'checked' of Label"},
    {"form shown by its layout", "TTest Form {\n  visible true\n}\n", 2, "unknown property 'visible'"},
    {"number where a string belongs", "TTest Form {\n  caption 12\n}\n", 2,
     "'caption' takes a quoted string"},
    {"too few bounds", "TTest Form {\n  Panel p {\n    bounds 1 2 3\n  }\n}\n", 3,
     "'bounds' takes left, top"},
    {"negative size", "TTest Form {\n  Panel p {\n    bounds 1 2 -3 4\n  }\n}\n", 3, "0 or more"},
    {"word that is no boolean", "TTest Form {\n  Panel p {\n    visible yes\n  }\n}\n", 3,
     "'visible' takes one of: true false"},
    {"malformed colour", "TTest Form {\n  colour #12345\n}\n", 2, "not of the form #RRGGBB"},
    {"system colour in a gradient", "TTest Form {\n  Gradient g {\n    startColour btnface\n  }\n}\n", 3,
     "an RGB colour"},
    {"number beyond 32 bits", "TTest Form {\n  Panel p {\n    tabOrder 4294967296\n  }\n}\n", 3,
     "not a whole number"},
    {"handler the form lacks", "TTest Form {\n  Button b {\n    onClick NoSuchClick\n  }\n}\n", 3,
     "NoSuchClick"},
    {"close handler the form lacks", "TTest Form {\n  onClose NoSuchClose\n}\n", 2, "NoSuchClose"},
    {"two controls of one name",
     "TTest Form {\n  Label a {\n  }\n  Panel p {\n    Label a {\n    }\n  }\n}\n", 5,
     "a second control named 'a'"},
    {"property set twice", "TTest Form {\n  caption \"a\"\n  caption \"b\"\n}\n", 3,
     "'caption' is set twice"},
    {"closing brace without a block", "TTest Form {\n}\n}\n", 3, "'}' closes no block"},
    {"block never closed", "TTest Form {\n  Panel p {\n    visible false\n}\n", 1,
     "block of 'Form' is never closed"},
    {"list never closed", "TTest Form {\n  Memo m {\n    lines [\n      \"a\"\n  }\n}\n", 5,
     "list 'lines' takes one quoted string per line"},
    {"list left open at the end", "TTest Form {\n  Memo m {\n    lines [\n", 3,
     "list 'lines' is never closed"},
    {"list where values belong", "TTest Form {\n  caption [\n  ]\n}\n", 2, "'caption' takes a quoted string"},
    {"values where a list belongs", "TTest Form {\n  Memo m {\n    lines \"a\"\n  }\n}\n", 3, "takes a list"},
    {"layout of another form", "# comment\nTOther Form {\n}\n", 2, "the layout is for TOther, not TTest"},
    {"no form at all", "# only a comment\n\n", 2, "the layout declares no form"},
    {"a second form", "TTest Form {\n}\nTTest Again {\n}\n", 3, "more than one form"},
    {"property outside the form", "caption \"a\"\n", 1, "a property outside any block"},
    {"header without a name", "TTest {\n}\n", 1, "a block opens with a class, a name and '{'"},
    {"reversed range", "TTest Form {\n  ScrollBar s {\n    range 10 5\n  }\n}\n", 3,
     "lowest value above its highest"},
    {"position outside the range", "TTest Form {\n  ScrollBar s {\n    position 101\n  }\n}\n", 3,
     "101 lies outside 0..100"},
    {"value outside the range", "TTest Form {\n  SpinEdit s {\n    range 1 590\n    value 600\n  }\n}\n", 4,
     "600 lies outside 1..590"},
    {"picture that is not compiled in", "TTest Form {\n  Image i {\n    picture NOSUCHPICTURE\n  }\n}\n", 3,
     "NOSUCHPICTURE"},
    {"form bounds and client together", "TTest Form {\n  bounds 0 0 100 100\n  client 50 50\n}\n", 1,
     "either bounds or at and client"},
};

class LayoutErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LayoutErrors, NameTheLayoutTheLineAndTheReason) {
    const ErrorCase& error = GetParam();
    Form form("TTest");
    const RecordingHandlers handlers({"Known"});
    try {
        loadLayoutText(form, error.text, "TEST", handlers.table);
        FAIL() << "loaded without an error";
    } catch (const std::logic_error& thrown) {
        const std::string message = thrown.what();
        EXPECT_EQ(message.rfind("TEST line " + std::to_string(error.line) + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(error.reason), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(LayoutLoader, LayoutErrors, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) {
                             std::string name;
                             for (const char c : info.param.description)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

TEST(LayoutLoader, FiresNoHandlerWhileLoadingAndBindsEveryEventAfterwards) {
    // Every initial value here differs from the control's own default, so a handler bound
    // too early would run.
    constexpr std::string_view text = R"(TTest Form {
    onShow FormShow
    onClose FormClose
    Edit e {
        onChange EditChange
        text "abc"
    }
    ScrollBar s {
        onChange BarChange
        range 0 10
        position 5
    }
    SpinEdit n {
        onChange SpinChange
        range 1 800
        value 91
    }
    Button b {
        onClick ButtonClick
    }
})";
    RecordingHandlers handlers({"FormShow", "EditChange", "BarChange", "SpinChange", "ButtonClick"},
                               {"FormClose"});
    Form form("TTest");

    loadLayoutText(form, text, "TEST", handlers.table);

    EXPECT_TRUE(handlers.calls.empty());
    EXPECT_EQ(form.descendant<Edit>("e").text(), "abc");
    EXPECT_EQ(form.descendant<ScrollBar>("s").position(), 5);
    EXPECT_EQ(form.descendant<SpinEdit>("n").text(), "91");

    const EventBinding bindings[] = {
        {"e", "EditChange"}, {"s", "BarChange"}, {"n", "SpinChange"}, {"b", "ButtonClick"}};
    expectEventsBound(form, handlers, bindings);
    handlers.calls.clear();
    form.Show();
    form.Close();
    EXPECT_EQ(handlers.calls, (std::vector<std::string>{"FormShow", "FormClose"}));
}

TEST(LayoutLoader, SetsAPositionAfterItsRangeWhateverTheLineOrder) {
    constexpr std::string_view text = R"(TTest Form {
    ScrollBar s {
        position 590
        range 28 590
    }
    SpinEdit n {
        value 600
        range 1 600
    }
})";
    Form form("TTest");
    loadLayoutText(form, text, "TEST", HandlerTable{});

    EXPECT_EQ(form.descendant<ScrollBar>("s").position(), 590);
    EXPECT_EQ(form.descendant<SpinEdit>("n").value(), 600);
}

TEST(LayoutLoader, ChildrenStartWithTheirParentsFontAndColourAndChangeSingleParts) {
    constexpr std::string_view text = R"(TTest Form {
    Panel p {
        Label inherits {
        }
        Label bold {
            fontBold true
        }
        fontHeight -13
        colour #800000
    }
    fontName "Arial"
})";
    Form form("TTest");
    loadLayoutText(form, text, "TEST", HandlerTable{});

    const Font inherited{"Arial", -13, false, kWindowText};
    EXPECT_EQ(form.descendant<Label>("inherits").font(), inherited);
    EXPECT_EQ(form.descendant<Label>("inherits").colour(), kMaroon);
    EXPECT_EQ(form.descendant<Label>("bold").font(), (Font{"Arial", -13, true, kWindowText}));
}

TEST(LayoutLoader, ReadsEscapesCommentsBlankLinesAndWindowsLineEnds) {
    constexpr std::string_view text = "# header\r\n\r\nTTest Form {\r\n"
                                      "    caption \"say \\\"hi\\\" \\\\ \"\r\n"
                                      "\t# indented comment\r\n"
                                      "    Memo m {\r\n        lines [\r\n            \"\"\r\n"
                                      "            \" # not a comment \"\r\n        ]\r\n    }\r\n}\r\n";
    Form form("TTest");
    loadLayoutText(form, text, "TEST", HandlerTable{});

    EXPECT_EQ(form.caption(), "say \"hi\" \\ ");
    EXPECT_EQ(form.descendant<Memo>("m").lines(), (std::vector<std::string>{"", " # not a comment "}));
}

TEST(LayoutLoader, AlignClientFillsTheParentsClientArea) {
    constexpr std::string_view text = R"(TTest Form {
    client 300 200
    Panel p {
        align client
        Label l {
            bounds 5 5 10 10
            align client
        }
    }
})";
    Form form("TTest");
    loadLayoutText(form, text, "TEST", HandlerTable{});

    const auto& panel = form.descendant<Panel>("p");
    EXPECT_EQ(panel.align(), Align::Client);
    EXPECT_EQ((std::vector{panel.left(), panel.top(), panel.width(), panel.height()}),
              (std::vector{0, 0, 300, 200}));
    const auto& label = form.descendant<Label>("l");
    EXPECT_EQ((std::vector{label.left(), label.top(), label.width(), label.height()}),
              (std::vector{0, 0, 300, 200}));
}

TEST(LayoutLoader, FormBoundsAreTheOuterRectangleAndTheClientAreaFollowsFromTheFrame) {
    Form form("TTest");
    loadLayoutText(form, "TTest Form {\n  bounds 227 172 696 480\n}\n", "TEST", HandlerTable{});

    EXPECT_EQ((std::vector{form.left(), form.top(), form.width(), form.height()}),
              (std::vector{227, 172, 696, 480}));
    const Form::Frame& frame = form.frame();
    EXPECT_EQ(form.clientWidth(), 696 - frame.left - frame.right);
    EXPECT_EQ(form.clientHeight(), 480 - frame.top - frame.bottom);
}

// --- The three layouts -------------------------------------------------------------------------

TEST(MainWindowLayout, IsAMaximizedWindowWithTheGradientTheCanvasAndSixHiddenSlots) {
    RecordingHandlers handlers({"FormCreate", "FormActivate"});
    Form Form1("TForm1");
    loadLayout(Form1, "TFORM1", handlers.table);

    EXPECT_EQ(Form1.name(), "Form1");
    EXPECT_EQ(Form1.caption(), "Velmora (VMR) v.1.1");
    EXPECT_EQ(Form1.windowState(), WindowState::Maximized);
    EXPECT_EQ((std::vector{Form1.left(), Form1.top(), Form1.width(), Form1.height()}),
              (std::vector{227, 172, 696, 480}));
    EXPECT_EQ(Form1.borderStyle(), BorderStyle::Sizeable);
    EXPECT_TRUE(Form1.minimizeAndMaximizeButtons());
    EXPECT_FALSE(Form1.doubleBuffered());
    EXPECT_EQ(Form1.colour(), kBtnFace);
    EXPECT_EQ(Form1.font(), (Font{"MS Sans Serif", -11, false, kWindowText}));
    EXPECT_FALSE(Form1.visible());

    // Bottom to top of the drawing order.
    std::vector<std::string> order;
    for (const auto& child : Form1.children()) order.push_back(child->name());
    EXPECT_EQ(order, (std::vector<std::string>{"SRGradient1", "mainpic", "mspic", "loadpic", "ablage",
                                               "ktlwpic", "mslogo", "empty"}));

    const auto& gradient = Form1.descendant<Gradient>("SRGradient1");
    EXPECT_EQ(gradient.align(), Align::Client);
    EXPECT_EQ(gradient.startColour(), Colour::rgb(255, 0, 0));
    EXPECT_EQ(gradient.endColour(), Colour::rgb(128, 0, 0));

    struct Slot {
        std::string_view name;
        bool visible;
        bool transparent;
    };
    const Slot slots[] = {{"mainpic", true, false}, {"mspic", false, true},   {"loadpic", false, false},
                          {"ablage", false, false}, {"ktlwpic", false, true}, {"mslogo", false, true},
                          {"empty", false, false}};
    for (const auto& slot : slots) {
        SCOPED_TRACE(std::string(slot.name));
        const auto& image = Form1.descendant<Image>(slot.name);
        EXPECT_EQ(image.visible(), slot.visible);
        EXPECT_EQ(image.transparent(), slot.transparent);
        EXPECT_EQ(image.picture().hasGraphic(), slot.name == "ktlwpic");
    }

    const auto& mainpic = Form1.descendant<Image>("mainpic");
    EXPECT_EQ(mainpic.align(), Align::Client);
    EXPECT_TRUE(mainpic.center());
    EXPECT_FALSE(mainpic.stretch());

    // The strip: 347 x 22, 24 bits, its bottom-left pixel the pure green left out when stamped.
    const auto& ktlwpic = Form1.descendant<Image>("ktlwpic");
    EXPECT_TRUE(ktlwpic.autoSize());
    const Bitmap* strip = ktlwpic.picture().bitmapIfAny();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->width(), 347);
    EXPECT_EQ(strip->height(), 22);
    EXPECT_EQ(strip->pixelFormat(), PixelFormat::pf24bit);
    EXPECT_TRUE(strip->transparent());
    EXPECT_EQ(strip->colourAt(0, 21), (Rgb{0, 255, 0}));
    EXPECT_EQ(ktlwpic.width(), 347);
    EXPECT_EQ(ktlwpic.height(), 22);

    EXPECT_TRUE(handlers.calls.empty());
    Form1.OnCreate(Form1);
    Form1.activate();
    EXPECT_EQ(handlers.calls, (std::vector<std::string>{"FormCreate", "FormActivate"}));
}

class WizardLayout : public ::testing::Test {
protected:
    WizardLayout() { loadLayout(Form2, "TFORM2", handlers.table); }

    RecordingHandlers handlers{{"FormShow", "Button7Click", "Edit1Change", "OversizeClick", "FormDropFiles",
                                "xfsChange", "yfsChange", "ymsChange", "ScrollBar2Change", "ScrollBar3Change",
                                "ScrollBar4Change", "ScrollBar1Change", "Button3Click", "Button4Click",
                                "Button1Click", "Button2Click", "Button5Click", "Button6Click"},
                               {"FormClose"}};
    Form Form2{"TForm2"};
};

TEST_F(WizardLayout, WindowIsAFixedSingleBorderBoxAtItsLayoutPosition) {
    EXPECT_EQ(Form2.name(), "Form2");
    EXPECT_EQ(Form2.caption(), "Velmora (VMR)");
    EXPECT_EQ(Form2.clientWidth(), 466);
    EXPECT_EQ(Form2.clientHeight(), 216);
    EXPECT_EQ(Form2.left(), 311);
    EXPECT_EQ(Form2.top(), 206);
    EXPECT_EQ(Form2.borderStyle(), BorderStyle::Single);
    EXPECT_FALSE(Form2.minimizeAndMaximizeButtons());
    EXPECT_EQ(Form2.windowState(), WindowState::Normal);
    EXPECT_EQ(Form2.position(), FormPosition::Designed);
    EXPECT_EQ(Form2.colour(), kBtnFace);
    EXPECT_EQ(Form2.font(), (Font{"MS Sans Serif", -11, false, kWindowText}));
}

TEST_F(WizardLayout, EveryControlHasItsCaptionPlaceTabOrderAndState) {
    const ControlExpectation expected[] = {
        // The pages and the common row.
        {"loadpic", "Panel", "Form2", "", 8, 8, 449, 169, 0, true, true},
        {"logopos", "Panel", "Form2", "", 8, 8, 449, 169, 7, false, true},
        {"signs", "Panel", "Form2", "", 8, 8, 449, 169, 3, false, true},
        {"savepanel", "Panel", "Form2", "", 8, 8, 449, 169, 4, false, true},
        {"Label8", "Label", "Form2", "Optimal Picture-size: 800 x 600", 8, 192, 145, 13, -1, true, true},
        {"Button6", "Button", "Form2", "< Back", 168, 184, 75, 25, 6, true, false},
        {"Button5", "Button", "Form2", "?", 256, 184, 25, 25, 5, true, true},
        {"Button2", "Button", "Form2", "Next >", 296, 184, 75, 25, 2, true, false},
        {"Button1", "Button", "Form2", "Exit", 384, 184, 75, 25, 1, true, true},
        // Page 0.
        {"Label1", "Label", "loadpic", "Please load a picture:", 32, 8, 125, 13, -1, true, true},
        {"Label2", "Label", "loadpic", "Selected picture:", 32, 72, 80, 13, -1, true, true},
        {"Edit1", "Edit", "loadpic", "", 144, 64, 273, 21, 0, true, true},
        {"Button7", "Button", "loadpic", "Load picture", 32, 128, 113, 25, 1, true, true},
        {"Label15", "Label", "loadpic", "Larger pictures:", 32, 100, 80, 13, -1, true, true},
        {"oversizeAsk", "RadioButton", "loadpic", "Ask to stretch", 144, 98, 97, 17, 2, true, true},
        {"oversizeFill", "RadioButton", "loadpic", "Fill and crop", 245, 98, 89, 17, 3, true, true},
        {"oversizeFit", "RadioButton", "loadpic", "Fit inside", 338, 98, 79, 17, 4, true, true},
        // Page 1.
        {"Label9", "Label", "logopos", "MSFS 2002 and MS logo positions:", 32, 8, 199, 13, -1, true, true},
        {"Label10", "Label", "logopos", "MSFS2002 logo position:", 32, 40, 118, 13, -1, true, true},
        {"Label11", "Label", "logopos", "X Axis:", 168, 40, 32, 13, -1, true, true},
        {"ScrollBar2", "ScrollBar", "logopos", "", 216, 40, 137, 16, 0, true, true},
        {"xfs", "SpinEdit", "logopos", "", 360, 40, 65, 22, 2, true, true},
        {"Label12", "Label", "logopos", "Y Axis:", 168, 72, 32, 13, -1, true, true},
        {"ScrollBar3", "ScrollBar", "logopos", "", 216, 72, 137, 16, 1, true, true},
        {"yfs", "SpinEdit", "logopos", "", 360, 72, 65, 22, 3, true, true},
        {"Label13", "Label", "logopos", "MS logo position:", 32, 120, 81, 13, -1, true, true},
        {"Label14", "Label", "logopos", "Y Axis:", 168, 120, 32, 13, -1, true, true},
        {"ScrollBar4", "ScrollBar", "logopos", "", 216, 120, 137, 16, 4, true, true},
        {"yms", "SpinEdit", "logopos", "", 360, 120, 65, 22, 5, true, true},
        // Page 2.
        {"Label6", "Label", "signs", "Set settings:", 32, 8, 72, 13, -1, true, true},
        {"Label3", "Label", "signs", "Microsoft logo transparency:", 24, 64, 133, 13, -1, true, true},
        {"ScrollBar1", "ScrollBar", "signs", "", 168, 64, 225, 16, 0, true, true},
        {"Label4", "Label", "signs", "30 %", 408, 64, 23, 13, -1, true, true},
        {"Button3", "Button", "signs", "Test", 320, 88, 75, 25, 2, true, true},
        {"Label5", "Label", "signs", "Kestelwyn copyright note:", 24, 120, 151, 13, -1, true, true},
        {"CheckBox1", "CheckBox", "signs", "yes/no", 200, 120, 97, 17, 1, true, true},
        // Page 3.
        {"Label7", "Label", "savepanel", "Save SplashScreen:", 32, 8, 116, 13, -1, true, true},
        {"Memo1", "Memo", "savepanel", "", 32, 32, 385, 97, 0, true, true},
        {"Button4", "Button", "savepanel", "Save SplashScreen", 32, 128, 113, 25, 1, true, true},
    };
    expectControls(Form2, expected);
}

TEST_F(WizardLayout, PageHeadingsAreBoldAndTheQuestionButtonHasItsOwnFont) {
    const Font plain{"MS Sans Serif", -11, false, kWindowText};
    const Font bold{"MS Sans Serif", -11, true, kWindowText};
    for (const auto name : {"Label1", "Label9", "Label6", "Label7"})
        EXPECT_EQ(Form2.descendant<Label>(name).font(), bold) << name;
    for (const auto name : {"Label2", "Label3", "Label4", "Label8", "Label11"})
        EXPECT_EQ(Form2.descendant<Label>(name).font(), plain) << name;
    EXPECT_EQ(Form2.descendant<Button>("Button5").font(),
              (Font{"MS Sans Serif", -13, true, Colour::rgb(0, 0, 0)}));
    EXPECT_EQ(Form2.descendant<Button>("Button2").font(), plain);
}

TEST_F(WizardLayout, RangesAndInitialValuesAreTheLayouts) {
    struct BarValues {
        std::string_view name;
        int min, max, position;
    };
    const BarValues bars[] = {{"ScrollBar1", 0, 100, 70},
                              {"ScrollBar2", 0, 189, 92},
                              {"ScrollBar3", 136, 600, 141},
                              {"ScrollBar4", 28, 590, 590}};
    for (const auto& row : bars) {
        SCOPED_TRACE(std::string(row.name));
        const auto& bar = Form2.descendant<ScrollBar>(row.name);
        EXPECT_EQ(bar.min(), row.min);
        EXPECT_EQ(bar.max(), row.max);
        EXPECT_EQ(bar.position(), row.position);
        EXPECT_EQ(bar.smallChange(), 1);
        EXPECT_EQ(bar.largeChange(), 1);
        EXPECT_EQ(bar.pageSize(), 0);
    }

    struct SpinValues {
        std::string_view name;
        int min, max;
        std::string_view text;
    };
    const SpinValues spins[] = {{"xfs", 1, 800, "92"}, {"yfs", 1, 600, "141"}, {"yms", 1, 590, "590"}};
    for (const auto& row : spins) {
        SCOPED_TRACE(std::string(row.name));
        const auto& spin = Form2.descendant<SpinEdit>(row.name);
        EXPECT_EQ(spin.minValue(), row.min);
        EXPECT_EQ(spin.maxValue(), row.max);
        EXPECT_EQ(spin.text(), row.text);
        EXPECT_EQ(spin.increment(), 1);
        EXPECT_EQ(spin.maxLength(), 3);
        EXPECT_EQ(spin.colour(), kWindow);
    }

    EXPECT_TRUE(Form2.descendant<CheckBox>("CheckBox1").checked());
    // A first run asks, as the program always did.
    EXPECT_TRUE(Form2.descendant<RadioButton>("oversizeAsk").checked());
    EXPECT_FALSE(Form2.descendant<RadioButton>("oversizeFill").checked());
    EXPECT_FALSE(Form2.descendant<RadioButton>("oversizeFit").checked());
    const auto& edit = Form2.descendant<Edit>("Edit1");
    EXPECT_EQ(edit.text(), "");
    EXPECT_TRUE(edit.readOnly());
}

TEST_F(WizardLayout, SaveNoteHasItsSevenLinesByteForByte) {
    const auto& memo = Form2.descendant<Memo>("Memo1");
    const std::vector<std::string> lines{
        "- If you have installed the Dreamfleet's SplashScreen Randomizer on your ",
        "system you have to save your SplashScreen in the folder \" ... \\Microsoft ",
        "Games\\FS2002\\UIRES\\SplashScreens \".",
        "",
        "- If you have not installed the Dreamfleet's SplashScreen Randomizer you ",
        "have to oversave the standard splashscreen ( ... \\Microsoft ",
        "Games\\FS2002\\UIRES\\dlgsplash.bmp).",
    };
    EXPECT_EQ(memo.lines(), lines);
    EXPECT_TRUE(memo.readOnly());
    EXPECT_FALSE(memo.bordered());
    EXPECT_TRUE(memo.verticalScrollBar());
    EXPECT_TRUE(memo.wordWrap());
    EXPECT_EQ(memo.colour(), kBtnFace);
}

TEST_F(WizardLayout, EachEventReachesTheHandlerOfItsName) {
    EXPECT_TRUE(handlers.calls.empty());
    const EventBinding bindings[] = {
        {"Button7", "Button7Click"},
        {"Edit1", "Edit1Change"},
        {"oversizeAsk", "OversizeClick"},
        {"oversizeFill", "OversizeClick"},
        {"oversizeFit", "OversizeClick"},
        {"Form2", "FormDropFiles"},
        {"xfs", "xfsChange"},
        {"yfs", "yfsChange"},
        {"yms", "ymsChange"},
        {"ScrollBar2", "ScrollBar2Change"},
        {"ScrollBar3", "ScrollBar3Change"},
        {"ScrollBar4", "ScrollBar4Change"},
        {"ScrollBar1", "ScrollBar1Change"},
        {"Button3", "Button3Click"},
        {"Button4", "Button4Click"},
        {"Button1", "Button1Click"},
        {"Button2", "Button2Click"},
        {"Button5", "Button5Click"},
        {"Button6", "Button6Click"},
    };
    expectEventsBound(Form2, handlers, bindings);

    handlers.calls.clear();
    Form2.Show();
    Form2.Close();
    EXPECT_EQ(handlers.calls, (std::vector<std::string>{"FormShow", "FormClose"}));
}

class InformationBoxLayout : public ::testing::Test {
protected:
    InformationBoxLayout() { loadLayout(Form3, "TFORM3", handlers.table); }

    RecordingHandlers handlers{{"Button1Click"}};
    Form Form3{"TForm3"};
};

TEST_F(InformationBoxLayout, WindowIsAMaroonFixedBoxCentredOverTheMainWindow) {
    EXPECT_EQ(Form3.name(), "Form3");
    EXPECT_EQ(Form3.caption(), "VMR Informations:");
    EXPECT_EQ(Form3.clientWidth(), 373);
    EXPECT_EQ(Form3.clientHeight(), 211);
    EXPECT_EQ(Form3.borderStyle(), BorderStyle::Single);
    EXPECT_FALSE(Form3.minimizeAndMaximizeButtons());
    EXPECT_EQ(Form3.position(), FormPosition::MainFormCenter);
    EXPECT_EQ(Form3.colour(), kMaroon);
    EXPECT_EQ(Form3.font(), (Font{"MS Sans Serif", -11, false, kWindowText}));
}

TEST_F(InformationBoxLayout, ControlsHaveTheirPlacesAndTheLogoItsPictureAndHint) {
    const ControlExpectation expected[] = {
        {"Image1", "Image", "Form3", "", 8, 16, 103, 84, -1, true, true},
        {"Memo1", "Memo", "Form3", "", 120, 16, 241, 145, 0, true, true},
        {"Button1", "Button", "Form3", "OK", 288, 176, 75, 25, 1, true, true},
    };
    expectControls(Form3, expected);

    const auto& logo = Form3.descendant<Image>("Image1");
    const Bitmap* picture = logo.picture().bitmapIfAny();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), logo.width());
    EXPECT_EQ(picture->height(), logo.height());
    EXPECT_EQ(picture->pixelFormat(), PixelFormat::pf4bit);
    EXPECT_TRUE(logo.autoSize());
    EXPECT_TRUE(logo.stretch());
    EXPECT_EQ(logo.hint(), "Kestelwyn logo");
    EXPECT_TRUE(logo.showHint());

    const EventBinding bindings[] = {{"Button1", "Button1Click"}};
    expectEventsBound(Form3, handlers, bindings);
}

TEST_F(InformationBoxLayout, NoticeHasItsTwentyTwoLines) {
    const auto& memo = Form3.descendant<Memo>("Memo1");
    const auto& lines = memo.lines();
    ASSERT_EQ(lines.size(), 22u);
    // Lines 2, 3, 5, 6 and 7 are the maker's own: credit, home page, e-mail and tool.
    const std::vector<std::string> fixed{
        "Velmora (VMR) version {version}",
        lines[1],
        lines[2],
        "Please visit our home page:",
        lines[4],
        lines[5],
        lines[6],
        "",
        "",
        "",
        "",
        "",
        " ",
        "",
        "Note:",
        "Naturally, nobody can guarantee that",
        "these data will function properly and that",
        "no problems will occur along with",
        "installation and usage. We ourselves",
        "have no problems at all running this tool",
        "on our system.",
        "",
    };
    EXPECT_EQ(lines, fixed);
    for (const std::size_t own : {1u, 2u, 4u, 5u, 6u}) EXPECT_FALSE(lines[own].empty()) << "line " << own + 1;
    EXPECT_TRUE(memo.readOnly());
    EXPECT_FALSE(memo.bordered());
    EXPECT_TRUE(memo.verticalScrollBar());
    EXPECT_TRUE(memo.wordWrap());
    EXPECT_EQ(memo.colour(), kMaroon);
    EXPECT_EQ(memo.font(), (Font{"MS Sans Serif", -11, false, Colour::rgb(255, 255, 255)}));
}

} // namespace
} // namespace velmora
