#include "wizard/stepform.h"

#include "platform/ini/ini_file.h"
#include "platform/system/settings_location.h"

namespace velmora {
namespace {

constexpr std::string_view kSection = "settings";

} // namespace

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
    xfs->setValue(settings.ReadInteger(kSection, "xfs", 91));
    yfs->setValue(settings.ReadInteger(kSection, "yfs", 141));
    yms->setValue(settings.ReadInteger(kSection, "yms", 590));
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
}

} // namespace velmora
