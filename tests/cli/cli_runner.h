#pragma once

#include "support/process_runner.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora::testing {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string errors;
};

// Runs velmora-cli with the arguments, catching its standard output and error in files.
inline CliRun runCli(const std::vector<std::string>& arguments) {
    const TemporaryFolder captures;
    const std::string outFile = captures.file("out");
    const std::string errorFile = captures.file("err");
    CliRun run;
    const std::optional<int> exitCode = runProgram(VELMORA_CLI_PATH, arguments, outFile, errorFile);
    if (!exitCode) {
        ADD_FAILURE() << "cannot run " << VELMORA_CLI_PATH;
        return run;
    }
    run.exitCode = *exitCode;
    run.out = readFileBytes(outFile);
    run.errors = readFileBytes(errorFile);
    return run;
}

} // namespace velmora::testing
