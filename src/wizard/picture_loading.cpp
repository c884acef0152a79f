#include "wizard/stepform.h"

#include "app/main_form.h"
#include "platform/dialogs/message_dialogs.h"
#include "platform/system/file_system.h"

namespace velmora {
namespace {

// The blank canvas's size, which fitting takes for granted: pictures up to this size are
// centred without a question, larger ones are stretched into exactly this rectangle.
constexpr int kCanvasWidth = 800;
constexpr int kCanvasHeight = 600;

// Half the free space, the remainder dropped; no offset when the picture fills the side.
int centringOffset(int canvasSide, int pictureSide) {
    return pictureSide < canvasSide ? (canvasSide - pictureSide) / 2 : 0;
}

void loadAs24Bit(Image& slot, const std::string& fileName) {
    slot.picture().loadFromFile(fileName);
    slot.picture().setBitmapPixelFormat(PixelFormat::pf24bit);
}

} // namespace

void TForm2::loadStockPictures() {
    const std::string blankCanvas = joinPath(paths_.dataFolder, "empty_pic.bmp");
    loadAs24Bit(*Form1->mainpic, blankCanvas);
    loadAs24Bit(*Form1->empty, blankCanvas);
    loadAs24Bit(*Form1->mspic, joinPath(paths_.dataFolder, "msfs2002_logo.bmp"));
    loadAs24Bit(*Form1->mslogo, joinPath(paths_.dataFolder, "ms_logo.bmp"));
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
    if (pictureAdjustment_) pictureAdjustment_(fitted.picture());

    const int width = fitted.picture().width();
    const int height = fitted.picture().height();
    if (height <= kCanvasHeight && width <= kCanvasWidth) {
        canvas.Canvas().Draw(centringOffset(canvas.picture().width(), width),
                             centringOffset(canvas.picture().height(), height), fitted.picture().bitmap());
    } else if (MessageDlg(application_.dialogs(), "Picture size > 800x600 ! Do you want to stretch it?") ==
               ModalResult::Yes) {
        canvas.Canvas().StretchDraw({0, 0, kCanvasWidth, kCanvasHeight}, fitted.picture().bitmap());
    }
    fitted.setPicture(canvas.picture());
    Form1->ablage->setPicture(canvas.picture());
}

void TForm2::Edit1Change(Control&) {
    if (Edit1->text() != ".bmp") Button2->setEnabled(true);
}

} // namespace velmora
