#include "cli/batch_inputs.h"

#include "cli/command_line.h"
#include "platform/graphics/picture.h"
#include "platform/system/file_system.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

// Hidden files are passed over: besides being hidden they are often not pictures at all, such as
// the "._photo.jpg" companions another system leaves beside each photo it copies.
bool isPictureName(const fs::path& name) {
    const std::string text = name.string();
    if (text.empty() || text.front() == '.') return false;
    const std::string extension = name.extension().string(); // with its full stop
    if (extension.empty()) return false;
    const auto kind = pictureFileKind(std::string_view(extension).substr(1));
    return kind == PictureFileKind::Bmp || kind == PictureFileKind::Png || kind == PictureFileKind::Jpeg ||
           kind == PictureFileKind::Webp;
}

std::runtime_error cannotOpenFolder(const std::string& folder, const std::error_code& error) {
    return std::runtime_error("Cannot open folder " + folder + ": " + error.message());
}

} // namespace

std::vector<BatchInput> listBatchInputs(const std::string& inFolder, const std::string& outFolder) {
    std::error_code error;
    fs::directory_iterator entries(inFolder, error);
    if (error) throw cannotOpenFolder(inFolder, error);

    std::vector<BatchInput> inputs;
    for (const fs::directory_entry& entry : entries) {
        const fs::path name = entry.path().filename();
        // is_regular_file follows a link, so a link to a picture counts and one to a folder not.
        if (!isPictureName(name) || !entry.is_regular_file(error)) continue;
        inputs.push_back({name.string(),
                          entry.path().string(),
                          (fs::path(outFolder) / name.stem()).string() + ".bmp",
                          {}});
    }
    std::sort(inputs.begin(), inputs.end(),
              [](const BatchInput& a, const BatchInput& b) { return a.name < b.name; });

    std::map<std::string, std::string> firstByOutput;
    for (BatchInput& input : inputs) {
        const auto [first, isFirst] = firstByOutput.emplace(lowerCase(input.output), input.name);
        if (!isFirst) input.sharesOutputWith = first->second;
    }
    return inputs;
}

void refuseOutputsThatAreInputs(const std::string& inFolder, const std::string& outFolder,
                                const std::vector<BatchInput>& inputs) {
    const std::optional<FileIdentity> outFolderIdentity = fileIdentity(outFolder);
    if (outFolderIdentity && outFolderIdentity == fileIdentity(inFolder))
        throw UsageError("the output folder " + outFolder + " is the input folder; give another one");
    std::map<std::pair<std::uint64_t, std::uint64_t>, const BatchInput*> inputsByIdentity;
    for (const BatchInput& input : inputs)
        if (const auto identity = fileIdentity(input.path))
            inputsByIdentity.emplace(std::pair(identity->device, identity->file), &input);
    for (const BatchInput& input : inputs) {
        const auto identity = fileIdentity(input.output);
        if (!identity) continue;
        if (const auto same = inputsByIdentity.find({identity->device, identity->file});
            same != inputsByIdentity.end())
            throw UsageError(input.output + " is the input " + same->second->path +
                             "; give another output folder");
    }
}

} // namespace velmora::cli
