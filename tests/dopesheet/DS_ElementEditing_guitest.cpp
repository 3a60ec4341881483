// The dope sheet's edits of whole elements and the window commands around them: each edit is
// one undo step under its label (or none when refused), the warnings they show (an element
// added is placed without a word), the enablers, and the display settings that stay out of the
// history.
#include "tests/dopesheet/DopeSheetCellEditSupport.h"

#include "dopesheet/DS_ElementCommands.h"
#include "dopesheet/DS_ImportCommands.h"
#include "dopesheet/DS_SoundCommands.h"

#include "commands/DC_DopeClipboard.h"
#include "commands/DC_RemoveLevelCommand.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "gui/UI_OKCancelButtons.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaManager.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_MediaSegment.h"
#include "scene/TB_Node.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetObserverInterface.h"
#include "scene/PR_UserColorSettings.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Keeps the kind and code of the notifications it receives in order of arrival, so a test can
// compare the whole sequence or look for one pair. The proxy is given the address of a log that
// lives on the test's stack, so a test must remove it again before the log goes out of scope.
struct SceneNotificationLog : AS_DopeSheetObserverInterface {
    void Update(const AS_DopeSheetUpdateData& data) override { records.emplace_back(data.kind, data.code); }
    std::vector<std::pair<std::int32_t, std::int32_t>> records;
};

}  // namespace

// Adds two ways of observing an edit from outside: how often a given warning was shown, and which
// levels the sheet lists. The tests combine these with the undo count and undo label, so a refused
// edit shows up as an unchanged count.
class ElementEditingTest : public DopeSheetCellEditTest {
protected:
    [[nodiscard]] std::size_t WarningsOf(const char* key) const {
        // Compares against the full localized text, so a message with a different wording counts
        // as zero and a repeated warning counts twice.
        return static_cast<std::size_t>(std::count(messages.texts.begin(), messages.texts.end(), Label(key)));
    }
    // The level ids of the exposure view, row 0 first.
    [[nodiscard]] std::vector<std::int32_t> Rows() const {
        std::vector<std::int32_t> ids;
        const AS_CompositionOrder& order = *scene->GetCompositionOrder();
        // View 3 leaves hidden levels out, while GetCount() and GetLevelIdAt() also cover those.
        // That is why the tests use this list to see hiding and row order, and the plain order to
        // find a level whatever its visibility.
        for (std::int32_t i = 0; i < order.GetViewCount(3); ++i) ids.push_back(order.GetViewLevelId({3, i}));
        return ids;
    }
};

// Runs the eight add slots one after another in the same scene without undoing, so later cases
// meet the elements of earlier ones. The two effect slots share a base name, and the second must
// therefore come out under a different unique name.
TEST_F(ElementEditingTest, EachAddSlotMakesOneNamedElementWithoutAMessage) {
    AddNamedLevel(u"A", 2);
    MakeView();
    Select(0, 0, 0, 0);
    struct Case {
        void (CDopeSheetView::*slot)();
        const char* nameKey;
        const char* label;
    };
    const Case cases[] = {
        {&CDopeSheetView::OnAddVectorElement, "IDS_DRAWING_BASE_NAME", "IDS_ADD_ELEMENT"},
        {&CDopeSheetView::OnAddImageElement, "IDS_BASE_IMAGE_NAME", "IDS_ADD_ELEMENT"},
        {&CDopeSheetView::OnAddSoundElement, "IDS_BASE_SOUND_NAME", "IDS_ADD_ELEMENT"},
        {&CDopeSheetView::OnAddMediaElement, "IDS_BASE_MEDIA_NAME", "IDS_ADD_ELEMENT"},
        {&CDopeSheetView::OnAddPegElement, "IDS_BASE_PEG_NAME", "IDS_ADD_ELEMENT"},
        {&CDopeSheetView::OnAddCameraElement, "IDS_BASE_CAMERA_NAME", "IDS_ADD_ELEMENT"},
        {&CDopeSheetView::OnAddColorFxElement, "IDS_EFFECT_BASE_NAME", "IDS_DS_CREATE_EFFECT"},
        {&CDopeSheetView::OnAddClipFxElement, "IDS_EFFECT_BASE_NAME", "IDS_DS_CREATE_EFFECT"},
    };
    for (const Case& c : cases) {
        // The name has to be worked out before the slot runs. Afterwards the new element holds it,
        // and the same call would produce the next free name instead.
        const UT_String expected = scene->MakeUniqueLevelName(Label(c.nameKey));
        const std::size_t steps = History().GetUndoCount();
        const std::int32_t levels = scene->GetLevelCount();
        (view.get()->*c.slot)();
        ASSERT_EQ(History().GetUndoCount(), steps + 1) << c.nameKey;
        EXPECT_EQ(History().GetUndoLabel(), Label(c.label)) << c.nameKey;
        // Asks for more levels than before, not for exactly one more, so a slot that brings a
        // companion level along still passes; the single undo step above is the strict check.
        EXPECT_GT(scene->GetLevelCount(), levels) << c.nameKey;
        bool named = false;
        const AS_CompositionOrder& order = *scene->GetCompositionOrder();
        // Searches the whole composition order, not the exposure view, so the element is found
        // even if the sheet does not show it.
        for (std::int32_t i = 0; i < order.GetCount(); ++i)
            if (const AS_DopeSheetLevelObj* level = order.GetLevelAt(i); level != nullptr && level->GetName() == expected)
                named = true;
        EXPECT_TRUE(named) << c.nameKey;
        // The streamed text is evaluated only when the expectation fails, which means the list has
        // an entry, so back() is not called on an empty vector.
        EXPECT_TRUE(messages.texts.empty()) << c.nameKey << ": " << UT_CStringFromWString(messages.texts.back());
    }
}

// First makes a peg and puts the drawing under it, then adds another peg and a camera while the
// drawing is current. Each must become a sibling of the drawing under that first peg, without
// taking the drawing's place there.
TEST_F(ElementEditingTest, ANewPegOrCameraJoinsTheCurrentElementUnderItsParent) {
    const std::int32_t child = AddNamedLevel(u"A", 2)->GetId();
    MakeView();
    AS_CompositionOrder& order = *scene->GetCompositionOrder();
    // The id of the one level the slot adds.
    const auto added = [&](void (CDopeSheetView::*slot)()) {
        // The slots return nothing, so the new level is found by comparing ids before and after.
        // Ids are compared because positions can shift when a level is inserted; -1 means that no
        // new id appeared.
        std::vector<std::int32_t> before;
        for (std::int32_t i = 0; i < order.GetCount(); ++i) before.push_back(order.GetLevelIdAt(i));
        // An add makes the new element current, so the drawing has to be selected again before the
        // next one, or the new level would be placed relative to the previous addition.
        Select(0, 0, 0, 0);  // the drawing is current
        (view.get()->*slot)();
        for (std::int32_t i = 0; i < order.GetCount(); ++i) {
            const std::int32_t id = order.GetLevelIdAt(i);
            if (std::find(before.begin(), before.end(), id) == before.end()) return id;
        }
        return -1;
    };
    const std::int32_t peg = added(&CDopeSheetView::OnAddPegElement);
    ASSERT_GE(peg, 0);
    // Reparent takes positions in the order, not ids. Both positions are looked up at this moment
    // because the add has just changed the order, and an index kept from earlier could name
    // another level.
    ASSERT_TRUE(order.Reparent(order.FindLevelIndex(child), order.FindLevelIndex(peg)));
    for (void (CDopeSheetView::*slot)() : {&CDopeSheetView::OnAddPegElement, &CDopeSheetView::OnAddCameraElement}) {
        const std::int32_t level = added(slot);
        ASSERT_GE(level, 0);
        EXPECT_EQ(order.GetParentIndexOfLevel(level), order.FindLevelIndex(peg));
        // The drawing must still hang directly under the first peg; a new peg inserted between the
        // two would fail here.
        EXPECT_EQ(order.GetParentIndexOfLevel(child), order.FindLevelIndex(peg));
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ElementEditingTest, RepeatedAddsGetUniqueNamesAndUndoTakesTheElementAway) {
    AddNamedLevel(u"A", 2);
    MakeView();
    Select(0, 0, 0, 0);
    view->OnAddVectorElement();
    view->OnAddVectorElement();
    const std::vector<std::int32_t> rows = Rows();
    // The drawing A and the two added ones.
    ASSERT_EQ(rows.size(), 3U);
    std::vector<UT_String> names;
    for (const std::int32_t id : rows) names.push_back(scene->GetLevel(id)->GetName());
    // Sorting brings equal names next to each other, so adjacent_find reaching the end proves that
    // no two of the three names are the same.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    ASSERT_TRUE(History().Undo());
    // The two adds are separate steps: one undo goes from three rows to two, not back to A alone.
    EXPECT_EQ(Rows().size(), 2U);
}

// One string key serves each case as both the dialog title and the undo label. Drawings have their
// own wording, while pegs and cameras share the general one.
TEST_F(ElementEditingTest, RenameElementTitlesItsDialogAndItsStepForEveryKind) {
    AddNamedLevel(u"A", 2);
    MakeView();
    struct Case {
        void (CDopeSheetView::*add)();  // null: the drawing A, made current
        const char* title;
        const char16_t* name;
    };
    const Case cases[] = {
        {nullptr, "IDS_RENAME_DRAWING_ELEMENT", u"Sky"},
        {&CDopeSheetView::OnAddPegElement, "IDS_RENAME_ELEMENT", u"Walk Peg"},
        {&CDopeSheetView::OnAddCameraElement, "IDS_RENAME_ELEMENT", u"Walk Camera"},
    };
    for (const Case& c : cases) {
        Select(0, 0, 0, 0);
        if (c.add != nullptr) (view.get()->*c.add)();
        // Read after the optional add, because the add makes its new element current and that is
        // the element the rename command works on. With no add, the id is that of the drawing
        // selected above.
        const std::int32_t id = AS_CellIteratorObservable::GetGlobal().GetCurrentLevelId();
        ASSERT_NE(scene->GetLevel(id), nullptr) << c.title;
        QString title;
        // The answer has to be in place before the command opens its dialog. The title is copied
        // out here and checked later, once the dialog has been closed.
        AnswerNextDialog([&title, name = c.name](QWidget* dialog) {
            title = dialog->windowTitle();
            dialog->findChild<QLineEdit*>(QStringLiteral("m_nameEdit"))->setText(QString::fromUtf16(name));
            dialog->findChild<UI_OKCancelButtons*>()->GetOKButton()->click();
        });
        view->OnDopeSheetRenameElement();
        EXPECT_EQ(UT_WStringFromQString(title), Label(c.title)) << c.title;
        EXPECT_EQ(scene->GetLevel(id)->GetName(), UT_String(c.name)) << c.title;
        EXPECT_EQ(History().GetUndoLabel(), Label(c.title)) << c.title;
    }
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ElementEditingTest, AMediaElementIsRefusedWhileAMediaObjectsSceneIsCurrent) {
    AddNamedLevel(u"A", 2);
    MakeView();
    Select(0, 0, 0, 0);
    // The scene object stays the same and only the kind it is current under changes, so the
    // refusal below depends on that kind and not on the scene's content.
    project.SetCurrentScene(scene, CAnimationSetObj::kMediaSceneKind);
    const std::size_t steps = History().GetUndoCount();
    view->OnAddMediaElement();
    EXPECT_EQ(History().GetUndoCount(), steps);
    // A refusal must say why exactly once and leave the history as it was.
    EXPECT_EQ(WarningsOf("IDS_NO_TEMPLATE_EDIT"), 1U);
}

// Checks the enabler and the command separately: with one drawing left the command itself must
// also refuse when called directly, and with a second drawing the same row can be deleted.
TEST_F(ElementEditingTest, TheLastDrawingElementCannotBeDeletedButAnotherCan) {
    // The scene's own hidden elements go first, so that A is its one drawing element.
    std::vector<std::int32_t> defaults;
    const AS_CompositionOrder& order = *scene->GetCompositionOrder();
    // The ids are gathered first and removed in one command afterwards, since removing levels
    // inside the loop would shift the positions still to be visited. Pegs and cameras stay, which
    // also shows that they do not count as remaining content when the deletion is refused.
    for (std::int32_t i = 0; i < order.GetCount(); ++i) {
        const std::int32_t kind = order.GetLevelAt(i)->GetKind();
        if (kind != AS_DopeSheetLevelObj::kPeg && kind != AS_DopeSheetLevelObj::kCamera) defaults.push_back(order.GetLevelIdAt(i));
    }
    if (!defaults.empty()) {
        DC_RemoveLevelCommand removal(&project, false, scene->GetNumber(), defaults);
        ASSERT_NE(removal.Execute(), nullptr);
    }
    AddNamedLevel(u"A", 2);
    MakeView();
    Select(0, 0, 0, 0);
    GUT_CmdUI ui;
    view->OnUpdateDopeSheetDeleteElement(&ui);
    EXPECT_FALSE(ui.enabled);
    // Taken after the preparation above, so the counts below measure the delete command alone.
    const std::size_t steps = History().GetUndoCount();
    view->OnDopeSheetDeleteElement();
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_EQ(Rows().size(), 1U);

    AddNamedLevel(u"B", 2);
    // The level was added straight to the scene after the view was made, so the grid has to be
    // rebuilt before its rows can be selected reliably.
    Impl().RebuildGrid();
    Select(0, 0, 0, 0);
    view->OnUpdateDopeSheetDeleteElement(&ui);
    EXPECT_TRUE(ui.enabled);
    view->OnDopeSheetDeleteElement();
    ASSERT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_DELETE_ELEMENT"));
    EXPECT_EQ(Rows().size(), 1U);
}

// Row 0 is the back of the stack and the last row the front. The enablers are checked at both
// ends, then each of the four moves is made from the same starting order and undone again.
TEST_F(ElementEditingTest, ArrangingMovesTheCurrentRowUnderItsLabelAndTheEnablersStopAtTheEnds) {
    AddNamedLevel(u"A", 1);
    AddNamedLevel(u"B", 1);
    AddNamedLevel(u"C", 1);
    MakeView();
    const std::vector<std::int32_t> start = Rows();  // C B A
    ASSERT_EQ(start.size(), 3U);
    Select(0, 0, 0, 0);
    GUT_CmdUI back;
    GUT_CmdUI front;
    view->OnUpdateElementSendToBack(&back);
    view->OnUpdateElementBringToFront(&front);
    EXPECT_FALSE(back.enabled);
    EXPECT_TRUE(front.enabled);
    Select(0, 2, 0, 2);
    // Both objects still hold the opposite answers from row 0, so each enabler has to write its
    // result for these checks to pass; a leftover value would fail.
    view->OnUpdateElementSendBackward(&back);
    view->OnUpdateElementBringForward(&front);
    EXPECT_TRUE(back.enabled);
    EXPECT_FALSE(front.enabled);

    // One move: the row it starts from and the row where the same level must be found afterwards.
    // For example, sending row 2 of C B A to the back must put A on row 0, while sending row 1
    // backward puts B there.
    struct Case {
        int row;
        void (CDopeSheetView::*slot)();
        const char* label;
        int landsAt;
    };
    const Case cases[] = {
        {2, &CDopeSheetView::OnElementSendToBack, "IDS_DS_ARRANGE_SEND_TO_BACK", 0},
        {0, &CDopeSheetView::OnElementBringToFront, "IDS_DS_ARRANGE_SEND_TO_FRONT", 2},
        {1, &CDopeSheetView::OnElementSendBackward, "IDS_DS_ARRANGE_SEND_BACKWARD", 0},
        {1, &CDopeSheetView::OnElementBringForward, "IDS_DS_ARRANGE_SEND_FORWARD", 2},
    };
    for (const Case& c : cases) {
        Select(0, c.row, 0, c.row);
        // The id is remembered before the move because the row number will name a different level
        // once the order has changed.
        const std::int32_t moved = Rows()[static_cast<std::size_t>(c.row)];
        const std::size_t steps = History().GetUndoCount();
        (view.get()->*c.slot)();
        ASSERT_EQ(History().GetUndoCount(), steps + 1) << c.label;
        EXPECT_EQ(History().GetUndoLabel(), Label(c.label));
        EXPECT_EQ(Rows()[static_cast<std::size_t>(c.landsAt)], moved) << c.label;
        // Undoing restores the starting order for the next case, whose row numbers assume it, and
        // proves at the same time that the move is exactly reversible.
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Rows(), start) << c.label;
    }
}

TEST_F(ElementEditingTest, HideAndShowAllAreStepsAndShowingAllWithNoneHiddenRecordsNothing) {
    AddNamedLevel(u"A", 1);
    AddNamedLevel(u"B", 1);
    MakeView();
    Select(0, 0, 0, 0);
    view->OnHideThisElement();
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_HIDE_ELEMENT"));
    EXPECT_EQ(Rows().size(), 1U);
    GUT_CmdUI ui;
    view->OnUpdateShowAllElements(&ui);
    EXPECT_TRUE(ui.enabled);
    view->OnShowAllElements();
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SHOW_ALL_ELEMENT"));
    // Showing all reveals more than the level hidden above: the scene's own hidden elements appear
    // too, so the row count must reach the full composition order and not just the two named
    // levels.
    EXPECT_EQ(static_cast<std::int32_t>(Rows().size()), scene->GetCompositionOrder()->GetCount());
    view->OnUpdateShowAllElements(&ui);
    EXPECT_FALSE(ui.enabled);
    const std::size_t steps = History().GetUndoCount();
    // Called directly although its enabler is off: with nothing hidden the command must not leave
    // an empty step in the history.
    view->OnShowAllElements();
    EXPECT_EQ(History().GetUndoCount(), steps);
}

// Sets a colour, cancels a second choice, then restores the default. The undo count is taken once
// before all three and compared at the end, so a step recorded by any of them would fail the test.
TEST_F(ElementEditingTest, ColourCommandsStoreTheColourOutsideTheHistory) {
    AddNamedLevel(u"A", 1);
    MakeView();
    Select(0, 0, 0, 0);
    const AS_DopeSheetLevelObj& level = *AS_CellIteratorObservable::GetGlobal().GetCurrentLevel();
    PR_UserColorSettings& settings = *project.GetUserColorSettings();
    const std::size_t steps = History().GetUndoCount();
    // The picker function replaces the colour dialog, so the command gets its answer at once and
    // nothing has to be clicked.
    Impl().SetColorPicker([](const QColor&) { return QColor(10, 20, 30); });
    view->OnChangeElementColor();
    PR_UserColorSettings::ElementColorRecord record = settings.GetElementColor(level);
    EXPECT_EQ(std::tuple(record.red, record.green, record.blue), std::tuple(10, 20, 30));
    // A cancelled dialog changes nothing.
    Impl().SetColorPicker([](const QColor&) { return QColor(); });
    view->OnChangeElementColor();
    EXPECT_EQ(settings.GetElementColor(level), record);
    view->OnDefaultElementColor();
    record = settings.GetElementColor(level);
    // Going back to the default is seen in the record's width field, which then holds the marker
    // value and not a width picked by the user.
    EXPECT_EQ(record.width, DS_ElementCommands::kDefaultColorValue);
    EXPECT_EQ(History().GetUndoCount(), steps);
}

TEST_F(ElementEditingTest, WindowCommandsWithoutABackendAreDisabledAndThePasteTextFollowsTheClipboard) {
    AddNamedLevel(u"A", 2);
    MakeView();
    Select(0, 0, 0, 0);
    // The flag is set to true before each call, so reading false afterwards proves that the
    // enabler itself switched the command off.
    for (void (DS_ImportCommands::*enabler)(GUT_CmdUI*) :
         {&DS_ImportCommands::OnUpdateGrabberSelectDevice, &DS_ImportCommands::OnUpdateImportFromPlugin}) {
        GUT_CmdUI ui;
        ui.enabled = true;
        (view->GetImportCommands().*enabler)(&ui);
        EXPECT_FALSE(ui.enabled);
    }
    GUT_CmdUI editSound;
    editSound.enabled = true;
    view->GetSoundCommands().OnUpdateEditSound(&editSound);
    EXPECT_FALSE(editSound.enabled);
    GUT_CmdUI paste;
    // The clipboard may hold anything at this point, so the first check accepts either answer and
    // only requires the text and the enabled state to agree with it. After copying cells below,
    // the answer is fixed.
    const bool takes = view->UpdatePaste(&paste);
    EXPECT_EQ(paste.text, Label(takes ? "IDS_DS_PASTE_CELLS" : "IDS_EDIT_PASTE"));
    EXPECT_EQ(paste.enabled, takes);
    view->copy();
    ASSERT_TRUE(DC_IsDopeClipboardDataAvailable());
    EXPECT_TRUE(view->UpdatePaste(&paste));
    EXPECT_EQ(paste.text, Label("IDS_DS_PASTE_CELLS"));
}

TEST_F(ElementEditingTest, TheSceneMenuSwitchesWithTheBeforeAndAfterNotifications) {
    AddNamedLevel(u"A", 2);
    CDopeSheetObj* second = project.CreateBaseScene(u"Scene 2");
    // Makes the first scene current explicitly, so the switch below starts from it whatever
    // creating the second scene did.
    project.SetCurrentScene(scene, CAnimationSetObj::kProjectSceneKind);
    MakeView();
    SceneNotificationLog log;
    project.GetNotifProxy()->AddObserver(&log);
    int items = 0;
    bool firstChecked = false;
    // Stands in for the user's choice in the popup: it inspects the menu while it exists and
    // returns index 1, the second entry. The results are kept in outer variables because the menu
    // belongs to the command.
    view->SetSceneMenuChooser([&](QMenu& menu) {
        items = static_cast<int>(menu.actions().size());
        firstChecked = menu.actions().front()->isChecked();
        return 1;
    });
    view->OnShowSceneList();
    // The log listens during the one command only, so neither the set-up nor later changes can add
    // records to it.
    project.GetNotifProxy()->RemoveObserver(&log);
    EXPECT_EQ(items, 2);
    EXPECT_TRUE(firstChecked);
    EXPECT_EQ(project.GetCurrentScene(), second);
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected{
        {AS_DopeSheetUpdateData::kSceneChanged, AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent},
        {AS_DopeSheetUpdateData::kSceneChanged, AS_DopeSheetUpdateData::kCodeSceneMadeCurrent}};
    // Compares the complete list, so a missing, repeated or additional notification fails as
    // surely as the wrong order. Observers need the first one while the old scene is still
    // current.
    EXPECT_EQ(log.records, expected);
}

// Runs one command, keeps the resulting cells, undoes it and runs the other from the same state.
// Comparing the two results avoids spelling out what clearing leaves behind.
TEST_F(ElementEditingTest, RemoveBlankFrameClearsLikeClear) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 3);
    MakeView();
    Select(1, 0, 1, 0);
    view->OnRemoveBlankFrame();
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_DELETE_CELLS"));
    const std::string removed = Cells(*a);
    ASSERT_TRUE(History().Undo());
    // Selects the cell afresh so that both commands start from the same selection, whatever the
    // first command and its undo did to it.
    Select(1, 0, 1, 0);
    view->OnClear();
    EXPECT_EQ(Cells(*a), removed);
}

// ---- Media segments and template drawings.

namespace {

// A template scene of one drawing shown for `frames` frames: the media a media link plays.
std::unique_ptr<CDopeSheetObj> MediaScene(std::int32_t frames) {
    auto scene = std::make_unique<CDopeSheetObj>();
    scene->Init(1, u"Template", nullptr);
    auto level = AS_VectorGraphicLevelObj::Create(u"Walk", scene->NewLevelId());
    // The drawing fills cells 0 to frames - 1, so MediaScene(10) gives media that lasts ten
    // frames.
    level->SetCells(level->NewDrawingNamed(u"1")->GetId(), 0, frames);
    (void)scene->AddLevel(std::move(level));
    return scene;
}

// A plain copy of a segment's three numbers. The defaulted comparison lets whole vectors be
// compared, so a test checks the number of segments, their order and their values at once.
struct Segment {
    std::int32_t start;
    std::int32_t stop;
    std::int32_t offset;
    bool operator==(const Segment&) const = default;
};

std::vector<Segment> SegmentsOf(const AS_MediaLinkLevelObj& level) {
    std::vector<Segment> segments;
    for (const AS_MediaSegment& s : level.GetSegments()) segments.push_back({s.GetStart(), s.GetStop(), s.GetOffset()});
    return segments;
}

}  // namespace

// Provides a template node whose media scene is ten frames long, and a media link level that shows
// a single frame of it. Set-up runs from node to media object to level, as each needs the one
// before.
class MediaExtendTest : public ElementEditingTest {
protected:
    MediaExtendTest() {
        (void)project.GetMediaManager()->RegisterTemplateNode(&walkNode);
        AS_MediaObj* walk = project.GetMediaManager()->GetOrCreateForTemplate(walkNode);
        walk->SetScene(MediaScene(10));
        auto created = AS_MediaLinkLevelObj::CreateWithNewContent(u"Crowd", scene->NewLevelId());
        created->SetMediaManager(project.GetMediaManager());
        // Offset 4, first frame 0 and length 1 become the segment {0, 1, 4}. The stop is the first
        // frame after the segment, so this one covers frame 0 alone.
        created->SetMediaCells(walk, 4, 0, 1);  // media frame 5 at frame 0
        media = created.get();
        (void)scene->AddLevel(std::move(created));
    }
    ~MediaExtendTest() override {
        // The view goes first, while the media it shows is still registered. The node is
        // unregistered here because it is a member of this class and is destroyed right after this
        // body, before the project in the base class.
        view.reset();
        (void)project.GetMediaManager()->UnregisterTemplateNode(walkNode.GetId());
    }
    [[nodiscard]] static bool Enabled(CDopeSheetView& sheet) {
        GUT_CmdUI ui;
        // Starts from false, so a true result can only come from the enabler.
        ui.enabled = false;
        sheet.OnUpdateMediaExtend(&ui);
        return ui.enabled;
    }

    // Members are initialized before the constructor's body runs, so the node is complete when it
    // is registered there.
    TB_Node walkNode{UT_UniqueId(0x10u, 0x1u), u"Walk cycle", u"Global/Walk cycle", true};
    AS_MediaLinkLevelObj* media = nullptr;
};

TEST_F(MediaExtendTest, ExtendMediaPlaysTheSegmentFromItsStartAsOneStepThatUndoesExactly) {
    CDopeSheetView& sheet = MakeView();
    const std::vector<Segment> before{{0, 1, 4}};
    ASSERT_EQ(SegmentsOf(*media), before);
    // The only segment ends before frame 1, so frames 5 and 6 touch no media: the command must be
    // disabled and, when called anyway, record nothing.
    Select(5, 0, 6, 0);  // no segment there
    EXPECT_FALSE(Enabled(sheet));
    sheet.OnMediaExtend();
    EXPECT_TRUE(History().IsUndoEmpty());

    Select(0, 0, 0, 0);
    ASSERT_TRUE(Enabled(sheet));
    SceneNotificationLog log;
    project.GetNotifProxy()->AddObserver(&log);
    sheet.OnMediaExtend();
    project.GetNotifProxy()->RemoveObserver(&log);
    // The offset returns to 0 and the segment takes the media's full ten frames: it starts at 0
    // and stops at 10, covering frames 0 to 9.
    const std::vector<Segment> after{{0, 10, 0}};
    EXPECT_EQ(SegmentsOf(*media), after);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_DS_RESET_MEDIA"));
    // Looks for this pair anywhere in the log, because extending may send other notifications as
    // well.
    EXPECT_NE(std::find(log.records.begin(), log.records.end(), std::pair<std::int32_t, std::int32_t>{3, 24}),
              log.records.end());

    // Already played from its start: nothing more to record.
    sheet.OnMediaExtend();
    EXPECT_EQ(History().GetUndoCount(), 1U);

    ASSERT_TRUE(History().Undo());
    // The undo has to bring back the offset 4 as well as the old length, not merely shorten the
    // segment.
    EXPECT_EQ(SegmentsOf(*media), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(SegmentsOf(*media), after);
}

TEST_F(ElementEditingTest, UpdateFromTemplateListsTheSelectedTemplateDrawingsAndAnUnknownTemplateRecordsNothing) {
    AS_VectorGraphicLevelObj* a = AddNamedLevel(u"A", 3);
    // Drawing "2" alone is given these ids, so the dialog must list one drawing although the
    // selection covers three.
    a->FindDrawingByName(u"2")->SetUniqueIds(UT_UniqueId(2, 1), UT_UniqueId(1, 1), UT_UniqueId(1, 9));
    CDopeSheetView& sheet = MakeView();
    GUT_CmdUI ui;
    sheet.OnUpdateUpdateDrawingsFromTemplate(&ui);
    EXPECT_TRUE(ui.enabled);
    Select(0, 0, 2, 0);
    // Goes through the dialog twice, cancelled and then accepted. Both must leave the history
    // empty and the cells as they were, the second because the template cannot be found.
    for (const bool accept : {false, true}) {
        // Starts at -1, so a dialog that never appeared, or one without a list, can be told from
        // an empty list.
        int listed = -1;
        AnswerNextDialog([&](QWidget* dialog) {
            if (auto* list = dialog->findChild<QTreeWidget*>()) listed = list->topLevelItemCount();
            if (auto* buttons = dialog->findChild<UI_OKCancelButtons*>())
                (accept ? buttons->GetOKButton() : buttons->GetCancelButton())->click();
        });
        sheet.OnUpdateDrawingsFromTemplate();
        EXPECT_EQ(listed, 1) << accept;
        EXPECT_TRUE(History().IsUndoEmpty()) << accept;  // the library has no such template
        EXPECT_EQ(Cells(*a), "1 2 3 ");
    }
}
