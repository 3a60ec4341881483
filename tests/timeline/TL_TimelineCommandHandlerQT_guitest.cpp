// The timeline's command handler: its registration as the "TimeLine" command target with its
// element and key targets as delegates, its interface cast, and the enablers over a timeline of
// its own.
#include "tests/timeline/LayerListSupport.h"

#include "timeline/TL_ElementCommandTarget.h"
#include "timeline/TL_KeyCommandTarget.h"
#include "timeline/TL_StrivelTimeline.h"
#include "timeline/TL_TimelineCommandHandlerQT.h"
#include "timeline/TL_WindowsQT.h"

#include "commands/SPO_SettingsMgr.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "gui/command/GUT_SlotInvocation.h"
#include "platform/GUT_CmdUI.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Config.h"
#include "platform/UT_StringUtils.h"
#include "tests/scene/ProjectTestSupport.h"
#include "timeline/TL_Menu.h"

#include <QtCore/QMetaMethod>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace timeline_command_handler_test {

TEST(TL_TimelineCommandHandlerQT, RegistersAsTheTimelineTargetUntilDeleted) {
    // Held by pointer so that the test can delete the handler halfway and then look at the
    // registry.
    auto handler = std::make_unique<TL_TimelineCommandHandlerQT>();
    EXPECT_EQ(GUT_ActionTargetList::Instance()->FindTarget("TimeLine"), handler.get());
    // The interface is a base class whose part of the object may lie at another address than the
    // handler itself, so the expected pointer is cast to that base before comparing.
    EXPECT_EQ(handler->qt_metacast("TL_TimelineCommHandlerQTIntr"),
              static_cast<TL_TimelineCommHandlerQTIntr*>(handler.get()));
    EXPECT_EQ(handler->qt_metacast("TL_CommandHandlerQT"), static_cast<TL_CommandHandlerQT*>(handler.get()));
    // The element and key commands are targets of their own, named as the handler's delegates
    // and gone with it.
    QObjectList delegates;
    // The leading 1 is the mark that Qt's SLOT macro puts before a signature, so the string is
    // written here as the macro would make it.
    ASSERT_TRUE(GUT_HasSlot(handler.get(), "1GetDelegates(QObjectList*)"));
    handler->GetDelegates(&delegates);
    // The list is compared in order: element commands first, then key commands.
    EXPECT_EQ(delegates, (QObjectList{&handler->GetElementCommands(), &handler->GetKeyCommands()}));
    EXPECT_EQ(GUT_ActionTargetList::Instance()->FindTarget("timelineElements"), &handler->GetElementCommands());
    EXPECT_EQ(GUT_ActionTargetList::Instance()->FindTarget("timelineKeys"), &handler->GetKeyCommands());
    handler.reset();
    for (const char* name : {"TimeLine", "timelineElements", "timelineKeys"})
        EXPECT_EQ(GUT_ActionTargetList::Instance()->FindTarget(name), nullptr) << name;
}

// The handler, or the one of its delegates that has the slot, as the command route finds it.
QObject& Owner(TL_TimelineCommandHandlerQT& handler, const char* slot) {
    const auto has = [slot](const QObject& object) {
        const QMetaObject* meta = object.metaObject();
        // Starting at methodOffset looks only at methods the class itself declares, so slots
        // inherited from QObject or another base do not count. Names are compared without their
        // parameters.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            if (meta->method(i).name() == slot) return true;
        return false;
    };
    // The handler is asked before its delegates, so it would win if the same slot name were on
    // both.
    if (has(handler)) return handler;
    for (QObject* target : {static_cast<QObject*>(&handler.GetElementCommands()),
                            static_cast<QObject*>(&handler.GetKeyCommands())})
        if (has(*target)) return *target;
    // The failure does not stop the test, and a reference has to be returned anyway. With the
    // handler given back, the caller's invokeMethod finds no such slot and returns false.
    ADD_FAILURE() << slot << " is on neither the handler nor its delegates";
    return handler;
}

// Runs an enabler slot by name, as the command layer does.
GUT_CmdUI Validate(TL_TimelineCommandHandlerQT& handler, const char* enabler) {
    GUT_CmdUI ui;
    // Enabled to begin with, so a false afterwards can only come from the enabler.
    ui.enabled = true;
    // The slot is called directly on this thread, so it has finished writing to the local ui
    // before it is returned.
    EXPECT_TRUE(QMetaObject::invokeMethod(&Owner(handler, enabler), enabler, Q_ARG(GUT_CmdUI*, &ui))) << enabler;
    return ui;
}

// Runs a command slot by name, as the command layer does.
bool RunCommand(TL_TimelineCommandHandlerQT& handler, const char* command) {
    // The result says only that the slot was found and called, not that the command changed
    // anything.
    return QMetaObject::invokeMethod(&Owner(handler, command), command);
}

TEST(TL_TimelineCommandHandlerQT, WithoutATimelineEveryCommandIsDisabledAndDoesNothing) {
    TL_TimelineCommandHandlerQT handler;
    for (const char* enabler : {"OnUpdateDopeSheetAddElement", "OnUpdateDeselectAll", "OnUpdateCut", "OnUpdatePaste",
                                "OnUpdateSoundPlayback", "OnUpdateFileImport", "OnUpdateSetExposure",
                                "OnUpdateChangePlaybackStartFrame", "OnUpdateAddExposureKeyframe"})
        EXPECT_FALSE(Validate(handler, enabler).enabled) << enabler;
    // True here means the slot exists and returned normally with no timeline set. Whether a
    // command had an effect has to be checked separately, for example by the undo count.
    for (const char* command : {"OnAddExposureKeyframe", "OnAddPegReparent", "OnCut", "OnSoundPlayback", "OnShowAll"})
        EXPECT_TRUE(RunCommand(handler, command)) << command;
}

// A timeline with two drawing levels, attached and handed to the handler. The rows start with
// nothing selected, which the tests use as their first state.
class TimelineCommandHandler : public LayerListTest {
protected:
    TimelineCommandHandler() {
        timeline = std::make_unique<TL_StrivelTimeline>(std::make_unique<TL_SplitterWindowQT>(nullptr), 3);
        // Eight letters fill frames 0 to 7, so frame 7 is the last one with a drawing and frame 9,
        // used below, lies past the end.
        body = &Drawing(u"Body", 0, "aabbccdd");
        Drawing(u"Arms", 0, "eeff");
        cell.SetScene(scene, scene->GetCompositionOrder());
        timeline->Attach(&project, &cell, &settings);
        handler.SetTimeline(timeline.get());
    }
    ~TimelineCommandHandler() override {
        // The handler is a member and lives on after the timeline is reset in this body, so its
        // pointer to the timeline is cleared first.
        handler.SetTimeline(nullptr);
        timeline->Attach(nullptr, nullptr, nullptr);
        timeline.reset();
    }
    [[nodiscard]] TL_StrivelLayerList& Rows() const { return timeline->GetLayerList(); }
    // Takes rows first and then frames, whereas SelectCells wants a row and a frame for each
    // corner: SelectRows(0, 1, 2, 5) becomes SelectCells(0, 2, 1, 5).
    void SelectRows(std::int32_t first, std::int32_t last, std::int32_t frame0, std::int32_t frame1) {
        Rows().SelectCells(first, frame0, last, frame1);
    }

    SPO_SettingsMgr settings;
    std::unique_ptr<TL_StrivelTimeline> timeline;
    TL_TimelineCommandHandlerQT handler;
    AS_VectorGraphicLevelObj* body = nullptr;
};

TEST_F(TimelineCommandHandler, EnablersFollowTheSelection) {
    // One enabler and the state expected of it with no row, one row and two rows selected.
    // Commands on a single element are enabled for one row only, adding works in every state, and
    // a row of three false values is a command that stays disabled in all of them.
    struct Case {
        const char* enabler;
        bool noSelection;
        bool oneRow;
        bool twoRows;
    };
    const Case cases[] = {
        {"OnUpdateDopeSheetRenameElement", false, true, false},
        {"OnUpdateChangeElementColor", false, true, false},
        {"OnUpdateDeselectAll", false, true, true},
        {"OnUpdateShowHide", false, true, true},
        {"OnUpdateAddDefaultKeyframe", false, false, false},
        {"OnUpdateLockOthers", false, false, false},
        {"OnUpdateLockAll", false, false, false},
        {"OnUpdateRemoveBlankFrame", false, false, false},
        {"OnUpdateElementSendToBack", false, false, false},
        {"OnUpdateCloneColumn", false, true, false},
        {"OnUpdateDuplicateColumn", false, true, false},
        {"OnUpdateInsertLevelAnnotation", false, true, false},
        {"OnUpdateAddExposure", true, true, true},
        {"OnUpdateAddExposureKeyframe", true, true, true},
        {"OnUpdateDopeSheetAddElement", true, true, true},
        {"OnUpdateFileImport", true, true, true},
    };
    // The two-row pass needs two rows. Stopping here gives a clearer failure than wrong enabler
    // states later.
    ASSERT_GE(Rows().GetRowCount(), 2);
    // Has to run before SelectRows is first called, because it relies on the fixture's empty
    // selection.
    for (const Case& c : cases) EXPECT_EQ(Validate(handler, c.enabler).enabled, c.noSelection) << c.enabler;
    SelectRows(0, 0, 0, 0);
    for (const Case& c : cases) EXPECT_EQ(Validate(handler, c.enabler).enabled, c.oneRow) << c.enabler << " one row";
    SelectRows(0, 1, 0, 0);
    for (const Case& c : cases) EXPECT_EQ(Validate(handler, c.enabler).enabled, c.twoRows) << c.enabler << " two rows";
}

// A configuration whose flags 27, 28, 51 and 52 are as a case sets them.
class FlagsConfig : public ProjectTestConfig {
public:
    explicit FlagsConfig(std::vector<std::int32_t> off) : m_off(std::move(off)) {}

protected:
    // The base tables are filled first, then the four flags are switched on, and the case's own
    // are switched off last. A flag in the off list therefore ends up off: {28} leaves 27, 51 and
    // 52 on.
    bool FillTables() override {
        ProjectTestConfig::FillTables();
        for (const std::int32_t id : {27, 28, 51, 52}) SetFlag(id, true);
        for (const std::int32_t id : m_off) SetFlag(id, false);
        return true;
    }

private:
    std::vector<std::int32_t> m_off;
};

TEST_F(TimelineCommandHandler, ExposureRulesFollowTheFlagsTheUserLevelAndTheSelection) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> flagsOff;
        int userLevel;
        // With false, the frame of the case still applies, because the cell is moved there before
        // the selection is dropped.
        bool select;  // one cell of "Body" at the frame, else nothing selected
        std::int32_t frame;
        // In the table it is off without a selection. Past the scene's end, at frame 9, it is also
        // off at user level 2 and wherever flag 27 is off, but at frame 7 or before it stays on.
        bool setExposure;       // E1
        // Needs flag 52 but no selection. At frame 9 it is off at level 2, yet stays on when only
        // flag 27 is missing, unlike setting the exposure.
        bool removeExposure;    // E2
        // Needs flag 51 but no selection. Without flag 27 it is off at frame 9, while level 2 with
        // all flags on still allows it there.
        bool insertBlankFrame;  // E3
        // In these cases it depends on the selection alone: the flags, the user level and the
        // frame do not change it.
        bool createCycle;       // E5
    };
    // "Body" shows drawings over frames 0 to 7, the scene's last frame.
    const Case cases[] = {
        {"defaults", {}, 3, true, 2, true, true, true, true},
        {"flag 28 changes nothing", {28}, 3, true, 2, true, true, true, true},
        {"nothing selected", {}, 3, false, 2, false, true, true, false},
        {"no removing exposure without flag 52", {52}, 3, true, 2, true, false, true, true},
        {"level 2 inside the scene", {}, 2, true, 2, true, true, true, true},
        {"level 2 past the scene's end", {}, 2, true, 9, false, false, true, true},
        {"no blank frames without flag 51", {51}, 3, true, 2, true, true, false, true},
        {"without flag 27 inside the scene", {27}, 3, true, 7, true, true, true, true},
        {"without flag 27 past the scene's end", {27}, 3, true, 9, false, true, false, true},
        {"without flag 27 at level 1 on a drawing", {27}, 1, true, 4, true, true, true, true},
        {"without flag 27 at level 1 past the drawings", {27}, 1, true, 9, false, true, false, true},
    };
    // An empty setter, since the test only asks whether commands are enabled and never sets an
    // exposure.
    handler.SetExposureSetter([](std::int32_t) {});
    // "Body"'s column in the scene's global view.
    std::int32_t column = -1;
    // The loop ends at the first column showing "Body", because a found column is no longer
    // negative. If there is none, column stays -1 and the assertion after the loop stops the test.
    for (std::int32_t c = 0; c < Order().GetViewCount(AS_CellIterator::kGlobalViewKind) && column < 0; ++c)
        if (Order().GetViewLevel2(AS_CellIterator::kGlobalViewKind, c) == body) column = c;
    ASSERT_GE(column, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The configuration is one global instance, so each case replaces it whole and no flag
        // carries over from the case before.
        UT_Config::SetInstance(new FlagsConfig(c.flagsOff));
        Rows().GetHost().userLevel = c.userLevel;
        // The current cell moved as a click in the exposure sheet moves it; the rows follow.
        cell.SetWholeColumnMode(false);
        // Whole-column mode is left first, so that the selection made next is the one cell and not
        // its column.
        cell.SetCurrentCell(c.frame, AS_CellIterator::kGlobalViewKind, column);
        if (c.select) cell.SelectCurrentCell();
        else cell.ClearSelection();
        Rows().SelectionFromCurrentCell();
        // Comes after SelectionFromCurrentCell, which could choose the row of the current cell
        // again. The row numbers of -1 leave no row selected.
        if (!c.select) Rows().SelectCells(-1, 0, -1, 0);
        EXPECT_EQ(Validate(handler, "OnUpdateSetExposureTo2").enabled, c.setExposure);
        EXPECT_EQ(Validate(handler, "OnUpdateRemoveExposure").enabled, c.removeExposure);
        EXPECT_EQ(Validate(handler, "OnUpdateInsertBlankFrame").enabled, c.insertBlankFrame);
        EXPECT_EQ(Validate(handler, "OnUpdateCreateCycle").enabled, c.createCycle);
        EXPECT_FALSE(Validate(handler, "OnUpdateRemoveBlankFrame").enabled);
    }
    // Tests that run later in the same process share the global configuration, so the plain one is
    // put back.
    UT_Config::SetInstance(new ProjectTestConfig());
}

TEST_F(TimelineCommandHandler, InsertCellsNamesOneCellForASelectionUnderTwoFramesAndStaysDisabled) {
    // Frames 1 to 1 make one frame and give the text for a single cell. Frames 1 to 4 below make
    // four and give the other text.
    SelectRows(0, 0, 1, 1);
    GUT_CmdUI one = Validate(handler, "OnUpdateInsertCells");
    // Compared with the looked-up string and not with a literal, so the test holds in whatever
    // language the strings are loaded.
    EXPECT_EQ(one.text, UT_GetLocalizedString("IDS_TL_INSERT_ONE_CELL", "TL_Strings"));
    EXPECT_FALSE(one.enabled);
    SelectRows(0, 0, 1, 4);
    EXPECT_EQ(Validate(handler, "OnUpdateInsertCells").text, UT_GetLocalizedString("IDS_TL_INSERT_MANY_CELL", "TL_Strings"));
}

TEST_F(TimelineCommandHandler, ScrubbingIsDisabledWhilePlaybackIsOffButKeepsItsCheck) {
    const GUT_CmdUI off = Validate(handler, "OnUpdateSoundScrubbing");
    EXPECT_FALSE(off.enabled);
    // The check shows the scrubbing setting itself, which is on from the start, so the user sees
    // it unchanged while playback sound is off. The menu's own mark is a separate field and stays
    // unset.
    EXPECT_TRUE(off.check);
    EXPECT_FALSE(off.menuCheck);
    // Switching playback sound on is enough to enable scrubbing; the scrubbing setting is not
    // touched.
    handler.OnSoundPlayback();
    EXPECT_TRUE(Validate(handler, "OnUpdateSoundScrubbing").enabled);
    EXPECT_TRUE(Validate(handler, "OnUpdateSoundPlayback").check);
}

TEST_F(TimelineCommandHandler, PlaybackStartAndEndAreDisabledInAutomaticFit) {
    // The mode is changed through the command, and the enablers then read it back, so both sides
    // are tested together.
    handler.OnPlaybackRangeAutomaticFit();
    EXPECT_FALSE(Validate(handler, "OnUpdateChangePlaybackStartFrame").enabled);
    EXPECT_FALSE(Validate(handler, "OnUpdateChangePlaybackEndFrame").enabled);
    EXPECT_TRUE(Validate(handler, "OnUpdatePlaybackRangeAutomaticFit").menuCheck);
    handler.OnPlaybackRangeFree();
    EXPECT_TRUE(Validate(handler, "OnUpdateChangePlaybackStartFrame").enabled);
    EXPECT_TRUE(Validate(handler, "OnUpdatePlaybackRangeFree").menuCheck);
}

TEST_F(TimelineCommandHandler, AtUserLevelOneExposureCommandsDoNothing) {
    Rows().GetHost().userLevel = 1;
    SelectRows(0, 0, 2, 2);
    // Each of these commands would add an undo step if it did something, so an unchanged count is
    // the sign that it did nothing.
    const std::size_t before = project.GetCommandHistory()->GetUndoCount();
    handler.OnAddExposure();
    handler.OnRemoveExposure();
    handler.OnInsertBlankFrame();
    handler.GetKeyCommands().OnDuplicateDrawing();
    EXPECT_EQ(project.GetCommandHistory()->GetUndoCount(), before);
    // The same selection and the same command at level 3 add one step. This shows that the user
    // level held the commands back before, and not a selection they could not work on.
    Rows().GetHost().userLevel = 3;
    handler.OnAddExposure();
    EXPECT_EQ(project.GetCommandHistory()->GetUndoCount(), before + 1);
}

TEST_F(TimelineCommandHandler, AddPegReparentAndInsertKeyframeAreUndoSteps) {
    const std::int32_t position = Rows().GetRowPosition(Rows().GetLayer(Rows().FindRowOfLevel(body->GetId())));
    SelectRows(position, position, 0, 0);
    const std::size_t before = project.GetCommandHistory()->GetUndoCount();
    ASSERT_TRUE(RunCommand(handler, "OnAddPegReparent"));
    EXPECT_EQ(project.GetCommandHistory()->GetUndoCount(), before + 1);
    // A parent index of 0 or more means the level now hangs below another entry of the composition
    // order; -1 would mean it has no parent.
    EXPECT_GE(Order().GetParentIndexOfLevel(body->GetId()), 0);
}

TEST_F(TimelineCommandHandler, CloneAndDuplicateElementAddACopyOfTheRowsElementEachOneUndoStep) {
    struct Case {
        const char* command;
        const char* labelKey;
        // This is what tells the two commands apart: a clone uses the same content as the
        // original, while a duplicate gets its own.
        bool sharesContent;
    };
    const Case cases[] = {{"OnCloneColumn", "IDS_TL_CLONE_ELEMENT", true},
                          {"OnDuplicateColumn", "IDS_TL_DUPLICATE_ELEMENT", false}};
    UT_CommandHistory& history = *project.GetCommandHistory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Looked up again in each pass, because adding and undoing levels may have changed the
        // rows in between.
        const std::int32_t position = Rows().GetRowPosition(Rows().GetLayer(Rows().FindRowOfLevel(body->GetId())));
        SelectRows(position, position, 0, 0);
        // The command is a plain character pointer, so one side is made a std::string to compare
        // the text and not the addresses.
        ASSERT_TRUE(Validate(handler, c.command == std::string("OnCloneColumn") ? "OnUpdateCloneColumn"
                                                                                : "OnUpdateDuplicateColumn")
                        .enabled);
        const std::int32_t entries = Order().GetCount();
        const std::size_t steps = history.GetUndoCount();
        // The copy gets the next id from the scene's counter. It is worked out just before the
        // command, so it allows for ids used up in the pass before.
        const std::int32_t newId = scene->GetLevelIdCounter() + 1;
        ASSERT_TRUE(RunCommand(handler, c.command));
        ASSERT_EQ(history.GetUndoCount(), steps + 1);
        EXPECT_EQ(history.GetUndoLabel(), UT_GetLocalizedString(c.labelKey, "TL_Strings"));
        ASSERT_TRUE(scene->HasLevel(newId));
        auto* copy = dynamic_cast<AS_VectorGraphicLevelObj*>(scene->GetLevel(newId));
        ASSERT_NE(copy, nullptr);
        // Tested by whether the two levels share content, since their drawings have the same names
        // in both cases.
        EXPECT_EQ(copy->SharesContentWith(*body), c.sharesContent);
        ASSERT_NE(copy->GetDrawingAtFrame(7), nullptr);  // the cells come along
        // Frame 7 is the last drawing of "Body", so finding it in the copy under the same name
        // shows that the cells were copied through to the end.
        EXPECT_EQ(copy->GetDrawingAtFrame(7)->GetName(), body->GetDrawingAtFrame(7)->GetName());
        EXPECT_EQ(Order().GetCount(), entries + 1);

        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(Order().FindLevelIndex(newId), -1);
        EXPECT_EQ(Order().GetCount(), entries);
        ASSERT_TRUE(history.Redo());
        // Redo has to bring the copy back under the same id. A new id would break any later step
        // in the history that refers to it.
        EXPECT_GE(Order().FindLevelIndex(newId), 0);
        // Undone once more so that the second case starts from the same composition order as the
        // first.
        ASSERT_TRUE(history.Undo());
    }
}

// The action names of a menu's items; submenus by title, separators as "|".
std::vector<std::string> Names(const std::vector<TL_MenuItem*>& menu) {
    std::vector<std::string> names;
    for (TL_MenuItem* item : menu) {
        // The type of an item is found by casting. Whatever is neither a simple item nor a submenu
        // is written as a separator.
        if (const auto* simple = dynamic_cast<const TL_SimpleMenuItem*>(item))
            names.push_back(UT_CStringFromWString(simple->GetActionName()));
        else if (const auto* sub = dynamic_cast<const TL_Menu*>(item))
            names.push_back("[" + UT_CStringFromWString(sub->GetTitle()) + "]");
        else
            names.emplace_back("|");
    }
    return names;
}

TEST_F(TimelineCommandHandler, ContextMenusFollowTheFirstSelectedRow) {
    std::vector<TL_MenuItem*> layers;
    std::vector<TL_MenuItem*> tracks;
    // Nothing is selected yet: the layers menu offers only what needs no row, and the tracks menu
    // has no items at all.
    Rows().BuildLayersMenu(layers);
    Rows().BuildTracksMenu(tracks);
    EXPECT_EQ(Names(layers), (std::vector<std::string>{"[New]", "|", "[Display]"}));
    EXPECT_TRUE(tracks.empty());

    SelectRows(0, 0, 0, 0);
    // The vector is used again, so the items of the first menu are taken out before the next one
    // is built.
    layers.clear();
    Rows().BuildLayersMenu(layers);
    const std::vector<std::string> withRow = Names(layers);
    ASSERT_FALSE(withRow.empty());
    // Only the two ends are fixed, so items can be added or moved between them without changing
    // this test.
    EXPECT_EQ(withRow.front(), "[New]");
    EXPECT_EQ(withRow.back(), "insertElementAnnotation");
    tracks.clear();
    Rows().BuildTracksMenu(tracks);
    const std::vector<std::string> drawing = Names(tracks);
    // The selected row is a drawing element, so its import submenu is the vectorizing one. The
    // plain image import must be absent, which shows that the menu follows the kind of row.
    EXPECT_NE(std::find(drawing.begin(), drawing.end(), "[Import and Vectorize]"), drawing.end());
    EXPECT_EQ(std::find(drawing.begin(), drawing.end(), "[Import Images]"), drawing.end());
    EXPECT_NE(std::find(drawing.begin(), drawing.end(), "insertKeyframe"), drawing.end());
}

}  // namespace timeline_command_handler_test
