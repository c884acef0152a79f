// Builds a form and its controls from a layout's text; layout_parser.h tells the text's form.

#include "platform/controls/layout_loader.h"

#include "platform/controls/layout_parser.h"

#include "platform/controls/button.h"
#include "platform/controls/check_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/gradient.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/memo.h"
#include "platform/controls/panel.h"
#include "platform/controls/radio_button.h"
#include "platform/controls/scroll_bar.h"
#include "platform/controls/spin_edit.h"
#include "platform/graphics/bmp_reader.h"
#include "platform/platform_error.h"
#include "platform/resources.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <optional>
#include <set>
#include <span>
#include <utility>

namespace velmora {

const NotifyEvent& HandlerTable::notify(std::string_view name) const {
    const auto found = notify_.find(name);
    if (found == notify_.end()) throw std::logic_error("the form has no handler '" + std::string(name) + "'");
    return found->second;
}

const CloseEvent& HandlerTable::close(std::string_view name) const {
    const auto found = close_.find(name);
    if (found == close_.end())
        throw std::logic_error("the form has no close handler '" + std::string(name) + "'");
    return found->second;
}

namespace {

using layout::Failure;
using layout::Node;
using layout::Property;
using layout::Token;

// --- Building the controls ---------------------------------------------------------------------

class Builder;

struct PropertyRule {
    std::string_view key;
    void (*apply)(Builder& builder, Control& control, const Property& property);
    // Set after the control's other properties: a position needs its range first.
    bool late = false;
};

class Builder {
public:
    Builder(const Failure& fail, const HandlerTable& handlers) : fail_(fail), handlers_(handlers) {}

    void buildForm(Form& form, const Node& root);
    void bindEvents() {
        for (const auto& bind : bindings_) bind();
    }

    [[noreturn]] void failAt(const Property& property, const std::string& reason) const {
        fail_.at(property.line, "'" + property.key + "' " + reason);
    }

    const Token& single(const Property& property, Token::Kind kind, std::string_view expected) const {
        values(property, 1, kind, expected);
        return property.values[0];
    }
    // Checks that the property has count values of the kind; expected names it in the message.
    void values(const Property& property, std::size_t count, Token::Kind kind,
                std::string_view expected) const {
        const bool fits = !property.isList && property.values.size() == count &&
                          std::all_of(property.values.begin(), property.values.end(),
                                      [kind](const Token& value) { return value.kind == kind; });
        if (!fits) failAt(property, "takes " + std::string(expected));
    }

    int number(const Property& property) const {
        return single(property, Token::Kind::Number, "a whole number").number;
    }
    const std::string& string(const Property& property) const {
        return single(property, Token::Kind::String, "a quoted string").text;
    }
    const std::string& word(const Property& property) const {
        return single(property, Token::Kind::Word, "a name").text;
    }
    bool boolean(const Property& property) const {
        return choice<bool>(property, {{"true", true}, {"false", false}});
    }
    Colour colour(const Property& property) const {
        if (!property.isList && property.values.size() == 1 && property.values[0].kind == Token::Kind::Colour)
            return property.values[0].colour;
        return choice<Colour>(property,
                              {{"btnface", Colour::system(Colour::System::BtnFace)},
                               {"windowtext", Colour::system(Colour::System::WindowText)},
                               {"window", Colour::system(Colour::System::Window)}},
                              "a colour: btnface, windowtext, window or #RRGGBB");
    }
    Colour rgbColour(const Property& property) const {
        return single(property, Token::Kind::Colour, "an RGB colour #RRGGBB").colour;
    }
    std::vector<int> numbers(const Property& property, std::size_t count, std::string_view expected) const {
        values(property, count, Token::Kind::Number, expected);
        std::vector<int> result;
        for (const Token& value : property.values) result.push_back(value.number);
        return result;
    }
    const std::vector<std::string>& list(const Property& property) const {
        if (!property.isList) failAt(property, "takes a list of strings in [ ]");
        return property.list;
    }

    template <class T> T choice(const Property& property,
                                std::initializer_list<std::pair<std::string_view, T>> words,
                                std::string expected = {}) const {
        if (expected.empty()) {
            expected = "one of:";
            for (const auto& [name, value] : words) expected += " " + std::string(name);
        }
        if (!property.isList && property.values.size() == 1 && property.values[0].kind == Token::Kind::Word)
            for (const auto& [name, value] : words)
                if (property.values[0].text == name) return value;
        failAt(property, "takes " + expected);
    }

    // Looks the handler up now, so a wrong name is reported at its line, and binds it once the
    // whole tree is built.
    template <class T> void bind(T& control, NotifyEvent T::*event, const Property& property) {
        const std::string& name = word(property);
        NotifyEvent handler;
        try {
            handler = handlers_.notify(name);
        } catch (const std::logic_error& error) {
            fail_.at(property.line, error.what());
        }
        bindings_.emplace_back([&control, event, handler = std::move(handler)] { control.*event = handler; });
    }
    void bindClose(Form& form, const Property& property) {
        const std::string& name = word(property);
        CloseEvent handler;
        try {
            handler = handlers_.close(name);
        } catch (const std::logic_error& error) {
            fail_.at(property.line, error.what());
        }
        bindings_.emplace_back([&form, handler = std::move(handler)] { form.OnClose = handler; });
    }

private:
    void applyProperties(Control& control, const Node& node,
                         std::initializer_list<std::span<const PropertyRule>> rules);
    void buildChildren(Control& parent, const Node& node);
    void claimName(const Node& node);

    const Failure& fail_;
    const HandlerTable& handlers_;
    std::vector<std::function<void()>> bindings_;
    std::set<std::string, std::less<>> names_;
};

template <class T> T& as(Control& control) { return static_cast<T&>(control); }

template <class T> void setFontPart(Control& control, T Font::*part, T value) {
    Font font = control.font();
    font.*part = std::move(value);
    control.setFont(std::move(font));
}

// Colour and font: the form and every control.
const PropertyRule kAppearanceRules[] = {
    {"colour", [](Builder& b, Control& c, const Property& p) { c.setColour(b.colour(p)); }},
    {"fontName", [](Builder& b, Control& c, const Property& p) { setFontPart(c, &Font::name, b.string(p)); }},
    {"fontHeight",
     [](Builder& b, Control& c, const Property& p) { setFontPart(c, &Font::height, b.number(p)); }},
    {"fontBold",
     [](Builder& b, Control& c, const Property& p) { setFontPart(c, &Font::bold, b.boolean(p)); }},
    {"fontColour",
     [](Builder& b, Control& c, const Property& p) { setFontPart(c, &Font::colour, b.colour(p)); }},
};

// Every control inside the form.
const PropertyRule kControlRules[] = {
    {"bounds",
     [](Builder& b, Control& c, const Property& p) {
         const auto v = b.numbers(p, 4, "left, top, width and height");
         if (v[2] < 0 || v[3] < 0) b.failAt(p, "takes a width and height of 0 or more");
         c.setBounds(v[0], v[1], v[2], v[3]);
     }},
    {"align",
     [](Builder& b, Control& c, const Property& p) {
         c.setAlign(b.choice<Align>(p, {{"none", Align::None}, {"client", Align::Client}}));
         if (c.align() != Align::Client) return;
         const Control& parent = *c.parent();
         if (const auto* form = dynamic_cast<const Form*>(&parent))
             c.setBounds(0, 0, form->clientWidth(), form->clientHeight());
         else
             c.setBounds(0, 0, parent.width(), parent.height());
     },
     true},
    {"visible", [](Builder& b, Control& c, const Property& p) { c.setVisible(b.boolean(p)); }},
    {"enabled", [](Builder& b, Control& c, const Property& p) { c.setEnabled(b.boolean(p)); }},
    {"tabOrder",
     [](Builder& b, Control& c, const Property& p) {
         const int order = b.number(p);
         if (order < 0) b.failAt(p, "takes a tab order of 0 or more");
         c.setTabOrder(order);
     }},
    {"hint", [](Builder& b, Control& c, const Property& p) { c.setHint(b.string(p)); }},
    {"showHint", [](Builder& b, Control& c, const Property& p) { c.setShowHint(b.boolean(p)); }},
};

const PropertyRule kFormRules[] = {
    {"caption", [](Builder& b, Control& c, const Property& p) { as<Form>(c).setCaption(b.string(p)); }},
    // The outer rectangle; the client area follows from the frame.
    {"bounds",
     [](Builder& b, Control& c, const Property& p) {
         auto& form = as<Form>(c);
         const auto v = b.numbers(p, 4, "left, top, width and height");
         const Form::Frame& frame = form.frame();
         const int clientWidth = v[2] - frame.left - frame.right;
         const int clientHeight = v[3] - frame.top - frame.bottom;
         if (clientWidth < 0 || clientHeight < 0) b.failAt(p, "leaves no room inside the frame");
         form.setClientSize(clientWidth, clientHeight);
         form.setBounds(v[0], v[1], v[2], v[3]);
     }},
    {"at",
     [](Builder& b, Control& c, const Property& p) {
         const auto v = b.numbers(p, 2, "left and top");
         c.setBounds(v[0], v[1], c.width(), c.height());
     }},
    {"client",
     [](Builder& b, Control& c, const Property& p) {
         const auto v = b.numbers(p, 2, "width and height");
         if (v[0] < 0 || v[1] < 0) b.failAt(p, "takes a width and height of 0 or more");
         as<Form>(c).setClientSize(v[0], v[1]);
     }},
    {"border",
     [](Builder& b, Control& c, const Property& p) {
         as<Form>(c).setBorderStyle(b.choice<BorderStyle>(
             p, {{"sizeable", BorderStyle::Sizeable}, {"single", BorderStyle::Single}}));
     }},
    {"minMaxButtons", [](Builder& b, Control& c,
                         const Property& p) { as<Form>(c).setMinimizeAndMaximizeButtons(b.boolean(p)); }},
    {"windowState",
     [](Builder& b, Control& c, const Property& p) {
         as<Form>(c).setWindowState(b.choice<WindowState>(
             p, {{"normal", WindowState::Normal}, {"maximized", WindowState::Maximized}}));
     }},
    {"placement",
     [](Builder& b, Control& c, const Property& p) {
         as<Form>(c).setPosition(b.choice<FormPosition>(
             p, {{"designed", FormPosition::Designed}, {"mainFormCenter", FormPosition::MainFormCenter}}));
     }},
    {"doubleBuffered",
     [](Builder& b, Control& c, const Property& p) { as<Form>(c).setDoubleBuffered(b.boolean(p)); }},
    {"onCreate", [](Builder& b, Control& c, const Property& p) { b.bind(as<Form>(c), &Form::OnCreate, p); }},
    {"onShow", [](Builder& b, Control& c, const Property& p) { b.bind(as<Form>(c), &Form::OnShow, p); }},
    {"onDropFiles",
     [](Builder& b, Control& c, const Property& p) { b.bind(as<Form>(c), &Form::OnDropFiles, p); }},
    {"onActivate",
     [](Builder& b, Control& c, const Property& p) { b.bind(as<Form>(c), &Form::OnActivate, p); }},
    {"onClose", [](Builder& b, Control& c, const Property& p) { b.bindClose(as<Form>(c), p); }},
};

const PropertyRule kLabelRules[] = {
    {"caption", [](Builder& b, Control& c, const Property& p) { as<Label>(c).setCaption(b.string(p)); }},
};

const PropertyRule kButtonRules[] = {
    {"caption", [](Builder& b, Control& c, const Property& p) { as<Button>(c).setCaption(b.string(p)); }},
    {"onClick",
     [](Builder& b, Control& c, const Property& p) { b.bind(as<Button>(c), &Button::OnClick, p); }},
};

const PropertyRule kCheckBoxRules[] = {
    {"caption", [](Builder& b, Control& c, const Property& p) { as<CheckBox>(c).setCaption(b.string(p)); }},
    {"checked", [](Builder& b, Control& c, const Property& p) { as<CheckBox>(c).setChecked(b.boolean(p)); }},
};

const PropertyRule kRadioButtonRules[] = {
    {"caption",
     [](Builder& b, Control& c, const Property& p) { as<RadioButton>(c).setCaption(b.string(p)); }},
    {"checked",
     [](Builder& b, Control& c, const Property& p) { as<RadioButton>(c).setChecked(b.boolean(p)); }},
    {"onClick",
     [](Builder& b, Control& c, const Property& p) { b.bind(as<RadioButton>(c), &RadioButton::OnClick, p); }},
};

const PropertyRule kEditRules[] = {
    {"text", [](Builder& b, Control& c, const Property& p) { as<Edit>(c).setText(b.string(p)); }},
    {"readOnly", [](Builder& b, Control& c, const Property& p) { as<Edit>(c).setReadOnly(b.boolean(p)); }},
    {"onChange", [](Builder& b, Control& c, const Property& p) { b.bind(as<Edit>(c), &Edit::OnChange, p); }},
};

const PropertyRule kMemoRules[] = {
    {"lines", [](Builder& b, Control& c, const Property& p) { as<Memo>(c).setLines(b.list(p)); }},
    {"readOnly", [](Builder& b, Control& c, const Property& p) { as<Memo>(c).setReadOnly(b.boolean(p)); }},
    {"border", [](Builder& b, Control& c, const Property& p) { as<Memo>(c).setBordered(b.boolean(p)); }},
    {"verticalScrollBar",
     [](Builder& b, Control& c, const Property& p) { as<Memo>(c).setVerticalScrollBar(b.boolean(p)); }},
    {"wordWrap", [](Builder& b, Control& c, const Property& p) { as<Memo>(c).setWordWrap(b.boolean(p)); }},
};

std::pair<int, int> range(Builder& builder, const Property& property) {
    const auto v = builder.numbers(property, 2, "a lowest and a highest value");
    if (v[0] > v[1]) builder.failAt(property, "has its lowest value above its highest");
    return {v[0], v[1]};
}

// A layout value outside its control's range would be clamped without a word: refuse it.
int valueInRange(Builder& builder, const Property& property, int min, int max) {
    const int value = builder.number(property);
    if (value < min || value > max)
        builder.failAt(property, std::to_string(value) + " lies outside " + std::to_string(min) + ".." +
                                     std::to_string(max));
    return value;
}

const PropertyRule kScrollBarRules[] = {
    {"range",
     [](Builder& b, Control& c, const Property& p) {
         const auto [min, max] = range(b, p);
         as<ScrollBar>(c).setRange(min, max);
     }},
    {"position",
     [](Builder& b, Control& c, const Property& p) {
         auto& bar = as<ScrollBar>(c);
         bar.setPosition(valueInRange(b, p, bar.min(), bar.max()));
     },
     true},
    {"smallChange",
     [](Builder& b, Control& c, const Property& p) { as<ScrollBar>(c).setSmallChange(b.number(p)); }},
    {"largeChange",
     [](Builder& b, Control& c, const Property& p) { as<ScrollBar>(c).setLargeChange(b.number(p)); }},
    {"pageSize",
     [](Builder& b, Control& c, const Property& p) { as<ScrollBar>(c).setPageSize(b.number(p)); }},
    {"onChange",
     [](Builder& b, Control& c, const Property& p) { b.bind(as<ScrollBar>(c), &ScrollBar::OnChange, p); }},
};

const PropertyRule kSpinEditRules[] = {
    {"range",
     [](Builder& b, Control& c, const Property& p) {
         const auto [min, max] = range(b, p);
         as<SpinEdit>(c).setLimits(min, max);
     }},
    {"value",
     [](Builder& b, Control& c, const Property& p) {
         auto& spin = as<SpinEdit>(c);
         spin.setValue(valueInRange(b, p, spin.minValue(), spin.maxValue()));
     },
     true},
    {"increment",
     [](Builder& b, Control& c, const Property& p) { as<SpinEdit>(c).setIncrement(b.number(p)); }},
    {"maxLength",
     [](Builder& b, Control& c, const Property& p) {
         const int length = b.number(p);
         if (length < 0) b.failAt(p, "takes a length of 0 (no limit) or more");
         as<SpinEdit>(c).setMaxLength(length);
     }},
    {"onChange",
     [](Builder& b, Control& c, const Property& p) { b.bind(as<SpinEdit>(c), &SpinEdit::OnChange, p); }},
};

const PropertyRule kImageRules[] = {
    {"picture",
     [](Builder& b, Control& c, const Property& p) {
         const std::string& name = b.word(p);
         std::span<const std::uint8_t> bytes;
         try {
             bytes = resource(name);
         } catch (const std::logic_error& error) {
             b.failAt(p, std::string("cannot be used: ") + error.what());
         }
         try {
             as<Image>(c).picture().assignBitmap(readBmp(bytes));
         } catch (const PlatformError& error) {
             b.failAt(p, "cannot be used: resource " + name + ": " + error.what());
         }
     }},
    {"transparent",
     [](Builder& b, Control& c, const Property& p) { as<Image>(c).setTransparent(b.boolean(p)); }},
    {"center", [](Builder& b, Control& c, const Property& p) { as<Image>(c).setCenter(b.boolean(p)); }},
    {"stretch", [](Builder& b, Control& c, const Property& p) { as<Image>(c).setStretch(b.boolean(p)); }},
    {"autoSize", [](Builder& b, Control& c, const Property& p) { as<Image>(c).setAutoSize(b.boolean(p)); }},
};

const PropertyRule kGradientRules[] = {
    {"startColour",
     [](Builder& b, Control& c, const Property& p) { as<Gradient>(c).setStartColour(b.rgbColour(p)); }},
    {"endColour",
     [](Builder& b, Control& c, const Property& p) { as<Gradient>(c).setEndColour(b.rgbColour(p)); }},
};

struct ControlClass {
    std::string_view name;
    std::unique_ptr<Control> (*create)();
    std::span<const PropertyRule> rules;
};

template <class T> std::unique_ptr<Control> make() { return std::make_unique<T>(); }

const ControlClass kControlClasses[] = {
    {"Label", make<Label>, kLabelRules},
    {"Button", make<Button>, kButtonRules},
    {"CheckBox", make<CheckBox>, kCheckBoxRules},
    {"RadioButton", make<RadioButton>, kRadioButtonRules},
    {"Edit", make<Edit>, kEditRules},
    {"Memo", make<Memo>, kMemoRules},
    {"Panel", make<Panel>, {}},
    {"ScrollBar", make<ScrollBar>, kScrollBarRules},
    {"SpinEdit", make<SpinEdit>, kSpinEditRules},
    {"Image", make<Image>, kImageRules},
    {"Gradient", make<Gradient>, kGradientRules},
};

const PropertyRule* findRule(std::span<const PropertyRule> rules, std::string_view key) {
    const auto found = std::ranges::find(rules, key, &PropertyRule::key);
    return found == rules.end() ? nullptr : &*found;
}

void Builder::buildForm(Form& form, const Node& root) {
    if (root.className != form.className())
        fail_.at(root.line, "the layout is for " + root.className + ", not " + form.className());
    claimName(root);
    form.setName(root.name);
    const auto sets = [&root](std::string_view key) {
        return std::ranges::any_of(root.properties, [key](const Property& p) { return p.key == key; });
    };
    if (sets("bounds") && (sets("client") || sets("at")))
        fail_.at(root.line, "a form takes either bounds or at and client");
    applyProperties(form, root, {kFormRules, kAppearanceRules});
    buildChildren(form, root);
}

void Builder::buildChildren(Control& parent, const Node& node) {
    for (const Node& childNode : node.children) {
        const auto found = std::ranges::find(kControlClasses, childNode.className, &ControlClass::name);
        if (found == std::end(kControlClasses))
            fail_.at(childNode.line, "unknown class '" + childNode.className + "'");
        claimName(childNode);
        Control& child = parent.addChild(found->create());
        child.setName(childNode.name);
        child.setFont(parent.font());
        child.setColour(parent.colour());
        applyProperties(child, childNode, {found->rules, kControlRules, kAppearanceRules});
        buildChildren(child, childNode);
    }
}

void Builder::claimName(const Node& node) {
    if (!names_.insert(node.name).second) fail_.at(node.line, "a second control named '" + node.name + "'");
}

void Builder::applyProperties(Control& control, const Node& node,
                              std::initializer_list<std::span<const PropertyRule>> rules) {
    std::vector<std::pair<const PropertyRule*, const Property*>> early;
    std::vector<std::pair<const PropertyRule*, const Property*>> late;
    std::set<std::string_view> seen;
    for (const Property& property : node.properties) {
        const PropertyRule* rule = nullptr;
        for (const auto table : rules)
            if (rule == nullptr) rule = findRule(table, property.key);
        if (rule == nullptr)
            fail_.at(property.line, "unknown property '" + property.key + "' of " + node.className);
        if (!seen.insert(property.key).second)
            fail_.at(property.line, "property '" + property.key + "' is set twice");
        (rule->late ? late : early).emplace_back(rule, &property);
    }
    for (const auto& [rule, property] : early) rule->apply(*this, control, *property);
    for (const auto& [rule, property] : late) rule->apply(*this, control, *property);
}

} // namespace

void loadLayoutText(Form& form, std::string_view text, std::string_view nameForMessages,
                    const HandlerTable& handlers) {
    const Failure fail(nameForMessages);
    const Node root = layout::parseLayout(text, fail);
    Builder builder(fail, handlers);
    builder.buildForm(form, root);
    builder.bindEvents();
}

void loadLayout(Form& form, std::string_view resourceName, const HandlerTable& handlers) {
    loadLayoutText(form, resourceText(resourceName), resourceName, handlers);
}

} // namespace velmora
