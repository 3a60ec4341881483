// Images and sounds entering the dope sheet through the open-file dialogs and the program's
// importer, and pages from the scanner (SANE's test backend).
#include "tests/bitmap/scanner/SaneTestBackend.h"
#include "tests/dopesheet/DopeSheetCellEditSupport.h"
#include "tests/scene/SoundTestSupport.h"
#include "tests/support/TestFolder.h"

#include "dopesheet/DS_ImportCommands.h"
#include "dopesheet/DS_SoundCommands.h"

#include "bitmap/scanner/UT_SaneSourceManager.h"
#include "bitmap/scanner/UT_TWAIN.h"
#include "commands/DC_FileImporter.h"
#include "gui/GUT_FileDialogs.h"
#include "import/IM_GeneralFileImporter.h"
#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_SoundLevel.h"
#include "sound/dialogs/MMX_AudioSoundService.h"
#include "sound/MMX_CreateSoundDataIterator.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_QtString.h"

#include <QtCore/QStandardPaths>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <fstream>

// Replaces the two process-wide hooks that imports go through, the file importer and the file
// dialog. The dialog function records how it was called and returns the prepared list, so a test
// sets its answer beforehand and afterwards checks mode, start folder and filter.
class ImportScanTest : public DopeSheetCellEditTest {
protected:
    ImportScanTest() {
        // The previous importer has to be read before the next line overwrites it, or the
        // destructor could not put it back.
        previousImporter = DC_GetFileImporter();
        DC_InstallFileImporter(&IM_GeneralFileImporter::Instance());
        previousDialog = GUT_SetFileDialogFunction(
            [this](GUT_FileDialogMode mode, QWidget*, const QString&, const QString& start, const QString& filter) {
                modes.push_back(mode);
                starts.push_back(start);
                filters.push_back(filter);
                return chosen;
            });
    }
    // The installed dialog function captures this fixture, so it must be taken out before the
    // fixture is gone; a later dialog would otherwise call into a destroyed object.
    ~ImportScanTest() override {
        (void)GUT_SetFileDialogFunction(previousDialog);
        DC_InstallFileImporter(previousImporter);
    }

    AS_BitmapLevelObj* AddPhotoLevel() {
        auto level = AS_BitmapLevelObj::Create(u"Photo", scene->NewLevelId());
        // Kept before the move, since the scene owns the level from then on and the unique pointer
        // is left empty.
        AS_BitmapLevelObj* photo = level.get();
        (void)scene->AddLevel(std::move(level));
        return photo;
    }
    [[nodiscard]] QString WriteImage(const std::string& name) const {
        // Writing the file first gives a full path inside the test folder; the image is then saved
        // over it. The format is named explicitly, so the content is a PNG whatever the name says.
        const std::filesystem::path path = folder.WriteFile(name);
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return QString::fromStdString(path.string());
    }
    static UT_String Documents() {
        return UT_WStringFromQString(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    }

    TestFolder folder;
    DC_FileImporter* previousImporter = nullptr;
    GUT_FileDialogFunction previousDialog;
    // The answer of the next dialog. An empty list stands for a cancelled one.
    QStringList chosen;
    std::vector<GUT_FileDialogMode> modes;
    QStringList starts;
    QStringList filters;
};

TEST_F(ImportScanTest, ImagesComeThroughTheImporterAsOneStepAndTheDialogRemembersItsFolder) {
    AS_BitmapLevelObj* photo = AddPhotoLevel();
    MakeView();
    Select(0, 0, 0, 0);
    GUT_CmdUI ui;
    view->GetImportCommands().OnUpdateDopeSheetImportImages(&ui);
    EXPECT_TRUE(ui.enabled);

    // The documents folder, or the nearest folder above it that is on the disk.
    const UT_String expectedStart =
        GUT_ExistingFolder(GUT_GetUserFilePath("ImageImport", PL_FileSpec(Documents())).GetString());
    // The expected start folder has been worked out above on purpose: the import stores the folder
    // of these files under the same key and would change the result.
    chosen = {WriteImage("a1.png"), WriteImage("a2.png")};
    view->GetImportCommands().OnDopeSheetImportImages();
    ASSERT_EQ(modes.size(), 1U);
    EXPECT_EQ(modes[0], GUT_FileDialogMode::OpenMany);
    EXPECT_EQ(UT_WStringFromQString(starts[0]), expectedStart);
    EXPECT_TRUE(filters[0].contains(QStringLiteral("*.png"))) << filters[0].toStdString();
    // The list of types must end with an entry that accepts files of any name.
    EXPECT_TRUE(filters[0].endsWith(QStringLiteral("(*)")));
    // Two files make a single step, and they land on consecutive frames from the current one: a1
    // on frame 0 and a2 on frame 1.
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_DC_INSERT_FILE", "DC_Strings"));
    EXPECT_NE(photo->GetDrawingAtFrame(0), nullptr);
    EXPECT_NE(photo->GetDrawingAtFrame(1), nullptr);
    EXPECT_EQ(GUT_GetUserFilePath("ImageImport", PL_FileSpec()).GetString(),
              UT_WStringFromCString(folder.Path().string()));

    // A cancelled dialog imports nothing; the next dialog starts in the remembered folder.
    chosen.clear();
    view->GetImportCommands().OnDopeSheetImportImages();
    EXPECT_EQ(History().GetUndoCount(), 1U);
    ASSERT_EQ(starts.size(), 2);
    EXPECT_EQ(UT_WStringFromQString(starts[1]), UT_WStringFromCString(folder.Path().string()));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(photo->GetDrawingAtFrame(0), nullptr);
}

TEST_F(ImportScanTest, ImagesAreRefusedOutsideABitmapElement) {
    AddNamedLevel(u"A", 2);
    MakeView();
    Select(0, 0, 0, 0);
    GUT_CmdUI ui;
    view->GetImportCommands().OnUpdateDopeSheetImportImages(&ui);
    EXPECT_FALSE(ui.enabled);
    // A valid choice is prepared although the dialog must not open, so the empty history cannot be
    // explained by a cancelled dialog.
    chosen = {WriteImage("b.png")};
    view->GetImportCommands().OnDopeSheetImportImages();
    // No recorded mode means that the command refused before asking for a file, not after.
    EXPECT_TRUE(modes.empty());
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(ImportScanTest, ASoundFileBecomesAClipAtTheCurrentFrameAsOneStep) {
    // Decoding is installed for the whole process, so the test takes it down again at its end,
    // after the last use of the sound.
    MMX_InstallSoundDecoding();
    MMX_AudioSoundService sounds(MMX_AudioSoundService::Output::Null);
    sounds.Install();
    const std::int32_t id = scene->NewLevelId();
    (void)scene->AddLevel(AS_SoundLevel::CreateWithNewContent(u"Voice", id));
    // The level is fetched again through its id because AddLevel took ownership of the pointer it
    // was given.
    auto* voice = dynamic_cast<AS_SoundLevel*>(scene->GetLevel(id));
    MakeView();
    Select(3, 0, 3, 0);
    const std::vector<std::uint8_t> wave = MakeWave(1.0);
    // The bytes are passed as an iterator range, which keeps zero bytes; a conversion from a C
    // string would cut the wave data at the first one.
    const std::filesystem::path path = folder.WriteFile("voice.wav", std::string(wave.begin(), wave.end()));
    chosen = {QString::fromStdString(path.string())};
    view->GetSoundCommands().OnImportSound();
    ASSERT_EQ(modes.size(), 1U);
    EXPECT_EQ(modes[0], GUT_FileDialogMode::OpenOne);
    EXPECT_EQ(UT_WStringFromQString(filters[0]), sounds.GetSoundFileFilter());
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_DC_INSERT_FILE", "DC_Strings"));
    ASSERT_EQ(voice->GetClips().size(), 1U);
    // The clip starts at the selected frame, not at the beginning of the level.
    EXPECT_EQ(voice->GetClips().front().GetStartFrame(), 3);
    EXPECT_EQ(GUT_GetUserFilePath("SoundImport", PL_FileSpec()).GetString(),
              UT_WStringFromCString(folder.Path().string()));
    MMX_UninstallSoundDecoding();
}

TEST_F(ImportScanTest, AScannedPageBecomesAnImageOfTheBitmapElementAsOneStep) {
    // Selected before the source manager is created, so that the scan goes to the test backend and
    // needs no device.
    UseSaneTestBackend();
    UT_ScanChoices choices;
    choices.mode = "Color";
    choices.depth = 8;
    choices.resolution = 25.4;
    choices.area = UT_ScanArea{0.0, 0.0, 8.0, 6.0};
    choices.pageCount = 1;
    auto sane = std::make_unique<UT_SaneSourceManager>();
    // The preset supplies device, settings and page count in advance, so the acquisition can run
    // without anybody choosing them.
    sane->SetPreset(UT_ScanPreset{"test:0", choices, 1});
    ASSERT_TRUE(UT_TWAIN::InstallSourceManager(std::move(sane)));

    AS_BitmapLevelObj* photo = AddPhotoLevel();
    MakeView();
    Select(2, 0, 2, 0);
    GUT_CmdUI ui;
    view->GetImportCommands().OnUpdateTWAINAcquire(&ui);
    EXPECT_TRUE(ui.enabled);
    // The object still holds true from the previous call, so false here shows that this enabler
    // turned it off.
    view->GetImportCommands().OnUpdateTWAINAcquireAndVectorize(&ui);
    EXPECT_FALSE(ui.enabled);
    view->GetImportCommands().OnTWAINAcquire();
    EXPECT_TRUE(History().IsUndoEmpty());  // the acquisition waits for the event loop
    // Runs the event loop until the step appears and returns at once when it does; the ten seconds
    // are merely the upper limit. Without a running loop the page would never arrive.
    EXPECT_TRUE(QTest::qWaitFor([this] { return History().GetUndoCount() == 1U; }, 10000));
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_IMPORT_IMAGE"));
    EXPECT_NE(photo->GetDrawingAtFrame(2), nullptr);
    EXPECT_EQ(UT_TWAIN::Instance(), nullptr);  // the connection is closed
}

TEST_F(ImportScanTest, WithoutTheScannerTheAcquisitionEndsSilently) {
    UseSaneTestBackend();
    UT_ScanChoices choices;
    auto sane = std::make_unique<UT_SaneSourceManager>();
    // Names a device that the backend does not offer, so opening it fails.
    sane->SetPreset(UT_ScanPreset{"nosuchscanner:0", choices, 1});
    ASSERT_TRUE(UT_TWAIN::InstallSourceManager(std::move(sane)));
    AddPhotoLevel();
    MakeView();
    Select(0, 0, 0, 0);
    view->GetImportCommands().DoTWAINAcquire();
    view->GetImportCommands().OnTWAINSelectSource();
    // Acquisition finishes in the event loop, so events are processed for a moment before the
    // checks. Checking straight away would pass even if a late warning or step were still to come.
    QTest::qWait(50);
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_TRUE(messages.texts.empty());
    // A failed attempt must also give up the connection, just as a completed scan does.
    EXPECT_EQ(UT_TWAIN::Instance(), nullptr);
}

TEST_F(ImportScanTest, ADroppedSoundFileIsOneStepAndGetsItsWaveFormOnlyWhileThumbnailsShow) {
    MMX_InstallSoundDecoding();
    const std::int32_t id = scene->NewLevelId();
    (void)scene->AddLevel(AS_SoundLevel::CreateWithNewContent(u"Voice", id));
    auto* voice = dynamic_cast<AS_SoundLevel*>(scene->GetLevel(id));
    MakeView();
    // Writes a wave file and reports it through the grid's own notification, so the path from the
    // grid's observers to the import is tested without a real drag. The current frame decides
    // where the clip goes, so the cell is selected first.
    const auto drop = [this](int frame, const std::string& name, std::uint8_t fill) {
        Select(frame, 0, frame, 0);
        const std::vector<std::uint8_t> wave = MakeWave(0.5, 8000, fill);
        const std::filesystem::path path = folder.WriteFile(name, std::string(wave.begin(), wave.end()));
        DS_StrivelGridUpdateData event;
        event.kind = DS_GridEventKind::SoundFileChosen;
        event.text = UT_WStringFromCString(path.string());
        Impl().GetGrid()->NotifyObservers(nullptr, event);  // as the grid tells its observers
    };
    drop(0, "quiet.wav", 3);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_IMPORT_SOUND"));
    ASSERT_NE(voice->FindClipAt(0), nullptr);
    EXPECT_FALSE(voice->FindClipAt(0)->GetSound()->HasWaveForm());

    // This is a toggle, so the state is asserted right after it; had thumbnails been on already,
    // it would have turned them off and the check below would mean nothing.
    Impl().ToggleShowThumbnails();
    ASSERT_TRUE(Impl().GetShowThumbnails());
    drop(40, "loud.wav", 9);
    ASSERT_EQ(History().GetUndoCount(), 2U);
    // Asserted, not just expected, because the next line dereferences the clip, and a missing one
    // has to end the test here.
    ASSERT_NE(voice->FindClipAt(40), nullptr);
    EXPECT_TRUE(voice->FindClipAt(40)->GetSound()->HasWaveForm());
    MMX_UninstallSoundDecoding();
}
