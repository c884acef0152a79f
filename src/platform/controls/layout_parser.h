#pragma once

// The text of a layout, read into a tree of blocks and properties; layout_loader.cpp builds the
// controls from it.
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

#include "platform/controls/control.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::layout {

struct Token {
    enum class Kind { Word, Number, String, Colour, Punctuation };
    Kind kind = Kind::Word;
    std::string text; // the word, the string's content, or the token as written
    int number = 0;
    Colour colour;
};

// One property line: its name and values, or, for a list, its strings.
struct Property {
    int line = 0;
    std::string key;
    std::vector<Token> values;
    bool isList = false;
    std::vector<std::string> list;
};

// A block: the form or one control, with its properties and the blocks inside it.
struct Node {
    int line = 0;
    std::string className;
    std::string name;
    std::vector<Property> properties;
    std::vector<Node> children;
};

// Reports a fault of the layout at a line, naming the layout: std::logic_error.
class Failure {
public:
    explicit Failure(std::string_view source) : source_(source) {}

    [[noreturn]] void at(int line, const std::string& reason) const {
        throw std::logic_error(std::string(source_) + " line " + std::to_string(line) + ": " + reason);
    }

private:
    std::string_view source_;
};

// The form's block of the layout text, with everything inside it. Throws through fail for text
// that does not parse.
[[nodiscard]] Node parseLayout(std::string_view text, const Failure& fail);

} // namespace velmora::layout
