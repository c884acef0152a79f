#include "support/wine_prefix_posix.h"

#include <filesystem>
#include <fstream>

namespace velmora::testing {
namespace {

void writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void appendText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::app) << text;
}

// Wine's registry files double every backslash of key names and texts.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

} // namespace

void makeWinePrefix(const std::string& prefix) {
    const std::filesystem::path root(prefix);
    writeText(root / "system.reg", "WINE REGISTRY Version 2\n"
                                   ";; All keys relative to \\\\Machine\n"
                                   "#arch=win64\n"
                                   "\n"
                                   "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion] 1734480000\n"
                                   "#time=1db5140c25a86e2\n"
                                   "\"ProgramFilesDir\"=\"C:\\\\Program Files\"\n"
                                   "\"ProgramFilesDir (x86)\"=\"C:\\\\Program Files (x86)\"\n");
    writeText(root / "user.reg", "WINE REGISTRY Version 2\n"
                                 ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
                                 "#arch=win64\n");
    std::filesystem::create_directories(root / "drive_c/Program Files");
    std::filesystem::create_directories(root / "drive_c/Program Files (x86)");
    std::filesystem::create_directories(root / "drive_c/windows/system32");
    std::filesystem::create_directories(root / "drive_d");
    std::filesystem::create_directories(root / "dosdevices");
    std::filesystem::create_directory_symlink("../drive_c", root / "dosdevices/c:");
    std::filesystem::create_directory_symlink("../drive_d", root / "dosdevices/d:");
    std::filesystem::create_directory_symlink("/", root / "dosdevices/z:");
}

std::string installSimulator(const std::string& prefix, const SimulatorSetup& setup) {
    const std::filesystem::path root(prefix);
    if (setup.recorded)
        appendText(root / "system.reg",
                   "\n[Software\\\\Wow6432Node\\\\Microsoft\\\\Microsoft Games\\\\Flight Simulator\\\\8.0] "
                   "1734480100\n"
                   "#time=1db5140d0e4f1a0\n"
                   "\"EXE Path\"=\"" +
                       escaped(setup.recordedAs.empty() ? setup.windowsFolder : setup.recordedAs) + "\"\n");

    // "D:\Games\FS2002" lies at dosdevices/d:/Games/FS2002.
    std::string relative = setup.windowsFolder.substr(3);
    for (char& c : relative)
        if (c == '\\') c = '/';
    const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(setup.windowsFolder[0])));
    const std::filesystem::path installation = root / "dosdevices" / (std::string(1, drive) + ":") / relative;
    writeText(installation / "FS2002.exe", "MZ");
    writeText(installation / "UIRES/dlgsplash.bmp", "the simulator's own splash screen");
    if (setup.splashScreens) std::filesystem::create_directories(installation / "UIRES/SplashScreens");
    return std::filesystem::canonical(installation / "UIRES").string();
}

} // namespace velmora::testing
