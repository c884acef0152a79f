#include "cli/batch_inputs.h"

#include "cli/command_line.h"
#include "platform/graphics/picture.h"
#include "platform/system/file_system.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

namespace velmora::cli {
namespace {

// Hidden files are passed over: besides being hidden they are often not pictures at all, such as
// the "._photo.jpg" companions another system leaves beside each photo it copies.
bool isPictureName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    const std::string_view extension = fileExtension(name);
    if (extension.empty()) return false;
    const auto kind = pictureFileKind(extension);
    return kind == PictureFileKind::Bmp || kind == PictureFileKind::Png || kind == PictureFileKind::Jpeg ||
           kind == PictureFileKind::Webp;
}

// The name without its extension (and the full stop before it).
std::string stemOf(const std::string& name) { return name.substr(0, name.rfind('.')); }

} // namespace

std::vector<BatchInput> listBatchInputs(const std::string& inFolder, const std::string& outFolder) {
    std::vector<BatchInput> inputs;
    for (const FolderEntry& entry : folderEntries(inFolder)) {
        // A sub-folder is not entered, whatever its name; anything else with a picture's name is
        // taken, and what is no file is reported when its turn comes, never passed over.
        if (!isPictureName(entry.name) || entry.kind == PathKind::Directory) continue;
        inputs.push_back({entry.name,
                          joinPath(inFolder, entry.name),
                          joinPath(outFolder, stemOf(entry.name) + ".bmp"),
                          entry.kind,
                          {}});
    }
    std::sort(inputs.begin(), inputs.end(),
              [](const BatchInput& a, const BatchInput& b) { return a.name < b.name; });

    const NameFolding folding = folderNameFolding(outFolder);
    std::map<std::string, std::string> firstByOutput;
    for (BatchInput& input : inputs) {
        const auto [first, isFirst] =
            firstByOutput.emplace(nameFoldingKey(stemOf(input.name) + ".bmp", folding), input.name);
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
