// Layout text: one form and its control tree, one property per line.
//
//     # A line whose first non-blank character is "#" is a comment.
//     TForm2 Form2 {                      the form: its class and its name
//         caption "Velmora (VMR)"
//         client 466 216
//         Panel logopos {                 a control: its class and its name
//             bounds 8 8 449 169
//             visible false
//             Label Label9 {
//                 caption "MSFS 2002 and MS logo positions:"
//                 fontBold true
//             }
//         }
//         Memo Memo1 {
//             lines [                     a list: one string per line, up to the "]"
//                 "say \"hello\" "
//                 ""
//             ]
//         }
//         Button Button2 {
//             onClick Button2Click         an event names a handler of the form
//         }
//     }
//
// A value is a string in double quotes (\" and \\ are its only escapes), a whole number,
// true or false, a colour (btnface, windowtext, window or #RRGGBB) or a plain word (client,
// single, a resource or handler name). Indentation is free. A control starts with its
// parent's font and colour; fontName, fontHeight, fontBold and fontColour change one part of
// it. Every property of the whole tree is set before the first event is bound, so no handler
// runs while a layout loads. resources/layouts/README.md lists the properties of each class.

#include "platform/controls/layout_loader.h"

#include "platform/controls/button.h"
#include "platform/controls/check_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/gradient.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/memo.h"
#include "platform/controls/panel.h"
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

// --- Text: lines, tokens, blocks ---------------------------------------------------------------

struct Token {
    enum class Kind { Word, Number, String, Colour, Punctuation };
    Kind kind = Kind::Word;
    std::string text; // the word, the string's content, or the token as written
    int number = 0;
    Colour colour;
};

struct Property {
    int line = 0;
    std::string key;
    std::vector<Token> values;
    bool isList = false;
    std::vector<std::string> list;
};

struct Node {
    int line = 0;
    std::string className;
    std::string name;
    std::vector<Property> properties;
    std::vector<Node> children;
};

class Failure {
public:
    explicit Failure(std::string_view source) : source_(source) {}

    [[noreturn]] void at(int line, const std::string& reason) const {
        throw std::logic_error(std::string(source_) + " line " + std::to_string(line) + ": " + reason);
    }

private:
    std::string_view source_;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isWordCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The string that starts at text[start] (its opening quote); start ends behind the closing one.
std::string readString(std::string_view text, std::size_t& start, int line, const Failure& fail) {
    std::string content;
    std::size_t at = start + 1;
    while (at < text.size() && text[at] != '"') {
        if (text[at] == '\\') {
            if (at + 1 == text.size() || (text[at + 1] != '"' && text[at + 1] != '\\'))
                fail.at(line, "a backslash in a string must be followed by \" or \\");
            ++at;
        }
        content += text[at++];
    }
    if (at == text.size()) fail.at(line, "string is not closed");
    start = at + 1;
    return content;
}

Token classify(std::string_view word, int line, const Failure& fail) {
    Token token;
    token.text = std::string(word);
    if (word == "{" || word == "}" || word == "[" || word == "]") {
        token.kind = Token::Kind::Punctuation;
    } else if (word.front() == '#') {
        const bool wellFormed = word.size() == 7 && std::all_of(word.begin() + 1, word.end(),
                                                                [](char c) { return hexDigit(c) >= 0; });
        if (!wellFormed) fail.at(line, "colour '" + token.text + "' is not of the form #RRGGBB");
        const auto channel = [&](std::size_t at) {
            return static_cast<std::uint8_t>(hexDigit(word[at]) * 16 + hexDigit(word[at + 1]));
        };
        token.kind = Token::Kind::Colour;
        token.colour = Colour::rgb(channel(1), channel(3), channel(5));
    } else if (isDigit(word.front()) || (word.front() == '-' && word.size() > 1 && isDigit(word[1]))) {
        const auto* end = word.data() + word.size();
        const auto [stop, error] = std::from_chars(word.data(), end, token.number);
        if (error != std::errc() || stop != end) fail.at(line, "'" + token.text + "' is not a whole number");
        token.kind = Token::Kind::Number;
    } else if (std::all_of(word.begin(), word.end(), isWordCharacter)) {
        token.kind = Token::Kind::Word;
    } else {
        fail.at(line, "unexpected '" + token.text + "'");
    }
    return token;
}

std::vector<Token> tokenize(std::string_view text, int line, const Failure& fail) {
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && isBlank(text[at])) ++at;
        if (at == text.size()) return tokens;
        if (text[at] == '"') {
            Token token;
            token.kind = Token::Kind::String;
            token.text = readString(text, at, line, fail);
            if (at < text.size() && !isBlank(text[at])) fail.at(line, "a string must be followed by a blank");
            tokens.push_back(std::move(token));
        } else {
            const std::size_t start = at;
            while (at < text.size() && !isBlank(text[at])) ++at;
            tokens.push_back(classify(text.substr(start, at - start), line, fail));
        }
    }
}

bool isPunctuation(const Token& token, std::string_view which) {
    return token.kind == Token::Kind::Punctuation && token.text == which;
}

class Parser {
public:
    explicit Parser(const Failure& fail) : fail_(fail) {}

    Node parse(std::string_view text) {
        int line = 0;
        while (!text.empty() || line == 0) {
            const std::size_t end = std::min(text.find('\n'), text.size());
            std::string_view content = text.substr(0, end);
            text.remove_prefix(std::min(end + 1, text.size()));
            if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
            readLine(content, ++line);
        }
        if (list_ != nullptr) fail_.at(list_->line, "list '" + list_->key + "' is never closed with ']'");
        if (!open_.empty())
            fail_.at(open_.back()->line, "block of '" + open_.back()->name + "' is never closed with '}'");
        if (!root_) fail_.at(line, "the layout declares no form");
        return std::move(*root_);
    }

private:
    void readLine(std::string_view content, int line) {
        const auto first = std::find_if_not(content.begin(), content.end(), isBlank);
        if (first == content.end() || *first == '#') return;
        const std::vector<Token> tokens = tokenize(content, line, fail_);
        if (list_ != nullptr) {
            readListLine(tokens, line);
        } else if (tokens.size() == 1 && isPunctuation(tokens[0], "}")) {
            if (open_.empty()) fail_.at(line, "'}' closes no block");
            open_.pop_back();
        } else if (isPunctuation(tokens.back(), "{")) {
            openBlock(tokens, line);
        } else {
            readProperty(tokens, line);
        }
    }

    void readListLine(const std::vector<Token>& tokens, int line) {
        if (tokens.size() == 1 && isPunctuation(tokens[0], "]")) {
            list_ = nullptr;
            return;
        }
        if (tokens.size() != 1 || tokens[0].kind != Token::Kind::String)
            fail_.at(line, "list '" + list_->key + "' takes one quoted string per line");
        list_->list.push_back(tokens[0].text);
    }

    void openBlock(const std::vector<Token>& tokens, int line) {
        if (tokens.size() != 3 || tokens[0].kind != Token::Kind::Word || tokens[1].kind != Token::Kind::Word)
            fail_.at(line, "a block opens with a class, a name and '{'");
        if (open_.empty() && root_) fail_.at(line, "the layout declares more than one form");
        Node node{line, tokens[0].text, tokens[1].text, {}, {}};
        if (open_.empty()) {
            root_ = std::move(node);
            open_.push_back(&*root_);
        } else {
            open_.back()->children.push_back(std::move(node));
            open_.push_back(&open_.back()->children.back());
        }
    }

    void readProperty(const std::vector<Token>& tokens, int line) {
        if (open_.empty()) fail_.at(line, "a property outside any block");
        if (tokens[0].kind != Token::Kind::Word) fail_.at(line, "a property starts with its name");
        Property property{line, tokens[0].text, {tokens.begin() + 1, tokens.end()}, false, {}};
        if (property.values.size() == 1 && isPunctuation(property.values[0], "[")) {
            property.values.clear();
            property.isList = true;
        }
        for (const Token& value : property.values)
            if (value.kind == Token::Kind::Punctuation) fail_.at(line, "unexpected '" + value.text + "'");
        open_.back()->properties.push_back(std::move(property));
        if (open_.back()->properties.back().isList) list_ = &open_.back()->properties.back();
    }

    const Failure& fail_;
    std::optional<Node> root_;
    // The blocks still open, outermost first. Only the innermost one grows, so the pointers to
    // its ancestors stay valid.
    std::vector<Node*> open_;
    Property* list_ = nullptr;
};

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

    template <class T>
    T choice(const Property& property, std::initializer_list<std::pair<std::string_view, T>> words,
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

template <class T> T& as(Control& control) {
    return static_cast<T&>(control);
}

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

template <class T> std::unique_ptr<Control> make() {
    return std::make_unique<T>();
}

const ControlClass kControlClasses[] = {
    {"Label", make<Label>, kLabelRules},
    {"Button", make<Button>, kButtonRules},
    {"CheckBox", make<CheckBox>, kCheckBoxRules},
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
    const Node root = Parser(fail).parse(text);
    Builder builder(fail, handlers);
    builder.buildForm(form, root);
    builder.bindEvents();
}

void loadLayout(Form& form, std::string_view resourceName, const HandlerTable& handlers) {
    loadLayoutText(form, resourceText(resourceName), resourceName, handlers);
}

} // namespace velmora
