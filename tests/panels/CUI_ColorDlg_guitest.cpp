/*
 * Drives the colour panel on a small project and checks that the palettes, the list of swatches,
 * the pen's line colour and the undo history agree after each action. A fixture builds a scene
 * with two palettes, Skin and Sky, and attaches the panel; tests call the panel's handlers or
 * click its buttons, and scripted functions answer the modal dialogs, name questions and file
 * dialogs that would otherwise wait for a user. Those functions, the current pen style, the
 * current animation set, the preferences and the picker are shared by the whole process, so the
 * fixture sets up or clears them around each test. The final test runs the whole path from adding
 * a colour to importing an exported file.
 */
#include "tests/gui/ProgramResources.h"
#include "tests/panels/ModalDriver.h"
#include "tests/panels/PaletteTestSupport.h"
#include "tests/support/MessageRecorder.h"

#include "panels/CUI_ColorListBox.h"
#include "panels/CUI_ColorPickerCtrl.h"
#include "panels/CUI_ColorPickerQt.h"
#include "panels/palette/CUI_ColorDlg.h"
#include "panels/palette/CUI_ExportPaletteDlg.h"
#include "panels/palette/CUI_PaletteFileWriter.h"

#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"
#include "color/CM_WorkingFolderSource.h"
#include "tests/support/BitmapBudget.h"
#include "platform/UT_Cache.h"
#include "platform/UT_SimpleCacheMgr.h"
#include "drawing/GR_PenStyleManager.h"
#include "gui/GUT_AskText.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/UI_OKCancelButtons.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

namespace {

// Looks the key up in the table CUI_Strings, where the panel's own texts are, and not in the
// default table that the one-argument form uses.
UT_String CuiText(const char* key) { return UT_GetLocalizedString(key, "CUI_Strings"); }

// The bytes of a palette as the archive stores it.
std::vector<std::uint8_t> PaletteBytes(CM_Palette& palette) {
    DB_MemFile file;
    DB_Archive writer(&file, true);
    (void)writer.WriteObject(palette);
    // Two pointers select the vector's range constructor, so the bytes are copied out before file
    // is destroyed.
    return {file.GetData(), file.GetData() + file.GetSize()};
}

}  // namespace

// Skin holds red and green, Sky holds blue, and each palette starts with the one style Day. Skin
// is row 0 of the palette box and Sky row 1, which are the numbers passed to
// OnSelchangePaletteName.
class ColorPanelTest : public ::testing::Test {
protected:
    ColorPanelTest() {
        CM_RegisterColorTypes();
        PR_Preferences::Instance().Reset();
        GR_PenStyleManager::Instance().Initialize();
        scene = project.CreateBaseScene(u"Scene 1");
        // This global pointer refers to a member of the fixture, so the destructor has to set it
        // back to null.
        SetCurrentAnimationSet(&project);
        list = project.GetPaletteList();
        list->OnSceneAdded(scene->GetNumber());
        skin = list->CreatePalette(u"Skin", u"Day");
        night = UT_UniqueId::New();
        red = &AddSolid(*skin, u"red", {200, 10, 10, 255});
        green = &AddSolid(*skin, u"green", {10, 200, 10, 255});
        sky = list->CreatePalette(u"Sky", u"Day");
        AddSolid(*sky, u"blue", {10, 10, 200, 255});
        panel = CUI_ColorDlg::Create(&host);
        EXPECT_NE(panel.data(), nullptr);
        // Attaching comes last, when both palettes have their entries: it selects Skin and red and
        // gives red to the pen. The tests take this as their starting state.
        if (panel != nullptr) panel->AttachProject(&project);
    }
    // The scripted dialog functions are taken out first, since they capture the fixture or locals
    // of a test body that has already ended. The panel then goes while the project and host are
    // still alive.
    ~ColorPanelTest() override {
        (void)GUT_SetAskTextFunction({});
        (void)GUT_SetFileDialogFunction({});
        // The QPointer is null if a window has already destroyed the panel, and deleting null does
        // nothing.
        delete panel.data();
        CUI_ColorPickerCtrl::DeleteInstance();
        SetCurrentAnimationSet(nullptr);
        PR_Preferences::Instance().Reset();
    }

    [[nodiscard]] UT_CommandHistory& History() const { return *project.GetCommandHistory(); }
    [[nodiscard]] std::int32_t SceneNumber() const { return scene->GetNumber(); }
    // Makes the row current as a click does.
    void ChooseRow(int row) const { panel->GetColorList()->setCurrentRow(row); }
    // Looks the panel's current colour id up in the palettes as this scene sees them.
    [[nodiscard]] CM_FoundColor Current() const {
        return list->FindPaletteColor(SceneNumber(), panel->GetCurrentColorId());
    }
    // Answers the name questions in turn; an empty optional cancels.
    void AnswerNames(std::deque<std::optional<UT_String>> answers) {
        (void)GUT_SetAskTextFunction(
            [this, queue = std::make_shared<std::deque<std::optional<UT_String>>>(std::move(answers))](
                QWidget*, const UT_String&, const UT_String&, UT_String& text) {
                // Counts the cancelled questions too, and runs on through a test even when
                // AnswerNames is called again with new answers.
                ++asked;
                // On entry text holds the name that the dialog would propose, so it is kept before
                // the answer overwrites it.
                proposals.push_back(text);
                // An empty optional is not taken off the queue, so it cancels this question and
                // those after it. A queue that has run out cancels as well, so a test ends instead
                // of looping on a refused name.
                if (queue->empty() || !queue->front()) return false;
                text = *queue->front();
                // The queue is held through a shared_ptr, so copies of the function take their
                // answers from one queue and none is given twice.
                queue->pop_front();
                return true;
            });
    }

    ProgramResources resources;
    // Answers the questions with 1, which the panel takes as yes: with it a palette is deleted,
    // with 0 it is kept.
    MessageRecorder messages{1};
    UT_MessageHandlerScope scope{&messages};
    QWidget host;
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    CM_PaletteList* list = nullptr;
    // These point to objects inside the project's palette list. Undoing the deletion of a style
    // puts a new palette object in the list, so a test that goes on from there keeps the id and
    // finds the palette again.
    CM_Palette* skin = nullptr;
    CM_Palette* sky = nullptr;
    CM_Color* red = nullptr;
    CM_Color* green = nullptr;
    UT_UniqueId night;
    QPointer<CUI_ColorDlg> panel;  // the end-to-end test hands it to a window of its own
    int asked = 0;
    std::vector<UT_String> proposals;
};

TEST_F(ColorPanelTest, AttachingShowsTheFirstPaletteWithItsFirstEntryAsThePenColour) {
    ASSERT_NE(panel.data(), nullptr);
    EXPECT_EQ(panel->objectName(), QStringLiteral("CUI_ColorDlgForm"));
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_EQ(panel->GetCurrentPaletteId(), skin->GetId());
    EXPECT_EQ(panel->GetCurrentColorId(), red->GetId());
    EXPECT_EQ(panel->GetColorList()->count(), 2);
    EXPECT_FALSE(panel->GetColorList()->GetShowNames());
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId(), red->GetId());

    // Detaching empties the list and disables the panel, and the handlers must then bear being
    // called without a project.
    panel->AttachProject(nullptr);
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_EQ(panel->GetColorList()->count(), 0);
    GUT_CmdUI ui;
    const std::function<void(GUT_CmdUI*)> enablers[] = {
        [this](GUT_CmdUI* cmd) { panel->OnUpdateAddColor(cmd); },
        [this](GUT_CmdUI* cmd) { panel->OnUpdateAddTexture(cmd); },
        [this](GUT_CmdUI* cmd) { panel->OnUpdateShowColorPicker(cmd); },
        [this](GUT_CmdUI* cmd) { panel->OnUpdateExportPalette(cmd); },
        [this](GUT_CmdUI* cmd) { panel->OnUpdateRenamePalette(cmd); }};
    for (const auto& enabler : enablers) {
        // Set before each call, so that a false afterwards comes from the handler and is not left
        // over from the one before.
        ui.enabled = true;
        enabler(&ui);
        EXPECT_FALSE(ui.enabled);
    }
    panel->OnAddColor();  // without a project nothing happens
    panel->OnShowColorPicker();
    EXPECT_EQ(skin->GetColorCount(), 2u);
}

// The buttons show icons and the grid bare swatches: what a screen reader says of them and a
// swatch's tool tip are their names, a swatch's name its entry's, read afresh after a rename.
TEST_F(ColorPanelTest, TheButtonsAndSwatchesAreNamedAndASwatchsTipIsItsColoursName) {
    ASSERT_NE(panel.data(), nullptr);
    EXPECT_EQ(panel->GetAddColorButton()->accessibleName(), QStringLiteral("Add Colour"));
    EXPECT_EQ(panel->GetRemoveColorButton()->accessibleName(), QStringLiteral("Remove Colour"));
    auto* picker = panel->findChild<QAbstractButton*>(QStringLiteral("showColorPickerButton"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->accessibleName(), QStringLiteral("Edit Colour"));
    EXPECT_FALSE(panel->GetAddColorButton()->toolTip().isEmpty());
    CUI_ColorListBox* rows = panel->GetColorList();
    ASSERT_EQ(rows->count(), 2);
    for (const int row : {0, 1}) {
        const QString name = UT_QStringFromWString(skin->GetColor(static_cast<std::size_t>(row))->GetName());
        EXPECT_EQ(rows->item(row)->data(Qt::AccessibleTextRole).toString(), name);
        EXPECT_EQ(rows->item(row)->data(Qt::ToolTipRole).toString(), name);
    }
    // The name is changed on the entry itself and the panel is not told, so the tip can show it
    // just by reading the entry when asked.
    green->SetName(u"leaf");
    EXPECT_EQ(rows->item(1)->data(Qt::ToolTipRole).toString(), QStringLiteral("leaf"));
}

TEST_F(ColorPanelTest, AddingCopiesAGradientInEveryStyleAndNumbersNamesAcrossPalettes) {
    skin->DuplicateFlavour(u"Night");
    const UT_UniqueId day = skin->GetFlavours()[0].version;
    const UT_UniqueId nightStyle = skin->GetFlavours()[1].version;
    red->SetGradientType(CM_Color::kLinear);
    // The two styles now have different stops. A copy that took the current style's stops for both
    // would fail the comparison below.
    red->SetVersion(nightStyle, SolidStops({1, 2, 3, 255}));
    // The scene is set to Day, so what is on show is the first style while the second must be
    // copied all the same.
    list->SetSceneFlavour(SceneNumber(), skin->GetId(), day);
    ChooseRow(0);
    panel->OnAddColor();
    ASSERT_EQ(skin->GetColorCount(), 3u);
    const auto* added = static_cast<const CM_Color*>(skin->GetColor(2));
    EXPECT_NE(added->GetId(), red->GetId());
    EXPECT_EQ(added->GetGradientType(), CM_Color::kLinear);
    // The first added colour gets the number 1 put into the localised pattern.
    EXPECT_EQ(added->GetName(), UT_FormatWString(CuiText("IDS_CUI_NEW_COLOR"), 1));
    for (const UT_UniqueId& style : {day, nightStyle})
        EXPECT_TRUE(std::ranges::equal(added->GetGradientStops(style), red->GetGradientStops(style)));
    EXPECT_EQ(panel->GetCurrentColorId(), added->GetId());
    EXPECT_EQ(panel->GetColorList()->currentRow(), 2);
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId(), added->GetId());
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_NE(History().GetUndoLabel().find(CuiText("IDS_CUI_ADD_COLOR")), UT_String::npos);

    // Goes to Sky, where no added colour exists yet. The next one still gets the number 2, because
    // 1 is in use in Skin.
    panel->OnSelchangePaletteName(1);
    panel->OnAddColor();
    ASSERT_EQ(sky->GetColorCount(), 2u);
    EXPECT_EQ(sky->GetColor(1)->GetName(), UT_FormatWString(CuiText("IDS_CUI_NEW_COLOR"), 2));

    // Undo of the first add takes the entry out again.
    ASSERT_TRUE(History().Undo());
    // The first undo took the entry out of Sky; this one takes it out of Skin, and the panel
    // changes back to the palette concerned.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(skin->GetColorCount(), 2u);
    EXPECT_EQ(panel->GetCurrentPaletteId(), skin->GetId());
}

TEST_F(ColorPanelTest, UndoingAnAddedColourGivesThePenBackItsColourAndRedoTheAddedOne) {
    // Red is current, green the entry before the one added: the undone addition must not
    // leave the pen on the neighbour of the removed row.
    ChooseRow(0);
    // Reads the style anew at each call, so that the checks see the pen after the latest undo or
    // redo.
    const auto pen = [] { return GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId(); };
    ASSERT_EQ(pen(), red->GetId());
    panel->OnAddColor();
    ASSERT_EQ(skin->GetColorCount(), 3u);
    const UT_UniqueId added = skin->GetColor(2)->GetId();
    ASSERT_EQ(pen(), added);
    // The second round shows that undo and redo restore the same selection again after they have
    // run once.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(skin->GetColorCount(), 2u);
        EXPECT_EQ(pen(), red->GetId()) << "the colour the pen had, round " << round;
        EXPECT_EQ(panel->GetCurrentColorId(), red->GetId());
        EXPECT_EQ(panel->GetColorList()->currentRow(), 0);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(skin->GetColorCount(), 3u);
        EXPECT_EQ(pen(), added) << "not the palette's first entry: the added one, round " << round;
        EXPECT_EQ(panel->GetCurrentColorId(), added);
        EXPECT_EQ(panel->GetColorList()->currentRow(), 2);
    }

    // A removal undone gives the pen the entry back; redone, the entry taking its place.
    ChooseRow(1);
    // Kept before the removal, so that the later checks compare ids and do not read an entry that
    // has left the palette.
    const UT_UniqueId greenId = green->GetId();
    panel->OnRemoveColor();
    // Row 1 went, the added entry moved up from row 2 into its place, and the pen takes it.
    EXPECT_EQ(pen(), added);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(skin->GetColor(1)->GetId(), greenId);
    EXPECT_EQ(pen(), greenId);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(pen(), added);
}

// A colour pot's colour that no entry has is appended to the palette without a notification and
// given to the pen: the swatches show it, so that each row stays the entry at its position and
// a chosen row, the next addition and its selection are the entries the list shows.
TEST_F(ColorPanelTest, AnEntryAddedWithoutANotificationShowsOnceThePenTakesIt) {
    ASSERT_NE(panel.data(), nullptr);
    CUI_ColorListBox* rows = panel->GetColorList();
    const auto pen = [] { return GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId(); };
    const CM_Color& potColour = AddSolid(*skin, u"Auto", {220, 40, 40, 255});
    // The palette has three entries by now and the list still shows two, because appending
    // straight to the palette tells nobody.
    ASSERT_FALSE(rows->ShowsEntriesOf(*skin));
    GR_PenStyleManager::GetCurrentPenStyle()->SetLineColorId(potColour.GetId());
    // The panel looks for the pen's colour when it gets this code. It does not find the id among
    // its rows, so it has to fill the list again before it can select row 2.
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {2, false, true, 0, 1});
    EXPECT_TRUE(rows->ShowsEntriesOf(*skin));
    EXPECT_EQ(rows->currentRow(), 2);
    EXPECT_EQ(panel->GetCurrentColorId(), potColour.GetId());

    panel->OnAddColor();
    ASSERT_EQ(skin->GetColorCount(), 4u);
    const UT_UniqueId added = skin->GetColor(3)->GetId();
    EXPECT_TRUE(rows->ShowsEntriesOf(*skin));
    EXPECT_EQ(rows->currentRow(), 3);
    EXPECT_EQ(pen(), added);
    ChooseRow(0);
    EXPECT_EQ(pen(), red->GetId());
    ChooseRow(3);
    EXPECT_EQ(pen(), added);

    // Entries appended behind the list's back before an addition: the list catches up with
    // the palette, and the added entry is the selected row.
    AddSolid(*skin, u"Auto", {1, 2, 3, 255});
    // The palette goes from 4 entries to 5 by the silent append and to 6 by this addition, so the
    // new entry is row 5. A list that merely added one row would stop at 4.
    panel->OnAddColor();
    ASSERT_EQ(skin->GetColorCount(), 6u);
    EXPECT_TRUE(rows->ShowsEntriesOf(*skin));
    EXPECT_EQ(rows->currentRow(), 5);
    EXPECT_EQ(pen(), skin->GetColor(5)->GetId());
}

TEST_F(ColorPanelTest, AddingBesideATextureGivesAGreySolidInEveryStyle) {
    QTemporaryDir folder;
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::yellow);
    const QString file = folder.path() + QStringLiteral("/t.png");
    ASSERT_TRUE(picture.save(file));
    skin->DuplicateFlavour(u"Night");
    const UT_UniqueId first = skin->GetFlavours()[0].version;
    // The texture is made with the first style's picture; the copy after it gives the second style
    // the same one, so that the entry is complete in both styles of the palette.
    auto texture = std::make_unique<CM_Texture>(first, u"Bricks", PL_FileSpec(UT_WStringFromQString(file)), true);
    texture->CopyVersionFrom(skin->GetFlavours()[1].version, first, *texture);
    skin->AppendColor(std::move(texture));
    list->SetSceneFlavour(SceneNumber(), skin->GetId(), first);
    // Going to the other palette and back fills the list again, since the appended texture has no
    // row until then.
    panel->OnSelchangePaletteName(1);
    panel->OnSelchangePaletteName(0);
    ChooseRow(2);
    ASSERT_TRUE(Current().color->IsTexture());
    // A texture has no gradient to copy, so the new entry is a solid of 128, 128, 128 in both
    // styles.
    panel->OnAddColor();
    ASSERT_EQ(skin->GetColorCount(), 4u);
    const auto* grey = static_cast<const CM_Color*>(skin->GetColor(3));
    EXPECT_EQ(grey->GetGradientType(), CM_Color::kSolid);
    for (const CM_Flavour& style : skin->GetFlavours())
        EXPECT_EQ(grey->GetColorValue(style.version), (CM_ColorRGBA{128, 128, 128, 255}));
}

TEST_F(ColorPanelTest, RemovingTheLastRowMakesTheNewLastRowCurrentAndOneRowCannotGo) {
    AddSolid(*skin, u"blue", {0, 0, 255, 255});
    const UT_UniqueId greenId = green->GetId();
    // Blue was appended without notice to the panel; the change of palette and back gives it its
    // row 2.
    panel->OnSelchangePaletteName(1);
    panel->OnSelchangePaletteName(0);
    ChooseRow(2);
    // Row 2 was the last, so no entry moves up into its place and the selection falls back to row
    // 1, green.
    panel->OnRemoveColor();
    ASSERT_EQ(skin->GetColorCount(), 2u);
    EXPECT_EQ(panel->GetCurrentColorId(), green->GetId());
    EXPECT_EQ(panel->GetColorList()->currentRow(), 1);
    EXPECT_NE(History().GetUndoLabel().find(CuiText("IDS_CUI_DELETE_COLOR")), UT_String::npos);

    // Removes green and leaves red alone, at which point the button and the menu command are both
    // switched off.
    panel->OnRemoveColor();
    EXPECT_EQ(skin->GetColorCount(), 1u);
    EXPECT_FALSE(panel->GetRemoveColorButton()->isEnabled());
    GUT_CmdUI ui;
    panel->OnUpdateRemoveColor(&ui);
    EXPECT_FALSE(ui.enabled);
    // Calling the handler directly passes by the disabled button: the handler itself must keep the
    // last entry and record no step, so the count stays at 2.
    panel->OnRemoveColor();
    EXPECT_EQ(skin->GetColorCount(), 1u);
    EXPECT_EQ(History().GetUndoCount(), 2u);

    // Undo puts the entries back at their places.
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Undo());
    ASSERT_EQ(skin->GetColorCount(), 3u);
    EXPECT_EQ(skin->GetColor(1)->GetId(), greenId);
    EXPECT_EQ(panel->GetColorList()->count(), 3);
}

TEST_F(ColorPanelTest, PicksInARowAreOneStepUntilAnotherRowIsChosen) {
    ChooseRow(1);
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId(), green->GetId());
    const UT_UniqueId day = skin->GetFlavours()[0].version;
    // Three picks in a row, as a drag in the picker sends them. They share one undo step, and the
    // last value, 70, is the one that stays.
    for (std::uint8_t value : {50, 60, 70}) {
        // The pick carries a version id of its own that no style of Skin has, yet its stop ends up
        // in the palette's style. Its name goes to the entry as well.
        CM_SingleVersionColor picked(u"leaf", CM_Color::kSolid, UT_UniqueId::New(), true);
        (void)picked.AddGradientStop(CM_GradientData(0.0, {value, value, value, 255}));
        panel->OnColorPicked(picked);
    }
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_NE(History().GetUndoLabel().find(CuiText("IDS_CUI_EDIT_COLOR")), UT_String::npos);
    EXPECT_EQ(green->GetColorValue(day), (CM_ColorRGBA{70, 70, 70, 255}));
    EXPECT_EQ(green->GetName(), u"leaf");

    // Choosing another row closes the step, so the pick that follows is the second one.
    ChooseRow(0);
    CM_SingleVersionColor picked(u"ruby", CM_Color::kSolid, UT_UniqueId::New(), true);
    (void)picked.AddGradientStop(CM_GradientData(0.0, {90, 0, 0, 255}));
    panel->OnColorPicked(picked);
    EXPECT_EQ(History().GetUndoCount(), 2u);
    ASSERT_TRUE(History().Undo());
    // The first undo gives red its colour back, the second leads green from 70 straight to its
    // original 10, 200, 10 without stopping at 60 or 50.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(green->GetColorValue(day), (CM_ColorRGBA{10, 200, 10, 255}));
}

TEST_F(ColorPanelTest, PenStyleColourChangesSelectTheColourBack) {
    for (const std::int32_t code : {2, 3}) {
        // Code 2 names a colour in the other palette, so the panel has to change to Sky; code 3
        // then brings it back to Skin.
        const UT_UniqueId id = code == 2 ? sky->GetColor(0)->GetId() : green->GetId();
        GR_PenStyleManager::GetCurrentPenStyle()->SetLineColorId(id);
        GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {code, false, true, 0, 1});
        EXPECT_EQ(panel->GetCurrentColorId(), id);
        EXPECT_EQ(panel->GetCurrentPaletteId(), code == 2 ? sky->GetId() : skin->GetId());
        EXPECT_TRUE(panel->GetRecordNextEdit());
    }
    GR_PenStyleManager::GetCurrentPenStyle()->SetLineColorId(red->GetId());
    // The pen has red here but the panel stays on green, left over from the loop.
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, {0, false, true, 0, 1});
    EXPECT_EQ(panel->GetCurrentColorId(), green->GetId());  // other codes are not about the colour
}

// The project's working folder, where texture snapshots keep their pictures, with the disk
// cache and the memory budget of bitmaps as the application sets them up.
class TestWorkingFolder : public CM_WorkingFolderSource {
public:
    // The path is stored before the body runs, which matters because the cache built there is
    // given the same folder.
    explicit TestWorkingFolder(QString path) : m_path(std::move(path)) {
        Install(this);
        InstallBitmapBudget(kBitmapBudgetBytes);
        UT_Cache::InstallInstance(std::make_unique<UT_Cache>(UT_WStringFromQString(m_path) + u"/", [] { return false; }));
    }
    // Takes the installed objects out in the opposite order: the working folder goes last, so it
    // can still be asked for while the caches are being removed.
    ~TestWorkingFolder() {
        UT_SimpleCacheMgr::InstallInstance(nullptr);
        UT_Cache::InstallInstance(nullptr);
        Install(nullptr);
    }
    static constexpr std::int64_t kBitmapBudgetBytes = 100'000'000;
    // The installed pointer is the address of this very object, and a copy's destructor would
    // uninstall it while the first is still in use.
    TestWorkingFolder(const TestWorkingFolder&) = delete;
    TestWorkingFolder& operator=(const TestWorkingFolder&) = delete;
    [[nodiscard]] UT_String GetWorkingFolder() const override { return UT_WStringFromQString(m_path); }

private:
    QString m_path;
};

TEST_F(ColorPanelTest, ATextureRowWithThePickerButtonOpensTheTextureDialog) {
    QTemporaryDir folder;
    // Declared after folder, so the caches are gone before the temporary directory is deleted.
    const TestWorkingFolder working(folder.path());
    QImage picture(12, 6, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    const QString file = folder.path() + QStringLiteral("/t.png");
    ASSERT_TRUE(picture.save(file));
    const UT_UniqueId first = skin->GetFlavours()[0].version;
    skin->AppendColor(std::make_unique<CM_Texture>(first, u"Bricks", PL_FileSpec(UT_WStringFromQString(file)), true));
    // The texture was appended without notice, so the palette is chosen anew to give it row 2.
    panel->OnSelchangePaletteName(1);
    panel->OnSelchangePaletteName(0);
    ChooseRow(2);
    QString title;
    QString width;
    // The handler is set up before the click, because the click does not return until the modal
    // dialog has closed. It notes what it sees in the captured strings, and the checks follow
    // after the dialog is gone.
    WhenModal([&](QWidget* dialog) {
        title = dialog->objectName();
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("width"))) width = edit->text();
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("name"))) name->setText(QStringLiteral("Tiles"));
        auto* buttons = dialog->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
        if (buttons != nullptr) QTest::mouseClick(buttons->GetOKButton(), Qt::LeftButton);
    });
    panel->GetAddColorButton()->window()->show();
    QTest::mouseClick(panel->findChild<QAbstractButton*>(QStringLiteral("showColorPickerButton")), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("CUI_TexturePropertiesDlg"));
    // The width comes from the picture, which is 12 by 6 pixels.
    EXPECT_EQ(width, QStringLiteral("12"));
    EXPECT_EQ(skin->GetColor(2)->GetName(), u"Tiles");
    EXPECT_NE(History().GetUndoLabel().find(CuiText("IDS_CUI_EDIT_TEXTURE")), UT_String::npos);
}

TEST_F(ColorPanelTest, RenamingRefusesTheOwnAndTheEmptyNameAndCancelKeepsTheName) {
    // The palette's own name is refused as existing, the empty one as empty, and the third
    // question is cancelled: three questions, two messages, no change.
    AnswerNames({u"Skin", u"", std::nullopt});
    panel->OnRenamePalette();
    EXPECT_EQ(asked, 3);
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.texts[0], CuiText("IDS_NAME_EXIST"));
    EXPECT_EQ(messages.texts[1], CuiText("IDS_NAME_EMPTY"));
    EXPECT_EQ(proposals[1], u"Skin");  // the refused answer is proposed again
    EXPECT_EQ(skin->GetName(), u"Skin");
    EXPECT_EQ(History().GetUndoCount(), 0u);

    // Sky is the other palette's name and is refused; Face is accepted. The refused try leaves no
    // trace in the history, so there is one step.
    AnswerNames({u"Sky", u"Face"});
    panel->OnRenamePalette();
    EXPECT_EQ(skin->GetName(), u"Face");
    EXPECT_EQ(History().GetUndoCount(), 1u);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(skin->GetName(), u"Skin");

    // The same rule holds for styles: Day is already the name of this style, and the second answer
    // is taken.
    AnswerNames({u"Day", u"Dusk"});
    panel->OnRenameStyle();
    EXPECT_EQ(skin->GetFlavours()[0].name, u"Dusk");
    EXPECT_NE(History().GetUndoLabel().find(CuiText("IDS_CUI_RENAME_STYLE")), UT_String::npos);
}

TEST_F(ColorPanelTest, DuplicatingAStyleOfThreeEntriesAddsACurrentCopyForThisSceneOnly) {
    AddSolid(*skin, u"blue", {0, 0, 255, 255});
    skin->DuplicateFlavour(u"B");
    skin->DuplicateFlavour(u"C");
    // Makes the third style, C, the current one, and the scene is set to it below. The copy must
    // come from C and not from the first style.
    skin->SetCurrentFlavourIndex(2);
    const UT_UniqueId copied = skin->GetFlavours()[2].version;
    list->SetSceneFlavour(SceneNumber(), skin->GetId(), copied);
    panel->OnDuplicateStyle();
    ASSERT_EQ(skin->GetFlavours().size(), 4u);
    // Refers into the palette's own collection of styles, so it is not used any more once the undo
    // has removed the copy.
    const CM_Flavour& added = skin->GetFlavours()[3];
    EXPECT_EQ(skin->GetCurrentFlavourIndex(), 3);
    const UT_String firstName = added.name;
    EXPECT_EQ(firstName, UT_FormatWString(CuiText("IDS_CUI_NEW_STYLE"), 1));
    for (std::size_t i = 0; i < 3; ++i) {
        const auto* entry = static_cast<const CM_Color*>(skin->GetColor(i));
        EXPECT_TRUE(std::ranges::equal(entry->GetGradientStops(added.version), entry->GetGradientStops(copied)));
    }
    // The choice of style is stored for each scene and palette, and duplicating sets it to the
    // copy for the scene being worked on.
    EXPECT_EQ(list->GetSceneFlavours().at(SceneNumber()).at(skin->GetId()), added.version);
    EXPECT_NE(History().GetUndoLabel().find(CuiText("IDS_CUI_DUPLICATE_STYLE")), UT_String::npos);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(skin->GetFlavours().size(), 3u);

    panel->OnSelchangePaletteName(1);
    panel->OnDuplicateStyle();
    // The number is 2 although the first copy has been undone: a number once given is not handed
    // out again here.
    EXPECT_EQ(sky->GetFlavours().back().name, UT_FormatWString(CuiText("IDS_CUI_NEW_STYLE"), 2));
}

TEST_F(ColorPanelTest, ChoosingAndDeletingStylesAreUndoSteps) {
    skin->DuplicateFlavour(u"Night");
    // Starts from Day, so that choosing row 1 below is a real change and gives a step.
    skin->SetCurrentFlavourIndex(0);
    GUT_CmdUI ui;
    panel->OnUpdateDeleteStyle(&ui);
    EXPECT_TRUE(ui.enabled);
    panel->OnSelchangePaletteTypeName(1);
    EXPECT_EQ(skin->GetCurrentFlavourIndex(), 1);
    EXPECT_NE(History().GetUndoLabel().find(CuiText("IDS_CUI_STYLE_CHANGE")), UT_String::npos);
    // Removes Night, the style just chosen. With one style left the command is no longer offered.
    panel->OnDeleteStyle();
    EXPECT_EQ(skin->GetFlavours().size(), 1u);
    panel->OnUpdateDeleteStyle(&ui);
    EXPECT_FALSE(ui.enabled);
    // Taken before the undo, while skin still points to the palette in the list.
    const UT_UniqueId skinId = skin->GetId();
    ASSERT_TRUE(History().Undo());  // the palette comes back as a new object
    CM_Palette* restored = list->FindPalette(skinId);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetFlavours().size(), 2u);
}

TEST_F(ColorPanelTest, DeletingAPaletteAsksAndOnlyYesRecordsAStep) {
    MessageRecorder no{0};
    {
        // Answers in place of the fixture's recorder until the block ends, after which questions
        // are answered with yes again.
        UT_MessageHandlerScope inner(&no);
        panel->OnDeletePalette();
    }
    EXPECT_EQ(no.texts, std::vector<UT_String>{CuiText("IDS_CUI_DELETE_PALETTE_WARN")});
    EXPECT_EQ(list->GetPaletteCount(), 2u);
    EXPECT_EQ(History().GetUndoCount(), 0u);

    const UT_UniqueId skinId = skin->GetId();
    panel->OnSelchangePaletteName(1);  // the last palette goes: the new last one becomes current
    panel->OnDeletePalette();
    EXPECT_EQ(list->GetPaletteCount(), 1u);
    EXPECT_EQ(panel->GetCurrentPaletteId(), skinId);
    EXPECT_EQ(History().GetUndoCount(), 1u);
    GUT_CmdUI ui;
    panel->OnUpdateDeletePalette(&ui);
    EXPECT_FALSE(ui.enabled);
    ASSERT_TRUE(History().Undo());
    ASSERT_EQ(list->GetPaletteCount(), 2u);
    // Sky is back at its old place behind Skin, not merely back in the list.
    EXPECT_EQ(list->GetPalette(1)->GetName(), u"Sky");
}

TEST_F(ColorPanelTest, TintOffsetPreviewsAreOneStepOnOkAndCancelRestoresThePaletteExactly) {
    // Comparing the stored bytes catches differences that a look at single colour values would
    // miss, such as a changed name or stop.
    const std::vector<std::uint8_t> before = PaletteBytes(*skin);
    WhenModal([](QWidget* dialog) {
        auto* red = dialog->findChild<QSlider*>(QStringLiteral("rSlider"));
        // Moving the slider changes the palette as a preview while the dialog is open, so Cancel
        // has something to take back.
        if (red != nullptr) red->setValue(120);
        auto* buttons = dialog->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
        if (buttons != nullptr) QTest::mouseClick(buttons->GetCancelButton(), Qt::LeftButton);
    });
    panel->OnTintOffsetDlg();
    EXPECT_EQ(PaletteBytes(*skin), before);
    EXPECT_EQ(History().GetUndoCount(), 0u);

    const UT_UniqueId day = skin->GetFlavours()[0].version;
    WhenModal([](QWidget* dialog) {
        auto* green = dialog->findChild<QSlider*>(QStringLiteral("gSlider"));
        // Five previews before OK. Each replaces the one before: the green part of red ends at 10
        // + 25 = 35, while offsets added up would give 10 + 75 = 85.
        for (int value : {5, 10, 15, 20, 25})
            if (green != nullptr) green->setValue(value);
        auto* buttons = dialog->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
        if (buttons != nullptr) QTest::mouseClick(buttons->GetOKButton(), Qt::LeftButton);
    });
    panel->OnTintOffsetDlg();
    EXPECT_EQ(red->GetColorValue(day), (CM_ColorRGBA{200, 35, 10, 255}));
    // The previews themselves are not recorded, just the result accepted with OK.
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_NE(History().GetUndoLabel().find(CuiText("IDS_CUI_OFFSET_STYLE")), UT_String::npos);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(red->GetColorValue(day), (CM_ColorRGBA{200, 10, 10, 255}));
}

TEST_F(ColorPanelTest, ImportTakesOnlyTheExactLowerCaseExtension) {
    QTemporaryDir folder;
    const QString lower = folder.path() + QStringLiteral("/palettes.qxpl");
    const QString upper = folder.path() + QStringLiteral("/PALETTES.QXPL");
    {
        CUI_PaletteFileWriter writer(list, {sky->GetId()}, PL_FileSpec(UT_WStringFromQString(lower)));
        ASSERT_TRUE(writer.Write());
    }
    // QFile::copy does not overwrite, so this works where names that differ in case are two
    // separate files. The contents are the same, which leaves the extension as the one reason for
    // a refusal.
    ASSERT_TRUE(QFile::copy(lower, upper));
    // Captured by reference, so the same scripted dialog gives the other file once answer is
    // changed below.
    QString answer = upper;
    (void)GUT_SetFileDialogFunction(
        [&](GUT_FileDialogMode, QWidget*, const QString&, const QString&, const QString&) { return QStringList{answer}; });
    panel->OnImportPalette();
    EXPECT_EQ(list->GetPaletteCount(), 2u);
    EXPECT_EQ(History().GetUndoCount(), 0u);

    answer = lower;
    panel->OnImportPalette();
    ASSERT_EQ(list->GetPaletteCount(), 3u);
    // The imported palette is appended behind Skin and Sky, as index 2, and becomes the current
    // one. It stands beside Sky although it was written from it.
    EXPECT_EQ(panel->GetCurrentPaletteId(), list->GetPalette(2)->GetId());
    EXPECT_NE(History().GetUndoLabel().find(CuiText("IDS_CUI_IMPORT_PALETTE")), UT_String::npos);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(list->GetPaletteCount(), 2u);
}

TEST_F(ColorPanelTest, ExportWithNothingTickedWritesNothing) {
    QTemporaryDir folder;
    const QString target = folder.path() + QStringLiteral("/none.qxpl");
    WhenModal([&](QWidget* dialog) {
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("m_destinationFileName"))) edit->setText(target);
        // Unticks the palettes that the dialog offers. OK then writes no file and shows no
        // message.
        if (auto* clear = dialog->findChild<QAbstractButton*>(QStringLiteral("m_btnClearAll"))) clear->click();
        auto* buttons = dialog->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
        if (buttons != nullptr) QTest::mouseClick(buttons->GetOKButton(), Qt::LeftButton);
    });
    panel->OnExportPalette();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(messages.texts.empty());

    // The same export without clearing the ticks does write the file, which shows that the missing
    // file above was due to the ticks and not to the target path.
    WhenModal([&](QWidget* dialog) {
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("m_destinationFileName"))) edit->setText(target);
        auto* buttons = dialog->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
        if (buttons != nullptr) QTest::mouseClick(buttons->GetOKButton(), Qt::LeftButton);
    });
    panel->OnExportPalette();
    EXPECT_TRUE(QFile::exists(target));
    // Exporting does not change the project, so it leaves no undo step.
    EXPECT_EQ(History().GetUndoCount(), 0u);
}

TEST_F(ColorPanelTest, PaletteAndStyleEnablersFollowTheList) {
    GUT_CmdUI ui;
    struct Row {
        std::function<void(CUI_ColorDlg&, GUT_CmdUI*)> enabler;
        bool enabled;
    };
    // The expected values follow from the fixture: two palettes, so one may be deleted, but a
    // single style in Skin, so that one may not.
    const Row rows[] = {
        {[](CUI_ColorDlg& p, GUT_CmdUI* c) { p.OnUpdateRenameStyle(c); }, true},
        {[](CUI_ColorDlg& p, GUT_CmdUI* c) { p.OnUpdateRenamePalette(c); }, true},
        {[](CUI_ColorDlg& p, GUT_CmdUI* c) { p.OnUpdateTintOffsetDlg(c); }, true},
        {[](CUI_ColorDlg& p, GUT_CmdUI* c) { p.OnUpdateTintBlendDlg(c); }, true},
        {[](CUI_ColorDlg& p, GUT_CmdUI* c) { p.OnUpdateDuplicateStyle(c); }, true},
        {[](CUI_ColorDlg& p, GUT_CmdUI* c) { p.OnUpdateDeletePalette(c); }, true},
        {[](CUI_ColorDlg& p, GUT_CmdUI* c) { p.OnUpdateExportPalette(c); }, true},
        {[](CUI_ColorDlg& p, GUT_CmdUI* c) { p.OnUpdateImportPalette(c); }, true},
        {[](CUI_ColorDlg& p, GUT_CmdUI* c) { p.OnUpdateAddColor(c); }, true},
        {[](CUI_ColorDlg& p, GUT_CmdUI* c) { p.OnUpdateDeleteStyle(c); }, false},
        // These two have no action behind them: never offered.
        {[](CUI_ColorDlg& p, GUT_CmdUI* c) { p.OnUpdateDuplicatePalette(c); }, false},
        {[](CUI_ColorDlg& p, GUT_CmdUI* c) { p.OnUpdateAddPalette(c); }, false}};
    for (const Row& row : rows) {
        // Starts from the opposite of what is expected, so a handler that does nothing fails the
        // check.
        ui.enabled = !row.enabled;
        row.enabler(*panel, &ui);
        EXPECT_EQ(ui.enabled, row.enabled);
    }
    // Names are hidden at first; one call turns them on, and the menu entry then carries a check
    // mark.
    panel->OnShowHideColorName();
    panel->OnUpdateShowHideColorName(&ui);
    EXPECT_TRUE(ui.check);
}

namespace {

// The window as the screen shows it, kept beside the test's working folder.
void KeepPanelScreenshot(QWidget& window, const char* name) {
    // Runs the event loop for a moment, so that pending layout and paint events are done before
    // the window is grabbed.
    QTest::qWait(50);
    const QImage screen = window.grab().toImage();
    const QString kept = QDir::current().absoluteFilePath(QString::fromLatin1(name));
    // A picture that cannot be written fails the test; the path of a kept one is recorded with the
    // test's result.
    EXPECT_TRUE(screen.save(kept));
    ::testing::Test::RecordProperty(name, kept.toStdString());
}

}  // namespace

// The panel as a tab of a docked tab widget, driven through its buttons, the floating picker
// and the export and import dialogs with scripted file dialogs.
TEST_F(ColorPanelTest, EndToEndAddEditExportAndImportThroughThePanelsTab) {
    // This window becomes the panel's owner through the tab widget and destroys it when the test
    // body ends. The fixture's QPointer then turns null, so its destructor does not delete the
    // panel a second time.
    QWidget window;
    auto* tabs = new QTabWidget(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(tabs);
    tabs->addTab(new QWidget, QStringLiteral("Pen"));
    panel->setParent(nullptr);
    tabs->addTab(panel, QStringLiteral("Colour"));
    // The pen tab is put in front, so that the panel coming forward on the next choice can be
    // seen.
    tabs->setCurrentIndex(0);
    window.resize(360, 420);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    ChooseRow(1);
    EXPECT_EQ(tabs->currentWidget(), panel.data());  // choosing a colour raises the panel's tab
    QTest::mouseClick(panel->GetAddColorButton(), Qt::LeftButton);
    ASSERT_EQ(skin->GetColorCount(), 3u);
    const auto* added = static_cast<const CM_Color*>(skin->GetColor(2));
    EXPECT_EQ(panel->GetColorList()->currentRow(), 2);
    KeepPanelScreenshot(window, "color_panel_added.png");

    QTest::mouseClick(panel->findChild<QAbstractButton*>(QStringLiteral("showColorPickerButton")), Qt::LeftButton);
    CUI_ColorPickerCtrl& picker = CUI_ColorPickerCtrl::Instance();
    // The picker is one shared object, so its listener has to be this panel for the changes below
    // to reach the palette.
    EXPECT_EQ(picker.GetListener(), static_cast<CUI_ColorPickerListener*>(panel.data()));
    auto* pickerWindow = dynamic_cast<CUI_ColorPickerQt*>(picker.GetPicker());
    ASSERT_NE(pickerWindow, nullptr);
    EXPECT_TRUE(pickerWindow->isVisible());
    // Both changes are calls to the picker window, as if the user had picked twice. They reach the
    // added entry as one edit, and the second value stays.
    pickerWindow->OnColorChange({30, 60, 90, 255});
    pickerWindow->OnColorChange({40, 70, 100, 255});
    EXPECT_EQ(added->GetColorValue(skin->GetCurrentFlavourVersion()), (CM_ColorRGBA{40, 70, 100, 255}));
    EXPECT_EQ(History().GetUndoCount(), 2u);  // the add and one edit
    KeepPanelScreenshot(*pickerWindow, "color_panel_picker.png");
    pickerWindow->hide();

    QTemporaryDir folder;
    const QString exported = folder.path() + QStringLiteral("/exported.qxpl");
    (void)GUT_SetFileDialogFunction([&](GUT_FileDialogMode mode, QWidget*, const QString&, const QString&,
                                        const QString&) {
        // Saving answers with a name without an extension, while opening answers with the full
        // one. The file is then looked for as exported.qxpl, so the export has to add the
        // extension itself.
        return QStringList{mode == GUT_FileDialogMode::Save ? folder.path() + QStringLiteral("/exported") : exported};
    });
    WhenModal([](QWidget* dialog) {
        // The target comes from the scripted file dialog behind the browse button, not from text
        // typed into the edit.
        if (auto* browse = dialog->findChild<QAbstractButton*>(QStringLiteral("m_browseButton"))) browse->click();
        auto* buttons = dialog->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
        if (buttons != nullptr) QTest::mouseClick(buttons->GetOKButton(), Qt::LeftButton);
    });
    panel->OnExportPalette();
    ASSERT_TRUE(QFile::exists(exported));

    panel->OnImportPalette();
    ASSERT_EQ(list->GetPaletteCount(), 3u);
    const CM_Palette* imported = list->GetPalette(2);
    EXPECT_EQ(panel->GetCurrentPaletteId(), imported->GetId());
    // Red, green and the colour added at the start: the export took in the palette as edited.
    ASSERT_EQ(imported->GetColorCount(), 3u);
    EXPECT_EQ(panel->GetColorList()->count(), 3);
    KeepPanelScreenshot(window, "color_panel_imported.png");
}
