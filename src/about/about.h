#pragma once

#include "platform/application/application.h"
#include "platform/controls/button.h"
#include "platform/controls/form.h"
#include "platform/controls/image.h"
#include "platform/controls/memo.h"

namespace velmora {

// The information box: which tool this is, its version and its maker.
class TForm3 : public Form {
public:
    explicit TForm3(Application& application);

    Image* Image1;
    Memo* Memo1;
    Button* Button1;

    void Button1Click(Control& sender);
};

extern TForm3* Form3;

} // namespace velmora
