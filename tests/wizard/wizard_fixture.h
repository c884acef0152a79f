#pragma once

#include "about/about.h"
#include "app/main_form.h"
#include "platform/application/application.h"
#include "support/headless_application.h"
#include "support/scripted_dialog_host.h"
#include "support/temporary_folder.h"
#include "support/test_pictures.h"
#include "wizard/stepform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace velmora::testing {

inline constexpr Rgb kBlankColour{10, 20, 30};
inline constexpr Rgb kLogoBackground{255, 0, 255};
inline constexpr Rgb kLogoInk{255, 255, 255};
inline constexpr Rgb kMsLogoBackground{0, 255, 255};
inline constexpr Rgb kMsLogoInk{200, 100, 0};

// The simulator logo of the tests: 20 x 10, its background keyed out, white ink from (2, 2) to
// (17, 7) with one background-coloured pixel inside it at (10, 5).
inline Bitmap testSimulatorLogo() {
    Bitmap logo = solidBitmap(20, 10, kLogoBackground);
    for (int y = 2; y <= 7; ++y)
        for (int x = 2; x <= 17; ++x) setPixel(logo, x, y, kLogoInk);
    setPixel(logo, 10, 5, kLogoBackground);
    return logo;
}

// The publisher logo of the tests: 12 x 4, ink from (1, 1) to (10, 2).
inline Bitmap testPublisherLogo() {
    Bitmap logo = solidBitmap(12, 4, kMsLogoBackground);
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 10; ++x) setPixel(logo, x, y, kMsLogoInk);
    return logo;
}

// The three windows of the program without a display: a scripted dialog host answers the
// dialogs, stock pictures made in code lie in a temporary data folder, and the settings file
// in a temporary configuration folder.
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dataFolder());
        writeBmpFile(dataFolder() + "/empty_pic.bmp", solidBitmap(800, 600, kBlankColour));
        writeBmpFile(dataFolder() + "/msfs2002_logo.bmp", testSimulatorLogo());
        writeBmpFile(dataFolder() + "/ms_logo.bmp", testPublisherLogo());
        userPicture = folder.file("user.bmp");
        writeBmpFile(userPicture, patternBitmap(640, 480));
    }

    void TearDown() override { application.reset(); }

    // Creates the windows as the program does; the wizard is not shown yet.
    void createWindows() {
        CurrentStep = 0; // as in a fresh run of the program
        application = std::make_unique<Application>("Velmora", dialogs, desktop, loop);
        application->CreateForm(Form1);
        application->CreateForm(Form2);
        application->CreateForm(Form3);
        Form2->setPaths({dataFolder(), settingsFile(), picturesFolder(), noSimulatorFolder});
    }

    // Starts the program: the main window shows and its activation shows the wizard.
    void start() {
        createWindows();
        application->Run();
    }

    // Starts the program and loads the user's picture on page 0.
    void startWithPicture() {
        start();
        load(userPicture);
    }

    void load(const std::string& fileName) {
        dialogs.queueOpen(fileName);
        application->dispatch([] { Form2->Button7->userClick(); });
    }
    void next() {
        application->dispatch([] { Form2->Button2->userClick(); });
    }
    void back() {
        application->dispatch([] { Form2->Button6->userClick(); });
    }
    void closeWizard() {
        application->dispatch([] { Form2->Button1->userClick(); });
    }

    [[nodiscard]] std::string dataFolder() const { return folder.file("VMR-data"); }
    [[nodiscard]] std::string settingsFile() const { return folder.file("config/velmora/KTLW-VMR.cfg"); }
    [[nodiscard]] std::string picturesFolder() const { return folder.file("Pictures"); }

    [[nodiscard]] static Rgb canvasPixel(int x, int y) {
        return Form1->mainpic->picture().bitmapIfAny()->colourAt(x, y);
    }
    [[nodiscard]] static const Bitmap& slotBitmap(const Image& slot) { return *slot.picture().bitmapIfAny(); }

    TemporaryFolder folder;
    ScriptedDialogHost dialogs;
    FixedDesktop desktop{1024, 768};
    HeadlessEventLoop loop;
    std::unique_ptr<Application> application;
    std::string userPicture;
};

} // namespace velmora::testing
