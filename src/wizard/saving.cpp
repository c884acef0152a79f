#include "wizard/stepform.h"

#include "app/main_form.h"
#include "platform/dialogs/message_dialogs.h"
#include "splash/splash_steps.h"

namespace velmora {

std::string splashScreenFileName(const std::string& chosenName) {
    constexpr std::string_view kExtension = ".bmp";
    const std::string_view lastFour =
        std::string_view(chosenName).substr(chosenName.size() < 4 ? 0 : chosenName.size() - 4);
    return lastFour == kExtension ? chosenName : chosenName + std::string(kExtension);
}

void TForm2::Button4Click(Control&) {
    Picture& canvas = Form1->mainpic->picture();
    // The reduction happens before the dialog opens, so the canvas stays at 15 bits per pixel
    // also when the user cancels.
    if (splash::reduceTo15Bits(canvas.bitmap())) canvas.changed();
    if (!SaveDialog1.Execute()) return;

    const std::string fileName = splashScreenFileName(SaveDialog1.fileName());
    canvas.saveToFile(fileName);
    ShowMessage(application_.dialogs(), application_.Title(), "SplashScreen saved at " + fileName);
    SaveDialog1.setInitialDir(fileName);
}

} // namespace velmora
