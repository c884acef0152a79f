#include "app/main_form.h"

#include "platform/controls/layout_loader.h"
#include "wizard/stepform.h"

namespace velmora {

TForm1* Form1 = nullptr;

TForm1::TForm1(Application&) : Form("TForm1") {
    HandlerTable handlers;
    handlers.add("FormCreate", [this](Control& sender) { FormCreate(sender); });
    handlers.add("FormActivate", [this](Control& sender) { FormActivate(sender); });
    loadLayout(*this, "TFORM1", handlers);

    SRGradient1 = &descendant<Gradient>("SRGradient1");
    mainpic = &descendant<Image>("mainpic");
    empty = &descendant<Image>("empty");
    loadpic = &descendant<Image>("loadpic");
    ablage = &descendant<Image>("ablage");
    mspic = &descendant<Image>("mspic");
    mslogo = &descendant<Image>("mslogo");
    ktlwpic = &descendant<Image>("ktlwpic");
}

void TForm1::FormCreate(Control&) { setDoubleBuffered(true); }

void TForm1::FormActivate(Control&) { Form2->ShowModal(); }

} // namespace velmora
