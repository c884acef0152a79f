#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora::testing {

struct ProgramRun {
    // Nothing when the program could not be started, did not end by exiting, or was stopped.
    std::optional<int> exitCode;
    bool timedOut = false;
    std::string output;
};

// Runs program with the arguments (UTF-8) and waits for it. Its standard output is a pipe, as in
// a shell pipeline, whose bytes the run collects; its standard error goes to errorFile. A program
// that has not ended after timeoutSeconds is killed, so one that blocks cannot hang a suite.
[[nodiscard]] ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                                    const std::string& errorFile, int timeoutSeconds);

} // namespace velmora::testing
