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

// A command's arguments split into operands and options. Every option takes a value, given as
// "--name value" or "--name=value"; "--" ends the options.
class CommandLine {
  public:
    // Throws UsageError for an option not in knownOptions, an option without its value, and an
    // option given twice.
    CommandLine(std::span<const std::string> arguments, std::span<const std::string_view> knownOptions);

    [[nodiscard]] const std::vector<std::string>& operands() const { return operands_; }

    // The option's value, or fallback when it was not given.
    [[nodiscard]] std::string option(std::string_view name, std::string_view fallback) const;

  private:
    std::vector<std::string> operands_;
    std::map<std::string, std::string, std::less<>> options_;
};

} // namespace velmora::cli
