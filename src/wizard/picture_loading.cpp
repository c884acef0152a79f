#include "wizard/stepform.h"

#include "app/main_form.h"
#include "platform/dialogs/message_dialogs.h"
#include "splash/canvas_fitting.h"
#include "splash/stock_pictures.h"
#include "wizard/slot_drawing.h"

namespace velmora {
namespace {

void loadAs24Bit(Image& slot, const std::string& fileName) {
    slot.picture().loadFromFile(fileName);
    slot.picture().setBitmapPixelFormat(PixelFormat::pf24bit);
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
    Image& canvas = *Form1->mainpic;
    Image& fitted = *Form1->loadpic;
    canvas.setPicture(Form1->empty->picture());
    canvas.picture().setBitmapPixelFormat(PixelFormat::pf24bit);
    if (!OpenDialog1.Execute()) return;

    Edit1->setText(OpenDialog1.fileName());
    OpenDialog1.setInitialDir(OpenDialog1.fileName());
    // "Next >" comes on before the picture is read, so it is on even when reading fails.
    if (!Edit1->text().empty()) Button2->setEnabled(true);
    loadAs24Bit(fitted, Edit1->text());

    const Bitmap& picture = fitted.picture().bitmap();
    if (splash::fitsOnCanvas(picture)) {
        drawOnSlot(canvas, picture, [&](Bitmap& onto) { splash::centreOnCanvas(onto, picture); });
    } else if (MessageDlg(application_.dialogs(), "Picture size > 800x600 ! Do you want to stretch it?") ==
               ModalResult::Yes) {
        drawOnSlot(canvas, picture, [&](Bitmap& onto) { splash::stretchOntoCanvas(onto, picture); });
    }
    fitted.setPicture(canvas.picture());
    Form1->ablage->setPicture(canvas.picture());
}

void TForm2::Edit1Change(Control&) {
    if (Edit1->text() != ".bmp") Button2->setEnabled(true);
}

} // namespace velmora
