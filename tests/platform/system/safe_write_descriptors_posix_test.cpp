// Saves to names that stand for open descriptors, under a file-size limit, and without replacing.

#include "platform/system/file_system.h"
#include "support/child_process_posix.h"
#include "support/file_cases_posix.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velmora::testing {
namespace {

const std::string kOld = "what the log held\n";
const std::string kNew = "the new content\n";

// The test's own descriptor to a file, given to the write by one of the names that stand for it.
struct DescriptorCase {
    const char* name;
    std::string pattern; // N stands for the descriptor's number, PID for the process's
    int flags;           // how the descriptor is open
    std::string expected;
};

void PrintTo(const DescriptorCase& c, std::ostream* out) { *out << c.name; }

class DescriptorName : public ::testing::TestWithParam<DescriptorCase> {
protected:
    TemporaryFolder folder;
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    if (const std::size_t at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_P(DescriptorName, IsWrittenThroughAtItsPosition) {
    const DescriptorCase& c = GetParam();
    const std::string log = folder.file("log.txt");
    writeFileBytes(log, kOld);
    const ino_t inode = statusOf(log).st_ino;
    const int fd = ::open(log.c_str(), c.flags);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, 5, SEEK_SET), 5); // append mode writes at the end all the same
    std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(fd), folder.file("link-to-descriptor"));
    const std::string name =
        replaced(replaced(replaced(c.pattern, "N", std::to_string(fd)), "PID", std::to_string(::getpid())),
                 "FOLDER", utf8Of(folder.path()));

    const std::string outcome = writeOutcome(name, kNew);
    ::close(fd);

    EXPECT_EQ(outcome, replaced(c.expected, "NAME", name));
    EXPECT_EQ(readFileBytes(log), outcome == "written" && c.flags & O_APPEND ? kOld + kNew
                                  : outcome == "written"                     ? kOld.substr(0, 5) + kNew
                                                                             : kOld);
    EXPECT_EQ(statusOf(log).st_ino, inode) << "the open file was replaced";
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"link-to-descriptor", "log.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Names, DescriptorName,
    ::testing::Values(
        DescriptorCase{"DevFd", "/dev/fd/N", O_WRONLY | O_APPEND, "written"},
        DescriptorCase{"ProcSelfFd", "/proc/self/fd/N", O_WRONLY | O_APPEND, "written"},
        DescriptorCase{"ProcPidFd", "/proc/PID/fd/N", O_WRONLY | O_APPEND, "written"},
        DescriptorCase{"ProcThreadSelfFd", "/proc/thread-self/fd/N", O_WRONLY | O_APPEND, "written"},
        DescriptorCase{"LinkToProcSelfFd", "FOLDER/link-to-descriptor", O_WRONLY | O_APPEND, "written"},
        DescriptorCase{"NotAppendingWritesAtThePosition", "/dev/fd/N", O_WRONLY, "written"},
        DescriptorCase{"ReadOnlyDescriptorIsRefused", "/dev/fd/N", O_RDONLY, "Cannot create file NAME"}),
    [](const auto& info) { return std::string(info.param.name); });

// SIGXFSZ would end the program at the limit; the save fails like any other instead.
struct LimitCase {
    const char* name;
    bool asNobodyInFolderThatRefusesNewFiles; // then the file is rewritten in place
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class FileSizeLimit : public ::testing::TestWithParam<LimitCase> {
protected:
    TemporaryFolder folder;
};

TEST_P(FileSizeLimit, FailsTheSaveAndKeepsTheOldFile) {
    const bool asNobody = GetParam().asNobodyInFolderThatRefusesNewFiles;
    if (asNobody && ::geteuid() != 0) GTEST_SKIP() << "needs root, to drop to " << kNobody;
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
    const std::string target = folder.file("dlgsplash.bmp");
    makeFile(target, kOld, 0644, asNobody ? kNobody : ::geteuid(), asNobody ? kNobody : ::getegid());

    const std::string outcome = inChildProcess([&] {
        if (asNobody) {
            if (std::string failure = becomeNobody(); !failure.empty()) return failure;
        }
        const rlimit limit{kOld.size() + 4, kOld.size() + 4};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return writeOutcome(target, std::string(4096, 'n'));
    });

    EXPECT_EQ(outcome, "Stream write error");
    EXPECT_EQ(readFileBytes(target), kOld);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"dlgsplash.bmp"});
}

INSTANTIATE_TEST_SUITE_P(Cases, FileSizeLimit,
                         ::testing::Values(LimitCase{"ReplacingWriter", false},
                                           LimitCase{"InPlaceRewriteAsNobody", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class NewFileOnly : public ::testing::Test {
protected:
    [[nodiscard]] bool writeNew(const std::string& name, const std::string& text) const {
        return writeNewFileSafely(name, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    }
    TemporaryFolder folder;
};

TEST_F(NewFileOnly, IsMadeWhereNothingHasTheName) {
    EXPECT_TRUE(writeNew(folder.file("a.bmp"), kNew));
    EXPECT_EQ(readFileBytes(folder.file("a.bmp")), kNew);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"a.bmp"});
}

TEST_F(NewFileOnly, LeavesWhatHasTheNameAlone) {
    writeFileBytes(folder.file("a.bmp"), kOld);
    std::filesystem::create_symlink("nowhere.bmp", folder.file("dangling.bmp"));

    EXPECT_FALSE(writeNew(folder.file("a.bmp"), kNew));
    EXPECT_FALSE(writeNew(folder.file("dangling.bmp"), kNew));

    EXPECT_EQ(readFileBytes(folder.file("a.bmp")), kOld);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("dangling.bmp")));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"a.bmp", "dangling.bmp"}));
}

// Two writers started together for each of many names: the name goes to exactly one of them,
// and the file holds that one's content whole.
TEST_F(NewFileOnly, TwoWritersAtOnceMakeEachFileOnce) {
    constexpr int kNames = 60;
    std::atomic<int> madeByFirst{0};
    std::atomic<int> madeBySecond{0};
    const auto writer = [&](const std::string& text, std::atomic<int>& made) {
        for (int i = 0; i < kNames; ++i)
            if (writeNew(folder.file(std::to_string(i) + ".bmp"), text)) ++made;
    };
    std::jthread first(writer, "first\n", std::ref(madeByFirst));
    std::jthread second(writer, "second\n", std::ref(madeBySecond));
    first.join();
    second.join();

    EXPECT_EQ(madeByFirst + madeBySecond, kNames);
    int holdingFirst = 0;
    for (int i = 0; i < kNames; ++i) {
        const std::string content = readFileBytes(folder.file(std::to_string(i) + ".bmp"));
        ASSERT_TRUE(content == "first\n" || content == "second\n") << content;
        holdingFirst += content == "first\n";
    }
    EXPECT_EQ(holdingFirst, madeByFirst);
    EXPECT_EQ(namesIn(folder.path()).size(), static_cast<std::size_t>(kNames)) << "a temporary file was left";
}

} // namespace
} // namespace velmora::testing
