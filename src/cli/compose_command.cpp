#include "cli/compose_command.h"

#include "about/about.h"
#include "app/main_form.h"
#include "cli/bitmap_output.h"
#include "cli/command_line.h"
#include "platform/application/application.h"
#include "platform/dialogs/scripted_dialog_host.h"
#include "platform/system/file_system.h"
#include "wizard/stepform.h"

#include <array>
#include <stdexcept>

namespace velmora::cli {
namespace {

constexpr std::string_view kDataOption = "--data";
constexpr std::string_view kXOption = "--x";
constexpr std::string_view kYOption = "--y";
constexpr std::string_view kPublisherYOption = "--ms-y";
constexpr std::string_view kOpacityOption = "--opacity";
constexpr std::string_view kNoStampFlag = "--no-stamp";
constexpr std::string_view kStretchFlag = "--stretch";

// The wizard's canvas, which a larger picture only fits by stretching.
constexpr int kCanvasWidth = 800;
constexpr int kCanvasHeight = 600;

struct ComposeRequest {
    std::string picture;
    std::string output;
    std::string dataFolder;
    std::optional<int> x;
    std::optional<int> y;
    std::optional<int> publisherY;
    int opacity = 30;
    bool stamp = true;
    bool stretch = false;
    PixelFormat format = PixelFormat::pf15bit;
};

std::optional<int> optionalInteger(const CommandLine& commandLine, std::string_view name) {
    if (commandLine.option(name, "").empty()) return std::nullopt;
    return commandLine.integerOption(name, 0);
}

ComposeRequest parseRequest(std::span<const std::string> arguments) {
    constexpr std::array knownOptions{kDataOption, kXOption, kYOption, kPublisherYOption, kOpacityOption, kDepthOption};
    constexpr std::array knownFlags{kNoStampFlag, kStretchFlag};
    const CommandLine commandLine(arguments, knownOptions, knownFlags);
    if (commandLine.operands().size() != 2) throw UsageError("compose needs a picture and an output file");

    ComposeRequest request;
    request.picture = commandLine.operands()[0];
    request.output = commandLine.operands()[1];
    request.dataFolder = commandLine.option(kDataOption, joinPath(".", "VMR-data"));
    request.x = optionalInteger(commandLine, kXOption);
    request.y = optionalInteger(commandLine, kYOption);
    request.publisherY = optionalInteger(commandLine, kPublisherYOption);
    request.opacity = commandLine.integerOption(kOpacityOption, 30);
    if (request.opacity < 0 || request.opacity > 100) throw UsageError("--opacity must lie between 0 and 100");
    request.stamp = !commandLine.flag(kNoStampFlag);
    request.stretch = commandLine.flag(kStretchFlag);
    request.format = formatForDepth(commandLine.option(kDepthOption, "16"));
    return request;
}

// The wizard would ask whether to stretch; without --stretch the answer is a refusal with a
// clear message rather than a blank splash screen.
void refuseOversizedPicture(const ComposeRequest& request) {
    Picture picture;
    picture.loadFromFile(request.picture);
    const int width = picture.width();
    const int height = picture.height();
    if (request.stretch || (width <= kCanvasWidth && height <= kCanvasHeight)) return;
    throw std::runtime_error(request.picture + " is " + std::to_string(width) + " x " + std::to_string(height) +
                             " pixels, larger than the 800 x 600 canvas; give --stretch to stretch it onto it");
}

// Runs one step of the wizard as a user action; its error, if any, ends the command.
template <class Step> void runStep(Application& application, const ScriptedDialogHost& dialogs, Step&& step) {
    application.dispatch(std::forward<Step>(step));
    if (!dialogs.errors().empty()) throw std::runtime_error(dialogs.errors().front().text);
}

} // namespace

int runCompose(std::span<const std::string> arguments) {
    const ComposeRequest request = parseRequest(arguments);
    refuseOversizedPicture(request);

    ScriptedDialogHost dialogs;
    dialogs.queueOpen(request.picture);
    dialogs.queueAnswer(ModalResult::Yes);
    FixedDesktop desktop(kCanvasWidth, kCanvasHeight);
    HeadlessEventLoop loop;
    Application application("velmora-cli", dialogs, desktop, loop);
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
    // An empty settings file gives a first run's defaults; the wizard is never closed here, so
    // the user's own settings are neither read nor written.
    Form2->setPaths({request.dataFolder, nullDeviceName()});

    runStep(application, dialogs, [] { Form2->ShowModal(); });
    runStep(application, dialogs, [] { Form2->Button7->Click(); });
    runStep(application, dialogs, [] { Form2->Button2->Click(); });
    runStep(application, dialogs, [&request] {
        if (request.x) Form2->xfs->setValue(*request.x);
        if (request.y) Form2->yfs->setValue(*request.y);
        if (request.publisherY) Form2->yms->setValue(*request.publisherY);
    });
    runStep(application, dialogs, [] { Form2->Button2->Click(); });
    runStep(application, dialogs, [&request] {
        Form2->ScrollBar1->setPosition(request.opacity);
        Form2->CheckBox1->setChecked(request.stamp);
        Form2->Button2->Click();
    });
    writeBitmapAt(Form1->mainpic->picture().bitmap(), request.format, request.output);
    return 0;
}

} // namespace velmora::cli
