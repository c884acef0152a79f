#include "platform/ini/ini_file_fixture.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace velmora {
namespace {

// Lowers the process's file-size limit, so that writing a file past it fails the way a full disk
// does; permission bits cannot stop a write when the tests run as root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

TEST_F(IniFileTest, FailedWriteLeavesExistingFileAsItWas) {
    const std::string before = "[settings]\r\nloaddir=" + std::string(200, 'a') + "\r\nxfs=91\r\n";
    writeFile("KTLW-VMR.cfg", before);
    IniFile ini = iniAt("KTLW-VMR.cfg");
    {
        const FileSizeLimit limit(before.size());
        expectUnableToWrite(ini);
    }
    EXPECT_EQ(fileContent("KTLW-VMR.cfg"), before);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"KTLW-VMR.cfg"})
        << "a temporary file was left behind";
}

} // namespace
} // namespace velmora
