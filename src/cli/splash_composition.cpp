#include "cli/splash_composition.h"

#include "about/about.h"
#include "app/main_form.h"
#include "platform/application/application.h"
#include "platform/dialogs/scripted_dialog_host.h"
#include "platform/system/file_system.h"
#include "platform/graphics/box_scaling.h"
#include "platform/graphics/picture.h"
#include "wizard/stepform.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace velmora::cli {
namespace {

// The wizard's canvas: pictures up to this size are centred as they are.
constexpr int kCanvasWidth = 800;
constexpr int kCanvasHeight = 600;

// What stops the command for a picture larger than the canvas when no fit was chosen.
[[noreturn]] void refuseOversizedPicture(const std::string& fileName, int width, int height) {
    throw std::runtime_error(fileName + " is " + std::to_string(width) + " x " + std::to_string(height) +
                             " pixels, larger than the 800 x 600 canvas; give --fit fill, --fit fit or "
                             "--fit stretch to bring it onto it");
}

// Brings a picture larger than the canvas to a size the wizard centres (fill gives exactly the
// canvas, fit at most it); a stretch is left to the wizard's own question. Without a choice the
// command stops and says how to make one, rather than saving a blank splash screen.
void fitOversizedPicture(Picture& loaded, FitMode fit, const std::string& fileName) {
    const int width = loaded.width();
    const int height = loaded.height();
    if (width <= kCanvasWidth && height <= kCanvasHeight) return;
    switch (fit) {
    case FitMode::Refuse:
        refuseOversizedPicture(fileName, width, height);
    case FitMode::Stretch:
        return;
    case FitMode::Fill:
        loaded.assignBitmap(scaleToFill(loaded.bitmap(), kCanvasWidth, kCanvasHeight));
        return;
    case FitMode::Fit:
        loaded.assignBitmap(scaleToFit(loaded.bitmap(), kCanvasWidth, kCanvasHeight));
        return;
    }
}

// Runs one step of the wizard as a user action; its error, if any, ends the composition.
template <class Step> void runStep(Application& application, const ScriptedDialogHost& dialogs, Step&& step) {
    application.dispatch(std::forward<Step>(step));
    if (!dialogs.errors().empty()) throw std::runtime_error(dialogs.errors().front().text);
}

} // namespace

Bitmap composeSplashScreen(const std::string& picture, const ComposeOptions& options) {
    // Refused from its header, before a pixel is decoded: decoding a large picture costs seconds.
    if (options.fit == FitMode::Refuse)
        if (const std::optional<PictureSize> size = readPictureFileSize(picture);
            size && (size->width > kCanvasWidth || size->height > kCanvasHeight))
            refuseOversizedPicture(picture, size->width, size->height);
    ScriptedDialogHost dialogs;
    dialogs.queueOpen(picture);
    dialogs.queueAnswer(ModalResult::Yes);
    FixedDesktop desktop(kCanvasWidth, kCanvasHeight);
    HeadlessEventLoop loop;
    Application application("velmora-cli", dialogs, desktop, loop);
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
    // An empty settings file gives a first run's defaults; the wizard is never closed here, so
    // the user's own settings are neither read nor written.
    Form2->setPaths({options.dataFolder, nullDeviceName()});
    Form2->setPictureAdjustment(
        [&](Picture& loaded) { fitOversizedPicture(loaded, options.fit, picture); });

    runStep(application, dialogs, [] { Form2->ShowModal(); });
    runStep(application, dialogs, [] { Form2->Button7->Click(); });
    runStep(application, dialogs, [] { Form2->Button2->Click(); });
    runStep(application, dialogs, [&options] {
        if (options.x) Form2->xfs->setValue(*options.x);
        if (options.y) Form2->yfs->setValue(*options.y);
        if (options.publisherY) Form2->yms->setValue(*options.publisherY);
    });
    runStep(application, dialogs, [] { Form2->Button2->Click(); });
    runStep(application, dialogs, [&options] {
        Form2->ScrollBar1->setPosition(options.opacity);
        Form2->CheckBox1->setChecked(options.stamp);
        Form2->Button2->Click();
    });
    return Form1->mainpic->picture().bitmap();
}

} // namespace velmora::cli
