// What a save keeps besides the bytes: ACLs, extended attributes, set-ID bits, and the
// permissions the kernel gives a new file.

#include "platform/system/file_system.h"
#include "support/child_process_posix.h"
#include "support/file_cases_posix.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace velmora::testing {
namespace {

const std::string kOld = "the file as it was before\n";
const std::string kNew = "the new content, longer than the old one was\n";

// The output of a command (getfacl), or "failed: <command>".
std::string commandOutput(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return "failed: " + command;
    char chunk[256];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
    return ::pclose(pipe) == 0 ? output : "failed: " + command;
}

std::string aclOf(const std::string& name) {
    return commandOutput("getfacl --omit-header '" + name + "' 2>&1");
}

bool setAcl(const std::string& arguments, const std::string& name) {
    return std::system(("setfacl " + arguments + " '" + name + "' 2>/dev/null").c_str()) == 0;
}

std::string attributeOf(const std::string& name, const std::string& attribute) {
    char value[256];
    const ssize_t size = ::getxattr(name.c_str(), attribute.c_str(), value, sizeof value);
    return size < 0 ? "none" : std::string(value, static_cast<std::size_t>(size));
}

bool setAttribute(const std::string& name, const std::string& attribute, const std::string& value) {
    return ::setxattr(name.c_str(), attribute.c_str(), value.data(), value.size(), 0) == 0;
}

class SavedAttributes : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root, to make files of two users and to drop to " << kNobody;
        std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
        const std::string probe = file("probe");
        writeFileBytes(probe, "");
        // Only where the file system under test refuses them: ext4, xfs, btrfs and tmpfs take both.
        if (!setAttribute(probe, "user.probe", "1"))
            GTEST_SKIP() << "the file system under " << folder.path() << " refuses user extended attributes";
        if (!setAcl("-m u:1234:r", probe))
            GTEST_SKIP() << "the file system refuses ACLs, or setfacl (package acl) is missing";
        std::filesystem::remove(probe);
    }

    [[nodiscard]] std::string file(const std::string& name) const { return folder.file(name); }

    TemporaryFolder folder;
};

// Each case is set up by root, saved by its writer, and must come out replaced (a new inode:
// the temporary file took the name) with everything else as it was.
struct KeptCase {
    const char* name;
    mode_t mode;
    bool asNobody;      // the file is nobody's and nobody saves it; else root's own
    bool withAcl;       // setfacl -m u:1234:rw, which makes the mask (the group bits) rw-
    bool withAttribute; // user.origin
};

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.name; }

class KeptOnReplace : public SavedAttributes, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(KeptOnReplace, SurvivesTheSave) {
    const KeptCase& c = GetParam();
    const std::string target = file("dlgsplash.bmp");
    const uid_t owner = c.asNobody ? kNobody : 0;
    makeFile(target, kOld, c.mode, owner, owner);
    ::chown(folder.path().c_str(), owner, owner);
    if (c.withAcl) {
        ASSERT_TRUE(setAcl("-m u:1234:rw", target));
    }
    if (c.withAttribute) {
        ASSERT_TRUE(setAttribute(target, "user.origin", "camera"));
    }
    const struct stat before = statusOf(target);
    const std::string aclBefore = aclOf(target);

    EXPECT_EQ(c.asNobody ? writeOutcomeAsNobody(target, kNew) : writeOutcome(target, kNew), "written");

    const struct stat after = statusOf(target);
    EXPECT_EQ(readFileBytes(target), kNew);
    EXPECT_NE(after.st_ino, before.st_ino) << "rewritten in place, not replaced";
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(aclOf(target), aclBefore);
    EXPECT_EQ(attributeOf(target, "user.origin"), c.withAttribute ? "camera" : "none");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"dlgsplash.bmp"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptOnReplace,
    ::testing::Values(KeptCase{"AclKeepsItsEntriesAndGroupBits", 0640, false, true, false},
                      KeptCase{"UserAttribute", 0644, false, false, true},
                      KeptCase{"AclAndAttributeOfTheUsersOwnFile", 0640, true, true, true},
                      KeptCase{"SetGroupIdOfANonRootOwner", 02755, true, false, false},
                      KeptCase{"SetUserIdOfANonRootOwner", 04755, true, false, false},
                      KeptCase{"BothSetIdBitsOfRoot", 06755, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An attribute the writer may read but not give (a security attribute, which only a privileged
// process sets) cannot go onto a new file: the file is rewritten in place and keeps it.
TEST_F(SavedAttributes, AttributeTheWriterMayNotGiveKeepsTheFileInPlace) {
    const std::string target = file("dlgsplash.bmp");
    makeFile(target, kOld, 0644, kNobody, kNobody);
    ::chown(folder.path().c_str(), kNobody, kNobody);
    if (!setAttribute(target, "security.velmora", "label"))
        GTEST_SKIP() << "this file system keeps no security attributes of its own";
    const ino_t inode = statusOf(target).st_ino;

    EXPECT_EQ(writeOutcomeAsNobody(target, kNew), "written");

    EXPECT_EQ(readFileBytes(target), kNew);
    EXPECT_EQ(statusOf(target).st_ino, inode);
    EXPECT_EQ(attributeOf(target, "security.velmora"), "label");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"dlgsplash.bmp"});
}

// A new file gets what the kernel gives any new file there, as `touch` does: in a folder with a
// default ACL that is the ACL's entries, not 0666 less the umask.
TEST_F(SavedAttributes, NewFileInFolderWithDefaultAclGetsWhatTouchGets) {
    const std::string caseFolder = file("shared");
    std::filesystem::create_directory(caseFolder);
    ASSERT_TRUE(setAcl("-d -m u::rw,g::r,o::-,u:1234:rw", caseFolder));
    const std::string touched = caseFolder + "/touched.bmp";
    const mode_t mask = ::umask(022);
    ASSERT_EQ(std::system(("touch '" + touched + "'").c_str()), 0);

    const std::string outcome = writeOutcome(caseFolder + "/dlgsplash.bmp", kNew);
    ::umask(mask);

    EXPECT_EQ(outcome, "written");
    EXPECT_EQ(aclOf(caseFolder + "/dlgsplash.bmp"), aclOf(touched));
    EXPECT_EQ(statusOf(caseFolder + "/dlgsplash.bmp").st_mode & 07777, statusOf(touched).st_mode & 07777);
}

// The temporary file gets the folder's default ACL when it is made; a file that had no ACL must
// not come out with one.
TEST_F(SavedAttributes, FileWithoutAclInFolderWithDefaultAclStaysWithout) {
    const std::string caseFolder = file("shared");
    std::filesystem::create_directory(caseFolder);
    const std::string target = caseFolder + "/dlgsplash.bmp";
    makeFile(target, kOld, 0600);
    ASSERT_TRUE(setAcl("-d -m u::rw,g::rw,o::r,u:1234:rw", caseFolder));
    const std::string aclBefore = aclOf(target);

    EXPECT_EQ(writeOutcome(target, kNew), "written");

    EXPECT_EQ(aclOf(target), aclBefore);
    EXPECT_EQ(statusOf(target).st_mode & 07777, 0600U);
}

} // namespace
} // namespace velmora::testing
