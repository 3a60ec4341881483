/*
 * Drives the background picture import through a running application whose file dialog is replaced
 * by a function that answers from the fixture. A test fills chosen or saveTarget, calls the import
 * command or a save, and reads the outcome from the scene, the undo history, the display toggles
 * and the recorded messages. The current cell, the importer's list of failed files and the
 * background level list sit behind global accessors, so tests set the state they depend on before
 * they act. Projects are also saved and opened again, to compare what was written with what was in
 * memory.
 */
#include "app/JyxBackgroundImport.h"

#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "app/JyxDisplayToggles.h"

#include "tests/app/AppTestSupport.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestFolder.h"

#include "commands/DC_ImportBkgImageCommand.h"
#include "commands/DC_InsertFileCommand.h"
#include "gui/GUT_FileDialogs.h"
#include "import/IM_GeneralFileImporter.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/DS_BkgAutoExtention.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/QT_Exception.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_StringUtils.h"

#include <QtGui/QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Adds a scripted file dialog and shortcuts to the open project. The shortcuts look the document
// up on every call, so after another project is opened they lead to the new one; a reference kept
// from before would not.
class BackgroundImport : public AppProjectTest {
protected:
    void SetUp() override {
        AppProjectTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked about here before the application is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The function replaced is kept so that TearDown can put it back. The lambda captures this
        // and fills the fixture's vectors, so it must not stay installed longer than the fixture
        // lives.
        previousDialog = GUT_SetFileDialogFunction(
            [this](GUT_FileDialogMode mode, QWidget*, const QString&, const QString&, const QString& filter) {
                dialogModes.push_back(mode);
                filters.push_back(filter);
                // A save gets the single path in saveTarget, any other mode the list in chosen. A
                // test that leaves chosen empty therefore plays a user who cancels the dialog.
                return mode == GUT_FileDialogMode::Save ? QStringList{saveTarget} : chosen;
            });
    }
    void TearDown() override {
        // The dialog function goes back before the base class tears down, while the fixture that
        // the lambda points to still exists.
        GUT_SetFileDialogFunction(previousDialog);
        AppProjectTest::TearDown();
    }

    [[nodiscard]] CAnimationSetObj& Project() const { return *application->GetDocument()->GetAnimationSet(); }
    [[nodiscard]] CDopeSheetObj& Scene() const { return *Project().GetCurrentScene(); }
    [[nodiscard]] UT_CommandHistory& History() const { return *Project().GetCommandHistory(); }
    [[nodiscard]] static AS_CellIteratorObservable& Global() { return AS_CellIteratorObservable::GetGlobal(); }
    // Creates the file in the test world, then writes a 6 by 4 picture over it. The format is
    // passed explicitly, so it does not hang on the name's extension. A failed save is reported
    // with EXPECT, because ASSERT cannot be used in a function that returns a value.
    [[nodiscard]] QString WriteImage(const std::string& name) const {
        const std::filesystem::path path = world.WriteFile(name);
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return QString::fromStdString(path.string());
    }
    // The names of the scene's live levels.
    [[nodiscard]] static std::set<std::string> LevelNames(const CDopeSheetObj& scene) {
        // Entries flagged as removed can still be within GetLevelCount, so they are skipped;
        // otherwise a level taken out by undo or by a replacement could still be listed. Being a
        // set, the result does not show whether two levels share a name.
        std::set<std::string> names;
        for (std::int32_t i = 0; i < scene.GetLevelCount(); ++i)
            if (!scene.GetEntry(i).removed) names.insert(UT_CStringFromWString(scene.GetEntry(i).level->GetName()));
        return names;
    }
    // The UI object starts out enabled, so a false result can only come from the enabler itself.
    [[nodiscard]] bool Enabled() {
        GUT_CmdUI ui;
        ui.Enable(true);
        application->GetBackgroundImport().OnUpdateBkgImageImport(&ui);
        return ui.enabled;
    }

    GUT_FileDialogFunction previousDialog;
    QStringList chosen;
    QString saveTarget;
    std::vector<GUT_FileDialogMode> dialogModes;
    std::vector<QString> filters;
};

// Follows one background through import, a save, undo and redo, and a reopening. A second picture
// inserted by the ordinary file command serves as the contrast: it must reach the saved project,
// while the imported one must not.
TEST_F(BackgroundImport, ASaveLeavesTheBackgroundOutKeepsTheUsersBitmapsAndPutsEverythingBack) {
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    chosen = {WriteImage("back.png")};
    application->GetBackgroundImport().OnBkgImageImport();
    // Asserted, not just expected, because the next line indexes the first filter.
    ASSERT_EQ(dialogModes.size(), 1u);
    EXPECT_TRUE(filters[0].contains(QStringLiteral("*.png")));
    EXPECT_TRUE(application->GetDisplayToggles().IsBackgroundShown());
    // The level ids are kept to be compared after the save and after the redo, which shows that
    // the same levels are back and not newly made ones.
    const std::vector<std::int32_t> background = DC_ImportBkgImageCommand::GetImportedLevels(Scene());
    ASSERT_EQ(background.size(), 1u);
    // The picture shows at once, without the display switch.
    const AS_CompositionOrder* order = Scene().GetCompositionOrder();
    EXPECT_TRUE(order->IsVisibleAt(order->FindLevelIndex(background[0])));
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_DC_INSERT_BKG_IMAGE", "DC_Strings"));
    EXPECT_EQ(History().GetUndoLabel(), u"Import Background Image");
    EXPECT_TRUE(application->GetDisplayToggles().IsOnionSkinOn());
    EXPECT_TRUE(PR_PrefsRend::Instance().IsOnionSkinEnabled());

    // The user's own picture, inserted afterwards.
    DC_InsertFileCommand insert(&Project(), true, AS_CellIterator(Global()), Scene().GetNumber(),
                                {UT_WStringFromQString(WriteImage("own.png"))}, nullptr);
    // Execute returns the command that takes the insertion back, and null would mean that there is
    // nothing to undo. Recording it by hand puts the insertion on top of the import in the
    // history.
    std::unique_ptr<UT_Command> removeOwn = insert.Execute();
    ASSERT_NE(removeOwn, nullptr);
    History().Record(std::move(removeOwn), u"insert");
    ASSERT_TRUE(LevelNames(Scene()).contains("own.png"));
    // Moves to another frame and selects the cell there, so that the comparison after the save is
    // made with a position chosen by the test.
    Global().SetCurrentFrame(3);
    Global().SelectCurrentCell();
    const AS_CellRef cell = Global().GetCurrentCell();
    const std::int32_t level = Global().GetCurrentLevelId();
    DT_DrawingToolManager* tools = application->GetDrawingToolManager();
    ASSERT_NE(tools, nullptr);
    const bool toolsActive = tools->IsActive();
    // Compared after the save: a step that the save left in the history, or took from it, would
    // change the count.
    const std::size_t steps = History().GetUndoCount();

    const std::filesystem::path target = world.Path() / "files" / "with background.zvp";
    // The save dialog will answer with this path.
    saveTarget = QString::fromStdString(target.string());
    ASSERT_TRUE(application->GetDocument()->saveAs());
    ASSERT_TRUE(std::filesystem::is_regular_file(target));

    // Afterwards the background, the current cell and the tools are as they were.
    EXPECT_EQ(DC_ImportBkgImageCommand::GetImportedLevels(Scene()), background);
    EXPECT_TRUE(LevelNames(Scene()).contains("back.png"));
    EXPECT_EQ(Global().GetCurrentCell(), cell);
    EXPECT_EQ(Global().GetCurrentLevelId(), level);
    EXPECT_EQ(tools->IsActive(), toolsActive);
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_FALSE(Project().IsModified());
    // The import is still one undo step away (behind the insertion).
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(DC_ImportBkgImageCommand::GetImportedLevels(Scene()).empty());
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(DC_ImportBkgImageCommand::GetImportedLevels(Scene()), background);
    ASSERT_TRUE(History().Redo());
    // Undo and redo have run since the save, so the flag is cleared to make the project count as
    // unmodified when the next one is opened.
    Project().SetModified(false);

    // The project written holds the user's picture and no background.
    const JyxDocument* before = application->GetDocument();
    // The project just saved is the newest recent entry. Opening it is not finished when the call
    // returns, so the test waits until there is a document and it is a different one; the old
    // pointer is compared but not followed.
    application->OpenRecent(0);
    ASSERT_TRUE(RunUntil([&] { return application->GetDocument() != nullptr && application->GetDocument() != before; }));
    const std::set<std::string> saved = LevelNames(Scene());
    EXPECT_TRUE(saved.contains("own.png"));
    EXPECT_FALSE(saved.contains("back.png"));
    EXPECT_TRUE(DC_ImportBkgImageCommand::GetImportedLevels(Scene()).empty());
    EXPECT_FALSE(application->GetDisplayToggles().IsBackgroundShown());
    // The recorder took in every message since the start of the test. Turning each into a failure
    // prints its text, which a bare check for an empty list would not.
    for (const UT_String& text : messages.texts) ADD_FAILURE() << UT_CStringFromWString(text);
}

TEST_F(BackgroundImport, ASecondPictureReplacesTheFirstInOneStepThatUndoGivesBack) {
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    chosen = {WriteImage("first.png")};
    application->GetBackgroundImport().OnBkgImageImport();
    const std::vector<std::int32_t> first = DC_ImportBkgImageCommand::GetImportedLevels(Scene());
    ASSERT_EQ(first.size(), 1u);
    // Counted after the first import, so that the second one can be measured alone.
    const std::size_t steps = History().GetUndoCount();
    chosen = {WriteImage("second.png")};
    application->GetBackgroundImport().OnBkgImageImport();
    // Taking out the first picture and putting in the second count as one step, which is why a
    // single undo below must reverse both.
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    const std::set<std::string> names = LevelNames(Scene());
    EXPECT_FALSE(names.contains("first.png"));
    EXPECT_TRUE(names.contains("second.png"));
    ASSERT_TRUE(History().Undo());
    // Equal ids mean that the first level itself came back.
    EXPECT_EQ(DC_ImportBkgImageCommand::GetImportedLevels(Scene()), first);
    EXPECT_FALSE(LevelNames(Scene()).contains("second.png"));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(BackgroundImport, ACancelledDialogReportsTheFailedFilesAndChangesNothing) {
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    // The importer is a shared instance, so a failure planted here stands for one left over from
    // an earlier insertion. The chosen list is still empty, which makes the import below a
    // cancelled one.
    IM_GeneralFileImporter::Instance().AddFailedFile(u"earlier.png");
    const std::set<std::string> levels = LevelNames(Scene());
    const std::size_t steps = History().GetUndoCount();
    application->GetBackgroundImport().OnBkgImageImport();
    EXPECT_EQ(dialogModes.size(), 1u);
    EXPECT_FALSE(application->GetDisplayToggles().IsBackgroundShown());
    EXPECT_EQ(LevelNames(Scene()), levels);
    EXPECT_EQ(History().GetUndoCount(), steps);
    ASSERT_EQ(messages.texts.size(), 1u);
    const std::string report = UT_CStringFromWString(messages.texts[0]);
    // A find result of 0 means that the report begins with the localized heading; the file's name
    // may stand anywhere after it.
    EXPECT_EQ(report.find(UT_CStringFromWString(
                  UT_GetLocalizedString("IDS_DC_FOLLOWING_ERR_DURING_INSERTION", "DC_Strings"))),
              0u);
    EXPECT_NE(report.find("earlier.png"), std::string::npos);
    // The report empties the list, so the same failure is not told again by the next import.
    EXPECT_TRUE(IM_GeneralFileImporter::Instance().GetFailedFiles().empty());

    // A file that cannot be inserted records nothing either.
    chosen = {QString::fromStdString(world.WriteFile("broken.png", "no picture").string())};
    // The name ends like a picture's but the content is plain text. The dialog thus succeeds and
    // the insertion fails, which is a different path from the cancelled one above.
    application->GetBackgroundImport().OnBkgImageImport();
    EXPECT_FALSE(application->GetDisplayToggles().IsBackgroundShown());
    EXPECT_EQ(LevelNames(Scene()), levels);
    EXPECT_EQ(History().GetUndoCount(), steps);
}

// The table pairs a user level and a frame with the expected state. At level 1, frame 0 enables
// the import and frames 1 and 7 disable it; at levels 2 and 3 frame 5 is as good as any other
// listed.
TEST_F(BackgroundImport, AtTheFirstUserLevelTheImportIsEnabledOnlyOnTheFirstFrame) {
    struct Case {
        int level;
        std::int32_t frame;
        bool enabled;
    };
    for (const Case c : {Case{1, 0, true}, Case{1, 1, false}, Case{1, 7, false}, Case{2, 0, true}, Case{2, 5, true},
                         Case{3, 5, true}}) {
        application->SetUserLevel(c.level);
        Global().SetCurrentFrame(c.frame);
        EXPECT_EQ(Enabled(), c.enabled) << c.level << " " << c.frame;
    }
}

// Saves a project with two drawing levels and opens it at user level 3 and then at level 1. The
// background list must be empty and the timing unchanged both times; the jump to the first drawing
// is checked for level 1.
TEST_F(BackgroundImport, AProjectOpenedAtTheFirstLevelStartsAFreshBackgroundListAtItsFirstDrawing) {
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    const auto addLevel = [&](const UT_String& name, std::int32_t frames) {
        auto level = AS_VectorGraphicLevelObj::Create(name, Scene().NewLevelId());
        // Exposes one drawing over the given number of frames from frame 0. With 7 frames that is
        // 0 to 6, hence the last exposed frame of 6 checked after reopening.
        level->SetCells(level->NewDrawingNamed(u"1")->GetId(), 0, frames);
        // The id is read before the level is moved into the scene, since the local pointer is
        // empty afterwards.
        const std::int32_t id = level->GetId();
        EXPECT_TRUE(Scene().AddLevel(std::move(level)));
        return id;
    };
    (void)addLevel(u"Walk", 4);
    const std::int32_t room = addLevel(u"Room", 7);
    const std::filesystem::path target = world.Path() / "files" / "room.zvp";
    std::filesystem::create_directories(target.parent_path());
    saveTarget = QString::fromStdString(target.string());
    ASSERT_TRUE(application->GetDocument()->saveAs());

    for (const int userLevel : {3, 1}) {
        SCOPED_TRACE(userLevel);
        application->SetUserLevel(userLevel);
        // Frame 5 differs from the frame 0 expected later, so staying put would be noticed at
        // level 1.
        Global().SetCurrentFrame(5);
        // Pairs the scene's number with the id of Room. Without an entry planted here, the check
        // for an empty list would pass even if opening never touched the list.
        DS_BkgAutoExtention::GetInstance().SetBackgroundLevels({{Scene().GetNumber(), room}});  // a stale list
        const JyxDocument* before = application->GetDocument();
        application->OpenRecent(0);
        ASSERT_TRUE(
            RunUntil([&] { return application->GetDocument() != nullptr && application->GetDocument() != before; }));
        EXPECT_TRUE(DS_BkgAutoExtention::GetInstance().GetBackgroundLevels().empty());
        EXPECT_EQ(Scene().GetLevel(room)->GetLastExposedFrame(), 6);  // the saved timing, untouched
        EXPECT_FALSE(Project().IsModified());
        if (userLevel != 1) continue;
        // The first drawing element in the scene's order, at its first frame.
        const AS_DopeSheetLevelObj* first = nullptr;
        // The first drawing level is searched for and not taken to be Walk, as the scene may hold
        // levels that the test did not add. The loop ends at the first match, and the assertion
        // below catches a scene without one.
        for (std::int32_t i = 0; i < Scene().GetLevelCount() && first == nullptr; ++i)
            if (dynamic_cast<const AS_DrawingLevelObj*>(Scene().GetEntry(i).level.get()) != nullptr)
                first = Scene().GetEntry(i).level.get();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(Global().GetCurrentFrame(), 0);
        EXPECT_EQ(Global().GetCurrentLevel(), first);
        ASSERT_FALSE(Global().IsSelectionEmpty());  // that one cell selected
        EXPECT_EQ(Global().GetSelectionFirstFrame(), 0);
        EXPECT_EQ(Global().GetSelectionLastFrame(), 0);
    }
    for (const UT_String& text : messages.texts) ADD_FAILURE() << UT_CStringFromWString(text);
}

}  // namespace
