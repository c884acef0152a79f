#pragma once

#include "cli/cli_runner.h"
#include "platform/system/file_system.h"
#include "wizard/wizard_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::testing {

// An input folder of pictures of several kinds and sizes, and velmora-cli batch run on it.
class BatchTest : public WizardTest {
protected:
    void SetUp() override {
        WizardTest::SetUp();
        std::filesystem::create_directories(inFolder());
    }

    [[nodiscard]] std::string inFolder() const { return folder.file("in"); }
    [[nodiscard]] std::string outFolder() const { return folder.file("out"); }
    // Joined as the program joins them, so its messages can be compared on every system.
    [[nodiscard]] std::string input(const std::string& name) const { return joinPath(inFolder(), name); }
    [[nodiscard]] std::string output(const std::string& name) const { return joinPath(outFolder(), name); }

    void addPicture(const std::string& name, int width, int height) {
        writeBmpFile(input(name), patternBitmap(width, height));
    }

    [[nodiscard]] std::vector<std::string> batchArguments(const std::vector<std::string>& options) const {
        std::vector<std::string> arguments{"batch", inFolder(), outFolder(), "--data", dataFolder()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return arguments;
    }

    CliRun batch(const std::vector<std::string>& options) { return runCli(batchArguments(options)); }

    // What compose writes for one input with the same options.
    std::string composed(const std::string& name, const std::vector<std::string>& options) {
        std::vector<std::string> arguments{"compose", input(name), folder.file("compose.bmp"), "--data",
                                           dataFolder()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.errors;
        return readFileBytes(folder.file("compose.bmp"));
    }
};

} // namespace velmora::testing
