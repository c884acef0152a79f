#include "platform/graphics/picture.h"
#include "platform/platform_error.h"
#include "platform/system/file_system.h"
#include "platform/system/wide_text_windows.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::namesIn;
using testing::pathFromUtf8;
using testing::readFileBytes;
using testing::TemporaryFolder;
using testing::writeFileBytes;

const std::string kOldContent = "the file as it was before";
const std::string kNewContent = "the new content\n\x1a\r\n after a 0x1A byte";

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::wstring wide(const std::string& utf8) { return windows::toWide(utf8).value(); }

DWORD attributesOf(const std::string& name) { return ::GetFileAttributesW(wide(name).c_str()); }

void expectError(ErrorKind kind, const std::string& message, const auto& operation) {
    try {
        operation();
        ADD_FAILURE() << "no error; expected " << message;
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.kind(), kind);
        EXPECT_EQ(std::string(error.what()), message);
    }
}

// A folder such as C:\Users\Zoë\Bilder, named in UTF-8 inside the program.
class WindowsFileSystemTest : public ::testing::Test {
protected:
    WindowsFileSystemTest() { std::filesystem::create_directories(pathFromUtf8(folder())); }

    [[nodiscard]] std::string folder() const {
        return joinPath(joinPath(root.file("Zo\xc3\xab"), "Bilder"), "");
    }
    [[nodiscard]] std::string file(const std::string& name) const { return folder() + name; }
    [[nodiscard]] std::vector<std::string> names() const { return namesIn(pathFromUtf8(folder())); }

    TemporaryFolder root;
};

TEST_F(WindowsFileSystemTest, PictureOutsideTheAnsiCodePageSavesAndLoads) {
    const std::string name = file("\xe6\x97\xa5\xe6\x9c\xac.bmp"); // 日本.bmp
    Bitmap canvas = testing::patternBitmap(640, 480);
    canvas.setPixelFormat(PixelFormat::pf15bit);
    Picture saved;
    saved.assignBitmap(canvas);

    saved.saveToFile(name);
    Picture loaded;
    loaded.loadFromFile(name);

    EXPECT_EQ(names(), std::vector<std::string>{"\xe6\x97\xa5\xe6\x9c\xac.bmp"});
    ASSERT_NE(loaded.bitmapIfAny(), nullptr);
    EXPECT_EQ(loaded.bitmapIfAny()->width(), 640);
    EXPECT_TRUE(std::ranges::equal(loaded.bitmapIfAny()->pixelBytes(), saved.bitmapIfAny()->pixelBytes()));
}

TEST_F(WindowsFileSystemTest, ReadsAndWritesEveryByteUnchanged) {
    std::string everyByte;
    for (int value = 0; value < 256; ++value) everyByte += static_cast<char>(value);
    const std::string name = file("bytes.bin");

    writeFileSafely(name, bytesOf(everyByte + "\n\r\n" + everyByte));

    const std::vector<std::uint8_t> read = readFileUpTo(name, 1'000'000);
    EXPECT_EQ(std::string(read.begin(), read.end()), everyByte + "\n\r\n" + everyByte);
    EXPECT_EQ(readFileUpTo(name, 3).size(), 3U);
}

TEST_F(WindowsFileSystemTest, ReplacingKeepsTheOldFilesAttributesAndLeavesNoTemporaryFile) {
    const std::string name = file("dlgsplash.bmp");
    writeFileBytes(name, kOldContent);
    ASSERT_NE(::SetFileAttributesW(wide(name).c_str(), FILE_ATTRIBUTE_HIDDEN), 0);

    writeFileSafely(name, bytesOf(kNewContent));

    EXPECT_EQ(readFileBytes(name), kNewContent);
    EXPECT_NE(attributesOf(name) & FILE_ATTRIBUTE_HIDDEN, 0U);
    EXPECT_EQ(names(), std::vector<std::string>{"dlgsplash.bmp"});
}

TEST_F(WindowsFileSystemTest, ReadOnlyFileIsRefusedAndLeftAsItWas) {
    const std::string name = file("dlgsplash.bmp");
    writeFileBytes(name, kOldContent);
    ASSERT_NE(::SetFileAttributesW(wide(name).c_str(), FILE_ATTRIBUTE_READONLY), 0);

    expectError(ErrorKind::CannotCreateFile, "Cannot create file " + name,
                [&] { writeFileSafely(name, bytesOf(kNewContent)); });

    EXPECT_EQ(readFileBytes(name), kOldContent);
    EXPECT_NE(attributesOf(name) & FILE_ATTRIBUTE_READONLY, 0U);
    EXPECT_EQ(names(), std::vector<std::string>{"dlgsplash.bmp"});
    ::SetFileAttributesW(wide(name).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFileSystemTest, FileWithAnotherHardLinkIsRewrittenThroughBothNames) {
    const std::string name = file("dlgsplash.bmp");
    const std::string other = file("other-name.bmp");
    writeFileBytes(name, kOldContent);
    ASSERT_NE(::CreateHardLinkW(wide(other).c_str(), wide(name).c_str(), nullptr), 0);

    writeFileSafely(name, bytesOf(kNewContent));

    EXPECT_EQ(readFileBytes(name), kNewContent);
    EXPECT_EQ(readFileBytes(other), kNewContent);
    EXPECT_EQ(names(), (std::vector<std::string>{"dlgsplash.bmp", "other-name.bmp"}));
}

// Wine's CreateSymbolicLinkW reports success without making a link; Windows needs developer
// mode or the right to make links. tests/windows/e2e_cli_symbolic_link.sh checks the same
// under Wine with a Linux link.
TEST_F(WindowsFileSystemTest, SymbolicLinkStaysAndItsTargetIsWritten) {
    const std::string target = file("target.bmp");
    const std::string link = file("link.bmp");
    writeFileBytes(target, kOldContent);
    ::CreateSymbolicLinkW(wide(link).c_str(), wide(target).c_str(),
                          SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    if (attributesOf(link) == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "this system made no symbolic link";

    writeFileSafely(link, bytesOf(kNewContent));

    EXPECT_NE(attributesOf(link) & FILE_ATTRIBUTE_REPARSE_POINT, 0U);
    EXPECT_EQ(readFileBytes(target), kNewContent);
    EXPECT_EQ(names(), (std::vector<std::string>{"link.bmp", "target.bmp"}));
}

TEST_F(WindowsFileSystemTest, FolderOrMissingFolderCannotTakeTheFile) {
    std::filesystem::create_directory(pathFromUtf8(file("folder.bmp")));
    // Messages show the names as typed, separators included.
    const std::string inMissingFolder = folder() + "missing/sub\\x.bmp";

    expectError(ErrorKind::CannotCreateFile, "Cannot create file " + file("folder.bmp"),
                [&] { writeFileSafely(file("folder.bmp"), bytesOf(kNewContent)); });
    expectError(ErrorKind::CannotCreateFile, "Cannot create file " + inMissingFolder,
                [&] { writeFileSafely(inMissingFolder, bytesOf(kNewContent)); });
    expectError(ErrorKind::CannotOpenFile, "Cannot open file " + file("folder.bmp"),
                [&] { (void)readFileUpTo(file("folder.bmp"), 100); });
    EXPECT_EQ(names(), std::vector<std::string>{"folder.bmp"});
}

// Makes a folder the current one for a while; the folder can be removed again afterwards.
class InCurrentFolder {
public:
    explicit InCurrentFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(pathFromUtf8(folder));
    }
    InCurrentFolder(const InCurrentFolder&) = delete;
    InCurrentFolder& operator=(const InCurrentFolder&) = delete;
    ~InCurrentFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

TEST_F(WindowsFileSystemTest, NullDeviceIsWrittenInPlaceAndReadsAsRefused) {
    const InCurrentFolder inFolder(folder());

    writeFileSafely(nullDeviceName(), bytesOf(kNewContent));

    EXPECT_EQ(pathKind(nullDeviceName()), PathKind::Other);
    expectError(ErrorKind::CannotOpenFile, "Cannot open file NUL", [] { (void)readFileUpTo("NUL", 100); });
    EXPECT_TRUE(names().empty()) << "a file or temporary file appeared beside the device's name";
}

// A pipe with no writer would block a read for ever; it is refused at once instead.
TEST_F(WindowsFileSystemTest, PipeIsRefusedWithoutBlocking) {
    const std::string pipeName = "\\\\.\\pipe\\velmora-test-" + std::to_string(::GetCurrentProcessId());
    const HANDLE server =
        ::CreateNamedPipeW(wide(pipeName).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);

    expectError(ErrorKind::CannotOpenFile, "Cannot open file " + pipeName,
                [&] { (void)readFileUpTo(pipeName, 100); });
    ::CloseHandle(server);
}

TEST(WindowsPathTest, JoinsWithBackslashes) {
    EXPECT_EQ(joinPath("C:\\Users\\Zo\xc3\xab\\Bilder", "empty_pic.bmp"),
              "C:\\Users\\Zo\xc3\xab\\Bilder\\empty_pic.bmp");
    EXPECT_EQ(joinPath(".", "VMR-data"), ".\\VMR-data");
    EXPECT_EQ(nullDeviceName(), "NUL");
}

TEST(WindowsPathTest, TellsWhatANameIs) {
    const TemporaryFolder folder;
    writeFileBytes(folder.file("a.bmp"), kOldContent);
    EXPECT_EQ(pathKind(folder.file("a.bmp")), PathKind::RegularFile);
    EXPECT_EQ(pathKind(folder.file("")), PathKind::Directory);
    EXPECT_EQ(pathKind(folder.file("none.bmp")), PathKind::Missing);
    EXPECT_EQ(pathKind(folder.file("none\\deeper.bmp")), PathKind::Missing);
    EXPECT_EQ(pathKind("NUL"), PathKind::Other);
    EXPECT_EQ(pathKind("not UTF-8 \xff.bmp"), PathKind::Missing);
}

} // namespace
} // namespace velmora
