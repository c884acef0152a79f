#include "cli/batch_fixture.h"
#include "support/pseudo_terminal_posix.h"

#include <string>

namespace velmora::testing {
namespace {

TEST_F(BatchTest, ShowsABarWithTheTimeLeftOnATerminal) {
    for (int i = 0; i < 3; ++i) addPicture("p" + std::to_string(i) + ".bmp", 64, 48);
    const PseudoTerminal terminal;
    CliRun run = runCliWithErrorsAt(batchArguments({"--jobs", "1"}), terminal.childEnd());
    run.errors = terminal.written();
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // Redrawn in place after each file; the estimate shows while files remain.
    EXPECT_NE(run.errors.find("\r[------------------------------]  0/3"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("\r[##########--------------------]  1/3  0:"), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("\r[##############################]  3/3"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("made 3 of 3 splash screens"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("->"), std::string::npos) << run.errors;
}

} // namespace
} // namespace velmora::testing
