#pragma once

#include "platform/application/application.h"
#include "platform/application/desktop.h"
#include "platform/controls/form.h"
#include "platform/controls/layout_loader.h"
#include "qt/qt_event_loop.h"
#include "support/headless_application.h"
#include "support/scripted_dialog_host.h"

#include <gtest/gtest.h>

#include <string_view>

namespace velmora::testing {

// A form built from layout text that the test gives; its class in the text is TTestForm.
class LayoutForm : public Form {
public:
    explicit LayoutForm(std::string_view layout, const HandlerTable& handlers = {}) : Form("TTestForm") {
        loadLayoutText(*this, layout, "test layout", handlers);
    }
};

// An application with the real loops on a 1024 x 768 desktop; its boxes are scripted, so an
// error a handler lets escape is recorded instead of shown.
class QtFixture : public ::testing::Test {
protected:
    ScriptedDialogHost dialogs;
    FixedDesktop desktop{1024, 768};
    QtEventLoop loop;
    Application application{"Velmora", dialogs, desktop, loop};
};

} // namespace velmora::testing
