// batch where the system fails it: a reader of its messages that goes away, a full disk, no more
// threads, --jobs beyond reason, names that lead to one file, entries that are no files.

#include "cli/batch_fixture.h"
#include "support/child_process_posix.h"

#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

std::size_t temporaryFilesIn(const std::string& folder) {
    std::size_t count = 0;
    for (const std::string& name : namesIn(folder)) count += name.starts_with(".vmr") ? 1 : 0;
    return count;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

class BatchUnderStress : public BatchTest {
protected:
    void addPictures(int count, int width, int height) {
        for (int i = 0; i < count; ++i) addPicture("p" + std::to_string(100 + i) + ".bmp", width, height);
    }

    std::string shellCommand(const std::vector<std::string>& options) const {
        std::string command = quoted(VELMORA_CLI_PATH);
        for (const std::string& argument : batchArguments(options)) command += " " + quoted(argument);
        return command;
    }
};

TEST_F(BatchUnderStress, ReaderThatGoesAwayLosesNoPicture) {
    // "| head -1" closes the pipe after the first progress line; the batch goes on unheard.
    addPictures(20, 64, 48);
    for (int round = 0; round < 50; ++round) {
        fs::remove_all(outFolder());
        const std::string command =
            shellCommand({"--jobs", "2"}) + " 2>&1 | head -1 > /dev/null; exit ${PIPESTATUS[0]}";
        const int status = std::system(("bash -c " + quoted(command)).c_str());
        ASSERT_TRUE(WIFEXITED(status)) << "round " << round;
        ASSERT_EQ(WEXITSTATUS(status), 0) << "round " << round;
        ASSERT_EQ(namesIn(outFolder()).size(), 20U) << "round " << round;
        ASSERT_EQ(temporaryFilesIn(outFolder()), 0U) << "round " << round;
    }
}

// The peak resident memory and processor time of the CLI runs made by body, in a child so that
// only they count.
struct RunCost {
    std::string outcome;
    long peakKiB = 0;
    double seconds = 0;
};

RunCost costOfRuns(const std::function<std::string()>& body) {
    RunCost cost;
    const std::string figures = inChildProcess(
        [&] {
            const std::string outcome = body();
            rusage children{};
            ::getrusage(RUSAGE_CHILDREN, &children);
            const double seconds =
                static_cast<double>(children.ru_utime.tv_sec + children.ru_stime.tv_sec) +
                static_cast<double>(children.ru_utime.tv_usec + children.ru_stime.tv_usec) / 1e6;
            return outcome + "|" + std::to_string(children.ru_maxrss) + "|" + std::to_string(seconds);
        },
        120);
    const std::size_t first = figures.find('|');
    const std::size_t second = figures.find('|', first + 1);
    if (second == std::string::npos) return {figures};
    cost.outcome = figures.substr(0, first);
    cost.peakKiB = std::stol(figures.substr(first + 1, second - first - 1));
    cost.seconds = std::stod(figures.substr(second + 1));
    return cost;
}

TEST_F(BatchUnderStress, JobsBeyondTheCapCostWhatTheDefaultCosts) {
    addPictures(100, 320, 240);
    const auto run = [&](const std::vector<std::string>& options) {
        return costOfRuns([&] {
            fs::remove_all(outFolder());
            const CliRun run = batch(options);
            return std::to_string(run.exitCode) + " " + std::to_string(namesIn(outFolder()).size());
        });
    };
    const RunCost byDefault = run({});
    const RunCost many = run({"--jobs", "100000"});
    EXPECT_EQ(byDefault.outcome, "0 100");
    EXPECT_EQ(many.outcome, "0 100");
    // One thread per picture took 11 GB and four times as long over 300 pictures; capped, the
    // run costs what the default run costs, give or take what two threads per processor add.
    EXPECT_LT(many.peakKiB, 2 * byDefault.peakKiB + 32 * 1024) << byDefault.peakKiB;
    EXPECT_LT(many.seconds, 2 * byDefault.seconds + 1) << byDefault.seconds;
}

TEST_F(BatchUnderStress, NoThreadsLeftStillMakesEveryFileAndSumsUp) {
    addPictures(6, 64, 48);
    fs::create_directories(outFolder());
    for (const std::string& folder : {outFolder(), this->folder.path().string()})
        ::chmod(folder.c_str(), 0777);
    const std::string errors = this->folder.file("errors.txt");
    const std::string outcome = inChildProcess([&] {
        if (std::string failure = becomeNobody(); !failure.empty()) return failure;
        const pid_t cli = ::fork();
        if (cli == 0) {
            // One process for the user at most, and this user already has two: no thread can be
            // made at all.
            const rlimit oneProcess{1, 1};
            ::setrlimit(RLIMIT_NPROC, &oneProcess);
            std::freopen(errors.c_str(), "w", stderr);
            std::vector<std::string> arguments = batchArguments({"--jobs", "4"});
            std::vector<char*> argv{const_cast<char*>(VELMORA_CLI_PATH)};
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execv(VELMORA_CLI_PATH, argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(cli, &status, 0);
        return "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    });
    if (outcome.starts_with("cannot")) GTEST_SKIP() << outcome;
    EXPECT_EQ(outcome, "exit 0") << readFileBytes(errors);
    EXPECT_TRUE(readFileBytes(errors).ends_with("made 6 of 6 splash screens\n")) << readFileBytes(errors);
    EXPECT_EQ(namesIn(outFolder()).size(), 6U);
}

TEST_F(BatchUnderStress, FullDiskStopsAtOnceAndSaysWhy) {
    if (const std::string reason = privateMountsUnavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    // Each splash screen takes 960 KB: a 3 MB disk holds three.
    addPictures(40, 64, 48);
    fs::create_directories(outFolder());
    const std::string outcome = inChildProcess([&] {
        if (std::string failure = mountPrivateTmpfs(outFolder(), 3 * 1024 * 1024); !failure.empty())
            return failure;
        const CliRun run = batch({"--jobs", "2"});
        return std::to_string(run.exitCode) + "|" + std::to_string(namesIn(outFolder()).size()) + "|" +
               std::to_string(temporaryFilesIn(outFolder())) + "|" + run.errors;
    });
    ASSERT_EQ(outcome.substr(0, 2), "1|") << outcome;
    const std::size_t made = std::stoul(outcome.substr(2));
    EXPECT_LE(made, 3U) << outcome;
    EXPECT_NE(outcome.find("|0|"), std::string::npos) << "a temporary file was left: " << outcome;
    EXPECT_NE(outcome.find("Stream write error.\n"), std::string::npos) << outcome;
    // Stopped at the first full write: the other worker may have met the full disk as well.
    EXPECT_NE(outcome.find(" not made: stopped because the disk is full\n"), std::string::npos) << outcome;
    EXPECT_EQ(outcome.find("[40/40]"), std::string::npos) << outcome;
}

TEST_F(BatchUnderStress, AnOutputMadeByTheRunIsNeverReplacedByAnother) {
    // The output folder leads \u00c9.bmp to \u00e9.bmp, as a folder that folds letter case does,
    // where the probe cannot see it: \u00c9.bmp (first by name) makes \u00e9.bmp through the link,
    // and the input \u00e9.bmp, whose output that is too, is refused even with --overwrite.
    writeBmpFile(input("\u00c9.bmp"), patternBitmap(64, 48));
    writeBmpFile(input("\u00e9.bmp"), solidBitmap(64, 48, {9, 9, 9}));
    fs::create_directories(outFolder());
    fs::create_symlink("\u00e9.bmp", output("\u00c9.bmp"));
    const CliRun run = batch({"--overwrite", "--jobs", "1"});
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(
        run.errors.find("\u00e9.bmp: " + output("\u00e9.bmp") + " was made from \u00c9.bmp in this run"),
        std::string::npos)
        << run.errors;
    EXPECT_TRUE(readFileBytes(output("\u00e9.bmp")) == composed("\u00c9.bmp", {}));
}

TEST_F(BatchUnderStress, EntriesThatAreNoFilesAreReportedNotPassedOver) {
    addPicture("a.bmp", 64, 48);
    ASSERT_EQ(::mkfifo(input("pipe.jpg").c_str(), 0644), 0);
    fs::create_symlink("nowhere.png", input("gone.png"));
    fs::create_directories(input("folder.bmp")); // a folder is not entered, whatever its name
    const CliRun run = batch({"--jobs", "1"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("gone.png: " + input("gone.png") + " is a link to nothing.\n"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("pipe.jpg: " + input("pipe.jpg") +
                              " is a device or another special file, not a picture file.\n"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("made 1 of 3 splash screens, 2 failed\n"), std::string::npos) << run.errors;
}

TEST_F(BatchUnderStress, NamesWithControlCharactersStayOnTheirLine) {
    addPicture("two\nlines.bmp", 64, 48);
    addPicture("\x1b[31mred.bmp", 64, 48);
    const CliRun run = batch({"--jobs", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "[1/2] \\x1b[31mred.bmp -> " + output("\\x1b[31mred.bmp") + "\n" +
                              "[2/2] two\\nlines.bmp -> " + output("two\\nlines.bmp") + "\n" +
                              "made 2 of 2 splash screens\n");
}

TEST_F(BatchUnderStress, ComposeRefusesToWriteOverItsOwnPicture) {
    addPicture("a.bmp", 64, 48);
    const std::string original = readFileBytes(input("a.bmp"));
    fs::create_symlink(input("a.bmp"), folder.file("link.bmp"));
    for (const std::string& output : {input("a.bmp"), folder.file("link.bmp"), inFolder() + "/./a.bmp"}) {
        const CliRun run = runCli({"compose", input("a.bmp"), output, "--data", dataFolder()});
        EXPECT_EQ(run.exitCode, 2) << output;
        EXPECT_TRUE(run.errors.starts_with("velmora-cli: the output file " + output + " is the picture "))
            << run.errors;
        EXPECT_EQ(readFileBytes(input("a.bmp")), original) << output;
    }
    // "-" is standard output, as elsewhere on the command line; no file of that name is made.
    const CliRun run = runCli({"compose", input("a.bmp"), "-", "--data", dataFolder()});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.out, composed("a.bmp", {}));
    EXPECT_FALSE(fs::exists("-"));
}

} // namespace
} // namespace velmora::testing
