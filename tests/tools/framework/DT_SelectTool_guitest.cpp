// The select tool under the drawing tool manager, on a view with a picking canvas: picking and
// framing, the commit of a drag, the pen panel's edits, smoothing, and copy and paste through
// the vector payload.
#include "tests/tools/framework/PickingViewTestSupport.h"

#include "tools/framework/DT_RepositionAllDrawingTool.h"
#include "tools/framework/DT_SelectTool.h"
#include "tools/framework/DT_Selection.h"
#include "tools/framework/DT_VectorDrawingCommandInterface.h"
#include "tools/framework/DT_VectorPayload.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_PenStyleManager.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/text/GR_TextLayer.h"
#include "drawing/render/DT_DrawingSelection.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "platform/UT_LocalizedString.h"

#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using Manager = DT_DrawingToolManager;

// Labels are looked up by key in the same string table, so the comparisons hold in whatever
// language is loaded.
UT_String ToolText(const char* key) { return UT_GetLocalizedString(key, "DT_Strings"); }

// The transforms the manager's vector context is asked for.
class TransformRecorder : public DT_VectorToolOperations {
public:
    // The arguments are kept and nothing is transformed. Selected objects therefore stay where
    // they were drawn, and a test can drag from the same coordinates several times.
    struct Call {
        GR_Matrix2d matrix;
        bool deleteSource = true;
        UT_String label;
    };
    void TransformSelection(DT_VectorToolContext& /*context*/, const DT_DrawingSelection& /*selection*/,
                            const GR_Matrix2d& matrix, bool deleteSource, const UT_String& label) override {
        calls.push_back({matrix, deleteSource, label});
    }
    std::vector<Call> calls;
};

// The undo step of a drawing edit: it counts what it records; its undo does nothing.
class CountingCommand : public DT_VectorDrawingCommandInterface {
public:
    std::unique_ptr<UT_Command> Execute() override { return nullptr; }
    void RecordChange(GR_VectorDrawingObj* /*drawing*/, UT_Node* /*node*/, const GR_NodeChange& /*change*/) override {
        ++m_records;
    }
    [[nodiscard]] std::size_t GetRecordCount() const override { return m_records; }
    void Store(DB_Archive& /*archive*/) const override {}
    void Load(DB_Archive& /*archive*/) override {}

private:
    std::size_t m_records = 0;
};

// Has the signature InstallMaker expects. The saved state, the scene and the flag are ignored,
// since the command counts changes and restores nothing.
std::unique_ptr<DT_VectorDrawingCommandInterface> makeCountingCommand(std::unique_ptr<DB_MemFile> /*state*/,
                                                                      std::int32_t /*scene*/, bool /*withState*/) {
    return std::make_unique<CountingCommand>();
}

class SelectToolTest : public ManagerTest {
protected:
    void SetUp() override {
        if (!pickingView.Open(*project, Scene().GetNumber())) GTEST_SKIP() << "no OpenGL context";
        GR_PenStyleManager::Instance().Initialize();
        // The recorder is a member of this fixture but is installed through a static function.
        // TearDown has to uninstall it, or the next user would call into a destroyed object.
        DT_VectorToolContext::InstallOperations(&transforms);
        DT_VectorDrawingCommandInterface::InstallMaker(&makeCountingCommand);
        manager = std::make_unique<KeyboardManager>(project.get());
        manager->SetCanvasView(&pickingView);
        manager->SetCurrentTool(Manager::kSelectTool);
        palette = project->GetPaletteList()->CreatePalette(u"Test", u"A");
        auto color = std::make_unique<CM_Color>(palette->GetFlavours()[0].version, u"c", CM_Color::kSolid,
                                                UT_UniqueId::New(), true);
        fill = color->GetId();
        palette->AppendColor(std::move(color));
    }
    void TearDown() override {
        // The manager goes first, so that a tool closing down can still reach the installed
        // operations and maker. It also has to end before pickingView, which this class owns and
        // destroys ahead of the inherited members.
        manager.reset();
        DT_VectorDrawingCommandInterface::InstallMaker(nullptr);
        DT_VectorToolContext::InstallOperations(nullptr);
    }

    // The cast gives null when another tool is current, and the result is dereferenced unchecked.
    // Call it only while the select tool is active.
    [[nodiscard]] DT_SelectTool& Tool() const { return *dynamic_cast<DT_SelectTool*>(manager->GetCurrentTool()); }
    [[nodiscard]] DT_DrawingSelection& Selection() const { return manager->GetSelection().GetDrawingSelection(); }
    [[nodiscard]] GR_VectorDrawingObj& Drawing() const { return *DrawingAt(0); }

    // A closed square from (x, y) to (x + 30, y + 30) in drawing units (the view's pixels, y
    // up), filled inside, its line a pencil line (or a brush edge), in a new top-level layer.
    GR_Layer* Square(double x, double y, std::uint8_t lineKind = GR_LineStyle::kThickLine, std::int32_t frame = 0) {
        GR_VectorDrawingObj& drawing = *DrawingAt(frame);
        auto layer = std::make_unique<GR_Layer>(&drawing);
        GR_ColoredBezierPath2d path;
        for (const GR_Point2d p : {GR_Point2d{x, y}, GR_Point2d{x + 30, y}, GR_Point2d{x + 30, y + 30},
                                   GR_Point2d{x, y + 30}, GR_Point2d{x, y}})
            (void)path.AddPoint(p, true);
        path.GetSideColorRef(0) = GR_Color::CreateFromId(fill);
        path.SetLineStyle(GR_LineStyle(lineKind, fill, 3.0F));
        (void)layer->CreateStroke(path);
        GR_Layer* made = layer.get();
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        const UT_Node* root = drawing.GetLayerRoot();
        // A drawing without layers may have no root yet, so the position falls back to 0;
        // otherwise the child count appends the layer after the last top-level node, groups
        // included.
        const auto position = static_cast<std::uint32_t>(root != nullptr ? root->GetChildCount() : 0);
        EXPECT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, position}, node));
        return made;
    }

    [[nodiscard]] UT_Point Screen(double x, double y) const {
        const GR_ScreenPixel pixel = pickingView.ops.WorldToScreenPixel({x, y});
        return {pixel.x, pixel.y};
    }
    void Event(std::int32_t kind, UT_Point at, std::uint32_t keys = 0) {
        // The keys are set in two places, the manager's held keys and the event's modifiers, so
        // code that reads either one sees the same state. They stay set on the manager until the
        // next event.
        manager->keys = keys;
        const float pressure = 1.0F;
        (void)manager->OnPointerEvent(kind, PL_KeyModifiers::FromBits(keys), &at, &pressure, 1, PL_WindowRef());
    }
    void Click(double x, double y, std::uint32_t keys = 0) {
        Event(DT_ToolManager::kPress, Screen(x, y), keys);
        Event(DT_ToolManager::kRelease, Screen(x, y), keys);
    }
    // Sends a press, one drag at the midpoint, one at the end and a release there. A drag thus
    // spans several events, which lets the tests show that it commits once.
    void DragTo(double x0, double y0, double x1, double y1, std::uint32_t keys = 0) {
        Event(DT_ToolManager::kPress, Screen(x0, y0), keys);
        Event(DT_ToolManager::kDrag, Screen((x0 + x1) / 2, (y0 + y1) / 2), keys);
        Event(DT_ToolManager::kDrag, Screen(x1, y1), keys);
        Event(DT_ToolManager::kRelease, Screen(x1, y1), keys);
    }
    [[nodiscard]] bool Selected(const GR_Layer* layer) const { return Selection().FindLayer(layer) != nullptr; }

    PickingView pickingView;
    TransformRecorder transforms;
    CM_Palette* palette = nullptr;
    UT_UniqueId fill;
};

constexpr std::uint32_t kShift = PL_KeyModifiers::kShift;
constexpr std::uint32_t kControl = PL_KeyModifiers::kControl;
constexpr std::uint32_t kAlt = PL_KeyModifiers::kAlt;

TEST_F(SelectToolTest, AClickSelectsShiftClickTogglesAndEscapeClears) {
    GR_Layer* left = Square(20, 20);
    GR_Layer* right = Square(120, 20);
    Click(35, 35);
    EXPECT_TRUE(Selected(left));
    EXPECT_FALSE(Selected(right));
    // Shift adds the right square to the selection, and the next Shift click on the left one takes
    // it out again. The plain click at the end then replaces the right square with the left.
    Click(135, 35, kShift);
    EXPECT_TRUE(Selected(left));
    EXPECT_TRUE(Selected(right));
    Click(35, 35, kShift);
    EXPECT_FALSE(Selected(left));
    EXPECT_TRUE(Selected(right));
    Click(35, 35);
    EXPECT_TRUE(Selected(left));
    EXPECT_FALSE(Selected(right));
    EXPECT_TRUE(transforms.calls.empty());

    (void)manager->GetCurrentTool()->OnKeyDown(PL_KeyCode(Qt::Key_Escape), false);
    EXPECT_TRUE(Selection().IsEmpty());
    (void)manager->GetCurrentTool()->OnKeyDown(PL_KeyCode(Qt::Key_Escape), false);  // nothing selected: nothing
    EXPECT_TRUE(Selection().IsEmpty());
}

TEST_F(SelectToolTest, ARubberBandReplacesTheSelectionAtReleaseAndWithShiftAdds) {
    GR_Layer* left = Square(20, 20);
    GR_Layer* right = Square(120, 20);
    Click(35, 35);
    // pressing on empty canvas keeps the selection until the release
    Event(DT_ToolManager::kPress, Screen(110, 190));
    EXPECT_TRUE(Selected(left));
    Event(DT_ToolManager::kDrag, Screen(160, 100));
    Event(DT_ToolManager::kDrag, Screen(195, 5));
    // The band runs from (110, 190) to (195, 5). It encloses the right square, x 120 to 150, and
    // misses the left one, x 20 to 50, so the earlier selection is replaced.
    Event(DT_ToolManager::kRelease, Screen(195, 5));
    EXPECT_FALSE(Selected(left));
    EXPECT_TRUE(Selected(right));

    // This band covers x 5 to 70 and so frames the left square alone; the right one stays selected
    // because Shift adds.
    DragTo(5, 190, 70, 5, kShift);
    EXPECT_TRUE(Selected(left));
    EXPECT_TRUE(Selected(right));
}

TEST_F(SelectToolTest, AltDragFromAnUnselectedObjectDrawsALasso) {
    GR_Layer* pressed = Square(20, 20);
    GR_Layer* framed = Square(120, 20);
    // GetCursorId is asked before any event is sent, so the held key has to be set on the manager
    // directly.
    manager->keys = kAlt;
    EXPECT_EQ(Tool().GetCursorId(Screen(100, 150)), DT_SelectTool::kLassoCursor);
    // The press lands inside an unselected square. With Alt it must start a recorder at once and
    // leave that square unselected.
    Event(DT_ToolManager::kPress, Screen(30, 30), kAlt);
    EXPECT_TRUE(Tool().HasRecorder());
    EXPECT_FALSE(Selected(pressed));
    EXPECT_EQ(Tool().GetCursorId(Screen(30, 30)), DT_SelectTool::kLassoCursor);
    // Together with the press at (30, 30) these points surround the square from (120, 20) to (150,
    // 50). The outline cuts through the pressed square without enclosing it, so that one must stay
    // unselected.
    for (const GR_Point2d p : {GR_Point2d{110, 10}, GR_Point2d{160, 10}, GR_Point2d{160, 60}, GR_Point2d{110, 60}})
        Event(DT_ToolManager::kDrag, Screen(p.x, p.y), kAlt);
    Event(DT_ToolManager::kRelease, Screen(110, 60), kAlt);
    EXPECT_FALSE(Tool().HasRecorder());
    EXPECT_FALSE(Selected(pressed));
    EXPECT_TRUE(Selected(framed));
    EXPECT_TRUE(transforms.calls.empty());
}

TEST_F(SelectToolTest, AMoveCommitsOnceControlMakesACopyAndTwoPixelsDoNothing) {
    Square(20, 20);
    Click(35, 35);
    ASSERT_FALSE(Selection().IsEmpty());

    // pressed off the pivot handle at the centre
    DragTo(25, 25, 26, 27);
    // The pointer moved one pixel right and two up, which still counts as a click and not as a
    // drag.
    EXPECT_TRUE(transforms.calls.empty());

    DragTo(25, 25, 45, 35);
    // Two drag events and a release have to produce a single call, made at the release with the
    // whole movement.
    ASSERT_EQ(transforms.calls.size(), 1U);
    EXPECT_TRUE(transforms.calls[0].deleteSource);
    EXPECT_EQ(transforms.calls[0].label, ToolText("IDS_DT_MOVE_OBJECT"));
    // A translation sends the origin to its own offset, so the x here is the distance dragged: 45
    // - 25 = 20.
    EXPECT_NEAR(transforms.calls[0].matrix.TransformPoint({0, 0}).x, 20, 1e-6);

    DragTo(25, 25, 35, 25, kControl);
    ASSERT_EQ(transforms.calls.size(), 2U);
    // Control during the drag keeps the source, which turns the move into a copy and changes the
    // label with it.
    EXPECT_FALSE(transforms.calls[1].deleteSource);
    EXPECT_EQ(transforms.calls[1].label, ToolText("IDS_DT_COPY_OBJECT"));
}

TEST_F(SelectToolTest, APressInsideTheBoxDragsTheSelectionAndShiftTakesThePivotAtTheMiddle) {
    GR_Layer* left = Square(20, 20);
    GR_Layer* right = Square(120, 20);
    DragTo(5, 60, 160, 5);  // both framed: the box spans (20, 20) to (150, 50), its middle (85, 35)
    ASSERT_TRUE(Selected(left) && Selected(right));
    // Gives the offset of a recorded move by mapping the origin: a drag from x = 60 to x = 80
    // yields 20.
    const auto moved = [&](std::size_t call) { return transforms.calls[call].matrix.TransformPoint({0, 0}); };

    // on nothing between the squares, inside the box
    DragTo(60, 30, 80, 30);
    ASSERT_EQ(transforms.calls.size(), 1U);
    EXPECT_EQ(transforms.calls[0].label, ToolText("IDS_DT_MOVE_OBJECT"));
    EXPECT_NEAR(moved(0).x, 20, 1e-6);
    EXPECT_TRUE(Selected(left) && Selected(right));

    // on the pivot mark at the middle of the box
    DragTo(85, 35, 95, 35);
    ASSERT_EQ(transforms.calls.size(), 2U);
    EXPECT_NEAR(moved(1).x, 10, 1e-6);
    // A plain drag that starts on a centred pivot mark moves the selection and leaves the mark in
    // the middle, so the offset stays zero.
    EXPECT_EQ(Tool().GetManipulator().GetPivotOffset(), GR_Point2d(0, 0));

    // Shift takes the mark instead, and a mark off the middle takes a plain press
    DragTo(85, 35, 95, 25, kShift);
    // The count is unchanged: with Shift the drag moved the pivot mark and not the objects. The
    // offset below is measured from the box's middle, (95, 25) - (85, 35) = (10, -10).
    EXPECT_EQ(transforms.calls.size(), 2U);
    const GR_Point2d offset = Tool().GetManipulator().GetPivotOffset();
    EXPECT_NEAR(offset.x, 10, 1e-6);
    EXPECT_NEAR(offset.y, -10, 1e-6);
    // The mark now lies at (95, 25), away from the middle, so a press there without Shift grabs
    // it. Five more to the right bring the x offset from 10 to 15.
    DragTo(95, 25, 100, 20);
    EXPECT_EQ(transforms.calls.size(), 2U);
    EXPECT_NEAR(Tool().GetManipulator().GetPivotOffset().x, 15, 1e-6);

    // Shift on nothing inside the box frames as ever
    DragTo(60, 30, 62, 45, kShift);
    // The band from (60, 30) to (62, 45) lies between the squares and frames nothing; with Shift
    // that adds nothing and keeps both selected.
    EXPECT_EQ(transforms.calls.size(), 2U);
    EXPECT_TRUE(Selected(left) && Selected(right));
}

// A click on a fill selects the fill, a click on its line the line: the other half of the
// shape lies in the box without being selected, and a hand grabs the shape by either.
TEST_F(SelectToolTest, APressOnTheUnselectedHalfOfAShapeInsideTheBoxDragsTheSelectionAndAClickPicksIt) {
    GR_Layer* square = Square(20, 20);
    // Counts the selected fills and lines of the square's layer. A layer without an entry in the
    // selection gives (0, 0).
    const auto selectedParts = [&] {
        const DT_LayerSelection* entry = Selection().FindLayer(square);
        return entry == nullptr ? std::pair<std::size_t, std::size_t>{0, 0}
                                : std::pair<std::size_t, std::size_t>{entry->contours.size(), entry->strokes.size()};
    };
    using Parts = std::pair<std::size_t, std::size_t>;  // (fills, lines)

    // The point (20, 42) is on the left edge, x = 20, well away from the corners at y = 20 and y =
    // 50.
    Click(20, 42);  // the line only
    ASSERT_EQ(selectedParts(), Parts(0, 1));
    DragTo(35, 35, 45, 35);  // by the fill
    ASSERT_EQ(transforms.calls.size(), 1U);
    EXPECT_EQ(transforms.calls[0].label, ToolText("IDS_DT_MOVE_OBJECT"));
    // Dragging by the unselected fill must not add it; the selection still holds the line alone.
    EXPECT_EQ(selectedParts(), Parts(0, 1));

    Click(35, 35);  // a click there picks the fill
    ASSERT_EQ(selectedParts(), Parts(1, 0));
    DragTo(20, 42, 30, 42);  // by the line, on its outer half too
    // The line is 3 units thick around x = 20 and so reaches to about 18.5. A press at x = 19 is
    // outside the fill but still on the line.
    DragTo(19, 28, 29, 28);
    // One drag by the fill and two by the line make three; the click at (35, 35) in between adds
    // none.
    ASSERT_EQ(transforms.calls.size(), 3U);
    EXPECT_EQ(selectedParts(), Parts(1, 0));

    // with Shift the press picks as ever: the line joins the fill
    Click(20, 42, kShift);
    EXPECT_EQ(selectedParts(), Parts(1, 1));
    EXPECT_EQ(transforms.calls.size(), 3U);
}

TEST_F(SelectToolTest, APenColourRecoloursFillsAndPencilLinesButNotBrushEdges) {
    GR_Layer* pencil = Square(20, 20);
    // Kind 2 gives this square a brush edge. Its line colour must survive the recolouring below,
    // while the pencil line takes the new colour.
    GR_Layer* brush = Square(120, 20, 2);
    // SelectAll covers the fills and lines of both squares, so what stays unchanged was skipped by
    // the hook and not missed by the selection.
    ASSERT_TRUE(Tool().SelectAll());
    CPenStyle pen = *GR_PenStyleManager::GetCurrentPenStyle();
    const UT_UniqueId red = project->GetPaletteList()->GetPalette(0)->GetColor(1)->GetId();
    pen.SetLineColorId(red);
    OB_PenStyleUpdateData colour;
    // Code 2 marks the update as a colour change. The thickness updates further down keep the
    // default code and are told apart by that.
    colour.code = 2;
    const std::size_t steps = History().GetUndoCount();
    Tool().SetColorHook(pen, colour);
    // Changes to two layers have to end up in a single undo step.
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), ToolText("IDS_DT_SET_COLOR"));
    EXPECT_EQ(pencil->GetStroke(0)->GetLineStyle().GetColorId(), red);
    EXPECT_EQ(pencil->GetStroke(0)->GetSideColor(0)->GetColorId(), red);
    EXPECT_EQ(brush->GetStroke(0)->GetLineStyle().GetColorId(), fill);

    // a slider series is one step, a thickness of 0 a hairline
    pen.SetSizes(0, 0);
    OB_PenStyleUpdateData thickness;
    // Phase 1 opens the series, 2 continues it and 3 closes it. The four calls add one step, which
    // together with the colour change makes steps + 2.
    for (const std::int32_t phase : {1, 2, 2, 3}) {
        thickness.editPhase = phase;
        Tool().SetColorHook(pen, thickness);
    }
    EXPECT_EQ(History().GetUndoCount(), steps + 2);
    EXPECT_EQ(History().GetUndoLabel(), ToolText("IDS_DT_SET_PENSTYLE"));
    EXPECT_EQ(pencil->GetStroke(0)->GetLineStyle().GetKind(), GR_LineStyle::kThinLine);
}

TEST_F(SelectToolTest, ASeriesCutShortByAToolChangeStillEndsAsOneStep) {
    Square(20, 20);
    ASSERT_TRUE(Tool().SelectAll());
    CPenStyle pen = *GR_PenStyleManager::GetCurrentPenStyle();
    OB_PenStyleUpdateData first;
    // Phase 1 opens a series, and no call with phase 3 follows. Changing the tool is then what has
    // to end the recording.
    first.editPhase = 1;
    const std::size_t steps = History().GetUndoCount();
    Tool().SetColorHook(pen, first);
    manager->SetCurrentTool(Manager::kBrushTool);
    EXPECT_FALSE(manager->GetUndoRecorder(*dynamic_cast<DT_VectorToolContext*>(
                                              manager->GetToolContext(Manager::kVectorTable))
                                              ->FindDrawingAccess())
                     .IsRecording());
    // One step at most may be added, and none is accepted too; what counts is that the recorder is
    // no longer open.
    EXPECT_LE(History().GetUndoCount(), steps + 1);
}

TEST_F(SelectToolTest, OnALockedDrawingThePenHookAndSmoothingChangeNothing) {
    GR_Layer* square = Square(20, 20);
    ASSERT_TRUE(Tool().SelectAll());
    // The lock is set after SelectAll, so there is a selection for the hook and the smoothing to
    // refuse. The bytes are taken after the lock as well, so setting it cannot show up as a
    // difference.
    manager->GetCurrentDrawing()->SetLocked(true);
    const std::vector<std::uint8_t> before = BytesOf(Drawing());
    CPenStyle pen = *GR_PenStyleManager::GetCurrentPenStyle();
    pen.SetLineColorId(UT_UniqueId(77));
    OB_PenStyleUpdateData colour;
    colour.code = 2;
    Tool().SetColorHook(pen, colour);
    Tool().SmoothSelection();
    EXPECT_EQ(BytesOf(Drawing()), before);
    EXPECT_EQ(square->GetStroke(0)->GetLineStyle().GetColorId(), fill);
}

TEST_F(SelectToolTest, SmoothingPutsTheSmoothedStrokeInANewLayerRightAfterItsSource) {
    GR_Layer* first = Square(20, 20);
    Square(120, 20);
    Click(35, 35);
    ASSERT_TRUE(Selected(first));
    const std::size_t steps = History().GetUndoCount();
    Tool().SmoothSelection();
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), ToolText("IDS_DT_SMOOTH_SELECTION"));
    // Two squares and one smoothed copy: the source layer stays and the unselected square gets no
    // copy.
    ASSERT_EQ(Drawing().GetLayerCount(), 3);
    // The second node in order is the new layer, between its source and the square that was drawn
    // second.
    const GR_Layer* smoothed = Drawing().GetFirstLayerNode()->GetNextLayerNode()->GetLayer();
    EXPECT_GT(smoothed->GetStrokeCount(), 0);
    EXPECT_TRUE(Selected(smoothed));
}

// ---- Copy and paste ------------------------------------------------------------------------

class SelectToolClipboardTest : public SelectToolTest {
protected:
    // Copies the selection as the manager does, into the file.
    void Copy(DB_MemFile& file) {
        {
            // The inner scope ends the archive before the file is rewound for reading. SetContext
            // must come before CopySelection, because the archive gets its palettes and scene
            // number there.
            DB_Archive archive(&file, true);
            archive.SetContext(project->GetPaletteList(), Scene().GetNumber());
            Tool().CopySelection(archive);
        }
        file.Rewind();
    }
    // A payload can be refused by returning false or by throwing; both come out as false. The
    // rewind at the start lets the same file be pasted again.
    bool Paste(DB_MemFile& file) {
        file.Rewind();
        DB_Archive archive(&file, true);
        archive.SetContext(project->GetPaletteList(), Scene().GetNumber());
        try {
            return Tool().PasteSelection(archive);
        } catch (const std::exception&) {
            return false;
        }
    }
    // A layer in a group at top-level index `group`, at index `index` there.
    GR_Layer* GroupedSquare(std::uint32_t group, std::uint32_t index, double x) {
        GR_VectorDrawingObj& drawing = Drawing();
        // The group is a plain node without a layer and is created for its first member. Groups
        // must be made in order, as the insertion position has to exist.
        if (UT_NodePath{0, group}.Resolve(drawing.GetLayerRoot()) == nullptr) {
            std::unique_ptr<UT_Node> node = std::make_unique<UT_Node>();
            EXPECT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, group}, node));
        }
        GR_Layer* layer = Square(x, 20);
        // The unique_ptr takes over a node that still hangs in the tree, so for a moment it has
        // two owners. Detach must follow at once, before anything can delete it twice.
        std::unique_ptr<UT_Node> moved(UT_NodePath(layer->GetNode()).Resolve(drawing.GetLayerRoot()));
        moved->Detach();
        EXPECT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, group, index}, moved));
        return layer;
    }
};

TEST_F(SelectToolClipboardTest, GroupedLayersPasteUnderNewTopLevelNodesAfterTheExistingOnes) {
    GroupedSquare(0, 0, 10);
    GroupedSquare(0, 1, 60);
    Square(110, 20);
    // The two grouped layers share top-level node 0 and the loose square is node 1.
    ASSERT_EQ(Drawing().GetLayerRoot()->GetChildCount(), 2);
    ASSERT_TRUE(Tool().SelectAll());
    DB_MemFile file;
    Copy(file);
    // This square is drawn after the copy, so it is not in the payload. It takes index 2, and the
    // pasted nodes must follow it at 3 and 4.
    Square(160, 20);
    ASSERT_EQ(Drawing().GetLayerRoot()->GetChildCount(), 3);

    ASSERT_TRUE(Paste(file));
    const UT_Node* root = Drawing().GetLayerRoot();
    ASSERT_EQ(root->GetChildCount(), 5);
    const UT_Node* group = root->GetChild(3);
    // The pasted group has to arrive as a plain node with its two layers below it, not flattened
    // into layer nodes.
    EXPECT_EQ(dynamic_cast<const GR_LayerNode*>(group), nullptr);
    EXPECT_EQ(group->GetChildCount(), 2);
    EXPECT_NE(dynamic_cast<const GR_LayerNode*>(root->GetChild(4)), nullptr);
    EXPECT_EQ(History().GetUndoLabel(), ToolText("IDS_DT_PASTE_OBJECT"));
    EXPECT_FALSE(Selection().IsEmpty());
}

TEST_F(SelectToolClipboardTest, APasteIntoTheSameDrawingMovesByOneFivePixelStep) {
    Square(20, 20);
    ASSERT_TRUE(Tool().SelectAll());
    DB_MemFile file;
    Copy(file);
    ASSERT_TRUE(Paste(file));
    const GR_Layer* pasted = Drawing().GetFirstLayerNode()->GetNextLayerNode()->GetLayer();
    const GR_Point2d start = pasted->GetStroke(0)->GetPath().GetPoint(0);
    // The step is derived from the view and not written as a number. Five pixels right and down
    // are about (5, -5) in units with y up, so the corner moves from (20, 20) to about (25, 15).
    const GR_Point2d step = pickingView.ops.ScreenVectorToModel(GR_Point2d{5, 5});
    EXPECT_NEAR(start.x, 20 + step.x, 1e-6);
    EXPECT_NEAR(start.y, 20 + step.y, 1e-6);
}

TEST_F(SelectToolClipboardTest, AColourDeletedAfterTheCopyComesBackWithThePaste) {
    Square(20, 20);
    ASSERT_TRUE(Tool().SelectAll());
    DB_MemFile file;
    Copy(file);
    palette->RemoveColor(fill);
    // Confirms that the colour is gone before the paste, so that finding it afterwards shows the
    // payload brought it back.
    ASSERT_EQ(project->GetPaletteList()->FindPaletteOfColor(fill), nullptr);
    ASSERT_TRUE(Paste(file));
    EXPECT_NE(project->GetPaletteList()->FindPaletteOfColor(fill), nullptr);
}

TEST_F(SelectToolClipboardTest, RefusedPayloadsLeaveTheDrawingTheHistoryAndThePalettesAlone) {
    Square(20, 20);
    ASSERT_TRUE(Tool().SelectAll());
    DB_MemFile good;
    Copy(good);
    // With the colour removed, a paste that restored colours before it refused the payload would
    // be caught by the palette check in the loop.
    palette->RemoveColor(fill);
    const std::vector<std::uint8_t> before = BytesOf(Drawing());
    const std::size_t steps = History().GetUndoCount();

    const std::vector<std::uint8_t> bytes(good.GetData(), good.GetData() + good.GetSize());
    std::vector<std::vector<std::uint8_t>> payloads;
    payloads.push_back({bytes.begin(), bytes.end() - 6});  // truncated inside the last path
    // The id ahead of the tag stays intact, so this payload differs from the good one in its tag
    // alone.
    std::vector<std::uint8_t> foreign = bytes;
    foreign[12] = 'X';  // the tag's first unit
    payloads.push_back(foreign);
    for (const auto& payload : payloads) {
        DB_MemFile file;
        file.Write(payload.data(), payload.size());
        file.Rewind();
        // A refusal must also leave no trace: the history, the drawing's bytes and the palettes
        // are compared after each attempt, since the truncated payload fails only after much of it
        // has been read.
        EXPECT_FALSE(Paste(file));
        EXPECT_EQ(History().GetUndoCount(), steps);
        EXPECT_EQ(BytesOf(Drawing()), before);
        EXPECT_EQ(project->GetPaletteList()->FindPaletteOfColor(fill), nullptr);
    }
    // the right tag with nothing to paste
    DB_MemFile empty;
    {
        DB_Archive archive(&empty, true);
        archive.WriteUniqueId(UT_UniqueId::New());
        archive.WriteString(UT_String(kDT_VectorPayloadTag));
        for (const std::int32_t word : {-1, -1, -1, 0, 0, 0}) archive.WriteInt32(word);
    }
    EXPECT_FALSE(Paste(empty));
    EXPECT_EQ(History().GetUndoCount(), steps);
}

TEST_F(SelectToolClipboardTest, APasteIntoAnEmptyCellCreatesTheDrawingAsOneStep) {
    Square(20, 20);
    ASSERT_TRUE(Tool().SelectAll());
    DB_MemFile file;
    Copy(file);
    GoTo(vectorId, 6);
    // The paste has no drawing to go into here and must create one first.
    ASSERT_EQ(manager->GetCurrentDrawing(), nullptr);
    const std::size_t steps = History().GetUndoCount();
    ASSERT_TRUE(Paste(file));
    // Creating the drawing and filling it count as one step, and the label is that of the creation
    // and not of the paste.
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), ToolText("IDS_DT_CREATE_DRAWING"));
    ASSERT_NE(DrawingAt(6), nullptr);
    EXPECT_EQ(DrawingAt(6)->GetLayerCount(), 1);
}

// ---- Reposition-all ------------------------------------------------------------------------

TEST_F(SelectToolTest, RepositionAllMovesEveryDrawingOfTheColumnOnceAsOneStep) {
    Square(20, 20);
    Square(40, 40, GR_LineStyle::kThickLine, 3);
    // If both frames showed the same drawing, the size of 2 below would have nothing to prove.
    ASSERT_NE(DrawingAt(3), DrawingAt(0));
    const GR_Point2d twoBefore = DrawingAt(3)->GetFirstLayerNode()->GetLayer()->GetStroke(0)->GetPath().GetPoint(0);
    manager->SetCurrentTool(ToInt(DT_ToolId::kRepositionAll));
    auto* tool = dynamic_cast<DT_RepositionAllDrawingTool*>(manager->GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    // The column is collected by drawing and not by frame. A drawing listed once per exposure
    // would be moved several times by one drag.
    EXPECT_EQ(tool->CollectDrawings().size(), 2U);  // drawing 1 is exposed three times

    const std::size_t steps = History().GetUndoCount();
    Click(25, 25);
    // A click without movement must not leave an empty step in the history.
    EXPECT_EQ(History().GetUndoCount(), steps);
    DragTo(25, 25, 35, 35);
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), ToolText("IDS_DT_REPOSITION_TOOL"));
    const GR_Point2d twoAfter = DrawingAt(3)->GetFirstLayerNode()->GetLayer()->GetStroke(0)->GetPath().GetPoint(0);
    EXPECT_NEAR(twoAfter.x - twoBefore.x, 10, 1e-6);  // (y is held inside the view)
    // The layer was moved in place; a second layer would mean that the tool had left a copy
    // behind.
    EXPECT_EQ(DrawingAt(3)->GetLayerCount(), 1);

    // a locked drawing of the column is left alone
    Vector().GetDrawingAtFrame(3)->SetLocked(true);
    EXPECT_EQ(tool->CollectDrawings().size(), 1U);
}

}  // namespace

namespace {

// ---- Text objects ----------------------------------------------------------------------------

class SelectToolTextTest : public SelectToolTest {
protected:
    // A text object reading "Hello" placed at the drawing point.
    GR_TextLayer* Text(double x, double y) {
        DT_TextAccess& access =
            dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(Manager::kVectorTable))->GetTextAccess();
        // The order is fixed: NewTextObject opens the editing, CommitInput adds the text to it and
        // EndEditing closes it. A failed creation is reported and comes back as null, since a
        // function that returns a value cannot use ASSERT.
        GR_TextNode* node = access.NewTextObject({x, y}, false);
        EXPECT_NE(node, nullptr);
        access.CommitInput(u"Hello");
        access.EndEditing();
        return node != nullptr ? node->GetTextLayer() : nullptr;
    }
    // Text objects are not part of the layer count, so they are counted along their own chain of
    // nodes.
    [[nodiscard]] int TextCount() const {
        int count = 0;
        for (const GR_TextNode* node = Drawing().GetFirstTextNode(); node != nullptr; node = node->GetNextTextNode())
            ++count;
        return count;
    }
};

TEST_F(SelectToolTextTest, DeletingSelectedTextsIsOneStepThatUndoBringsBack) {
    Square(20, 20);
    (void)Text(100, 100);
    (void)Text(100, 150);
    ASSERT_EQ(TextCount(), 2);
    // Creating the texts may have added steps of its own. Clearing here makes the count of 1 below
    // belong to the deletion.
    History().Clear();
    ASSERT_TRUE(Tool().SelectAll());
    EXPECT_TRUE(Selection().HasTextLayers());
    const UT_String label = ToolText("IDS_DT_DELETE_OBJECT");
    Tool().DeleteSelection(label);
    EXPECT_EQ(TextCount(), 0);
    EXPECT_TRUE(Selection().IsEmpty());
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), label);
    // The fixture's drawing command restores nothing on undo, so the texts come back through
    // another part of the same step. That is why the texts are counted and the square is not
    // checked.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(TextCount(), 2);
}

TEST_F(SelectToolTextTest, RepositionAllMovesTextsWithTheStrokesInOneStep) {
    Square(20, 20);
    GR_TextLayer* text = Text(100, 100);
    ASSERT_NE(text, nullptr);
    // A separate selection with just this text measures its box before and after. The manager's
    // own selection plays no part in it.
    DT_DrawingSelection textOnly;
    (void)textOnly.SelectTextLayer(*text);
    const GR_BoundingBox before = textOnly.GetBoundingBox();
    manager->SetCurrentTool(ToInt(DT_ToolId::kRepositionAll));
    // Clearing comes after the tool change, so the single step counted below comes from the drag.
    History().Clear();
    DragTo(25, 25, 35, 25);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), ToolText("IDS_DT_REPOSITION_TOOL"));
    // The box is asked for again and compared with the earlier copy: the drag went from x = 25 to
    // x = 35, so the text's centre moves by 10 along with the stroke.
    EXPECT_NEAR(textOnly.GetBoundingBox().GetCenter().x - before.GetCenter().x, 10, 1e-6);
}

TEST_F(SelectToolTextTest, ADoubleClickOnASelectedTextSwitchesToTheTextTool) {
    GR_TextLayer* text = Text(60, 100);
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(Tool().SelectAll());
    const GR_BoundingBox box = Selection().GetBoundingBox();
    // on the text, away from the pivot handle at the box's centre
    const GR_Point2d at{box.GetMin().x + 0.25 * (box.GetCenter().x - box.GetMin().x) * 2, box.GetCenter().y};
    // The point lies a quarter of the box's width in from its left side: for a box from x = 60 to
    // x = 100 that is 70, clear of the centre at 80.
    Click(at.x, at.y);
    ASSERT_TRUE(Selection().HasTextLayers());
    Event(DT_ToolManager::kDoubleClick, Screen(at.x, at.y));
    EXPECT_EQ(manager->GetCurrentToolId(), Manager::kTextTool);
    auto* context = dynamic_cast<DT_VectorToolContext*>(manager->GetToolContext(Manager::kVectorTable));
    // Switching the tool is not enough; the text that was double-clicked must also be the one
    // opened for editing.
    EXPECT_EQ(context->GetTextAccess().GetTextLayer(), text);
}

TEST_F(SelectToolTextTest, PastedTextsAreAddedAndSelected) {
    (void)Text(100, 100);
    ASSERT_TRUE(Tool().SelectAll());
    DB_MemFile file;
    {
        DB_Archive archive(&file, true);
        archive.SetContext(project->GetPaletteList(), Scene().GetNumber());
        Tool().CopySelection(archive);
    }
    // The writing archive has ended with its scope above; the file goes back to its start so that
    // a second archive can read it.
    file.Rewind();
    DB_Archive archive(&file, true);
    archive.SetContext(project->GetPaletteList(), Scene().GetNumber());
    ASSERT_TRUE(Tool().PasteSelection(archive));
    EXPECT_EQ(TextCount(), 2);
    // There are two texts now but one is selected: the paste replaces the selection made by
    // SelectAll with what it added.
    EXPECT_EQ(Selection().GetTextLayers().size(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), ToolText("IDS_DT_PASTE_OBJECT"));
}

}  // namespace
