#include "platform/controls/layout_parser.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace velmora::layout {
namespace {

// --- Text: lines, tokens, blocks ---------------------------------------------------------------

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isWordCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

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

} // namespace

Node parseLayout(std::string_view text, const Failure& fail) { return Parser(fail).parse(text); }

} // namespace velmora::layout
