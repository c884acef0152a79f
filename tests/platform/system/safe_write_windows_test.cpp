// The Windows side's save where ReplaceFileW fails half-way (made to fail through the seam's
// test stand-in, as Wine never fails it so), device names, and saves that must not replace.

#include "platform/platform_error.h"
#include "platform/system/file_system.h"
#include "platform/system/file_system_windows_testing.h"
#include "platform/system/temporary_file_registry.h"
#include "platform/system/wide_text_windows.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::namesIn;
using testing::readFileBytes;
using testing::TemporaryFolder;
using testing::writeFileBytes;

const std::string kOld = "the splash screen as it was";
const std::string kNew = "the new splash screen";

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::wstring wide(const std::string& utf8) { return windows::toWide(utf8).value(); }

std::string outcomeOf(const auto& operation) {
    try {
        operation();
        return "done";
    } catch (const PlatformError& error) {
        return error.what();
    }
}

// Each stand-in does to the old file what Windows documents for the error, and returns it.
unsigned long oldFileGone(const wchar_t* replaced, const wchar_t*) {
    ::DeleteFileW(replaced);
    return ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

unsigned long oldFileRenamed(const wchar_t* replaced, const wchar_t*) {
    ::MoveFileW(replaced, (std::wstring(replaced) + L".renamed-by-the-system").c_str());
    return ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
}

// The old file is gone and something now in its place stops the move from being finished.
unsigned long oldFileGoneAndNameBlocked(const wchar_t* replaced, const wchar_t*) {
    ::DeleteFileW(replaced);
    ::CreateDirectoryW(replaced, nullptr);
    return ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

unsigned long refusedBeforeAnything(const wchar_t*, const wchar_t*) { return ERROR_ACCESS_DENIED; }

struct ReplaceFailure {
    const char* name;
    windows::ReplaceFileStandIn standIn;
    std::string expectedOutcome;           // <target> for the name
    std::string expectedContent;           // of the target afterwards
    std::vector<std::string> otherEntries; // besides dlgsplash.bmp; "TEMPORARY" for the temporary file
};

void PrintTo(const ReplaceFailure& c, std::ostream* out) { *out << c.name; }

class FailingReplaceFile : public ::testing::TestWithParam<ReplaceFailure> {
protected:
    void TearDown() override { windows::replaceFileForTesting(nullptr); }
    TemporaryFolder folder;
};

TEST_P(FailingReplaceFile, NeverLosesTheNewContent) {
    const ReplaceFailure& c = GetParam();
    const std::string target = folder.file("dlgsplash.bmp");
    writeFileBytes(target, kOld);
    windows::replaceFileForTesting(c.standIn);

    const std::string outcome = outcomeOf([&] { writeFileSafely(target, bytesOf(kNew)); });
    windows::replaceFileForTesting(nullptr);

    std::string expected = c.expectedOutcome;
    if (const std::size_t at = expected.find("<target>"); at != std::string::npos)
        expected.replace(at, 8, target);
    EXPECT_EQ(outcome, expected);
    if (!c.expectedContent.empty()) {
        EXPECT_EQ(readFileBytes(target), c.expectedContent);
    }
    std::vector<std::string> others;
    std::string temporaryContent;
    for (const std::string& name : namesIn(folder.path())) {
        if (name == "dlgsplash.bmp") continue;
        const bool temporary = name.starts_with("~vm") && name.ends_with(".tmp");
        others.push_back(temporary ? "TEMPORARY" : name);
        if (temporary) temporaryContent = readFileBytes(folder.file(name));
    }
    EXPECT_EQ(others, c.otherEntries);
    if (!temporaryContent.empty()) {
        EXPECT_EQ(temporaryContent, kNew) << "the temporary file kept must hold the new content";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingReplaceFile,
    ::testing::Values(ReplaceFailure{"OldFileGoneMoveIsFinished", oldFileGone, "done", kNew, {}},
                      ReplaceFailure{"OldFileRenamedMoveIsFinished",
                                     oldFileRenamed,
                                     "done",
                                     kNew,
                                     {"dlgsplash.bmp.renamed-by-the-system"}},
                      ReplaceFailure{"MoveCannotBeFinishedTemporaryFileIsKept",
                                     oldFileGoneAndNameBlocked,
                                     "Cannot create file <target>",
                                     "",
                                     {"TEMPORARY"}},
                      ReplaceFailure{"RefusedBeforeAnythingOldFileStays",
                                     refusedBeforeAnything,
                                     "Cannot create file <target>",
                                     kOld,
                                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the console's interruption handler does, at the worst moment: ReplaceFileW has taken the
// old file away and not yet put the new one in its place. The process ends there, as it would.
unsigned long interruptedWithTheOldFileGone(const wchar_t* replaced, const wchar_t*) {
    ::DeleteFileW(replaced);
    system_seam::temporaryFiles<wchar_t>.removeAll([](const wchar_t* name) { ::DeleteFileW(name); }, [] {});
    ::ExitProcess(3);
}

TEST(InterruptionDuringReplaceFile, LeavesTheNewContentOnTheDisk) {
    // A folder of a fixed name: the death test's child runs this body again from the start, and
    // must find the same folder (made afresh, as it was) when it saves.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "velmora-interrupted-replace";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string target = (folder / "dlgsplash.bmp").string();
    writeFileBytes(target, kOld);

    EXPECT_EXIT(
        {
            windows::replaceFileForTesting(interruptedWithTheOldFileGone);
            writeFileSafely(target, bytesOf(kNew));
        },
        ::testing::ExitedWithCode(3), "");

    const std::vector<std::string> names = namesIn(folder);
    ASSERT_EQ(names.size(), 1U) << "the old file is gone; only the temporary file can hold the picture";
    EXPECT_TRUE(names[0].starts_with("~vm")) << names[0];
    EXPECT_EQ(readFileBytes((folder / names[0]).string()), kNew);
    std::filesystem::remove_all(folder);
}

// Names that stand for devices are refused by their name alone: not even opened.
class DeviceName : public ::testing::TestWithParam<const char*> {};

TEST_P(DeviceName, IsRefusedForReading) {
    const std::string name = GetParam();
    EXPECT_EQ(outcomeOf([&] { (void)readFileUpTo(name, 100); }), "Cannot open file " + name);
    EXPECT_EQ(pathKind(name), PathKind::Other);
}

INSTANTIATE_TEST_SUITE_P(Names, DeviceName,
                         ::testing::Values("COM1", "com1.bmp", "LPT2:", "CON", "conin$", "NUL.bmp",
                                           "AUX .txt", "C:\\pics\\PRN.bmp", "\\\\.\\COM3",
                                           "\\\\.\\pipe\\velmora-none", "\\\\?\\GLOBALROOT\\Device\\Null"),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name + "_" + std::to_string(info.index);
                         });

// A file whose name only begins like a device's is a file.
TEST(DeviceNames, FilesWithSimilarNamesAreRead) {
    const TemporaryFolder folder;
    for (const std::string name : {"console.bmp", "com10.bmp", "nullable.bmp", "lpt.bmp"}) {
        writeFileBytes(folder.file(name), kOld);
        const std::vector<std::uint8_t> read = readFileUpTo(folder.file(name), 100);
        EXPECT_EQ(std::string(read.begin(), read.end()), kOld) << name;
    }
}

// The pipe's one instance is still free afterwards: the read never connected to it.
TEST(DeviceNames, PipeIsNotOpenedByAReadRefusingIt) {
    const std::string pipeName = "\\\\.\\pipe\\velmora-untouched-" + std::to_string(::GetCurrentProcessId());
    const HANDLE server =
        ::CreateNamedPipeW(wide(pipeName).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);

    EXPECT_EQ(outcomeOf([&] { (void)readFileUpTo(pipeName, 100); }), "Cannot open file " + pipeName);
    const HANDLE client =
        ::CreateFileW(wide(pipeName).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(client, INVALID_HANDLE_VALUE) << "the pipe's instance was taken, error " << ::GetLastError();
    if (client != INVALID_HANDLE_VALUE) ::CloseHandle(client);
    ::CloseHandle(server);
}

TEST(NewFileOnlyOnWindows, IsMadeWhereNothingIsAndNeverReplaces) {
    const TemporaryFolder folder;
    writeFileBytes(folder.file("taken.bmp"), kOld);

    EXPECT_TRUE(writeNewFileSafely(folder.file("new.bmp"), bytesOf(kNew)));
    EXPECT_FALSE(writeNewFileSafely(folder.file("taken.bmp"), bytesOf(kNew)));

    EXPECT_EQ(readFileBytes(folder.file("new.bmp")), kNew);
    EXPECT_EQ(readFileBytes(folder.file("taken.bmp")), kOld);
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"new.bmp", "taken.bmp"}));
}

TEST(FileIdentityOnWindows, TellsOneFileByAnyName) {
    const TemporaryFolder folder;
    writeFileBytes(folder.file("a.bmp"), kOld);
    writeFileBytes(folder.file("b.bmp"), kOld);
    ASSERT_NE(
        ::CreateHardLinkW(wide(folder.file("link.bmp")).c_str(), wide(folder.file("a.bmp")).c_str(), nullptr),
        0);

    EXPECT_EQ(fileIdentity(folder.file("a.bmp")), fileIdentity(folder.file("link.bmp")));
    EXPECT_NE(fileIdentity(folder.file("a.bmp")), fileIdentity(folder.file("b.bmp")));
    EXPECT_EQ(fileIdentity(folder.file("missing.bmp")), std::nullopt);
}

} // namespace
} // namespace velmora
