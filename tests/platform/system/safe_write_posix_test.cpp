#include "platform/system/file_system.h"
#include "support/child_process_posix.h"
#include "support/file_cases_posix.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velmora::testing {
namespace {

const std::string kOld = "the file as it was before\n";
const std::string kNew = "the new content, longer than the old one was\n";

class SafeWrite : public ::testing::Test {
protected:
    // The unprivileged user must reach the cases inside.
    SafeWrite() { std::filesystem::permissions(folder.path(), std::filesystem::perms(0755)); }

    [[nodiscard]] std::string file(const std::string& name) const { return folder.file(name); }

    static void skipUnlessRoot() {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root, to make files of two users and to drop to " << kNobody;
    }

    TemporaryFolder folder;
};

TEST_F(SafeWrite, NewFileGetsTheUsualPermissions) {
    const mode_t mask = ::umask(022);
    EXPECT_EQ(writeOutcome(file("new.bmp"), kNew), "written");
    ::umask(mask);
    EXPECT_EQ(readFileBytes(file("new.bmp")), kNew);
    EXPECT_EQ(statusOf(file("new.bmp")).st_mode & 07777, 0644U);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"new.bmp"});
}

// A valid path within a few bytes of PATH_MAX: the ten-byte temporary name beside a one-byte
// name would pass the limit, so the file is written under its own name, new or old.
TEST_F(SafeWrite, PathTooLongForATemporaryNameBesideItStillSaves) {
    std::string deep = folder.path().string();
    while (deep.size() + 201 < PATH_MAX - 3) deep += "/" + std::string(200, 'd');
    deep += "/" + std::string(PATH_MAX - 3 - deep.size() - 1, 'e'); // the folder: PATH_MAX - 3 bytes
    std::filesystem::create_directories(deep);
    const std::string target = deep + "/x"; // PATH_MAX - 1 bytes, the longest a path may be
    ASSERT_EQ(target.size(), static_cast<std::size_t>(PATH_MAX - 1));

    EXPECT_EQ(writeOutcome(target, kOld), "written");
    EXPECT_FALSE(
        writeNewFileSafely(target, {reinterpret_cast<const std::uint8_t*>(kNew.data()), kNew.size()}));
    EXPECT_EQ(writeOutcome(target, kNew), "written");
    EXPECT_EQ(readFileBytes(target), kNew);
    EXPECT_EQ(namesIn(deep), std::vector<std::string>{"x"});
}

// A link, a chain of them, absolute or relative: the file at the end is written and each link
// stays as it was.
struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links; // link name → what it points to
    std::string written;                                    // the name the program is given
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class SymbolicLinks : public SafeWrite, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SymbolicLinks, AreFollowedAndStayLinks) {
    std::filesystem::create_directory(file("elsewhere"));
    writeFileBytes(file("elsewhere/dlgsplash.bmp"), kOld);
    for (const auto& [link, target] : GetParam().links)
        std::filesystem::create_symlink(target == "ABSOLUTE" ? file("elsewhere/dlgsplash.bmp") : target,
                                        file(link));

    EXPECT_EQ(writeOutcome(file(GetParam().written), kNew), "written");

    EXPECT_EQ(readFileBytes(file("elsewhere/dlgsplash.bmp")), kNew);
    for (const auto& [link, target] : GetParam().links) {
        EXPECT_TRUE(std::filesystem::is_symlink(file(link))) << link;
        EXPECT_EQ(std::filesystem::read_symlink(file(link)).string(),
                  target == "ABSOLUTE" ? file("elsewhere/dlgsplash.bmp") : target);
    }
    EXPECT_EQ(namesIn(file("elsewhere")), std::vector<std::string>{"dlgsplash.bmp"})
        << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SymbolicLinks,
    ::testing::Values(LinkCase{"Absolute", {{"splash.bmp", "ABSOLUTE"}}, "splash.bmp"},
                      LinkCase{"Relative", {{"splash.bmp", "elsewhere/dlgsplash.bmp"}}, "splash.bmp"},
                      LinkCase{"ChainOfTwo",
                               {{"first.bmp", "second.bmp"}, {"second.bmp", "elsewhere/dlgsplash.bmp"}},
                               "first.bmp"},
                      LinkCase{"LinkedFolder", {{"linked", "elsewhere"}}, "linked/dlgsplash.bmp"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeWrite, LinkToNothingCreatesTheFileItNamesAndStays) {
    std::filesystem::create_directory(file("elsewhere"));
    std::filesystem::create_symlink("elsewhere/KTLW-VMR.cfg", file("KTLW-VMR.cfg"));

    EXPECT_EQ(writeOutcome(file("KTLW-VMR.cfg"), kNew), "written");

    EXPECT_TRUE(std::filesystem::is_symlink(file("KTLW-VMR.cfg")));
    EXPECT_EQ(readFileBytes(file("elsewhere/KTLW-VMR.cfg")), kNew);
}

TEST_F(SafeWrite, HardLinkedFileKeepsItsIdentityAndEveryName) {
    writeFileBytes(file("dlgsplash.bmp"), kOld);
    std::filesystem::create_hard_link(file("dlgsplash.bmp"), file("backup-name.bmp"));
    const ino_t inode = statusOf(file("dlgsplash.bmp")).st_ino;

    EXPECT_EQ(writeOutcome(file("dlgsplash.bmp"), kNew), "written");

    EXPECT_EQ(readFileBytes(file("backup-name.bmp")), kNew);
    EXPECT_EQ(statusOf(file("dlgsplash.bmp")).st_ino, inode);
    EXPECT_EQ(statusOf(file("dlgsplash.bmp")).st_nlink, 2U);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"backup-name.bmp", "dlgsplash.bmp"}));
}

TEST_F(SafeWrite, ShorterContentLeavesNothingOfTheOldBehind) {
    writeFileBytes(file("dlgsplash.bmp"), kNew + kNew);
    std::filesystem::create_hard_link(file("dlgsplash.bmp"), file("other.bmp"));

    EXPECT_EQ(writeOutcome(file("dlgsplash.bmp"), kOld), "written");

    EXPECT_EQ(readFileBytes(file("other.bmp")), kOld);
}

// The longest name a Linux file system takes; the temporary name must fit beside it.
TEST_F(SafeWrite, NameOfTheFullLegalLengthSavesAndReplaces) {
    const std::string longName = std::string(251, 'n') + ".bmp";
    ASSERT_EQ(longName.size(), 255U);

    EXPECT_EQ(writeOutcome(file(longName), kOld), "written");
    EXPECT_EQ(writeOutcome(file(longName), kNew), "written");

    EXPECT_EQ(readFileBytes(file(longName)), kNew);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{longName});
}

TEST_F(SafeWrite, RootKeepsTheOwnerGroupAndModeOfAnotherUsersFile) {
    skipUnlessRoot();
    makeFile(file("KTLW-VMR.cfg"), kOld, 0640, kNobody, kNobody);

    EXPECT_EQ(writeOutcome(file("KTLW-VMR.cfg"), kNew), "written");

    const struct stat after = statusOf(file("KTLW-VMR.cfg"));
    EXPECT_EQ(readFileBytes(file("KTLW-VMR.cfg")), kNew);
    EXPECT_EQ(after.st_mode & 07777, 0640U);
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(after.st_gid, kNobody);
}

// Each case is set up by root, written by the unprivileged user in a child process, and
// checked here.
struct PermissionCase {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner;
    bool fileExists;
    mode_t fileMode;
    uid_t fileOwner;
    std::string expectedOutcome; // "written", or the message with <target> for the name
    bool sameFile;               // the written file must be the very same file (in place)
};

void PrintTo(const PermissionCase& c, std::ostream* out) { *out << c.name; }

class UnprivilegedWrite : public SafeWrite, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(UnprivilegedWrite, ChangesOnlyWhatTheUserMayChange) {
    skipUnlessRoot();
    const PermissionCase& c = GetParam();
    const std::string caseFolder = file("case");
    const std::string target = caseFolder + "/dlgsplash.bmp";
    makeFolder(caseFolder, 0755, c.folderOwner, c.folderOwner);
    if (c.fileExists) makeFile(target, kOld, c.fileMode, c.fileOwner, c.fileOwner);
    const struct stat before = statusOf(target);
    const std::vector<std::string> entriesBefore = namesIn(caseFolder);
    ::chmod(caseFolder.c_str(), c.folderMode);

    const std::string outcome = writeOutcomeAsNobody(target, kNew);

    std::string expected = c.expectedOutcome;
    if (const std::size_t at = expected.find("<target>"); at != std::string::npos)
        expected.replace(at, 8, target);
    EXPECT_EQ(outcome, expected);
    EXPECT_EQ(namesIn(caseFolder), entriesBefore) << "a file was left or made";
    if (!c.fileExists) return;
    const struct stat after = statusOf(target);
    EXPECT_EQ(readFileBytes(target), outcome == "written" ? kNew : kOld);
    EXPECT_EQ(after.st_mode & 07777, c.fileMode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (c.sameFile) {
        EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced, not rewritten";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UnprivilegedWrite,
                         ::testing::Values(PermissionCase{"ReadOnlyFileIsRefusedAndKept", 0755, kNobody, true,
                                                          0444, kNobody, "Cannot create file <target>", true},
                                           PermissionCase{"ReadOnlyFileInReadOnlyFolder", 0555, kNobody, true,
                                                          0444, kNobody, "Cannot create file <target>", true},
                                           PermissionCase{"OwnFileKeepsMode0640", 0755, kNobody, true, 0640,
                                                          kNobody, "written", false},
                                           PermissionCase{"OwnFileKeepsMode0600", 0700, kNobody, true, 0600,
                                                          kNobody, "written", false},
                                           PermissionCase{"WritableFileInFolderThatRefusesNewFiles", 0755, 0,
                                                          true, 0644, kNobody, "written", true},
                                           PermissionCase{"AnotherUsersWritableFileKeepsItsOwner", 0755,
                                                          kNobody, true, 0666, 0, "written", true},
                                           PermissionCase{"AnotherUsersWritableFileInStickyFolder", 01777, 0,
                                                          true, 0666, 0, "written", true},
                                           PermissionCase{"NewFileInFolderThatRefusesIt", 0755, 0, false, 0,
                                                          0, "Cannot create file <target>", false},
                                           PermissionCase{"FolderThatMayNotBeSearched", 0700, 0, true, 0666,
                                                          kNobody, "Cannot create file <target>", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where no temporary file can be made the file is rewritten in place; a write that fails part-way
// (here at a file-size limit) puts the old content back.
TEST_F(SafeWrite, FailedRewriteInPlacePutsTheOldContentBack) {
    skipUnlessRoot();
    const std::string caseFolder = file("case");
    const std::string target = caseFolder + "/dlgsplash.bmp";
    makeFolder(caseFolder, 0755);
    makeFile(target, kOld, 0644, kNobody, kNobody);

    const std::string outcome = inChildProcess([&] {
        if (std::string failure = becomeNobody(); !failure.empty()) return failure;
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kOld.size() + 4, kOld.size() + 4};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return writeOutcome(target, kNew + kNew);
    });

    EXPECT_EQ(outcome, "Stream write error");
    EXPECT_EQ(readFileBytes(target), kOld);
    EXPECT_EQ(namesIn(caseFolder), std::vector<std::string>{"dlgsplash.bmp"});
}

TEST_F(SafeWrite, FolderInPlaceOfTheFileIsRefused) {
    std::filesystem::create_directory(file("splash.bmp"));
    EXPECT_EQ(writeOutcome(file("splash.bmp"), kNew), "Cannot create file " + file("splash.bmp"));
    EXPECT_TRUE(std::filesystem::is_directory(file("splash.bmp")));
}

// A FIFO is written where it is: its reader gets the bytes and it stays a FIFO.
TEST_F(SafeWrite, FifoWithAReaderGetsTheBytesInPlace) {
    const std::string fifo = file("splash.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string received = inChildProcess([&] {
        // The reader opens first without waiting, so the writer finds it there; the bytes fit in
        // the pipe's buffer, so they are read once the writer is done.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        const pid_t writer = ::fork();
        if (writer == 0) {
            ::alarm(10);
            ::_exit(writeOutcome(fifo, kNew) == "written" ? 0 : 1);
        }
        int status = 0;
        ::waitpid(writer, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::string("the write failed");
        std::string got;
        char chunk[256];
        for (ssize_t n; (n = ::read(reader, chunk, sizeof chunk)) > 0;)
            got.append(chunk, static_cast<std::size_t>(n));
        return got;
    });

    EXPECT_EQ(received, kNew);
    EXPECT_TRUE(S_ISFIFO(linkStatusOf(fifo).st_mode));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"splash.bmp"});
}

TEST_F(SafeWrite, FifoWithoutAReaderIsRefusedWithoutWaiting) {
    const std::string fifo = file("splash.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);

    EXPECT_EQ(inChildProcess([&] { return writeOutcome(fifo, kNew); }, 10), "Cannot create file " + fifo);

    EXPECT_TRUE(S_ISFIFO(linkStatusOf(fifo).st_mode));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"splash.bmp"});
}

// SIGPIPE would end the program (the wizard with it); the write fails instead.
TEST_F(SafeWrite, ReaderLeavingPartWayFailsTheWriteWithoutEndingTheProgram) {
    const std::string fifo = file("splash.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string outcome = inChildProcess([&] {
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        if (::fork() == 0) {
            // Holds the FIFO open, reads the first bytes once the writer has sent them, and leaves
            // (at the latest when its alarm ends it, should the writer never come).
            ::alarm(10);
            char chunk[16];
            while (::read(reader, chunk, sizeof chunk) <= 0) ::usleep(1000);
            ::_exit(0);
        }
        ::close(reader);
        return writeOutcome(fifo, std::string(1 << 20, 'p'));
    });

    EXPECT_EQ(outcome, "Stream write error");
}

// A device node of our own (the null device's numbers), so a write that replaced it would do no
// harm to the machine.
TEST_F(SafeWrite, CharacterDeviceIsWrittenInPlaceAndStaysADevice) {
    skipUnlessRoot();
    const std::string node = file("null");
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "mknod is not permitted here";

    EXPECT_EQ(writeOutcome(node, kNew), "written");

    EXPECT_TRUE(S_ISCHR(linkStatusOf(node).st_mode));
    EXPECT_EQ(linkStatusOf(node).st_rdev, makedev(1, 3));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"null"});
}

TEST_F(SafeWrite, DeviceThatRefusesTheBytesGivesTheWriteError) {
    skipUnlessRoot();
    const std::string node = file("full");
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "mknod is not permitted here";

    EXPECT_EQ(writeOutcome(node, kNew), "Stream write error");

    EXPECT_TRUE(S_ISCHR(linkStatusOf(node).st_mode));
}

// /dev/null by its own name, but inside a private mount namespace whose /dev is a fresh tmpfs
// holding a node of our own: a regression cannot touch the machine's /dev/null.
TEST_F(SafeWrite, DevNullAsRootStaysTheNullDevice) {
    skipUnlessRoot();
    if (const std::string reason = privateMountsUnavailableReason(); !reason.empty())
        GTEST_SKIP() << "no private mount namespace: " << reason;

    const std::string outcome = inChildProcess([] {
        if (std::string failure = mountPrivateTmpfs("/dev", 1 << 20); !failure.empty()) return failure;
        if (::mknod("/dev/null", S_IFCHR | 0666, makedev(1, 3)) != 0) return std::string("mknod /dev/null");
        const std::string written = writeOutcome("/dev/null", kNew);
        const struct stat after = linkStatusOf("/dev/null");
        const bool stillNull = S_ISCHR(after.st_mode) && after.st_rdev == makedev(1, 3);
        return written + (stillNull ? ", still the null device" : ", replaced");
    });

    EXPECT_EQ(outcome, "written, still the null device");
    EXPECT_TRUE(S_ISCHR(linkStatusOf("/dev/null").st_mode)) << "the machine's /dev/null";
}

// A small file system of its own in a private mount namespace, filled to the brim.
class FullFileSystem : public SafeWrite {
protected:
    void SetUp() override {
        skipUnlessRoot();
        if (IsSkipped()) return;
        if (const std::string reason = privateMountsUnavailableReason(); !reason.empty())
            GTEST_SKIP() << "no private mount namespace for a small file system: " << reason;
    }

    static constexpr unsigned long kSize = 128 * 1024;
    const std::string mountPoint = file("small");
    const std::string target = mountPoint + "/dlgsplash.bmp";
};

TEST_F(FullFileSystem, NoRoomForTheNewContentLeavesTheOldFileAndNoTemporaryFile) {
    const std::string outcome = inChildProcess([&] {
        std::filesystem::create_directory(mountPoint);
        if (std::string failure = mountPrivateTmpfs(mountPoint, kSize); !failure.empty()) return failure;
        writeFileBytes(target, kOld);
        const std::string written = writeOutcome(target, std::string(kSize, 'n'));
        return written + " | " + std::to_string(readFileBytes(target) == kOld) + " | " +
               std::to_string(namesIn(mountPoint).size());
    });

    EXPECT_EQ(outcome, "Stream write error | 1 | 1");
}

// Hard-linked, so the file is rewritten in place: the temporary file proves the room first and is
// removed before the rewrite, which then has that room. 40 KiB old, 80 KiB new on 128 KiB: both
// at once fit, but the temporary file and the grown old one together would not.
TEST_F(FullFileSystem, InPlaceRewriteGetsTheRoomTheTemporaryFileProved) {
    const std::string outcome = inChildProcess([&] {
        std::filesystem::create_directory(mountPoint);
        if (std::string failure = mountPrivateTmpfs(mountPoint, kSize); !failure.empty()) return failure;
        writeFileBytes(target, std::string(40 * 1024, 'o'));
        std::filesystem::create_hard_link(target, mountPoint + "/other-name.bmp");
        const std::string content(80 * 1024, 'n');
        const std::string written = writeOutcome(target, content);
        return written + " | " + std::to_string(readFileBytes(mountPoint + "/other-name.bmp") == content) +
               " | " + std::to_string(namesIn(mountPoint).size());
    });

    EXPECT_EQ(outcome, "written | 1 | 2");
}

TEST_F(FullFileSystem, HardLinkedFileWithoutRoomIsRefusedBeforeItIsTouched) {
    const std::string outcome = inChildProcess([&] {
        std::filesystem::create_directory(mountPoint);
        if (std::string failure = mountPrivateTmpfs(mountPoint, kSize); !failure.empty()) return failure;
        const std::string old(64 * 1024, 'o');
        writeFileBytes(target, old);
        std::filesystem::create_hard_link(target, mountPoint + "/other-name.bmp");
        const std::string written = writeOutcome(target, std::string(72 * 1024, 'n'));
        return written + " | " + std::to_string(readFileBytes(target) == old) + " | " +
               std::to_string(namesIn(mountPoint).size());
    });

    EXPECT_EQ(outcome, "Stream write error | 1 | 2");
}

// No temporary file can be made in the folder, so the full disk is met part-way through the
// rewrite in place; the old content goes back.
TEST_F(FullFileSystem, FullDiskDuringRewriteInPlacePutsTheOldContentBack) {
    const std::string outcome = inChildProcess([&] {
        std::filesystem::create_directory(mountPoint);
        if (std::string failure = mountPrivateTmpfs(mountPoint, kSize); !failure.empty()) return failure;
        const std::string old(40 * 1024, 'o');
        makeFile(target, old, 0666, kNobody, kNobody);
        writeFileBytes(mountPoint + "/filler", std::string(64 * 1024, 'f'));
        ::chmod(mountPoint.c_str(), 0755);
        if (std::string failure = becomeNobody(); !failure.empty()) return failure;
        const std::string written = writeOutcome(target, std::string(80 * 1024, 'n'));
        return written + " | " + std::to_string(readFileBytes(target) == old) + " | " +
               std::to_string(namesIn(mountPoint).size());
    });

    EXPECT_EQ(outcome, "Stream write error | 1 | 2");
}

} // namespace
} // namespace velmora::testing
