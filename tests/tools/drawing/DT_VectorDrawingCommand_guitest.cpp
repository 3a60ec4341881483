/*
 * Edits vector drawings through a GR_DrawingAccess and checks what its listeners report and
 * whether undo and redo bring back the same bytes. The manager has to be made first, because the
 * fixture's Context() and Access() go through it. Change() then wraps an edit in BeginChange and
 * EndChange, and attached listeners gather what happened. A DT_Util::UndoListener turns that into
 * one command, which a test executes directly or hands to the history; other steps come from a
 * recording bracket on the context or from a brush stroke. Node paths start with 0 for the root,
 * so {0, 2} is the third top-level node.
 */
#include "tests/tools/framework/DrawingToolManagerTestSupport.h"
#include "tests/render/views/ViewTestSupport.h"

#include "tools/drawing/CFreehandTool.h"
#include "tools/drawing/DT_DrawingTools.h"
#include "tools/drawing/DT_VectorDrawingCommand.h"
#include "tools/framework/DT_UtilUndo.h"

#include "drawing/GR_LayerNode.h"
#include "drawing/render/DT_DrawingSelection.h"

#include "render/views/JyxAppCommandInterface.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The start point is the caller's, so lines built at different positions differ in the bytes that
// the tests compare.
GR_ColoredBezierPath2d Line(double x, double y) {
    GR_ColoredBezierPath2d path;
    path.AppendLine({x, y}, {x + 25, y + 4});
    path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 1.0F));
    return path;
}

// The helpers are public: the edit tables and the soak call them from outside.
class VectorDrawingCommandTest : public ManagerTest {
public:
    // The global command interface is pointed at this fixture's own services, and the previous one
    // is kept for the destructor to put back.
    VectorDrawingCommandTest() {
        DT_InstallDrawingTools();
        m_saved = g_AppCommandInterface;
        g_AppCommandInterface = &services;
    }
    // The global is restored here, before the services member is destroyed, so it does not keep
    // pointing at a dead object.
    ~VectorDrawingCommandTest() override {
        g_AppCommandInterface = m_saved;
        DT_UninstallDrawingTools();
    }

    // Needs a manager, so Make() has to come first. The cast result is dereferenced unchecked: the
    // vector table's context must be a DT_VectorToolContext.
    [[nodiscard]] DT_VectorToolContext& Context() const {
        return *dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(DT_DrawingToolManager::kVectorTable));
    }
    [[nodiscard]] GR_DrawingAccess& Access() const { return Context().GetDrawingAccess(); }

    // The drawing at frame 0 with three top-level layers of one line each.
    GR_VectorDrawingObj& ThreeLayers() {
        GR_VectorDrawingObj& drawing = *DrawingAt(0);
        GR_DrawingAccess& access = Access();
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        // With nullptr as the layer to follow, the new layer lands after the existing ones, so the
        // lines at y = 0, 20 and 40 belong to layers 0, 1 and 2. The tests index the layers by
        // that order.
        for (int i = 0; i < 3; ++i) Stroke(access.InsertLayerAfter(0, nullptr), 20.0 * i);
        access.EndChange();
        return drawing;
    }
    // Must run inside an open change, as it does not open one itself. The x is three times the y,
    // so y = 20 draws from (60, 20) to (85, 24). A failed assertion leaves just this helper; the
    // calling test runs on.
    void Stroke(GR_Layer* layer, double y) {
        const GR_ColoredBezierPath2d path = Line(3.0 * y, y);
        ASSERT_NE(Access().CreateStroke(&path, layer), nullptr);
    }
    // One change of the drawing through the access.
    void Change(const std::function<void(GR_DrawingAccess&)>& edit) {
        GR_DrawingAccess& access = Access();
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        edit(access);
        access.EndChange();
    }
    // Keeps the change of each record in recorded order and drops the rest, so that a list can be
    // compared with ==. A command of another type makes the reference cast throw std::bad_cast.
    static std::vector<GR_NodeChange> ChangesOf(const DT_VectorDrawingCommandInterface& command) {
        std::vector<GR_NodeChange> changes;
        for (const DT_NodeChangeRecord& record : dynamic_cast<const DT_VectorDrawingCommand&>(command).GetRecords())
            changes.push_back(record.change);
        return changes;
    }

    FakeCommandServices services;

private:
    JyxAppCommandInterface* m_saved = nullptr;
};

// ---- Merging the records of one bracket -----------------------------------------------------------

TEST_F(VectorDrawingCommandTest, EachNodeIsRecordedOnceAndUndoRedoGiveTheBytesBack) {
    using C = GR_NodeChange;
    // The edits run as separate changes under one listener, and records is the merged list
    // expected from all of them together.
    struct Case {
        const char* name;
        std::function<void(VectorDrawingCommandTest&, GR_VectorDrawingObj&)> edits;
        std::vector<GR_NodeChange> records;
    };
    const std::vector<Case> cases = {
        {"insert a layer, then remove it",
         [](VectorDrawingCommandTest& t, GR_VectorDrawingObj& d) {
             t.Change([&](GR_DrawingAccess& a) { t.Stroke(a.InsertLayerAfter(0, nullptr), 70); });
             // Index 3 is the layer just appended after the three. Insertion and removal cancel
             // out, leaving no record at all.
             t.Change([&](GR_DrawingAccess& a) { (void)a.RemoveNode(d.GetLayerAt(3)->GetNode()); });
         },
         {}},
        {"two changes of one layer",
         [](VectorDrawingCommandTest& t, GR_VectorDrawingObj& d) {
             t.Change([&](GR_DrawingAccess&) { t.Stroke(d.GetLayerAt(1), 25); });
             // The second stroke adds no record: one content change of {0, 1} covers both.
             t.Change([&](GR_DrawingAccess&) { t.Stroke(d.GetLayerAt(1), 35); });
         },
         {C{C::kContentChanged, {0, 1}, {}}}},
        {"change, then remove",
         [](VectorDrawingCommandTest& t, GR_VectorDrawingObj& d) {
             t.Change([&](GR_DrawingAccess&) { t.Stroke(d.GetLayerAt(1), 25); });
             // The removal takes the place of the earlier content change, so undo has to bring the
             // layer back as it was before the added stroke.
             t.Change([&](GR_DrawingAccess& a) { (void)a.RemoveNode(d.GetLayerAt(1)->GetNode()); });
         },
         {C{C::kRemoved, {0, 1}, {}}}},
        {"insert a layer, move another, remove the new one",
         [](VectorDrawingCommandTest& t, GR_VectorDrawingObj& d) {
             t.Change([&](GR_DrawingAccess& a) { t.Stroke(a.InsertLayer(0, {0, 0})->GetLayer(), 70); });
             // MoveLayerNode takes the destination first and the source second, while a kMoved
             // record holds the source first. With layers A B C and the new N in front, N A B C
             // becomes N C A B. Once N is removed, C A B remains, so the record reads as if N had
             // never existed: from {0, 2} to {0, 0}.
             t.Change([&](GR_DrawingAccess& a) { ASSERT_TRUE(a.MoveLayerNode({0, 1}, {0, 3})); });
             t.Change([&](GR_DrawingAccess& a) { (void)a.RemoveNode(d.GetLayerAt(0)->GetNode()); });
         },
         {C{C::kMoved, {0, 2}, {0, 0}}}},
        {"change a layer, move another, remove the changed one",
         [](VectorDrawingCommandTest& t, GR_VectorDrawingObj& d) {
             t.Change([&](GR_DrawingAccess&) { t.Stroke(d.GetLayerAt(0), 25); });
             t.Change([&](GR_DrawingAccess& a) { ASSERT_TRUE(a.MoveLayerNode({0, 0}, {0, 2})); });
             // After the move the order is C A B, so index 1 is A, the layer changed first. Its
             // content change is absorbed by the removal, whose path {0, 1} is counted after the
             // move.
             t.Change([&](GR_DrawingAccess& a) { (void)a.RemoveNode(d.GetLayerAt(1)->GetNode()); });
         },
         {C{C::kMoved, {0, 2}, {0, 0}}, C{C::kRemoved, {0, 1}, {}}}},
        {"move a layer, then change it",
         [](VectorDrawingCommandTest& t, GR_VectorDrawingObj& d) {
             t.Change([&](GR_DrawingAccess& a) { ASSERT_TRUE(a.MoveLayerNode({0, 0}, {0, 2})); });
             // Layer 0 is now the moved one. A move and a content change of the same node stay two
             // records, and the second uses the path the node has after the move.
             t.Change([&](GR_DrawingAccess&) { t.Stroke(d.GetLayerAt(0), 25); });
         },
         {C{C::kMoved, {0, 2}, {0, 0}}, C{C::kContentChanged, {0, 0}, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        GR_VectorDrawingObj& drawing = ThreeLayers();
        const Bytes before = BytesOf(drawing);
        // Attached after the three layers are built, so that the setup is not part of the command
        // and undo stops at the bytes in before.
        DT_Util::UndoListener listener;
        Access().AddListener(&listener);
        c.edits(*this, drawing);
        Access().RemoveListener(&listener);
        const Bytes after = BytesOf(drawing);
        std::unique_ptr<DT_VectorDrawingCommandInterface> command = listener.TakeCommand();
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(ChangesOf(*command), c.records);
        // Edits that cancel out still yield a command, but it is empty: the bytes are already the
        // old ones and Execute() has no inverse to return.
        if (c.records.empty()) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(command->Execute(), nullptr);
        } else {
            // Execute() applies the command and returns its inverse, so the first call undoes the
            // edits and executing its result redoes them.
            std::unique_ptr<UT_Command> redo = command->Execute();
            ASSERT_NE(redo, nullptr);
            EXPECT_EQ(BytesOf(drawing), before);
            std::unique_ptr<UT_Command> undo = redo->Execute();
            ASSERT_NE(undo, nullptr);
            EXPECT_EQ(BytesOf(drawing), after);
        }
        manager.reset();
    }
}

// ---- A seeded soak of mixed edits ---------------------------------------------------------------

// One random edit of the drawing inside one change: a new layer, a line added to a layer, a
// node removed, a top-level node moved, or a new group holding a new layer and a moved one.
void randomEdit(VectorDrawingCommandTest& t, GR_VectorDrawingObj& drawing, std::mt19937& random) {
    // The count must be above zero because of the modulo. Reducing the generator's output directly
    // avoids the standard distributions, whose results may differ between libraries.
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    const int layers = drawing.GetLayerCount();
    const UT_Node* root = drawing.GetLayerRoot();
    // Counts top-level nodes, groups included, whereas layers also counts those inside groups. A
    // drawing without a root has none, and the insertion below then picks index 0.
    const int top = root != nullptr ? root->GetChildCount() : 0;
    const double y = 10.0 * pick(40);
    // Below two layers the edit is always an insertion. The removal therefore never takes the last
    // layer, and pick() never gets a zero count in the other cases.
    switch (layers < 2 ? 0 : pick(5)) {
    case 0:
        t.Change([&](GR_DrawingAccess& a) {
            t.Stroke(a.InsertLayer(0, {0, static_cast<std::uint32_t>(pick(top + 1))})->GetLayer(), y);
        });
        break;
    case 1:
        t.Change([&](GR_DrawingAccess&) { t.Stroke(drawing.GetLayerAt(pick(layers)), y); });
        break;
    case 2:
        t.Change([&](GR_DrawingAccess& a) { (void)a.RemoveNode(drawing.GetLayerAt(pick(layers))->GetNode()); });
        break;
    case 3:
        // Source and destination may be the same or the move may be refused, so the result is
        // ignored; such an edit may add nothing to the bracket.
        t.Change([&](GR_DrawingAccess& a) {
            (void)a.MoveLayerNode({0, static_cast<std::uint32_t>(pick(top))}, {0, static_cast<std::uint32_t>(pick(top))});
        });
        break;
    default:
        t.Change([&](GR_DrawingAccess& a) {
            // The group goes in at the old top-level count, behind all existing nodes. The node
            // moved into it is picked below that index, so the group is never moved into itself.
            const auto at = static_cast<std::uint32_t>(top);
            ASSERT_NE(a.InsertGroup({0, at}), nullptr);
            t.Stroke(a.InsertLayer(0, {0, at, 0})->GetLayer(), y);
            (void)a.MoveLayerNode({0, at, 1}, {0, static_cast<std::uint32_t>(pick(top))});
        });
        break;
    }
}

TEST_F(VectorDrawingCommandTest, ASeededSoakOfMixedBracketsUndoesAndRedoesToTheSameBytes) {
    constexpr int kBrackets = 200;
    Make();
    GR_VectorDrawingObj& drawing = ThreeLayers();
    // Emptying the history makes the undo count line up with states: after n recorded steps there
    // are n + 1 states, the first being the starting drawing.
    History().Clear();
    std::mt19937 random(20261215);
    std::vector<Bytes> states{BytesOf(drawing)};  // after each recorded step
    for (int bracket = 0; bracket < kBrackets; ++bracket) {
        const std::size_t steps = History().GetUndoCount();
        Context().BeginUndoRecording(u"Soak");
        // One to three edits share a bracket, so that merging across changes is exercised as well
        // as single edits.
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < edits; ++i) randomEdit(*this, drawing, random);
        Context().EndUndoRecording();
        // An assertion that fails inside randomEdit returns from its own function only, so the
        // failure has to be looked for here to stop the soak.
        ASSERT_FALSE(HasFailure()) << "bracket " << bracket;
        // A bracket whose edits cancel out adds no step. The drawing must then equal the last
        // recorded state, or a change would have escaped the history.
        if (History().GetUndoCount() > steps) states.push_back(BytesOf(drawing));
        else EXPECT_EQ(BytesOf(drawing), states.back()) << "bracket " << bracket << " changed nothing recorded";
    }
    ASSERT_EQ(History().GetUndoCount() + 1, states.size());
    // More than 100 of the 200 brackets must have recorded a step; otherwise the undo and redo
    // walks below would prove little.
    ASSERT_GT(states.size(), static_cast<std::size_t>(kBrackets / 2));
    // Step i leads from states[i - 1] to states[i], so undoing it must give states[i - 1]. The
    // walk ends at the starting drawing, from which the redo loop climbs back.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(History().Undo()) << "step " << i;
        ASSERT_EQ(BytesOf(drawing), states[i - 1]) << "undo of step " << i;
    }
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(History().Redo()) << "step " << i;
        ASSERT_EQ(BytesOf(drawing), states[i]) << "redo of step " << i;
    }
}

// ---- The tool state --------------------------------------------------------------------------------

TEST_F(VectorDrawingCommandTest, UndoingAStrokeSelectsAgainWhatWasSelectedBeforeIt) {
    KeyboardManager& m = Make();
    services.toolManager = &m;
    m.SetActive(true);
    GR_VectorDrawingObj& drawing = ThreeLayers();
    History().Clear();
    m.SetCurrentTool(DT_DrawingToolManager::kSelectTool);
    GR_Layer* selected = drawing.GetLayerAt(1);
    ASSERT_TRUE(m.GetSelection().GetDrawingSelection().SelectNode(*selected));
    ASSERT_FALSE(m.GetSelection().IsEmpty());

    // The brush is built directly on the context and never made current, so the manager stays with
    // the select tool and its selection.
    CFreehandTool brush(&Context());  // a stroke committed while the select tool is current
    brush.OnPointerPress(PL_KeyModifiers(), {10, 10}, 1.0F);
    const UT_Point to{40, 35};
    const float pressure = 1.0F;
    brush.OnPointerDrag(PL_KeyModifiers(), &to, &pressure, 1);
    brush.OnPointerRelease(PL_KeyModifiers(), to);
    // The stroke made a layer of its own, the fourth, in a single undo step.
    ASSERT_EQ(drawing.GetLayerCount(), 4);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    m.DiscardSelection();  // no copy is kept but the step's
    ASSERT_TRUE(m.GetSelection().IsEmpty());

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(drawing.GetLayerCount(), 3);
    EXPECT_NE(m.GetSelection().GetDrawingSelection().FindLayer(selected), nullptr);
    // Exactly one layer is selected again, so the undone stroke's layer is not left in the
    // selection.
    EXPECT_EQ(m.GetSelection().GetDrawingSelection().GetLayerSelections().size(), 1U);
    m.SetActive(false);
    services.toolManager = nullptr;
}

// ---- A step whose drawing is gone -------------------------------------------------------------------

TEST_F(VectorDrawingCommandTest, AStepWhoseDrawingIsGoneFailsWholeAndTheHistoryGoesOn) {
    // A second vector level with a drawing.
    const std::int32_t otherId = Scene().NewLevelId();
    auto other = AS_VectorGraphicLevelObj::Create(u"W", otherId);
    AS_DopeSheetDrawingObj* slot = other->NewDrawingNamed(u"1");
    slot->SetDrawing(std::make_unique<GR_VectorDrawingObj>());
    // Puts the drawing in the cell of frame 0, where it is fetched back below.
    other->SetCells(slot->GetId(), 0, 1);
    (void)Scene().AddLevel(std::move(other));
    AS_CellIteratorObservable::GetGlobal().Reset(&Scene(), Scene().GetCompositionOrder());
    GoTo(vectorId, 0);
    Make();
    auto* second = dynamic_cast<GR_VectorDrawingObj*>(
        dynamic_cast<AS_VectorGraphicLevelObj*>(Scene().GetLevel(otherId))->GetContentAtFrame(0));
    ASSERT_NE(second, nullptr);
    GR_VectorDrawingObj& first = *DrawingAt(0);
    History().Clear();

    // The second drawing's change is recorded first, so undo reaches the first drawing first.
    DT_Util::UndoListener listener;
    // This access has no tool context, so its drawing is set by hand. The fixture's own access
    // stays on the first drawing.
    GR_DrawingAccess secondAccess(nullptr);
    secondAccess.SetDrawing(second);
    secondAccess.AddListener(&listener);
    secondAccess.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    const GR_ColoredBezierPath2d line = Line(0, 0);
    (void)secondAccess.CreateStroke(&line, secondAccess.InsertLayerAfter(0, nullptr));
    secondAccess.EndChange();
    secondAccess.RemoveListener(&listener);
    // The same listener now hears the other access, which is how one command comes to hold records
    // of two drawings.
    Access().AddListener(&listener);
    Change([&](GR_DrawingAccess& a) { Stroke(a.InsertLayerAfter(0, nullptr), 30); });
    Access().RemoveListener(&listener);
    std::unique_ptr<DT_VectorDrawingCommandInterface> command = listener.TakeCommand();
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(command->GetRecordCount(), 2U);
    History().Record(std::move(command), u"Two drawings");
    const Bytes firstBytes = BytesOf(first);
    const Bytes secondBytes = BytesOf(*second);

    Scene().RemoveLevel(otherId, false);  // the level object stays until the scene is saved
    // Starts as true, so the expectation below also fails if the timer's call never runs.
    bool undone = true;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        undone = History().Undo();
        loop.quit();
    });
    loop.exec();
    EXPECT_FALSE(undone);
    // Undo has already reached the first drawing when it finds the second one's level gone, so
    // unchanged bytes here mean that the partial work was taken back.
    EXPECT_EQ(BytesOf(first), firstBytes);
    EXPECT_EQ(BytesOf(*second), secondBytes);
    // The failed step leaves the history instead of blocking the steps recorded later.
    EXPECT_EQ(History().GetUndoCount(), 0U);

    Context().BeginUndoRecording(u"After");
    Change([&](GR_DrawingAccess& a) { Stroke(a.InsertLayerAfter(0, nullptr), 60); });
    Context().EndUndoRecording();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(BytesOf(first), firstBytes);
    ASSERT_TRUE(History().Redo());
}

// ---- The size estimate -------------------------------------------------------------------------------

TEST_F(VectorDrawingCommandTest, TheSizeCountsEveryRecordAndTheToolState) {
    Make();
    GR_VectorDrawingObj& drawing = ThreeLayers();
    // Records three insertions for nodes that are already there; the drawing is not edited, as
    // just the size matters.
    const auto fill = [&](DT_VectorDrawingCommand& command) {
        for (std::uint32_t i = 0; i < 3; ++i)
            command.RecordChange(&drawing, drawing.GetLayerAt(static_cast<int>(i))->GetNode(),
                                 GR_NodeChange{GR_NodeChange::kInserted, {0, i}, {}});
    };
    DT_VectorDrawingCommand plain(Scene().GetNumber());
    EXPECT_EQ(plain.GetSize(), 0U);
    fill(plain);
    // Three records at 100 each; the command without records above counts 0.
    EXPECT_EQ(plain.GetSize(), 300U);

    auto state = std::make_unique<DB_MemFile>();
    const std::vector<std::uint8_t> kilo(1000, 7);
    state->Write(kilo.data(), kilo.size());
    state->Rewind();
    DT_VectorDrawingCommand withState(std::move(state), Scene().GetNumber(), true);
    fill(withState);
    // The 1000 bytes of tool state are added to the 300 for the three records.
    EXPECT_EQ(withState.GetSize(), 1300U);
}

// ---- The change listeners -------------------------------------------------------------------------

TEST_F(VectorDrawingCommandTest, WithoutAChangeNothingIsInsertedAndEveryPathStays) {
    Make();
    GR_VectorDrawingObj& drawing = ThreeLayers();
    GR_DrawingAccess::GR_ChangeListener changes;
    DT_DrawingSelection::ChangeListener selection;
    Access().AddListener(&changes);
    Access().AddListener(&selection);
    // An opened and closed change without edits, so the listeners are called with nothing to
    // report.
    Change([](GR_DrawingAccess&) {});
    Access().RemoveListener(&changes);
    Access().RemoveListener(&selection);
    std::vector<GR_Layer*> added;
    changes.GetAddedLayers(drawing, added);
    EXPECT_TRUE(added.empty());
    // The path {0, 5, 1} names no node of this drawing; mapping works on the path alone and must
    // leave it as it is too.
    for (const UT_NodePath& path : {UT_NodePath{0, 0}, UT_NodePath{0, 2}, UT_NodePath{0, 5, 1}}) {
        EXPECT_EQ(changes.MapPath(path), path);
        EXPECT_EQ(selection.TranslateLayerPath(path), path);
    }
}

TEST_F(VectorDrawingCommandTest, ALayerInsertedAtOneIsReportedAtTwoAfterAnInsertionAtZero) {
    Make();
    GR_VectorDrawingObj& drawing = ThreeLayers();
    GR_DrawingAccess::GR_ChangeListener changes;
    Access().AddListener(&changes);
    GR_Layer* first = nullptr;
    GR_Layer* second = nullptr;
    Change([&](GR_DrawingAccess& a) {
        first = a.InsertLayer(0, {0, 1})->GetLayer();
        Stroke(first, 70);
    });
    Change([&](GR_DrawingAccess& a) {
        // Inserting at 0 pushes the earlier layer from {0, 1} to {0, 2}, and the listener has to
        // correct the path it already noted.
        second = a.InsertLayer(0, {0, 0})->GetLayer();
        Stroke(second, 90);
    });
    Access().RemoveListener(&changes);
    std::set<UT_NodePath> paths;
    changes.GetAddedNodePaths(paths);
    EXPECT_EQ(paths, (std::set<UT_NodePath>{{0, 0}, {0, 2}}));
    std::vector<GR_Layer*> added;
    changes.GetAddedLayers(drawing, added);
    // The layers come in tree order, not in the order of insertion: second sits at index 0 and
    // first at index 2.
    EXPECT_EQ(added, (std::vector<GR_Layer*>{second, first}));
    EXPECT_EQ(DT_DrawingSelection::GetLayerPath(*first), (UT_NodePath{0, 2}));
}

TEST_F(VectorDrawingCommandTest, AFollowedLayerMovedIntoAGroupIsReportedAtItsFinalPath) {
    Make();
    GR_VectorDrawingObj& drawing = ThreeLayers();
    Change([&](GR_DrawingAccess& a) {
        ASSERT_NE(a.InsertGroup({0, 3}), nullptr);
        Stroke(a.InsertLayer(0, {0, 3, 0})->GetLayer(), 90);
    });
    GR_Layer* followed = drawing.GetLayerAt(0);
    GR_DrawingAccess::GR_LayerListener watcher(followed);
    Access().AddListener(&watcher);
    // The destination is counted while the source is still in place, so the group is 3 here.
    // Taking layer 0 out shifts the group to 2 and the followed layer to {0, 2, 1}.
    Change([&](GR_DrawingAccess& a) { ASSERT_TRUE(a.MoveLayerNode({0, 3, 1}, {0, 0})); });
    // Removing the layer now in front shifts the group again, to 1. The watcher must carry this
    // into its last change, giving {0, 1, 1}, although the followed layer itself was not touched.
    Change([&](GR_DrawingAccess& a) { (void)a.RemoveNode(drawing.GetLayerAt(0)->GetNode()); });
    Access().RemoveListener(&watcher);
    const UT_NodePath now = DT_DrawingSelection::GetLayerPath(*followed);
    ASSERT_EQ(now, (UT_NodePath{0, 1, 1}));
    EXPECT_EQ(watcher.GetLastChange().kind, GR_NodeChange::kMoved);
    EXPECT_EQ(watcher.GetLastChange().secondPath, now);
}

}  // namespace
