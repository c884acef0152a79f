#include "wizard/stepform.h"

#include "app/main_form.h"
#include "wizard/blend_arithmetic.h"

#include <string>

namespace velmora {
namespace {

// The strip goes into the bottom-left corner of the 800 x 600 canvas.
constexpr int kCanvasHeight = 600;

} // namespace

void TForm2::ScrollBar1Change(Control&) {
    Label4->setCaption(std::to_string(100 - ScrollBar1->position()) + " %");
}

void BlendPictures(Bitmap& fitted, Bitmap& snapshot, Bitmap& target) {
    mixPictures(fitted, snapshot, target, Form2->ScrollBar1->position());
}

void TForm2::Button3Click(Control&) {
    Picture& canvas = Form1->mainpic->picture();
    Picture& snapshot = Form1->ablage->picture();
    Picture& fitted = Form1->loadpic->picture();
    // After a save the canvas, and a snapshot taken from it, hold 15 bits per pixel; the mix
    // works on 24-bit rows only, so every picture is brought back to 24 bits first.
    for (Picture* picture : {&canvas, &snapshot, &fitted}) picture->setBitmapPixelFormat(PixelFormat::pf24bit);
    BlendPictures(fitted.bitmap(), snapshot.bitmap(), canvas.bitmap());
    Form1->mainpic->Refresh();
}

void TForm2::stampCopyrightNote() {
    Picture& strip = Form1->ktlwpic->picture();
    Form1->mainpic->Canvas().Draw(0, kCanvasHeight - strip.height(), strip.bitmap());
}

} // namespace velmora
