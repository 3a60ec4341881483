/*
 * Drives a drawing tool manager through scene moves, key states, tablet and pointer events, and
 * checks which tool is current afterwards. A test builds the manager with Make(), changes the
 * situation with GoTo(), a command or an event, and compares GetCurrentTool() with the entry of
 * the vector table. The chosen tool id, the tool actually current and the active state are
 * separate: a temporary tool or an element without tools changes the current tool while the chosen
 * id stays. News of changed drawings and pens comes in through the project's dope sheet proxy and
 * the pen style observable, so those tests notify by hand and then look at the selection and the
 * held drawing.
 */
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"

#include "tools/framework/DT_SelectTool.h"

#include "gui/command/GUT_ActionTargetList.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"

#include "platform/GUT_CmdUI.h"

#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

using Manager = DT_DrawingToolManager;
using Enabler = void (Manager::*)(GUT_CmdUI*);

constexpr std::uint32_t kControl = PL_KeyModifiers::kControl;
constexpr std::uint32_t kShift = PL_KeyModifiers::kShift;

// Every tool enabler with its tool id.
const std::vector<std::pair<std::int32_t, Enabler>>& Enablers() {
    // Ids 16 and 24 have no entry, so the 23 commands cover fewer ids than the tool tables do.
    // Code that compares the two must not expect equal sets.
    static const std::vector<std::pair<std::int32_t, Enabler>> enablers = {
        {1, &Manager::OnUpdateGrabberTool},     {2, &Manager::OnUpdateCloseGapTool},
        {3, &Manager::OnUpdateContourEditorTool}, {4, &Manager::OnUpdateEditTextureTool},
        {5, &Manager::OnUpdateEllipseTool},     {6, &Manager::OnUpdateEraserTool},
        {7, &Manager::OnUpdateBrushTool},       {8, &Manager::OnUpdateLineTool},
        {9, &Manager::OnUpdatePaintTool},       {10, &Manager::OnUpdatePaintUnpaintedTool},
        {11, &Manager::OnUpdatePencilTool},     {12, &Manager::OnUpdatePerspectiveTool},
        {13, &Manager::OnUpdateDropperTool},    {14, &Manager::OnUpdatePolylineTool},
        {15, &Manager::OnUpdateRectangleTool},  {17, &Manager::OnUpdateRepositionAllTool},
        {18, &Manager::OnUpdateSelectTool},     {19, &Manager::OnUpdateStrokeTool},
        {20, &Manager::OnUpdateUnpaintTool},    {21, &Manager::OnUpdateCutterTool},
        {22, &Manager::OnUpdateScissorTool},    {23, &Manager::OnUpdateZoomTool},
        {25, &Manager::OnUpdateTextTool},
    };
    return enablers;
}

class DrawingToolManagerTest : public ManagerTest {};

// Tables and commands are checked apart: a table can hold a tool for which this list has no
// enabler.
TEST_F(DrawingToolManagerTest, EachKindOfLevelFindsItsOwnTools) {
    KeyboardManager& m = Make();
    struct Case {
        const char* name;
        std::int32_t level;
        std::set<std::int32_t> tools;    // ids that find a tool in the current table
        std::set<std::int32_t> enabled;  // enabled tool commands
    };
    std::set<std::int32_t> all;
    // The vector element must find a tool for each id up to kToolCount, including 16 and 24, which
    // the enabler list leaves out.
    for (std::int32_t id = 1; id <= Manager::kToolCount; ++id) all.insert(id);
    std::set<std::int32_t> allCommands;
    for (const auto& [id, enabler] : Enablers()) allCommands.insert(id);
    // For the media link the table also holds tool 24, but the enabled set stays {1, 23} because
    // the enabler list has no entry for 24. The sound element finds no tool at all, yet commands 1
    // and 23 stay enabled there.
    const std::vector<Case> cases = {
        {"vector", vectorId, all, allCommands},
        {"sound", soundId, {}, {1, 23}},
        {"media link", mediaId, {1, 23, 24}, {1, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoTo(c.level, 0);
        std::set<std::int32_t> tools;
        for (std::int32_t id = 1; id <= Manager::kToolCount; ++id)
            if (m.GetTool(m.GetCurrentTableIndex(), id) != nullptr) tools.insert(id);
        EXPECT_EQ(tools, c.tools);
        std::set<std::int32_t> enabled;
        for (const auto& [id, enabler] : Enablers()) {
            // A fresh object for each command, so that the enabled flag left by the one before
            // cannot leak into this result.
            GUT_CmdUI ui;
            (m.*enabler)(&ui);
            if (ui.enabled) enabled.insert(id);
        }
        EXPECT_EQ(enabled, c.enabled);
    }
    GoTo(soundId, 0);
    // Choosing a tool the element lacks still records the id: the current tool is null and the
    // manager inactive, but 7 remains the choice for the next element that has it.
    m.SetCurrentTool(Manager::kBrushTool);
    EXPECT_EQ(m.GetCurrentTool(), nullptr);
    EXPECT_EQ(m.GetCurrentToolId(), Manager::kBrushTool);
    EXPECT_FALSE(m.IsActive());
}

// A sound or a movie current on the way (an import's new element, then Undo) takes the tool
// away for a while only; a scene tool chosen meanwhile, or the manager set inactive, keeps
// the manager inactive.
TEST_F(DrawingToolManagerTest, AnElementWithoutToolsPassedOverGivesTheChosenToolBack) {
    struct Case {
        const char* name;
        std::int32_t over;
        bool settledMeanwhile;  // SetActive(false) from outside while over the element
        bool activeAfter;
    };
    for (const Case& c : {Case{"a sound", soundId, false, true}, Case{"a movie", mediaId, false, true},
                          Case{"a sound, a scene tool chosen there", soundId, true, false}}) {
        SCOPED_TRACE(c.name);
        // Each case calls Make() again, and the assertion confirms that it begins active with a
        // tool, whatever the case before left behind.
        KeyboardManager& m = Make();
        ASSERT_TRUE(m.IsActiveWithTool());
        GoTo(c.over, 0);
        EXPECT_FALSE(m.IsActiveWithTool());
        // The manager is already without a tool here, so this call changes nothing visible at
        // once. Its effect shows on the way back: it cancels the pending return to active.
        if (c.settledMeanwhile) m.SetActive(false);
        GoTo(vectorId, 1);
        EXPECT_EQ(m.IsActive(), c.activeAfter);
        // The brush is current again even in the case that stays inactive. Only the active state
        // differs, so a non-null current tool does not prove that the manager is in use.
        EXPECT_EQ(m.GetCurrentTool(), m.GetTool(Manager::kVectorTable, Manager::kBrushTool));
        GUT_CmdUI brush;
        m.OnUpdateBrushTool(&brush);
        // The tick needs both the right tool and an active manager; a current brush in an inactive
        // manager is not ticked.
        EXPECT_EQ(brush.check, c.activeAfter);
    }
    // Inactive before the sound: nothing to give back.
    KeyboardManager& m = Make();
    // Set before the sound is reached, so passing over it must not be mistaken for the reason the
    // manager is inactive.
    m.SetActive(false);
    GoTo(soundId, 0);
    GoTo(vectorId, 0);
    EXPECT_FALSE(m.IsActive());
}

TEST_F(DrawingToolManagerTest, TheBrushIsCurrentAtStartAndItsCommandIsTicked) {
    KeyboardManager& m = Make();
    // Commands are routed by this name, so the manager has to be findable under it as soon as it
    // is made.
    EXPECT_EQ(GUT_ActionTargetList::Instance()->FindTarget("DrawingToolManager"), &m);
    EXPECT_EQ(m.GetCurrentToolId(), Manager::kBrushTool);
    EXPECT_EQ(m.GetCurrentTool(), m.GetTool(Manager::kVectorTable, Manager::kBrushTool));
    GUT_CmdUI brush;
    m.OnUpdateBrushTool(&brush);
    EXPECT_TRUE(brush.check);
    GUT_CmdUI line;
    m.OnUpdateLineTool(&line);
    EXPECT_FALSE(line.check);
}

// The group is traced from the line tool, id 8. With the manager active the cycle steps on and
// wraps to the brush, id 7; with it inactive the first call only brings the manager back and keeps
// 8.
TEST_F(DrawingToolManagerTest, CyclingTheBrushGroup) {
    struct Case {
        const char* name;
        bool active;
        std::int32_t expected;
    };
    for (const Case& c : {Case{"active: the next after the line tool wraps to the brush", true, 7},
                          Case{"inactive: the line tool stays", false, 8}}) {
        SCOPED_TRACE(c.name);
        KeyboardManager& m = Make();
        m.OnLineTool();
        ASSERT_EQ(m.GetCurrentToolId(), 8);
        // Must follow OnLineTool(), because the case decides the active state that the cycle
        // command then meets.
        m.SetActive(c.active);
        m.OnCycleBrush();
        EXPECT_EQ(m.GetCurrentToolId(), c.expected);
        EXPECT_EQ(m.GetCurrentTool(), m.GetTool(Manager::kVectorTable, c.expected));
        // Holds for both cases: the cycle command leaves the manager active whether or not it
        // moved to another tool.
        EXPECT_TRUE(m.IsActive());
    }
}

TEST_F(DrawingToolManagerTest, ACycleOfUnavailableToolsChangesNothingButActivates) {
    KeyboardManager& m = Make();
    GoTo(soundId, 0);
    // Over a sound this leaves the id at 7 with no tool behind it, which is the state the cycle
    // must not disturb.
    m.SetCurrentTool(Manager::kBrushTool);
    ASSERT_FALSE(m.IsActive());
    // The sound's table has none of the select tools, so the cycle finds nothing to move to and
    // keeps the id. It still activates, which is why being active does not imply having a tool;
    // IsActiveWithTool() exists for that question.
    m.OnCycleSelect();
    EXPECT_EQ(m.GetCurrentToolId(), Manager::kBrushTool);
    EXPECT_EQ(m.GetCurrentTool(), nullptr);
    EXPECT_TRUE(m.IsActive());
}

TEST_F(DrawingToolManagerTest, ModifierKeysSwapInTemporaryTools) {
    struct Case {
        const char* name;
        std::int32_t chosen;
        std::uint32_t keys;
        std::int32_t temporary;  // 0: nothing swapped in
    };
    // The swap depends on the chosen tool as well as on the key: shift exchanges 9 and 20 in both
    // directions but does nothing for 7, and control brings in 18 for the brush but not for
    // contour editing.
    const std::vector<Case> cases = {
        {"control with the brush", 7, kControl, 18},
        {"shift with paint", 9, kShift, 20},
        {"shift with unpaint", 20, kShift, 9},
        {"control with contour editing", 3, kControl, 0},
        {"shift with the brush", 7, kShift, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardManager& m = Make();
        m.SetCurrentTool(c.chosen);
        // Sets the key state the manager under test reads, so no real keyboard is needed. Nothing
        // is swapped until the next event makes the manager look at it.
        m.keys = c.keys;
        m.UpdateCursor({5, 5});
        // A case with 0 expects the chosen tool itself: control with tool 3 gives 3, while control
        // with tool 7 gives 18.
        const std::int32_t expected = c.temporary != 0 ? c.temporary : c.chosen;
        EXPECT_EQ(m.GetCurrentTool(), m.GetTool(Manager::kVectorTable, expected));
        EXPECT_EQ(m.IsToolOverridden(), c.temporary != 0);
        // The swap leaves the chosen id alone. That id is what the manager goes back to when the
        // key is released.
        EXPECT_EQ(m.GetCurrentToolId(), c.chosen);
        m.keys = 0;
        m.UpdateCursor({6, 6});  // the key let go, the pointer moves
        EXPECT_EQ(m.GetCurrentTool(), m.GetTool(Manager::kVectorTable, c.chosen));
        EXPECT_FALSE(m.IsToolOverridden());
    }
}

// Records whether a key reached it.
class KeyTool : public CDrawTool {
public:
    using CDrawTool::CDrawTool;
    void Reset() override {}
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    bool OnKeyDown(PL_KeyCode /*key*/, bool /*autoRepeat*/) override {
        ++keys;
        return true;
    }
    int keys = 0;
};

// The return value tells the caller whether the key was used. It is true only for the press that
// performs the swap, not for the repeat or for the release that swaps back.
TEST_F(DrawingToolManagerTest, AKeyThatSwapsTheToolIsConsumed) {
    KeyboardManager& m = Make();
    // Set before the key event, since the modifiers are taken from here and the key code passed
    // below is an empty one.
    m.keys = kControl;
    EXPECT_TRUE(m.HandleKeyDown(PL_KeyCode(), false, u""));
    EXPECT_EQ(m.GetCurrentTool(), m.GetTool(Manager::kVectorTable, Manager::kSelectTool));
    // Held on, the key changes nothing more and goes to the temporary tool, which ignores it.
    EXPECT_FALSE(m.HandleKeyDown(PL_KeyCode(), true, u""));
    m.keys = 0;
    EXPECT_FALSE(m.HandleKeyUp(PL_KeyCode()));  // swaps back: consumed, not used
    EXPECT_EQ(m.GetCurrentTool(), m.GetTool(Manager::kVectorTable, Manager::kBrushTool));
}

// The eraser is a timed override: each eraser event starts the interval again, and the chosen
// brush returns once a whole interval passes without one.
TEST_F(DrawingToolManagerTest, TheStylusEraserStandsInUntilItsEventsStop) {
    KeyboardManager& m = Make();
    // Announces the eraser end of the stylus; the tool itself is swapped only when a pointer event
    // follows.
    m.OnTabletPointer(false, true);
    EXPECT_EQ(m.GetCurrentTool(), m.GetTool(Manager::kVectorTable, Manager::kBrushTool));  // not before an event
    (void)Pointer(DT_ToolManager::kDrag);
    (void)Pointer(DT_ToolManager::kRelease);
    // The eraser outlives the release that ended the stroke, as the interval and not the button
    // decides when it goes.
    EXPECT_EQ(m.GetCurrentTool(), m.GetTool(Manager::kVectorTable, Manager::kEraserTool));
    EXPECT_EQ(m.GetCurrentToolId(), Manager::kBrushTool);
    QTest::qWait(Manager::kEraserOverrideMs / 2);
    m.OnTabletPointer(false, true);  // a further eraser event restarts the interval
    // By now 1/2 + 2/3 = 7/6 of an interval has passed since the first event, but only 2/3 since
    // the second. The eraser is still current only if the second event restarted the count.
    QTest::qWait(Manager::kEraserOverrideMs * 2 / 3);
    m.UpdateCursor({1, 1});
    EXPECT_EQ(m.GetCurrentTool(), m.GetTool(Manager::kVectorTable, Manager::kEraserTool));
    // Together with the wait before, 5/3 of an interval has passed since the last eraser event, so
    // the override must be over.
    QTest::qWait(Manager::kEraserOverrideMs);
    m.UpdateCursor({1, 1});
    EXPECT_EQ(m.GetCurrentTool(), m.GetTool(Manager::kVectorTable, Manager::kBrushTool));
}

TEST_F(DrawingToolManagerTest, AOneShotDropperLastsUntilTheNextRelease) {
    KeyboardManager& m = Make();
    m.OnOneShotDropperTool();
    EXPECT_EQ(m.GetCurrentTool(), m.GetTool(Manager::kVectorTable, Manager::kDropperTool));
    GUT_CmdUI ui;
    m.OnUpdateOneShotDropperTool(&ui);
    EXPECT_TRUE(ui.check);
    // The press goes to the dropper and must not end the one-shot state, or the release of the
    // same click would reach the brush.
    EXPECT_TRUE(Pointer(DT_ToolManager::kPress));
    EXPECT_EQ(m.GetCurrentTool(), m.GetTool(Manager::kVectorTable, Manager::kDropperTool));
    // The release is still handled by the dropper, hence true, and only then does the brush come
    // back.
    EXPECT_TRUE(Pointer(DT_ToolManager::kRelease));
    EXPECT_FALSE(m.IsOneShotDropper());
    EXPECT_EQ(m.GetCurrentTool(), m.GetTool(Manager::kVectorTable, Manager::kBrushTool));
}

TEST_F(DrawingToolManagerTest, ALockedDrawingReachesOnlyToolsThatWorkOnIt) {
    // Locked before the manager is made, so the lock has to be noticed for the drawing that is
    // current from the start.
    Vector().SetDrawingLocked(Vector().GetDrawingIdAtFrame(0), true);
    KeyboardManager& m = Make();
    ASSERT_TRUE(m.IsDrawingLocked());
    EXPECT_FALSE(Drag());
    // The refused press must leave no button state behind, otherwise later moves would count as
    // part of a drag.
    EXPECT_FALSE(m.IsButtonDown());
    m.OnSelectTool();
    EXPECT_TRUE(Drag());
    // Neither the refused brush drag nor the accepted select drag may put up a message.
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(DrawingToolManagerTest, SuspendedEveryPointerEventIsDroppedAndResumingEndsTheGesture) {
    KeyboardManager& m = Make();
    // A gesture has to be under way, otherwise there would be nothing for Resume() to end.
    ASSERT_TRUE(Pointer(DT_ToolManager::kPress));
    m.Suspend();  // playback starts in the middle of a drag
    for (const std::int32_t kind : {0, 1, 2, 3}) EXPECT_FALSE(Pointer(kind)) << kind;
    EXPECT_TRUE(m.IsButtonDown());  // the release was dropped
    // With the release lost, no later event would end the gesture, so resuming has to clear the
    // button state itself.
    m.Resume();
    EXPECT_FALSE(m.IsButtonDown());
    // Cell changes are followed again: the next stroke goes to the drawing now current.
    GoTo(vectorId, 3);
    EXPECT_EQ(m.GetCurrentDrawing(), Vector().GetDrawingAtFrame(3));
}

// The selection is parked, not lost, when the drawing changes: it empties at once and is kept as a
// saved one until the select tool next handles a press.
TEST_F(DrawingToolManagerTest, ADrawingChangeSavesTheSelectionAndTheSelectToolGetsItBack) {
    KeyboardManager& m = Make();
    GR_Layer* layer = AddLine();
    m.OnSelectTool();
    ASSERT_TRUE(m.GetSelection().GetDrawingSelection().SelectNode(*layer));
    (void)AddLine({20, 0}, {30, 10});  // any change of the drawing
    EXPECT_TRUE(m.GetSelection().IsEmpty());
    EXPECT_TRUE(m.GetSelection().HasSaved());
    EXPECT_TRUE(Pointer(DT_ToolManager::kPress));
    EXPECT_FALSE(m.GetSelection().IsEmpty());
    // The restored selection must refer to the same layer object, which is still part of the
    // drawing because the change only added another line.
    EXPECT_NE(m.GetSelection().GetDrawingSelection().FindLayer(layer), nullptr);
}

// The saved state names the tool it came from. Restoring it under another tool reports false, yet
// the selection stored along with it is still brought back.
TEST_F(DrawingToolManagerTest, AToolStateOfAnotherToolRestoresOnlyTheSelection) {
    KeyboardManager& m = Make();
    GR_Layer* layer = AddLine();
    m.OnSelectTool();
    ASSERT_TRUE(m.GetSelection().GetDrawingSelection().SelectNode(*layer));
    DB_MemFile state;
    {
        // The inner scope ends this archive before the file is rewound and read through a second
        // one.
        DB_Archive archive(&state, true);
        EXPECT_TRUE(m.SaveToolState(archive));
    }
    m.OnBrushTool();  // clears the selection
    ASSERT_TRUE(m.GetSelection().IsEmpty());
    state.Rewind();
    DB_Archive archive(&state, true);
    // False here means that the tool's own part was not taken over; it does not mean that nothing
    // was restored, as the next check shows.
    EXPECT_FALSE(m.RestoreToolState(archive));
    EXPECT_NE(m.GetSelection().GetDrawingSelection().FindLayer(layer), nullptr);
}

TEST_F(DrawingToolManagerTest, MovingToAnotherDrawingDropsTheSelectionButCode6ChangesNothing) {
    KeyboardManager& m = Make();
    GR_Layer* layer = AddLine();
    m.OnSelectTool();
    ASSERT_TRUE(m.GetSelection().GetDrawingSelection().SelectNode(*layer));
    AS_DopeSheetUpdateData before;
    before.code = AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent;
    // The notice comes ahead of a scene change, when the old drawing is still current, so the
    // selection and the tool have to survive it.
    project->GetNotifProxy()->NotifyObservers(nullptr, before);
    EXPECT_FALSE(m.GetSelection().IsEmpty());
    EXPECT_EQ(m.GetCurrentToolId(), Manager::kSelectTool);
    // Only the real move to the drawing at frame 3 drops the selection, whose nodes belong to the
    // drawing left behind.
    GoTo(vectorId, 3);
    EXPECT_TRUE(m.GetSelection().IsEmpty());
    EXPECT_EQ(m.GetCurrentDrawing(), Vector().GetDrawingAtFrame(3));
}


TEST_F(DrawingToolManagerTest, ContentAboutToBeReplacedIsLetGoAndTheNewContentTakenAfter) {
    KeyboardManager& m = Make();
    GR_Layer* layer = AddLine();
    m.OnSelectTool();
    ASSERT_TRUE(m.GetSelection().GetDrawingSelection().SelectNode(*layer));
    auto* context = dynamic_cast<DT_VectorToolContext*>(m.GetToolContext(Manager::kVectorTable));
    // Confirms that the tools work on the content of frame 0 before it is replaced; otherwise the
    // same check at the end would prove little.
    ASSERT_EQ(context->GetDrawingAccess().GetDrawing(), DrawingAt(0));
    AS_DopeSheetDrawingObj* current = Vector().GetDrawingAtFrame(0);
    AS_DopeSheetNotifProxy& proxy = *project->GetNotifProxy();
    // Scene number, element id and drawing id together tell the manager whether a notice concerns
    // the drawing it holds.
    const AS_DrawingReference reference{Scene().GetNumber(), vectorId, current->GetId()};
    // As the removal commands tell it: removed, then changing.
    for (const std::int32_t code : {AS_DopeSheetUpdateData::kCodeDrawingRemoved, AS_DopeSheetUpdateData::kCodeDrawingChanging})
        proxy.NotifyDrawingChange(nullptr, code, reference, &Scene(), &Vector(), current);
    // The selection has to be gone already at this point, because it points into content that
    // SetDrawing() is about to replace.
    EXPECT_TRUE(m.GetSelection().IsEmpty());
    // The old content goes; the tools must not look at it again.
    current->SetDrawing(std::make_unique<GR_VectorDrawingObj>());
    // This notice carries no drawing object, yet the manager must end up with the same dope sheet
    // drawing and its new content.
    proxy.NotifyDrawingChange(nullptr, AS_DopeSheetUpdateData::kCodeDrawingsCleared, reference, &Scene(), &Vector(),
                              nullptr);
    EXPECT_EQ(m.GetCurrentDrawing(), current);
    EXPECT_EQ(context->GetDrawingAccess().GetDrawing(), DrawingAt(0));

    // Another drawing's change leaves the current one held.
    AS_DopeSheetDrawingObj* other = Vector().GetDrawingAtFrame(3);
    // Same scene and element, but another drawing id: matching on the element alone would wrongly
    // let go of the current drawing.
    proxy.NotifyDrawingChange(nullptr, AS_DopeSheetUpdateData::kCodeDrawingChanging,
                              {Scene().GetNumber(), vectorId, other->GetId()}, &Scene(), &Vector(), other);
    EXPECT_EQ(m.GetCurrentDrawing(), current);
}


// A paste with drawing mode 1 gives the current drawing the dragged content without a word
// beforehand, and the drop then shows the pasted cell: the selection of the content that went
// is dropped unread (the address sanitizer watches), and the tools hold the new content.
TEST_F(DrawingToolManagerTest, ContentReplacedByAPasteDropsTheSelectionOfTheContentThatWent) {
    KeyboardManager& m = Make();
    GR_Layer* layer = AddLine();
    m.OnSelectTool();
    ASSERT_TRUE(m.GetSelection().GetDrawingSelection().SelectNode(*layer));
    AS_DopeSheetDrawingObj* current = Vector().GetDrawingAtFrame(0);
    ASSERT_EQ(m.GetCurrentDrawing(), current);
    // From here on layer and the selection refer to content that is gone, and no notice has told
    // the manager so.
    current->SetDrawing(std::make_unique<GR_VectorDrawingObj>());
    // Goes to the frame that is already current. The dope sheet drawing is the same object as
    // before, so comparing that pointer alone would miss that its content was exchanged.
    GoTo(vectorId, 0);
    EXPECT_TRUE(m.GetSelection().IsEmpty());
    EXPECT_EQ(m.GetCurrentDrawing(), current);
    auto* context = dynamic_cast<DT_VectorToolContext*>(m.GetToolContext(Manager::kVectorTable));
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetDrawingAccess().GetDrawing(), DrawingAt(0));
}

// A select tool that holds a selection and counts its recolourings.
class RecolouringSelectTool : public DT_SelectTool {
public:
    using DT_SelectTool::DT_SelectTool;
    // Always true, so the pen change reaches the hook without a line having to be drawn and
    // selected first.
    [[nodiscard]] bool HasSelection() override { return true; }
    void SetColorHook(const CPenStyle& /*penStyle*/, const OB_PenStyleUpdateData& /*update*/) override { ++hooks; }
    int hooks = 0;
};

// Gives null for every id except the select tool's. For that one the context has to be a vector
// context, because the selection handed to the tool is taken from it.
std::unique_ptr<CDrawTool> makeRecolouringSelectTool(std::int32_t id, DT_ToolContext* context) {
    if (id != Manager::kSelectTool) return nullptr;
    auto* vector = dynamic_cast<DT_VectorToolContext*>(context);
    return std::make_unique<RecolouringSelectTool>(&vector->GetSelection()->GetDrawingSelection(), context);
}

TEST_F(DrawingToolManagerTest, APenChangeRecoloursTheSelectionOnlyWhenItsFirstFlagIsSet) {
    // Must be installed before Make(), so that it is in place when the tools are created. It is
    // set on the class and not on one manager, so it is taken out again directly afterwards to
    // keep it from later tests.
    Manager::InstallToolMaker(&makeRecolouringSelectTool);
    GR_PenStyleManager::Instance().Initialize();
    KeyboardManager& m = Make();
    Manager::InstallToolMaker(nullptr);
    m.OnSelectTool();
    auto* tool = dynamic_cast<RecolouringSelectTool*>(m.GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    // Kept to see whether the drawing is marked as changed, which must go together with the
    // recolouring and not happen without it.
    const GR_VersionId version = DrawingAt(0)->GetVersionId();
    OB_PenStyleUpdateData other;
    other.secondFlag = true;  // counts for the text tool only
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, other);
    EXPECT_EQ(tool->hooks, 0);
    EXPECT_EQ(DrawingAt(0)->GetVersionId(), version);
    OB_PenStyleUpdateData first;
    first.firstFlag = true;
    GR_PenStyleObservable::Instance().NotifyObservers(nullptr, first);
    EXPECT_EQ(tool->hooks, 1);
    // The overridden hook only counts, so the new version id has to come from the code around the
    // call and not from the tool.
    EXPECT_NE(DrawingAt(0)->GetVersionId(), version);
}

}  // namespace
