#include "wizard/stepform.h"

#include "about/about.h"
#include "app/main_form.h"
#include "platform/controls/layout_loader.h"

namespace velmora {

TForm2* Form2 = nullptr;
std::int32_t CurrentStep = 0;

namespace {

HandlerTable wizardHandlers(TForm2& form) {
    using Handler = void (TForm2::*)(Control&);
    const std::pair<const char*, Handler> handlers[] = {
        {"FormShow", &TForm2::FormShow},
        {"Button1Click", &TForm2::Button1Click},
        {"Button2Click", &TForm2::Button2Click},
        {"Button5Click", &TForm2::Button5Click},
        {"Button6Click", &TForm2::Button6Click},
        {"Button7Click", &TForm2::Button7Click},
        {"Edit1Change", &TForm2::Edit1Change},
        {"xfsChange", &TForm2::xfsChange},
        {"yfsChange", &TForm2::yfsChange},
        {"ymsChange", &TForm2::ymsChange},
        {"ScrollBar2Change", &TForm2::ScrollBar2Change},
        {"ScrollBar3Change", &TForm2::ScrollBar3Change},
        {"ScrollBar4Change", &TForm2::ScrollBar4Change},
        {"ScrollBar1Change", &TForm2::ScrollBar1Change},
        {"Button3Click", &TForm2::Button3Click},
        {"Button4Click", &TForm2::Button4Click},
    };
    HandlerTable table;
    for (const auto& entry : handlers) {
        const Handler handler = entry.second;
        table.add(entry.first, [&form, handler](Control& sender) { (form.*handler)(sender); });
    }
    table.addClose("FormClose",
                   [&form](Control& sender, CloseAction& action) { form.FormClose(sender, action); });
    return table;
}

} // namespace

TForm2::TForm2(Application& application)
    : Form("TForm2"), OpenDialog1(application.dialogs()), SaveDialog1(application.dialogs()),
      application_(application) {
    loadLayout(*this, "TFORM2", wizardHandlers(*this));

    loadpic = &descendant<Panel>("loadpic");
    logopos = &descendant<Panel>("logopos");
    signs = &descendant<Panel>("signs");
    savepanel = &descendant<Panel>("savepanel");
    Button1 = &descendant<Button>("Button1");
    Button2 = &descendant<Button>("Button2");
    Button5 = &descendant<Button>("Button5");
    Button6 = &descendant<Button>("Button6");
    Edit1 = &descendant<Edit>("Edit1");
    Button7 = &descendant<Button>("Button7");
    ScrollBar2 = &descendant<ScrollBar>("ScrollBar2");
    xfs = &descendant<SpinEdit>("xfs");
    ScrollBar3 = &descendant<ScrollBar>("ScrollBar3");
    yfs = &descendant<SpinEdit>("yfs");
    ScrollBar4 = &descendant<ScrollBar>("ScrollBar4");
    yms = &descendant<SpinEdit>("yms");
    ScrollBar1 = &descendant<ScrollBar>("ScrollBar1");
    Label4 = &descendant<Label>("Label4");
    Button3 = &descendant<Button>("Button3");
    CheckBox1 = &descendant<CheckBox>("CheckBox1");
    Button4 = &descendant<Button>("Button4");

    // Bitmaps stay the first entry, the one the dialog starts with; PNG and JPEG pictures load too.
    OpenDialog1.setFilter("Bitmaps (*.bmp)|*.bmp|All pictures "
                          "(*.bmp;*.png;*.jpg;*.jpeg;*.webp)|*.bmp;*.png;*.jpg;*.jpeg;*.webp");
    SaveDialog1.setFilter("Bitmaps (*.bmp)|*.bmp");
    OpenDialog1.setTitle("Load Picture:");
    SaveDialog1.setTitle("Save SplashScreen:");
}

void TForm2::FormShow(Control&) {
    readSettings();
    loadStockPictures();
    CurrentStep = 0;
    placeAtDesktopCorner();
}

void TForm2::FormClose(Control&, CloseAction& action) {
    if (!settingsWrittenOrGivenUp()) {
        action = CloseAction::None;
        return;
    }
    Form1->Close();
}

void TForm2::placeAtDesktopCorner() {
    place([this](Form&) {
        // The desktop's own offsets are not added: the corner is reckoned from (0, 0).
        setTop(application_.desktop().desktopHeight() - height() - 32);
        setLeft(application_.desktop().desktopWidth() - width());
    });
}

void TForm2::Button1Click(Control&) { Close(); }

void TForm2::Button2Click(Control&) {
    ++CurrentStep;
    if (CurrentStep == 1) {
        logopos->setVisible(true);
        loadpic->setVisible(false);
        Button6->setEnabled(true);
        // The nudge: each entry from page 0 moves the simulator logo one pixel to the right,
        // and it is this change that draws the logos onto the page.
        xfs->setValue(xfs->value() + 1);
    } else if (CurrentStep == 2) {
        signs->setVisible(true);
        logopos->setVisible(false);
        Button6->setEnabled(true);
        Form1->ablage->setPicture(Form1->mainpic->picture());
    } else if (CurrentStep == 3) {
        // Only the mix can fail here, and it runs before anything of the page switch: undoing
        // the counter keeps page, buttons and counter in agreement with page 2 still on show.
        try {
            Button3->Click();
        } catch (...) {
            --CurrentStep;
            throw;
        }
        signs->setVisible(false);
        loadpic->setVisible(false);
        savepanel->setVisible(true);
        Button1->setCaption("Exit");
        Button2->setEnabled(false);
        if (CheckBox1->checked()) stampCopyrightNote();
    }
}

void TForm2::Button6Click(Control&) {
    --CurrentStep;
    if (CurrentStep == 2) {
        loadpic->setVisible(false);
        savepanel->setVisible(false);
        signs->setVisible(true);
        Button1->setCaption("Cancel");
        Button2->setEnabled(true);
    } else if (CurrentStep == 1) {
        signs->setVisible(false);
        savepanel->setVisible(false);
        logopos->setVisible(true);
    } else if (CurrentStep == 0) {
        signs->setVisible(false);
        savepanel->setVisible(false);
        logopos->setVisible(false);
        loadpic->setVisible(true);
        Button6->setEnabled(false);
    }
}

void TForm2::Button5Click(Control&) { Form3->ShowModal(); }

} // namespace velmora
