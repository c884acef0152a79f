#pragma once

#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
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
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> all{VELMORA_CLI_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    CliRun run;
    pid_t child = 0;
    const int spawned = posix_spawn(&child, VELMORA_CLI_PATH, &actions, nullptr, argv.data(), nullptr);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << VELMORA_CLI_PATH;
        return run;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFileBytes(outFile);
    run.errors = readFileBytes(errorFile);
    return run;
}

} // namespace velmora::testing
