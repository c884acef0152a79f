#pragma once

#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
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

// A pseudo-terminal whose far end a child can take as its standard error.
class PseudoTerminal {
public:
    PseudoTerminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY)) {
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) ADD_FAILURE() << "no pseudo-terminal";
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    ~PseudoTerminal() {
        if (master_ >= 0) ::close(master_);
    }

    [[nodiscard]] std::string childEnd() const { return master_ >= 0 ? ::ptsname(master_) : "/dev/null"; }

    // Everything written to the child's end, once the child has ended.
    [[nodiscard]] std::string written() const {
        std::string text;
        char buffer[4096];
        ::fcntl(master_, F_SETFL, O_NONBLOCK);
        for (;;) {
            const ssize_t got = ::read(master_, buffer, sizeof buffer);
            if (got > 0) {
                text.append(buffer, static_cast<std::size_t>(got));
            } else if (got < 0 && errno == EINTR) {
                continue;
            } else {
                return text; // EIO: the child's end is closed and everything has been read
            }
        }
    }

private:
    int master_;
};

enum class ErrorsTo { File, Terminal };

// Runs velmora-cli with the arguments, catching its standard output and error in files, or its
// standard error on a pseudo-terminal (where the program sees a terminal).
inline CliRun runCli(const std::vector<std::string>& arguments, ErrorsTo errorsTo = ErrorsTo::File) {
    const TemporaryFolder captures;
    const std::string outFile = captures.file("out");
    const std::string errorFile = captures.file("err");
    const PseudoTerminal terminal;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errorsTo == ErrorsTo::Terminal) {
        posix_spawn_file_actions_addopen(&actions, 2, terminal.childEnd().c_str(), O_RDWR | O_NOCTTY, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }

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
    run.errors = errorsTo == ErrorsTo::Terminal ? terminal.written() : readFileBytes(errorFile);
    return run;
}

} // namespace velmora::testing
