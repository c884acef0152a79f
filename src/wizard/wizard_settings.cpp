#include "wizard/stepform.h"

#include "platform/dialogs/message_dialogs.h"
#include "platform/ini/ini_file.h"
#include "platform/platform_error.h"
#include "platform/system/settings_location.h"
#include "splash/logo_positions.h"

#include <string>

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

// Every key is written at every close, changed or not, in one rewrite of the file, so that two
// wizards closing at once leave one's values or the other's, never a mix. The spin edits'
// values are written as they read, not brought into range first. One line per key.
void TForm2::writeSettings() {
    const IniFile::Entry settings[] = {
        {"loaddir", OpenDialog1.initialDir()},
        {"savedir", SaveDialog1.initialDir()},
        {"transparency", std::to_string(ScrollBar1->position())},
        {"xfs", std::to_string(xfs->value())},
        {"yfs", std::to_string(yfs->value())},
        {"yms", std::to_string(yms->value())},
        {"oversize", std::string(oversizeChoice())},
    };
    IniFile(settingsFile(), std::string(kSettingsFileName)).WriteEntries(kSection, settings);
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
