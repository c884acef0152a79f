#include "wizard/stepform.h"

#include "app/main_form.h"
#include "splash/splash_steps.h"
#include "wizard/slot_drawing.h"

namespace velmora {

// Each pair follows itself: a spin edit moves its scroll bar, a scroll bar sets its spin edit
// and redraws. Both directions act only on a real change, so the pair settles at once.

void TForm2::xfsChange(Control&) { ScrollBar2->setPosition(xfs->value()); }

void TForm2::yfsChange(Control&) { ScrollBar3->setPosition(yfs->value()); }

void TForm2::ymsChange(Control&) { ScrollBar4->setPosition(yms->value()); }

void TForm2::ScrollBar2Change(Control&) {
    xfs->setValue(ScrollBar2->position());
    redrawLogos();
}

void TForm2::ScrollBar3Change(Control&) {
    yfs->setValue(ScrollBar3->position());
    redrawLogos();
}

void TForm2::ScrollBar4Change(Control&) {
    yms->setValue(ScrollBar4->position());
    redrawLogos();
}

void TForm2::redrawLogos() { drawLogosOnto(*Form1->mainpic); }

// The slot starts again from the fitted picture, so earlier logos, the mix and the stamp go.
// Positions come from the spin edits as they read now, also where they lie outside the scroll
// bars' ranges.
void TForm2::drawLogosOnto(Image& slot) {
    slot.setPicture(Form1->loadpic->picture());
    const Bitmap& simulatorLogo = Form1->mspic->picture().bitmap();
    const Bitmap& publisherLogo = Form1->mslogo->picture().bitmap();
    const splash::LogoPositions at{xfs->value(), yfs->value(), yms->value()};
    drawOnSlot(slot, simulatorLogo,
               [&](Bitmap& onto) { splash::drawSimulatorLogo(onto, simulatorLogo, at); });
    drawOnSlot(slot, publisherLogo,
               [&](Bitmap& onto) { splash::drawPublisherLogo(onto, publisherLogo, at); });
}

} // namespace velmora
