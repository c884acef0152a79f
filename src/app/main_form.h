#pragma once

#include "platform/application/application.h"
#include "platform/controls/form.h"
#include "platform/controls/gradient.h"
#include "platform/controls/image.h"

namespace velmora {

// The main window: the canvas centred over the gradient, and the hidden picture slots that
// every other window works on.
class TForm1 : public Form {
public:
    explicit TForm1(Application& application);

    Gradient* SRGradient1;
    Image* mainpic; // the canvas, the one slot on screen
    Image* empty;   // the blank canvas each load starts from
    Image* loadpic; // the fitted picture, without logos
    Image* ablage;  // the snapshot with the logos at full strength
    Image* mspic;   // the simulator logo
    Image* mslogo;  // the publisher logo
    Image* ktlwpic; // the copyright-note strip

    void FormCreate(Control& sender);
    void FormActivate(Control& sender);
};

extern TForm1* Form1;

} // namespace velmora
