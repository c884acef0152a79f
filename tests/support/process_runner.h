#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora::testing {

// Runs program with the arguments (UTF-8), its standard output and standard error written to
// the two files, and waits for it. Gives its exit code, or nothing when it could not be started
// or did not end by exiting.
[[nodiscard]] std::optional<int> runProgram(const std::string& program, const std::vector<std::string>& arguments,
                                            const std::string& outputFile, const std::string& errorFile);

} // namespace velmora::testing
