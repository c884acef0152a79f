#pragma once

#include "platform/ini/ini_file.h"
#include "platform/platform_error.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {

// A fresh folder per test, removed afterwards.
class IniFileTest : public ::testing::Test {
protected:
    [[nodiscard]] std::string pathOf(const std::string& name) const { return folder_.file(name); }
    [[nodiscard]] IniFile iniAt(const std::string& name) const {
        return IniFile(pathOf(name), "KTLW-VMR.cfg");
    }

    void writeFile(const std::string& name, const std::string& bytes) const {
        testing::writeFileBytes(pathOf(name), bytes);
    }
    [[nodiscard]] std::string fileContent(const std::string& name) const {
        return testing::readFileBytes(pathOf(name));
    }
    [[nodiscard]] std::vector<std::string> folderEntries() const { return testing::namesIn(folder_.path()); }

    testing::TemporaryFolder folder_;
};

// Writing a key must fail with "Unable to write to KTLW-VMR.cfg".
inline void expectUnableToWrite(IniFile& ini) {
    try {
        ini.WriteString("settings", "savedir", "C:\\pics\\sunset.bmp");
        ADD_FAILURE() << "the write succeeded";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::UnableToWriteIni);
        EXPECT_STREQ(error.what(), "Unable to write to KTLW-VMR.cfg");
    }
}

} // namespace velmora
