// Interruptions in the middle of saves: no temporary file stays, and the file is always whole.

#include "platform/system/file_system.h"
#include "platform/system/interruption.h"
#include "support/file_cases_posix.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velmora::testing {
namespace {

struct SignalCase {
    const char* name;
    int signalNumber;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class InterruptedSaves : public ::testing::TestWithParam<SignalCase> {
protected:
    TemporaryFolder folder;
};

// A child saves two contents in turn for ever (two threads, as batch does) and is interrupted at
// fifty moments spread over a save's length: each time it must end by the signal itself, leave
// no temporary file, and leave the file holding one content whole.
TEST_P(InterruptedSaves, LeaveNoTemporaryFileAndAWholeFile) {
    const int signalNumber = GetParam().signalNumber;
    const std::string target = folder.file("dlgsplash.bmp");
    const std::string first(1 << 20, 'a');
    const std::string second(1 << 20, 'b');
    writeFileBytes(target, first);

    for (int round = 0; round < 50; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::alarm(20);
            // As from a terminal: this suite may run where the signals are ignored (a background
            // job, nohup), which the handlers leave as they find it.
            std::signal(signalNumber, SIG_DFL);
            installInterruptionHandlers();
            const auto saveForEver = [&](const std::string& name) {
                for (;;) {
                    writeOutcome(name, first);
                    writeOutcome(name, second);
                }
            };
            std::thread other(saveForEver, folder.file("other.bmp"));
            [[maybe_unused]] const ssize_t told = ::write(ready[1], "r", 1);
            saveForEver(target);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        // 0 to 4.9 ms, in an order that does not follow the rounds.
        std::this_thread::sleep_for(std::chrono::microseconds((round * 37 % 50) * 100));
        ASSERT_EQ(::kill(child, signalNumber), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber)
            << "round " << round << ": status " << status;
        const std::vector<std::string> names = namesIn(folder.path());
        ASSERT_TRUE(names == std::vector<std::string>{"dlgsplash.bmp"} ||
                    names == (std::vector<std::string>{"dlgsplash.bmp", "other.bmp"}))
            << "round " << round << ": " << ::testing::PrintToString(names);
        const std::string content = readFileBytes(target);
        ASSERT_TRUE(content == first || content == second) << "round " << round << ": a mixed file";
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedSaves,
                         ::testing::Values(SignalCase{"Interrupt", SIGINT}, SignalCase{"Terminate", SIGTERM},
                                           SignalCase{"HangUp", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora::testing
