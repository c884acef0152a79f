#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::testing {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // The UTF-8 name of a file in the folder.
    [[nodiscard]] std::string file(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// Paths and UTF-8 names. path::string() would give the ANSI code page's bytes on Windows, where
// a name such as 日本.bmp does not fit; these keep every character on every system.
[[nodiscard]] std::filesystem::path pathFromUtf8(const std::string& name);
[[nodiscard]] std::string utf8Of(const std::filesystem::path& path);

// The UTF-8 names of the entries of a folder, sorted.
[[nodiscard]] std::vector<std::string> namesIn(const std::filesystem::path& folder);

} // namespace velmora::testing
