#include "wizard/stepform.h"

#include "app/main_form.h"
#include "splash/opacity_mix.h"
#include "splash/splash_steps.h"
#include "wizard/slot_drawing.h"

#include <string>

namespace velmora {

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
    for (Picture* picture : {&canvas, &snapshot, &fitted})
        picture->setBitmapPixelFormat(PixelFormat::pf24bit);
    BlendPictures(fitted.bitmap(), snapshot.bitmap(), canvas.bitmap());
    Form1->mainpic->Refresh();
}

void TForm2::stampCopyrightNote() {
    const Bitmap& strip = Form1->ktlwpic->picture().bitmap();
    drawOnSlot(*Form1->mainpic, strip, [&](Bitmap& onto) { splash::stampCopyrightNote(onto, strip); });
}

} // namespace velmora
