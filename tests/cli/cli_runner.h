#pragma once

#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velmora::testing {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string errors;
};

// Runs velmora-cli with the arguments. Its standard output is a pipe, as in a shell pipeline (so
// /dev/stdout is one too), its standard error a file. A run that has not ended after
// timeoutSeconds is killed and fails the test, so a command that blocks cannot hang the suite.
inline CliRun runCli(const std::vector<std::string>& arguments, int timeoutSeconds = 60) {
    const TemporaryFolder captures;
    const std::string errorFile = captures.file("err");
    int output[2];
    if (::pipe(output) != 0) {
        ADD_FAILURE() << "cannot make a pipe";
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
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
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        ADD_FAILURE() << "cannot start " << VELMORA_CLI_PATH;
        return run;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{output[0], POLLIN, 0};
        const int polled = left.count() > 0 ? ::poll(&ready, 1, static_cast<int>(left.count())) : 0;
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) {
            timedOut = true;
            ::kill(child, SIGKILL);
            break;
        }
        char chunk[65536];
        const ssize_t got = ::read(output[0], chunk, sizeof chunk);
        if (got <= 0) break;
        run.out.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(output[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (timedOut) ADD_FAILURE() << "velmora-cli did not end within " << timeoutSeconds << " s";
    run.exitCode = WIFEXITED(status) && !timedOut ? WEXITSTATUS(status) : -1;
    run.errors = readFileBytes(errorFile);
    return run;
}

} // namespace velmora::testing
