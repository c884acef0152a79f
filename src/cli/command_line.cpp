#include "cli/command_line.h"

#include <algorithm>

namespace velmora::cli {
namespace {

constexpr std::string_view kOptionPrefix = "--";

bool looksLikeOption(std::string_view argument) {
    // A lone "-" is an operand: the usual name for standard input or output.
    return argument.size() > 1 && argument.front() == '-';
}

} // namespace

CommandLine::CommandLine(std::span<const std::string> arguments,
                         std::span<const std::string_view> knownOptions) {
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

} // namespace velmora::cli
