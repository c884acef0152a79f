// Two programs writing their settings at the same moment: each rewrite is whole, one after the
// other, so the file holds one program's keys, never a mix.

#include "ini_file_fixture.h"
#include "platform/system/file_system.h"

#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

// The wizard's six keys, every value telling which writer wrote it.
void writeAsTheWizardCloses(const std::string& path, const std::string& writer) {
    const IniFile::Entry entries[] = {
        {"loaddir", "C:\\" + writer},
        {"savedir", "D:\\" + writer},
        {"transparency", writer},
        {"xfs", writer},
        {"yfs", writer},
        {"yms", writer},
    };
    IniFile(path, "KTLW-VMR.cfg").WriteEntries("settings", entries);
}

TEST_F(IniFileTest, TwoWritersAtOnceLeaveOneWritersKeys) {
    const std::string path = pathOf("velmora.ini");
    for (int round = 0; round < 50; ++round) {
        writeFile("velmora.ini", round % 2 == 0 ? "" : "[settings]\r\nloaddir=old\r\n");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        std::vector<pid_t> writers;
        for (const char* writer : {"11", "22"}) {
            const pid_t child = ::fork();
            if (child == 0) {
                char go = 0;
                ::close(ready[1]);
                // Both start together once the pipe is closed.
                [[maybe_unused]] const ssize_t got = ::read(ready[0], &go, 1);
                try {
                    writeAsTheWizardCloses(path, writer);
                } catch (...) {
                    ::_exit(1);
                }
                ::_exit(0);
            }
            writers.push_back(child);
        }
        ::close(ready[0]);
        ::close(ready[1]);
        for (const pid_t writer : writers) {
            int status = 0;
            ::waitpid(writer, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        const IniFile ini(path, "KTLW-VMR.cfg");
        const std::string winner = ini.ReadString("settings", "xfs", "");
        ASSERT_TRUE(winner == "11" || winner == "22") << fileContent("velmora.ini");
        for (const char* key : {"transparency", "yfs", "yms"})
            ASSERT_EQ(ini.ReadString("settings", key, ""), winner) << "round " << round << "\n"
                                                                   << fileContent("velmora.ini");
        ASSERT_EQ(ini.ReadString("settings", "loaddir", ""), "C:\\" + winner) << "round " << round;
        ASSERT_EQ(ini.ReadString("settings", "savedir", ""), "D:\\" + winner) << "round " << round;
        ASSERT_EQ(folderEntries(), std::vector<std::string>{"velmora.ini"}) << "round " << round;
    }
}

} // namespace
} // namespace velmora
