#include "wizard/stepform.h"

#include "app/main_form.h"
#include "platform/dialogs/message_dialogs.h"
#include "platform/system/pictures_folder.h"
#include "splash/stock_pictures.h"
#include "wizard/slot_drawing.h"

#include <optional>
#include <utility>

namespace velmora {
namespace {

// A picture that a fill or a fit will shrink is read for it: a large JPEG is then decoded at a
// fraction of its size, exactly as the command line decodes it.
void loadAs24Bit(Image& slot, const std::string& fileName,
                 std::optional<splash::Oversize> oversize = std::nullopt) {
    if (const std::optional<ShrinkTarget> target =
            oversize ? splash::shrinkTargetFor(*oversize) : std::nullopt)
        slot.picture().loadFromFile(fileName, *target);
    else
        slot.picture().loadFromFile(fileName);
    slot.picture().setBitmapPixelFormat(PixelFormat::pf24bit);
}

// Whether the file holds a picture larger than the canvas, as its header tells: a picture shrunk
// while it was read may have come out small enough to fit.
bool holdsOversizedPicture(const std::string& fileName, const Bitmap& read) {
    if (!splash::fitsOnCanvas(read)) return true;
    const std::optional<PictureSize> size = readPictureFileSize(fileName);
    return size && (size->width > splash::kCanvasWidth || size->height > splash::kCanvasHeight);
}

} // namespace

// The blank canvas goes into the canvas and into the slot each load starts from; a file that
// cannot be read stops here, leaving the slots after it as they were.
void TForm2::loadStockPictures() {
    const std::string blankCanvas = joinPath(paths_.dataFolder, std::string(splash::kBlankCanvasFile));
    loadAs24Bit(*Form1->mainpic, blankCanvas);
    loadAs24Bit(*Form1->empty, blankCanvas);
    loadAs24Bit(*Form1->mspic, joinPath(paths_.dataFolder, std::string(splash::kSimulatorLogoFile)));
    loadAs24Bit(*Form1->mslogo, joinPath(paths_.dataFolder, std::string(splash::kPublisherLogoFile)));
}

void TForm2::Button7Click(Control&) {
    showBlankCanvas();
    OpenDialog1.setStartFolder(paths_.picturesFolder.empty() ? picturesFolder().value_or("")
                                                             : paths_.picturesFolder);
    if (!OpenDialog1.Execute()) return;
    loadChosenPicture(OpenDialog1.fileName());
}

void TForm2::showBlankCanvas() {
    Image& canvas = *Form1->mainpic;
    canvas.setPicture(Form1->empty->picture());
    canvas.picture().setBitmapPixelFormat(PixelFormat::pf24bit);
}

// What follows a choice in the open dialog, on the blank canvas: the name shown and
// remembered, "Next >" on, the picture read and fitted, and the fitted canvas kept as the
// fitted picture and as the snapshot.
void TForm2::loadChosenPicture(const std::string& fileName) {
    Image& canvas = *Form1->mainpic;
    Image& fitted = *Form1->loadpic;
    Edit1->setText(fileName);
    OpenDialog1.setInitialDir(fileName);
    // "Next >" comes on before the picture is read, so it is on even when reading fails.
    if (!Edit1->text().empty()) Button2->setEnabled(true);
    oversizedPicture_.reset();
    const std::optional<splash::Oversize> chosen = oversize();
    loadAs24Bit(fitted, Edit1->text(), chosen);

    const Bitmap& picture = fitted.picture().bitmap();
    const bool oversized = holdsOversizedPicture(Edit1->text(), picture);
    if (chosen) {
        drawOnSlot(canvas, picture, [&](Bitmap& onto) { splash::fitOntoCanvas(onto, picture, *chosen); });
    } else if (!oversized) {
        drawOnSlot(canvas, picture, [&](Bitmap& onto) { splash::centreOnCanvas(onto, picture); });
    } else if (MessageDlg(application_.dialogs(), "Picture size > 800x600 ! Do you want to stretch it?") ==
               ModalResult::Yes) {
        drawOnSlot(canvas, picture, [&](Bitmap& onto) { splash::stretchOntoCanvas(onto, picture); });
    }
    if (oversized) oversizedPicture_ = Edit1->text();
    fitted.setPicture(canvas.picture());
    Form1->ablage->setPicture(canvas.picture());
}

// Fill and fit say what to do without asking; nothing means the question.
std::optional<splash::Oversize> TForm2::oversize() const {
    if (oversizeFill->checked()) return splash::Oversize::Fill;
    if (oversizeFit->checked()) return splash::Oversize::Fit;
    return std::nullopt;
}

// A picture larger than the canvas is fitted anew at once, so the canvas shows what the new
// choice makes of it; one that fits is centred whatever the choice, and stays as it is.
void TForm2::OversizeClick(Control&) {
    if (!oversizedPicture_ || CurrentStep != 0) return;
    showBlankCanvas();
    loadChosenPicture(*oversizedPicture_);
}

// The user can drop a picture on any page: as if they had gone back to page 0 and chosen it
// there, the logos, the mix and the note are made anew from the new picture.
void TForm2::loadDroppedPicture(const std::string& fileName) {
    while (CurrentStep > 0) Button6Click(*Button6);
    showBlankCanvas();
    OpenDialog1.setFileName(fileName);
    loadChosenPicture(fileName);
}

void TForm2::FormDropFiles(Control&) { loadDroppedPicture(droppedFiles().front()); }

void TForm2::Edit1Change(Control&) {
    if (Edit1->text() != ".bmp") Button2->setEnabled(true);
}

} // namespace velmora
