#include "about/about.h"

#include "platform/controls/layout_loader.h"
#include "platform/program_version.h"

namespace velmora {

TForm3* Form3 = nullptr;

TForm3::TForm3(Application&) : Form("TForm3") {
    HandlerTable handlers;
    handlers.add("Button1Click", [this](Control& sender) { Button1Click(sender); });
    loadLayout(*this, "TFORM3", handlers);

    Image1 = &descendant<Image>("Image1");
    Memo1 = &descendant<Memo>("Memo1");
    Button1 = &descendant<Button>("Button1");
    Memo1->fillPlaceholder(kVersionPlaceholder, kProgramVersion);
}

void TForm3::Button1Click(Control&) { Close(); }

} // namespace velmora
