#pragma once

#include "platform/application/application.h"
#include "platform/controls/button.h"
#include "platform/controls/check_box.h"
#include "platform/controls/edit.h"
#include "platform/controls/form.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/controls/radio_button.h"
#include "platform/controls/scroll_bar.h"
#include "platform/controls/spin_edit.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture.h"
#include "platform/system/file_system.h"
#include "platform/system/simulator_folder.h"
#include "platform/system/stock_picture_folder.h"
#include "splash/canvas_fitting.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Where the wizard finds its stock pictures and keeps its settings.
struct WizardPaths {
    // The stock pictures' folder: ./VMR-data, else the one beside the program or installed with
    // it (stock_picture_folder.h); messages show the paths built from it as they are.
    std::string dataFolder = stockPictureFolder();
    // The settings file; "" means the user's configuration folder.
    std::string settingsFile;
    // Where the open dialog starts while it remembers no file; "" means the user's pictures
    // folder.
    std::string picturesFolder;
    // Finds the simulator's folder, the first save's starting place.
    SimulatorFolderSearch::Finder findSimulatorFolder = [] { return velmora::findSimulatorFolder(); };
};

// The wizard: four pages that load a picture, place the logos, set the opacity and the note,
// and save the splash screen.
class TForm2 : public Form {
public:
    explicit TForm2(Application& application);

    // The common row and the four pages.
    Panel* loadpic;   // page 0
    Panel* logopos;   // page 1
    Panel* signs;     // page 2
    Panel* savepanel; // page 3
    Button* Button1;  // "Exit" / "Cancel"
    Button* Button2;  // "Next >"
    Button* Button5;  // "?"
    Button* Button6;  // "< Back"

    // Page 0: loading the picture, and what becomes of one larger than the canvas: the
    // question (whose "Yes" stretches it), fill or fit.
    Edit* Edit1;
    Button* Button7;
    RadioButton* oversizeAsk;
    RadioButton* oversizeFill;
    RadioButton* oversizeFit;

    // Page 1: logo positions, each a scroll bar paired with a spin edit.
    ScrollBar* ScrollBar2;
    SpinEdit* xfs;
    ScrollBar* ScrollBar3;
    SpinEdit* yfs;
    ScrollBar* ScrollBar4;
    SpinEdit* yms;

    // Page 2: opacity and the copyright note.
    ScrollBar* ScrollBar1;
    Label* Label4;
    Button* Button3;
    CheckBox* CheckBox1;

    // Page 3: saving.
    Button* Button4;
    Label* simfolder; // the simulator's folder found, or that none was

    OpenPictureDialog OpenDialog1;
    SavePictureDialog SaveDialog1;

    void setPaths(WizardPaths paths) { paths_ = std::move(paths); }
    [[nodiscard]] const WizardPaths& paths() const { return paths_; }

    // A picture to load as the wizard first shows (the program's first argument), as if it had
    // been chosen in the open dialog.
    void setStartPicture(std::string fileName) { startPicture_ = std::move(fileName); }

    void FormShow(Control& sender);
    void FormClose(Control& sender, CloseAction& action);
    void Button1Click(Control& sender);
    void Button2Click(Control& sender);
    void Button5Click(Control& sender);
    void Button6Click(Control& sender);

    void Button7Click(Control& sender);
    void Edit1Change(Control& sender);
    void OversizeClick(Control& sender);
    // A file dropped on the wizard: back to page 0, then loaded as if chosen in the open dialog.
    void FormDropFiles(Control& sender);

    void xfsChange(Control& sender);
    void yfsChange(Control& sender);
    void ymsChange(Control& sender);
    void ScrollBar2Change(Control& sender);
    void ScrollBar3Change(Control& sender);
    void ScrollBar4Change(Control& sender);

    void ScrollBar1Change(Control& sender);
    void Button3Click(Control& sender);

    void Button4Click(Control& sender);

private:
    void readSettings();
    void setOversizeChoice(std::string_view word);
    [[nodiscard]] std::string_view oversizeChoice() const;
    void writeSettings();
    [[nodiscard]] bool settingsWrittenOrGivenUp();
    void loadStockPictures();
    void placeAtDesktopCorner();
    void showBlankCanvas();
    void loadChosenPicture(const std::string& fileName);
    void loadDroppedPicture(const std::string& fileName);
    [[nodiscard]] std::optional<splash::Oversize> oversize() const;
    void drawLogosOnto(Image& slot);
    void redrawLogos();
    void stampCopyrightNote();
    [[nodiscard]] std::string settingsFile() const;
    void startSimulatorFolderSearch();
    void showSimulatorFolder();
    void startSaveDialogInSimulatorFolder();
    [[nodiscard]] bool saveCanvas(const std::string& fileName);

    Application& application_;
    WizardPaths paths_;
    bool settingsWriteFailed_ = false;
    std::string startPicture_;
    // The file of the fitted picture while it is larger than the canvas, so a change of the
    // oversize choice fits it anew.
    std::optional<std::string> oversizedPicture_;
    std::optional<SimulatorFolderSearch> simulatorFolderSearch_;
};

extern TForm2* Form2;

// The page shown: 0 to 3.
extern std::int32_t CurrentStep;

// Mixes the fitted picture and the snapshot into the target by the wizard's opacity.
void BlendPictures(Bitmap& fitted, Bitmap& snapshot, Bitmap& target);

// The saved file's name: ".bmp" is added unless the name's last four characters are exactly
// ".bmp" (so "sunset.BMP" becomes "sunset.BMP.bmp").
[[nodiscard]] std::string splashScreenFileName(const std::string& chosenName);

} // namespace velmora
