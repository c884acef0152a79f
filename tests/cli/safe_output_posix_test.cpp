// velmora-cli's outputs as an unlucky user meets them: redirections, file-size limits,
// interruptions, two batches at once, and what an earlier kill left behind.

#include "cli/batch_fixture.h"
#include "support/child_process_posix.h"
#include "support/file_cases_posix.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <ostream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// The lines of a text, without their line ends.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// A shell line around `velmora-cli convert IN NAME`, with the log it writes to.
struct RedirectCase {
    const char* name;
    std::string script; // $1 the program, $2 the picture, $3 the log
    std::string logBefore;
    std::string expectedBeforePicture; // the log is this, the picture, then expectedAfterPicture
    std::string expectedAfterPicture;
};

void PrintTo(const RedirectCase& c, std::ostream* out) { *out << c.name; }

class Redirected : public ::testing::TestWithParam<RedirectCase> {
protected:
    TemporaryFolder folder;
};

TEST_P(Redirected, OutputGoesWhereTheShellSentIt) {
    const RedirectCase& c = GetParam();
    writeBmpFile(folder.file("in.bmp"), patternBitmap(64, 48));
    ASSERT_EQ(runCli({"convert", folder.file("in.bmp"), folder.file("reference.bmp")}).exitCode, 0);
    const std::string picture = readFileBytes(folder.file("reference.bmp"));
    const std::string log = folder.file("log.txt");
    writeFileBytes(log, c.logBefore);
    const ino_t inode = statusOf(log).st_ino;

    const ProgramRun run =
        runProgram("/bin/sh", {"-c", c.script, "sh", VELMORA_CLI_PATH, folder.file("in.bmp"), log},
                   folder.file("errors.txt"), 20);

    EXPECT_EQ(run.exitCode, 0) << readFileBytes(folder.file("errors.txt"));
    const std::string expected = c.expectedBeforePicture + picture + c.expectedAfterPicture;
    const std::string got = readFileBytes(log);
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected) << "the log starts " << ::testing::PrintToString(got.substr(0, 24));
    EXPECT_EQ(statusOf(log).st_ino, inode) << "the log was replaced";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Redirected,
    ::testing::Values(RedirectCase{"AppendedThroughDevStdout", "\"$1\" convert \"$2\" /dev/stdout >> \"$3\"",
                                   "old log\n", "old log\n", ""},
                      RedirectCase{"BetweenTwoLinesOfAGroup",
                                   "{ echo start; \"$1\" convert \"$2\" /dev/stdout; echo end; } >> \"$3\"",
                                   "old log\n", "old log\nstart\n", "end\n"},
                      RedirectCase{"AppendedThroughDevFd", "\"$1\" convert \"$2\" /dev/fd/1 >> \"$3\"",
                                   "old log\n", "old log\n", ""},
                      RedirectCase{"AppendedThroughProcSelfFd",
                                   "\"$1\" convert \"$2\" /proc/self/fd/1 >> \"$3\"", "old log\n",
                                   "old log\n", ""},
                      RedirectCase{"AppendedThroughDevStderr", "\"$1\" convert \"$2\" /dev/stderr 2>> \"$3\"",
                                   "old log\n", "old log\n", ""},
                      RedirectCase{"TruncatingRedirection", "\"$1\" convert \"$2\" /dev/stdout > \"$3\"",
                                   "old log\n", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Under `ulimit -f` the save fails like any other: message, exit status 1, the old file whole
// and no temporary file, whether the file is replaced or (as the unprivileged user in a folder
// that refuses new files) rewritten in place.
struct LimitCase {
    const char* name;
    bool asNobodyInFolderThatRefusesNewFiles;
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class UnderFileSizeLimit : public ::testing::TestWithParam<LimitCase> {
protected:
    TemporaryFolder folder;
};

TEST_P(UnderFileSizeLimit, SaveFailsWithTheMessage) {
    const bool asNobody = GetParam().asNobodyInFolderThatRefusesNewFiles;
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to drop to " << kNobody;
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
    const std::string caseFolder = folder.file("case");
    const std::string captures = folder.file("captures");
    makeFolder(caseFolder, 0755);
    makeFolder(captures, 0777);
    writeBmpFile(folder.file("in.bmp"), patternBitmap(320, 240));
    ::chmod(folder.file("in.bmp").c_str(), 0644);
    const std::string target = caseFolder + "/dlgsplash.bmp";
    const std::string old = "the splash screen as it was\n";
    makeFile(target, old, 0644, asNobody ? kNobody : 0, asNobody ? kNobody : 0);

    const std::string outcome = inChildProcess([&] {
        if (asNobody) {
            if (std::string failure = becomeNobody(); !failure.empty()) return failure;
        }
        const rlimit limit{16384, 16384};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const ProgramRun run = runProgram(VELMORA_CLI_PATH, {"convert", folder.file("in.bmp"), target},
                                          captures + "/errors.txt", 20);
        return run.exitCode ? "exit " + std::to_string(*run.exitCode) : std::string("ended by a signal");
    });

    EXPECT_EQ(outcome, "exit 1");
    EXPECT_EQ(readFileBytes(captures + "/errors.txt"), "Stream write error.\n");
    EXPECT_EQ(readFileBytes(target), old);
    EXPECT_EQ(namesIn(caseFolder), std::vector<std::string>{"dlgsplash.bmp"});
}

INSTANTIATE_TEST_SUITE_P(Cases, UnderFileSizeLimit,
                         ::testing::Values(LimitCase{"Replaced", false},
                                           LimitCase{"RewrittenInPlaceAsNobody", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// velmora-cli started with its standard error in a file; the process's id, to signal it.
pid_t startCli(const std::vector<std::string>& arguments, const std::string& errorFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all{VELMORA_CLI_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // As from a terminal: this suite may run with the signals ignored (a background job).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signalNumber);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ) != 0) child = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return child;
}

struct SignalCase {
    const char* name;
    int signalNumber;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class InterruptedBatch : public BatchTest, public ::testing::WithParamInterface<SignalCase> {};

// Interrupted once the first file is made: the batch ends by the signal, says how many files it
// made, and leaves no temporary file.
TEST_P(InterruptedBatch, SaysHowFarItGotAndLeavesNoTemporaryFile) {
    // Far more than can be made in the moment between the first file's line and the signal.
    constexpr int kPictures = 60;
    for (int i = 0; i < kPictures; ++i) addPicture("p" + std::to_string(100 + i) + ".bmp", 800, 600);
    const std::string errors = folder.file("errors.txt");
    const pid_t batch = startCli(batchArguments({"--jobs", "2"}), errors);
    ASSERT_GT(batch, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (readFileBytes(errors).find(" -> ") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ::kill(batch, GetParam().signalNumber);
    int status = 0;
    ASSERT_EQ(::waitpid(batch, &status, 0), batch);

    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signalNumber) << "status " << status;
    const std::vector<std::string> lines = linesOf(readFileBytes(errors));
    ASSERT_FALSE(lines.empty());
    std::size_t reported = 0;
    for (const std::string& line : lines) reported += line.find(" -> ") != std::string::npos;
    // Each worker counts its file as made before it reports it, so the note may count up to one
    // file per worker (two) that had no line yet; the files on disk may be ahead of it by as many.
    const std::string prefix = "interrupted: made ";
    const std::string suffix = " of " + std::to_string(kPictures) + " splash screens";
    ASSERT_TRUE(lines.back().starts_with(prefix) && lines.back().ends_with(suffix)) << lines.back();
    const std::size_t made =
        std::stoul(lines.back().substr(prefix.size(), lines.back().size() - prefix.size() - suffix.size()));
    EXPECT_GE(made, reported);
    EXPECT_LE(made, reported + 2);
    const std::vector<std::string> outputs = namesIn(outFolder());
    for (const std::string& name : outputs)
        EXPECT_NE(name.front(), '.') << "a temporary file was left: " << name;
    EXPECT_GE(outputs.size(), made);
    EXPECT_LE(outputs.size(), made + 2);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedBatch,
                         ::testing::Values(SignalCase{"Interrupt", SIGINT}, SignalCase{"Terminate", SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two batches into one folder at the same time, without --overwrite: each output is made by one
// of them, and the other reports it as already there.
TEST_F(BatchTest, TwoBatchesAtOnceMakeEachOutputOnce) {
    constexpr int kPictures = 40;
    for (int i = 0; i < kPictures; ++i) addPicture("p" + std::to_string(100 + i) + ".bmp", 640, 480);
    CliRun first;
    CliRun second;
    {
        std::jthread one([&] { first = batch({"--jobs", "2"}); });
        std::jthread two([&] { second = batch({"--jobs", "2"}); });
    }

    std::map<std::string, int> madeBy;
    std::size_t refused = 0;
    for (const CliRun* run : {&first, &second}) {
        for (const std::string& line : linesOf(run->errors)) {
            if (const std::size_t arrow = line.find(" -> "); arrow != std::string::npos)
                ++madeBy[line.substr(arrow + 4)];
            refused += line.ends_with(" already exists; give --overwrite to replace it.");
        }
    }
    EXPECT_EQ(madeBy.size(), static_cast<std::size_t>(kPictures)) << first.errors << second.errors;
    for (const auto& [output, times] : madeBy) EXPECT_EQ(times, 1) << output << " was written by both";
    EXPECT_EQ(refused, static_cast<std::size_t>(kPictures));
    EXPECT_EQ(namesIn(outFolder()).size(), static_cast<std::size_t>(kPictures))
        << "a temporary file was left";
}

// What a SIGKILL leaves (".vmr" and six letters, hidden, without a picture's extension) is
// never taken for a picture by a later run.
TEST_F(BatchTest, LeftoverTemporaryFileIsNoPicture) {
    addPicture("photo.bmp", 640, 480);
    addPicture(".vmrAb12Cd", 640, 480);

    const CliRun run = batch({});
    const CliRun compose =
        runCli({"compose", input(".vmrAb12Cd"), folder.file("out.bmp"), "--data", dataFolder()});

    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(namesIn(outFolder()), std::vector<std::string>{"photo.bmp"});
    EXPECT_EQ(compose.exitCode, 1);
    EXPECT_EQ(compose.errors, "Unknown picture file extension (.vmrAb12Cd)\n");
}

} // namespace
} // namespace velmora::testing
