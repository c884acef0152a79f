#include "platform/graphics/picture_saving.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

using testing::namesIn;
using testing::readFileBytes;
using testing::writeFileBytes;

// Tests run as root, where no permission stops a write; a file-size limit does. It is set in a
// child process, with the signal it raises ignored so that the write fails instead.
TEST_F(PictureSaving, WriteFailingPartWayLeavesTheOldFileAndNoTemporaryFile) {
    const std::string target = folder.file("dlgsplash.bmp");
    writeFileBytes(target, kOldContent);
    enum ChildResult { WriteErrorSeen = 10, OtherError = 11, NoError = 12 };

    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int result = NoError;
        try {
            picture.saveToFile(target);
        } catch (const PlatformError& error) {
            const bool expected = error.kind() == ErrorKind::StreamWriteError &&
                                  std::string(error.what()) == "Stream write error";
            result = expected ? WriteErrorSeen : OtherError;
        }
        ::_exit(result);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), WriteErrorSeen);
    EXPECT_EQ(readFileBytes(target), kOldContent);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"dlgsplash.bmp"});
}

} // namespace
} // namespace velmora
