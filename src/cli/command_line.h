#pragma once

#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

// Arguments a command cannot use; main reports the text and the command's usage and exits with 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A command's arguments split into operands, options and flags. An option takes a value, given
// as "--name value" or "--name=value"; a flag stands alone; "--" ends the options.
class CommandLine {
public:
    // Throws UsageError for an option or flag not known, an option without its value, a flag
    // with one, and an option or flag given twice.
    CommandLine(std::span<const std::string> arguments, std::span<const std::string_view> knownOptions,
                std::span<const std::string_view> knownFlags = {});

    [[nodiscard]] const std::vector<std::string>& operands() const { return operands_; }

    // The option's value, or fallback when it was not given.
    [[nodiscard]] std::string option(std::string_view name, std::string_view fallback) const;
    // The option's value as a decimal integer, or fallback when it was not given; throws
    // UsageError for a value that is no integer.
    [[nodiscard]] int integerOption(std::string_view name, int fallback) const;
    [[nodiscard]] bool flag(std::string_view name) const;

private:
    std::vector<std::string> operands_;
    std::map<std::string, std::string, std::less<>> options_;
    std::vector<std::string> flags_;
};

} // namespace velmora::cli
