#include "wizard/stepform.h"

#include "platform/dialogs/message_dialogs.h"
#include "platform/ini/ini_file.h"
#include "platform/platform_error.h"
#include "platform/system/settings_location.h"
#include "splash/logo_positions.h"

namespace velmora {
namespace {

constexpr std::string_view kSection = "settings";

// What becomes of a picture larger than the canvas, as the key "oversize" keeps it.
struct OversizeChoice {
    std::string_view word;
    RadioButton* TForm2::*button;
};
constexpr OversizeChoice kOversizeChoices[] = {
    {"ask", &TForm2::oversizeAsk},
    {"fill", &TForm2::oversizeFill},
    {"fit", &TForm2::oversizeFit},
};

} // namespace

// Anything but a known word asks, as a first run does.
void TForm2::setOversizeChoice(std::string_view word) {
    RadioButton* TForm2::*button = &TForm2::oversizeAsk;
    for (const OversizeChoice& choice : kOversizeChoices)
        if (choice.word == word) button = choice.button;
    (this->*button)->setChecked(true);
}

std::string_view TForm2::oversizeChoice() const {
    for (const OversizeChoice& choice : kOversizeChoices)
        if ((this->*choice.button)->checked()) return choice.word;
    return kOversizeChoices[0].word;
}

std::string TForm2::settingsFile() const {
    return paths_.settingsFile.empty() ? settingsFilePath(processEnvironment) : paths_.settingsFile;
}

// Each value goes to its control right after it is read, so a value that differs from the
// control's runs that control's change action at once.
void TForm2::readSettings() {
    const IniFile settings(settingsFile(), std::string(kSettingsFileName));
    OpenDialog1.setInitialDir(settings.ReadString(kSection, "loaddir", ""));
    SaveDialog1.setInitialDir(settings.ReadString(kSection, "savedir", ""));
    ScrollBar1->setPosition(settings.ReadInteger(kSection, "transparency", 30));
    xfs->setValue(settings.ReadInteger(kSection, "xfs", splash::kFirstRunPositions.x));
    yfs->setValue(settings.ReadInteger(kSection, "yfs", splash::kFirstRunPositions.y));
    yms->setValue(settings.ReadInteger(kSection, "yms", splash::kFirstRunPositions.publisherY));
    setOversizeChoice(settings.ReadString(kSection, "oversize", "ask"));
}

// All six keys are written at every close, changed or not. The spin edits' values are written
// as they read, not brought into range first.
void TForm2::writeSettings() {
    IniFile settings(settingsFile(), std::string(kSettingsFileName));
    settings.WriteString(kSection, "loaddir", OpenDialog1.initialDir());
    settings.WriteString(kSection, "savedir", SaveDialog1.initialDir());
    settings.WriteInteger(kSection, "transparency", ScrollBar1->position());
    settings.WriteInteger(kSection, "xfs", xfs->value());
    settings.WriteInteger(kSection, "yfs", yfs->value());
    settings.WriteInteger(kSection, "yms", yms->value());
    settings.WriteString(kSection, "oversize", oversizeChoice());
}

// A settings folder that can never be written (a read-only mount, a file where the folder should
// be) must not keep the user from leaving. The first failure is reported as an error and keeps
// the wizard open, so the user can mend the folder and close again; when a later attempt fails
// too, the user may leave without the settings. Returns whether the wizard may close.
bool TForm2::settingsWrittenOrGivenUp() {
    try {
        writeSettings();
        return true;
    } catch (const PlatformError&) {
        if (!settingsWriteFailed_) {
            settingsWriteFailed_ = true;
            throw;
        }
    }
    return MessageDlg(application_.dialogs(), "Settings could not be saved. Exit without saving them?",
                      QuestionButtons::YesNo) == ModalResult::Yes;
}

} // namespace velmora
