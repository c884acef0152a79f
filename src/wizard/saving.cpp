#include "wizard/stepform.h"

#include "app/main_form.h"
#include "platform/dialogs/message_dialogs.h"
#include "platform/graphics/bmp_writer.h"
#include "platform/platform_error.h"
#include "platform/system/elevated_save.h"
#include "splash/simulator_splash.h"
#include "splash/splash_steps.h"

namespace velmora {
namespace {

// How long the search for the simulator's folder may take, from the wizard's first show; the
// user needs longer than this to reach the save page.
constexpr std::chrono::seconds kSimulatorSearchTime{3};

// The label shows at most this many characters of a folder, so that the name fits beside the
// save button in every font at every scale; a longer one keeps its last folders.
constexpr std::size_t kShownFolderLength = 44;

// "...\Microsoft Games\FS2002\UIRES" for a folder too long to show whole.
std::string shownFolder(const std::string& folder) {
    if (folder.size() <= kShownFolderLength) return folder;
    const std::string ellipsis = "...";
    std::size_t from = folder.size() - (kShownFolderLength - ellipsis.size());
    const std::size_t separator = folder.find_first_of("\\/", from);
    if (separator != std::string::npos) from = separator;
    // Without a separator the cut falls inside a name; it must not split a UTF-8 character.
    while (from < folder.size() && (static_cast<unsigned char>(folder[from]) & 0xC0) == 0x80) ++from;
    return ellipsis + folder.substr(from);
}

} // namespace

std::string splashScreenFileName(const std::string& chosenName) {
    constexpr std::string_view kExtension = ".bmp";
    const std::string_view lastFour =
        std::string_view(chosenName).substr(chosenName.size() < 4 ? 0 : chosenName.size() - 4);
    return lastFour == kExtension ? chosenName : chosenName + std::string(kExtension);
}

void TForm2::startSimulatorFolderSearch() {
    if (!simulatorFolderSearch_)
        simulatorFolderSearch_.emplace(paths_.findSimulatorFolder, kSimulatorSearchTime);
}

void TForm2::showSimulatorFolder() {
    const auto found = simulatorFolderSearch_ ? simulatorFolderSearch_->result() : std::nullopt;
    simfolder->setCaption(found ? "Simulator folder found:\n" + shownFolder(found->saveFolder())
                                : "The simulator's folder was not found.\nChoose it when you save.");
}

// With no saved file in the settings, the first save starts where the simulator looks:
// SplashScreens when a randomizer reads it, else UIRES with its splash screen proposed (the
// dialogs take a file name there as the file to preselect).
void TForm2::startSaveDialogInSimulatorFolder() {
    if (!SaveDialog1.initialDir().empty() || !simulatorFolderSearch_) return;
    const auto found = simulatorFolderSearch_->result();
    if (!found) return;
    SaveDialog1.setInitialDir(found->splashScreens.empty()
                                  ? joinPath(found->uires, std::string(kSimulatorSplashName))
                                  : found->splashScreens);
}

// A folder the user's rights do not reach (the simulator's, under Program Files) is offered to
// the same save run with administrator rights. Returns whether the file was saved; declining
// leaves everything as it was, without a further message.
bool TForm2::saveCanvas(const std::string& fileName) {
    const Picture& canvas = Form1->mainpic->picture();
    try {
        keepSimulatorSplash(fileName);
        canvas.saveToFile(fileName);
        return true;
    } catch (const PlatformError& error) {
        if (!error.isAccessDenied() || !elevatedSaveAvailable() || !canvas.bitmapIfAny()) throw;
    }
    const std::string question = "Velmora may not write to " + fileName +
                                 " with your rights.\n\nSave it with administrator rights? Windows will ask "
                                 "you to allow this.";
    if (MessageDlg(application_.dialogs(), question, QuestionButtons::YesNo) != ModalResult::Yes)
        return false;
    return saveWithAdministratorRights(fileName, encodeBmp(*canvas.bitmapIfAny()));
}

void TForm2::Button4Click(Control&) {
    Picture& canvas = Form1->mainpic->picture();
    // The reduction happens before the dialog opens, so the canvas stays at 15 bits per pixel
    // also when the user cancels.
    if (splash::reduceTo15Bits(canvas.bitmap())) canvas.changed();
    const std::string savedDir = SaveDialog1.initialDir();
    startSaveDialogInSimulatorFolder();
    if (!SaveDialog1.Execute()) {
        // The settings keep holding no saved file, so a later run looks for the simulator again.
        SaveDialog1.setInitialDir(savedDir);
        return;
    }

    const std::string fileName = splashScreenFileName(SaveDialog1.fileName());
    if (!saveCanvas(fileName)) return;
    ShowMessage(application_.dialogs(), application_.Title(), "SplashScreen saved at " + fileName);
    SaveDialog1.setInitialDir(fileName);
}

} // namespace velmora
