#include "platform/ini/text_encoding.h"
#include "support/case_names.h"
#include "wizard/wizard_fixture.h"

namespace velmora::testing {
namespace {

using velmora::testing::PrintTo;

class WizardSettingsTest : public WizardTest {
protected:
    void storeSettings(const std::string& lines) {
        std::filesystem::create_directories(std::filesystem::path(settingsFile()).parent_path());
        writeFileBytes(settingsFile(), "[settings]\r\n" + lines);
    }

    // Puts a file where the settings folder belongs, so that writing the settings fails; returns
    // that file's name.
    [[nodiscard]] std::string blockTheSettingsFolder() {
        const std::string configFolder = std::filesystem::path(settingsFile()).parent_path().string();
        std::filesystem::create_directories(std::filesystem::path(configFolder).parent_path());
        writeFileBytes(configFolder, "a file where the folder should be");
        return configFolder;
    }
};

TEST_F(WizardSettingsTest, FirstRunStartsAtTheDefaultsAndWritesTheSixKeysAndTheOversizeChoice) {
    start();
    EXPECT_EQ(Form2->OpenDialog1.initialDir(), "");
    EXPECT_EQ(Form2->ScrollBar1->position(), 30);
    EXPECT_EQ(Form2->xfs->value(), 92);
    EXPECT_EQ(Form2->yfs->value(), 141);
    EXPECT_EQ(Form2->yms->value(), 590);
    EXPECT_TRUE(Form2->oversizeAsk->checked());
    closeWizard();
    EXPECT_EQ(readFileBytes(settingsFile()),
              "[settings]\r\nloaddir=\r\nsavedir=\r\ntransparency=30\r\nxfs=92\r\n"
              "yfs=141\r\nyms=590\r\noversize=ask\r\n");
}

// Entering page 1 once moved the logo one pixel on each entry, and every run stored the moved
// place: X now stays where it is over any number of passes and runs.
TEST_F(WizardSettingsTest, PassesThroughPageOneAndRunsLeaveXWhereItWas) {
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        start();
        load(userPicture);
        for (int pass = 0; pass < 3; ++pass) {
            next();
            back();
        }
        closeWizard();
        EXPECT_EQ(readFileBytes(settingsFile()),
                  "[settings]\r\nloaddir=" + userPicture +
                      "\r\nsavedir=\r\ntransparency=30\r\nxfs=92\r\nyfs=141\r\nyms=590\r\noversize=ask\r\n");
        application.reset();
    }
    start();
    EXPECT_EQ(Form2->xfs->value(), 92);
    EXPECT_EQ(Form2->OpenDialog1.initialDir(), userPicture);
}

struct OversizeCase {
    const char* stored;
    const char* checked;
    const char* written;
};

class StoredOversizeTest : public WizardSettingsTest, public ::testing::WithParamInterface<OversizeCase> {};

TEST_P(StoredOversizeTest, ChoiceIsReadIntoItsButtonAndWrittenBack) {
    const OversizeCase& c = GetParam();
    storeSettings(std::string("oversize=") + c.stored + "\r\n");
    start();
    EXPECT_TRUE(Form2->descendant<RadioButton>(c.checked).checked());
    closeWizard();
    EXPECT_NE(readFileBytes(settingsFile()).find(std::string("\r\noversize=") + c.written + "\r\n"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Words, StoredOversizeTest,
    ::testing::Values(OversizeCase{"ask", "oversizeAsk", "ask"}, OversizeCase{"fill", "oversizeFill", "fill"},
                      OversizeCase{"fit", "oversizeFit", "fit"},
                      OversizeCase{"stretch", "oversizeAsk", "ask"}, OversizeCase{"", "oversizeAsk", "ask"}),
    [](const auto& info) { return caseNameFor(std::string("oversize_") + info.param.stored); });

struct StoredValueCase {
    const char* line;
    int transparency;
    int xfs;
    int yfs;
    int yms;
};

class StoredValueTest : public WizardSettingsTest, public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P(StoredValueTest, ControlsBringStoredValuesIntoTheirRanges) {
    const StoredValueCase& c = GetParam();
    storeSettings(std::string(c.line) + "\r\n");
    start();
    EXPECT_EQ(Form2->ScrollBar1->position(), c.transparency);
    EXPECT_EQ(Form2->xfs->value(), c.xfs);
    EXPECT_EQ(Form2->yfs->value(), c.yfs);
    EXPECT_EQ(Form2->yms->value(), c.yms);
    EXPECT_TRUE(dialogs.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Values, StoredValueTest,
                         ::testing::Values(StoredValueCase{"transparency=150", 100, 92, 141, 590},
                                           StoredValueCase{"transparency=-5", 0, 92, 141, 590},
                                           StoredValueCase{"xfs=abc", 30, 92, 141, 590},
                                           StoredValueCase{"xfs=12x", 30, 92, 141, 590},
                                           StoredValueCase{"xfs=", 30, 92, 141, 590},
                                           StoredValueCase{"xfs=$40", 30, 64, 141, 590},
                                           StoredValueCase{"xfs=0x40", 30, 64, 141, 590},
                                           StoredValueCase{"XFS = x40 ", 30, 64, 141, 590},
                                           StoredValueCase{"xfs=500", 30, 189, 141, 590},
                                           StoredValueCase{"yfs=20", 30, 92, 136, 590},
                                           StoredValueCase{"yms=700", 30, 92, 141, 590},
                                           StoredValueCase{"yms=10", 30, 92, 141, 28}),
                         [](const auto& info) { return caseNameFor(info.param.line); });

TEST_F(WizardSettingsTest, TrailingBackslashOfAStoredFolderIsDroppedBothWays) {
    storeSettings("loaddir=C:\\pics\\\r\nsavedir=C:\\\r\n");
    start();
    EXPECT_EQ(Form2->OpenDialog1.initialDir(), "C:\\pics");
    EXPECT_EQ(Form2->SaveDialog1.initialDir(), "C:\\");
    closeWizard();
    EXPECT_NE(readFileBytes(settingsFile()).find("loaddir=C:\\pics\r\nsavedir=C:\\\r\n"), std::string::npos);
}

TEST_F(WizardSettingsTest, EmptySpinEditIsWrittenAsItsMinimum) {
    start();
    // With the scroll bar already at its end the cleared text stays empty.
    Form2->ScrollBar3->setPosition(136);
    Form2->yfs->setText("");
    closeWizard();
    EXPECT_NE(readFileBytes(settingsFile()).find("\r\nyfs=1\r\n"), std::string::npos);
}

TEST_F(WizardSettingsTest, OtherLinesOfAnExistingFileStay) {
    storeSettings("; kept\r\nxfs=100\r\nextra=1\r\n[other]\r\nxfs=5\r\n");
    start();
    closeWizard();
    EXPECT_EQ(readFileBytes(settingsFile()),
              "[settings]\r\n; kept\r\nxfs=100\r\nextra=1\r\nloaddir=\r\nsavedir=\r\n"
              "transparency=30\r\nyfs=141\r\nyms=590\r\noversize=ask\r\n[other]\r\nxfs=5\r\n");
}

TEST_F(WizardSettingsTest, UnwritableSettingsKeepTheWizardOpenUntilTheyCanBeWritten) {
    const std::string configFolder = blockTheSettingsFolder();
    start();
    closeWizard();
    ASSERT_EQ(dialogs.errors().size(), 1U);
    EXPECT_EQ(dialogs.errors()[0].text, "Unable to write to KTLW-VMR.cfg.");
    EXPECT_TRUE(Form2->visible());
    EXPECT_TRUE(Form2->modal());
    EXPECT_EQ(Form2->modalResult(), ModalResult::None);
    EXPECT_FALSE(application->Terminated());

    std::filesystem::remove(configFolder);
    closeWizard();
    EXPECT_TRUE(application->Terminated());
    EXPECT_TRUE(std::filesystem::exists(settingsFile()));
}

TEST_F(WizardSettingsTest, UnwritableSettingsAskAtTheSecondFailureWhetherToExitWithoutThem) {
    const std::string configFolder = blockTheSettingsFolder();
    start();
    closeWizard();
    ASSERT_EQ(dialogs.errors().size(), 1U);
    EXPECT_TRUE(dialogs.questions().empty());

    dialogs.queueAnswer(ModalResult::No);
    closeWizard();
    ASSERT_EQ(dialogs.questions().size(), 1U);
    EXPECT_EQ(dialogs.questions()[0].caption, "Confirm");
    EXPECT_EQ(dialogs.questions()[0].text, "Settings could not be saved. Exit without saving them?");
    EXPECT_EQ(dialogs.questions()[0].buttons, QuestionButtons::YesNo);
    EXPECT_EQ(dialogs.errors().size(), 1U) << "the question stands in for a second error box";
    EXPECT_TRUE(Form2->visible());
    EXPECT_TRUE(Form2->modal());
    EXPECT_EQ(Form2->modalResult(), ModalResult::None);
    EXPECT_FALSE(application->Terminated());

    dialogs.queueAnswer(ModalResult::Yes);
    closeWizard();
    EXPECT_EQ(dialogs.questions().size(), 2U);
    EXPECT_EQ(dialogs.errors().size(), 1U);
    EXPECT_FALSE(Form2->visible());
    EXPECT_TRUE(application->Terminated());
    EXPECT_EQ(readFileBytes(configFolder), "a file where the folder should be");
}

// An editor saved the settings in Unicode: the wizard starts from them, and its close writes them
// back in the same encoding, one section, not a second one after the user's.
TEST_F(WizardSettingsTest, SettingsSavedInUnicodeAreReadAndKeptInTheirEncoding) {
    for (const TextEncoding encoding :
         {TextEncoding::Utf8WithMark, TextEncoding::Utf16LittleEndian, TextEncoding::Utf16BigEndian}) {
        std::filesystem::create_directories(std::filesystem::path(settingsFile()).parent_path());
        const std::vector<std::uint8_t> stored = encodeText("[settings]\r\nxfs=100\r\nyms=500\r\n", encoding);
        writeFileBytes(settingsFile(), std::string(stored.begin(), stored.end()));
        start();
        EXPECT_EQ(Form2->xfs->value(), 100);
        EXPECT_EQ(Form2->yms->value(), 500);
        closeWizard();
        const std::string file = readFileBytes(settingsFile());
        const DecodedText written = decodeText(std::vector<std::uint8_t>(file.begin(), file.end()));
        EXPECT_EQ(written.encoding, encoding);
        EXPECT_EQ(written.text,
                  "[settings]\r\nxfs=100\r\nyms=500\r\nloaddir=\r\nsavedir=\r\ntransparency=30\r\nyfs=141\r\n"
                  "oversize=ask\r\n");
    }
}

} // namespace
} // namespace velmora::testing
