#include "cli/command_line.h"

#include <algorithm>
#include <charconv>

namespace velmora::cli {
namespace {

constexpr std::string_view kOptionPrefix = "--";

bool looksLikeOption(std::string_view argument) {
    // A lone "-" is an operand: the usual name for standard input or output.
    return argument.size() > 1 && argument.front() == '-';
}

} // namespace

CommandLine::CommandLine(std::span<const std::string> arguments,
                         std::span<const std::string_view> knownOptions,
                         std::span<const std::string_view> knownFlags) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || !looksLikeOption(argument)) {
            operands_.push_back(argument);
            continue;
        }
        if (argument == kOptionPrefix) {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (std::find(knownFlags.begin(), knownFlags.end(), name) != knownFlags.end()) {
            if (equals != std::string::npos) throw UsageError("flag " + name + " takes no value");
            if (flag(name)) throw UsageError("flag " + name + " given twice");
            flags_.push_back(name);
            continue;
        }
        if (std::find(knownOptions.begin(), knownOptions.end(), name) == knownOptions.end())
            throw UsageError("unknown option " + name);
        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            throw UsageError("option " + name + " needs a value");
        }
        if (!options_.emplace(name, value).second) throw UsageError("option " + name + " given twice");
    }
}

std::string CommandLine::option(std::string_view name, std::string_view fallback) const {
    const auto found = options_.find(name);
    return found == options_.end() ? std::string(fallback) : found->second;
}

int CommandLine::integerOption(std::string_view name, int fallback) const {
    const auto found = options_.find(name);
    if (found == options_.end()) return fallback;
    const std::string& text = found->second;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        throw UsageError("option " + std::string(name) + " needs a whole number, not " + text);
    return value;
}

bool CommandLine::flag(std::string_view name) const {
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

} // namespace velmora::cli
