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

// Runs velmora-cli with the arguments. Its standard output is a pipe, as in a shell pipeline (so
// /dev/stdout is one too), its standard error goes to errorDestination (a file, or a terminal's
// device), which the run reads back afterwards. A run that has not ended after timeoutSeconds is
// killed and fails the test, so a command that blocks cannot hang the suite.
inline CliRun runCliWithErrorsAt(const std::vector<std::string>& arguments,
                                 const std::string& errorDestination, int timeoutSeconds = 60) {
    const ProgramRun program = runProgram(VELMORA_CLI_PATH, arguments, errorDestination, timeoutSeconds);
    CliRun run;
    if (program.timedOut)
        ADD_FAILURE() << "velmora-cli did not end within " << timeoutSeconds << " s";
    else if (!program.exitCode)
        ADD_FAILURE() << "cannot run " << VELMORA_CLI_PATH;
    run.exitCode = program.exitCode.value_or(-1);
    run.out = program.output;
    return run;
}

// The same with standard error caught in a file of its own.
inline CliRun runCli(const std::vector<std::string>& arguments, int timeoutSeconds = 60) {
    const TemporaryFolder captures;
    const std::string errorFile = captures.file("err");
    CliRun run = runCliWithErrorsAt(arguments, errorFile, timeoutSeconds);
    run.errors = readFileBytes(errorFile);
    return run;
}

} // namespace velmora::testing
