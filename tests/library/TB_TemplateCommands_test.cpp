// The scene's template commands over real library templates: a template merged into the drawing
// at a cell, a new template made from a drawing selection, and drawings updated from their
// templates.
#include "tests/library/LibraryTestSupport.h"

#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DrawingDragAdapter.h"
#include "commands/DD_DropAtCurrentCellCommand.h"
#include "commands/DD_FileDragAdapter.h"
#include "commands/DD_TemplateExport.h"
#include "commands/DD_TemplateMerge.h"
#include "commands/DC_TemplateDrawingUpdate.h"
#include "commands/DD_TemplateUpdater.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CommonDrawingLevel.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_MediaManager.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragFile.h"
#include "scene/TB_Library.h"

#include "drawing/GR_BitmapDrawingObj.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/render/DT_DrawingSelection.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_LocalizedString.h"

#include "scene/AS_PegLevelObj.h"
#include "tests/scene/SquareDrawing.h"

#include <algorithm>
#include <vector>

namespace tb_template_commands_test {

using library_test::LibraryTest;

// A window of 200 by 100 pixels whose pixel (x, y) is the drawing point (x + dx, y + dy).
class ShiftedView : public DC_TemplateMergeView {
public:
    [[nodiscard]] UT_IntRect GetWindowRect() const override { return {{0, 0}, {200, 100}}; }
    [[nodiscard]] GR_Point2d GetArtworkCenter() const override { return centre; }
    // The exact inverse of ToDrawing. With dx = -100 and dy = -50 the drawing point (0, 0) falls
    // on pixel (100, 50), the middle of the window.
    [[nodiscard]] GR_Point2d ToWindow(GR_Point2d drawing) const override { return {drawing.x - dx, drawing.y - dy}; }
    [[nodiscard]] GR_Point2d ToDrawing(GR_Point2d window) const override { return {window.x + dx, window.y + dy}; }

    // The artwork's centre in drawing units, fixed by the test rather than computed from any
    // artwork, so a case can put it inside or outside the window at will.
    GR_Point2d centre{100.0, 50.0};
    double dx = 0.0;
    double dy = 0.0;
};

// Holds the selection by value and hands out its address, so the pointer is never null, even for a
// cleared selection, and is good only while the holder lives.
class HeldSelection : public DC_DrawingSelectionHolder {
public:
    [[nodiscard]] const DT_DrawingSelection* GetDrawingSelection() const override { return &selection; }
    DT_DrawingSelection selection;
};

// A drawing of one layer: the outline of a square of the half side about the centre.
std::unique_ptr<GR_VectorDrawingObj> MakeSquareAt(const UT_UniqueId& color, double half, GR_Point2d centre) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto layer = std::make_unique<GR_Layer>(drawing.get(), static_cast<std::int16_t>(0));
    // Corners relative to the centre, in order round the square, so that neighbours in the array
    // share a side.
    const GR_Point2d corners[] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    // Each side becomes a path and a stroke of its own. The modulo closes the outline: for i = 3
    // the line runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i) {
        GR_ColoredBezierPath2d path;
        path.AppendLine(centre + corners[i], centre + corners[(i + 1) % 4]);
        path.GetSideColorRef(0) = GR_Color::CreateFromId(color);
        (void)layer->CreateStroke(path);
    }
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    (void)drawing->InsertLayerNode(UT_NodePath{0, 0}, node);
    return drawing;
}

// The layers of a vector drawing, each as the centre of its strokes' bounds.
std::vector<GR_Point2d> LayerCentres(GR_DrawingObj* drawing) {
    // Null, or a drawing that is not a vector drawing, gives an empty list, and a node without a
    // layer is skipped. The centres come in node order, which lets the tests tell the original
    // square (index 0) from artwork merged later.
    std::vector<GR_Point2d> centres;
    auto* vector = dynamic_cast<GR_VectorDrawingObj*>(drawing);
    for (GR_LayerNode* node = vector != nullptr ? vector->GetFirstLayerNode() : nullptr; node != nullptr;
         node = node->GetNextLayerNode())
        if (node->GetLayer() != nullptr) centres.push_back(node->GetLayer()->GetBoundingBox().GetCenter());
    return centres;
}

// A scene "Trees" of the current project with the vector element "Oak": drawing "1" (a square
// of half side 100 about the origin) at frames 0 to 9, and a library catalogue whose template
// "Leaf" holds a drawing with a square of half side 10 about (30, 40).
class TemplateCommandsTest : public LibraryTest {
protected:
    // Order matters here: the root is registered and the template maker installed before the
    // template is built from a drag of the drawing "leaf". The raw pointers kept as members stay
    // usable because the project and the root take ownership of the objects behind them.
    TemplateCommandsTest() : root(NewRoot()) {
        (void)Media().RegisterTemplateNode(root.get());
        TB_TemplateMaker::Install(&TB_MakeTemplateFromDrag);
        // The offset table is reached through static functions and so outlives a single test.
        // Clearing it keeps a merge in one test from being shifted by an entry another test left
        // behind.
        DC_TemplateMergeOffsets::Clear();
        color = AddSolidColor(*project.GetPaletteList(), {10, 20, 30, 255});
        auto made = std::make_unique<CDopeSheetObj>();
        made->Init(1, u"Trees", project.GetPaletteList());
        auto oak = AS_VectorGraphicLevelObj::Create(u"Oak", made->NewLevelId());
        AS_DopeSheetDrawingObj* first = oak->NewDrawingNamed(u"1");
        first->SetDrawing(MakeSquareDrawing(color, 100.0));
        // Start frame and count: ten cells from frame 0, all showing the one drawing. A merge at
        // any of these frames therefore shows at all of them, while frames from 10 on stay empty.
        oak->SetCells(first->GetId(), 0, 10);
        // This drawing goes into the element's bank but into no cell, so the frames are unaffected
        // and the drawing serves just as the source of the template.
        AS_DopeSheetDrawingObj* leaf = oak->NewDrawingNamed(u"leaf");
        leaf->SetDrawing(MakeSquareAt(color, 10.0, {30.0, 40.0}));
        // Taken before the move below, after which the local pointer is empty. The same pattern is
        // used for the scene and the template node.
        level = oak.get();
        (void)made->AddLevel(std::move(oak));
        scene = made.get();
        project.AddScene(std::move(made));
        project.SetCurrentScene(scene, 0);
        const DD_DrawingDragAdapter drag(*scene, *level, *leaf);
        auto node = std::make_unique<TB_PlumvaleTemplate>(root.get(), u"Leaf.kwy", drag);
        leafTemplate = node.get();
        root->AddChild(std::move(node));
        (void)Media().RegisterTemplateNode(leafTemplate);
        leafDrawing = leaf;
    }
    // Undoes the global registrations of the constructor. The body runs before the members are
    // destroyed, so the template and the root still exist when their ids are read.
    ~TemplateCommandsTest() override {
        TB_TemplateMaker::Install(nullptr);
        (void)Media().UnregisterTemplateNode(leafTemplate->GetId());
        (void)Media().UnregisterTemplateNode(root->GetId());
    }

    [[nodiscard]] AS_CellIterator At(std::int32_t frame) const {
        AS_CellIterator cell(scene, scene->GetCompositionOrder());
        // The column is looked up at each call instead of being stored, so it stays right when a
        // derived fixture adds another element to the scene.
        const std::int32_t column = scene->GetCompositionOrder()->GetViewPosition(1, level->GetId()).index;
        cell.SetCurrentCell(frame, 1, column);
        return cell;
    }
    [[nodiscard]] std::vector<GR_Point2d> Layers(std::int32_t frame) const {
        // There must be a drawing at the frame, since the result is dereferenced without a check.
        // For a cell that may be empty, test GetDrawingAtFrame first, as the drop test does at
        // frame 12.
        return LayerCentres(level->GetDrawingAtFrame(frame)->GetDrawing());
    }
    // Runs the merge directly, outside the project's command history, so the caller holds the
    // returned command and executes it to undo. The member offset keeps the shift used by the
    // latest merge. A null view is allowed.
    std::unique_ptr<UT_Command> Merge(std::int32_t frame, const DC_TemplateMergeView* view, bool notify = false) {
        DC_ImportAndMergeTemplateCommand merge(leafTemplate, &project, 1, At(frame), notify, view);
        std::unique_ptr<UT_Command> undo = merge.Execute();
        offset = merge.GetOffset();
        return undo;
    }

    std::unique_ptr<TB_CatalogRootNode> root;
    UT_UniqueId color;
    CDopeSheetObj* scene = nullptr;
    AS_DrawingLevelObj* level = nullptr;
    TB_PlumvaleTemplate* leafTemplate = nullptr;
    AS_DopeSheetDrawingObj* leafDrawing = nullptr;  // the drawing the template was taken from
    GR_Point2d offset;
};

// Compares with a tolerance because the centres come from computed bounds and offsets. A mismatch
// is reported but does not end the test, so both coordinates are shown.
void ExpectNear(GR_Point2d a, GR_Point2d b) {
    EXPECT_NEAR(a.x, b.x, 1e-6);
    EXPECT_NEAR(a.y, b.y, 1e-6);
}

TEST_F(TemplateCommandsTest, TheFirstMergeAtAFrameIsNotShiftedAndUndoTakesTheArtworkOutAgain) {
    ShiftedView view;
    std::unique_ptr<UT_Command> undo = Merge(0, &view);
    ASSERT_NE(undo, nullptr);
    ExpectNear(offset, {0.0, 0.0});
    const std::vector<GR_Point2d> layers = Layers(0);
    // Fatal on purpose: the next line indexes the second entry. Entry 0 is the square about the
    // origin and entry 1 the template's artwork.
    ASSERT_EQ(layers.size(), 2U);
    ExpectNear(layers[1], {30.0, 40.0});
    (void)undo->Execute();
    EXPECT_EQ(Layers(0).size(), 1U);
}

struct OffsetCase {
    const char* what;
    GR_Point2d stored;   // the offset of the first merge, put into the table
    GR_Point2d centre;   // the artwork's centre at the second merge (drawing units)
    GR_Point2d expected;
    // Whether the second Compute replaces the stored offset with its result. If false, the table
    // must still hold the value put in by the test.
    bool tableChanged;
};

// Each case works on the artwork's centre plus an offset. Case 1: 100 + 20 = 120 is within 0 to
// 200, so the stored offset stays. Case 2: 100 + 150 = 250 is outside, but 100 + 15 = 115 is
// inside. Case 3: 190 + 150 and 190 + 15 = 205 are both outside, but 190 itself is inside, so the
// shift is zero. Case 4: 300 is outside even unshifted, so the shift is 100 - 300 = -200, which
// brings the centre to the window's middle.
TEST_F(TemplateCommandsTest, ASecondMergeAtAFrameKeepsItsOffsetWhileTheArtworkStaysInView) {
    // The window is 200 by 100 pixels over the drawing points (0, 0) to (200, 100).
    const OffsetCase cases[] = {
        {"the stored offset keeps the centre in view", {20.0, 10.0}, {100.0, 50.0}, {20.0, 10.0}, true},
        {"15 pixels along x when the stored one leaves", {150.0, 0.0}, {100.0, 50.0}, {15.0, 0.0}, true},
        {"none when the step leaves too", {150.0, 0.0}, {190.0, 50.0}, {0.0, 0.0}, true},
        {"the window's middle when nothing keeps it", {150.0, 0.0}, {300.0, 50.0}, {-200.0, 0.0}, false},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.what);
        DC_TemplateMergeOffsets::Clear();
        ShiftedView view;
        // With the table just cleared, this is a first merge for the template and frame, which
        // gets no shift.
        ExpectNear(DC_TemplateMergeOffsets::Compute(leafTemplate->GetId(), 3, &view), {0.0, 0.0});
        DC_TemplateMergeOffsets::Store(leafTemplate->GetId(), 3, c.stored);
        view.centre = c.centre;
        ExpectNear(DC_TemplateMergeOffsets::Compute(leafTemplate->GetId(), 3, &view), c.expected);
        // Read after Compute, because Compute may rewrite the entry. In the last case it returns
        // (-200, 0) while the table keeps (150, 0).
        const std::optional<GR_Point2d> table = DC_TemplateMergeOffsets::Find(leafTemplate->GetId(), 3);
        ASSERT_TRUE(table.has_value());
        ExpectNear(*table, c.tableChanged ? c.expected : c.stored);
        // Entries are kept per frame as well as per template: what is stored for frame 3 is not
        // found at frame 4.
        EXPECT_FALSE(DC_TemplateMergeOffsets::Find(leafTemplate->GetId(), 4).has_value());
    }
}

TEST_F(TemplateCommandsTest, MergingTwiceAtAFrameInViewPlacesTheSecondAtTheFirstsOffset) {
    ShiftedView view;
    ASSERT_NE(Merge(2, &view), nullptr);
    // Replaces whatever the first merge left for this frame with a recognisable offset. The view's
    // centre (100, 50) moves to (105, 45), still inside the window, so the second merge takes the
    // offset unchanged.
    DC_TemplateMergeOffsets::Store(leafTemplate->GetId(), 2, {5.0, -5.0});
    ASSERT_NE(Merge(2, &view), nullptr);
    ExpectNear(offset, {5.0, -5.0});
    const std::vector<GR_Point2d> layers = Layers(2);
    ASSERT_EQ(layers.size(), 3U);
    // The template's centre (30, 40) plus (5, -5). Entry 0 is the original square and entry 1 the
    // first merge.
    ExpectNear(layers[2], {35.0, 35.0});
}

TEST_F(TemplateCommandsTest, AMergeWithTheNotifyFlagResetsTheDrawingTools) {
    // Static so that the lambda can count without a capture. It is set to zero separately because
    // a static's initialiser runs just once, even if the test is repeated in one process.
    static int resets = 0;
    resets = 0;
    DC_ImportAndMergeTemplateCommand::InstallAfterMergeHook([] { ++resets; });
    EXPECT_NE(Merge(0, nullptr, false), nullptr);
    EXPECT_EQ(resets, 0);
    EXPECT_NE(Merge(1, nullptr, true), nullptr);
    EXPECT_EQ(resets, 1);
    // The hook is installed through a static function, so it would otherwise keep firing for
    // merges in later tests.
    DC_ImportAndMergeTemplateCommand::InstallAfterMergeHook(nullptr);
}

TEST_F(TemplateCommandsTest, TheImportIsOneStepAndANodeThatIsNoTemplateMergesNothing) {
    UT_CommandHistory& history = *project.GetCommandHistory();
    DC_ImportAndMergeTemplateCommand merge(leafTemplate, &project, 1, At(0), false, nullptr);
    // Unlike the Merge helper, this puts the step into the project's history, which is where the
    // label and the undo count are checked.
    ASSERT_TRUE(DC_RunTemplateImport(merge, history));
    EXPECT_EQ(history.GetUndoLabel(), UT_GetLocalizedString("IDS_TEMPLATE_IMPORT", "TB_Strings"));
    EXPECT_EQ(history.GetUndoCount(), 1U);
    EXPECT_TRUE(history.Undo());
    EXPECT_EQ(Layers(0).size(), 1U);

    // The catalogue root is a node but no template. The run must report false and leave both the
    // history and the drawing as they were after the undo above.
    DC_ImportAndMergeTemplateCommand refused(root.get(), &project, 1, At(0), false, nullptr);
    EXPECT_FALSE(DC_RunTemplateImport(refused, history));
    EXPECT_EQ(history.GetUndoCount(), 0U);
    EXPECT_EQ(Layers(0).size(), 1U);
}

// A template dropped on the canvas in merge mode: the template's artwork, never the cell's own,
// goes into the drawing at the cell, where the canvas put the drop; an empty cell gets a new
// drawing holding the artwork alone. One undo takes it out again.
TEST_F(TemplateCommandsTest, AMergeDropTakesTheTemplatesArtworkToTheDropPoint) {
    DS_PasteOptions merge;
    merge.pasteMode = DS_PasteOptions::kMerge;
    merge.subMode = 3;
    AS_CompositionOrder* order = scene->GetCompositionOrder();
    const std::int32_t column = order->GetViewPosition(1, level->GetId()).index;
    // The drop point acts as a shift of the artwork: (30, 40) plus (25, -5) gives the (55, 35)
    // expected below.
    level->SetDropPoint(25.0, -5.0);
    std::unique_ptr<UT_Command> undo =
        DD_DropTemplate(*leafTemplate, scene, order, merge, true, 1, column, 0, false, &project, true);
    ASSERT_NE(undo, nullptr);
    const std::vector<GR_Point2d> layers = Layers(0);
    ASSERT_EQ(layers.size(), 2U);
    ExpectNear(layers[0], {0.0, 0.0});
    ExpectNear(layers[1], {55.0, 35.0});
    EXPECT_EQ(scene->GetCompositionOrder()->GetViewCount(1), order->GetViewCount(1)) << "no new element";
    // Executing an undo command returns the command that reverses it again, so undo and redo can
    // be followed without a history.
    std::unique_ptr<UT_Command> redo = undo->Execute();
    EXPECT_EQ(Layers(0).size(), 1U);
    ASSERT_NE(redo, nullptr);
    (void)redo->Execute();
    EXPECT_EQ(Layers(0).size(), 2U);

    // An empty cell: its drawing is the template's artwork, which undo takes away again.
    level->SetDropPoint(0.0, 0.0);
    // Guards the premise: the cells end at frame 9, so the drop below has to create a drawing
    // rather than merge into one.
    ASSERT_EQ(level->GetDrawingAtFrame(12), nullptr);
    std::unique_ptr<UT_Command> intoEmpty =
        DD_DropTemplate(*leafTemplate, scene, order, merge, false, 1, column, 12, false, &project, true);
    ASSERT_NE(intoEmpty, nullptr);
    ASSERT_NE(level->GetDrawingAtFrame(12), nullptr);
    const std::vector<GR_Point2d> created = Layers(12);
    // A single layer shows that the new drawing holds the template's artwork and nothing copied
    // from another cell.
    ASSERT_EQ(created.size(), 1U);
    ExpectNear(created[0], {30.0, 40.0});
    (void)intoEmpty->Execute();
    EXPECT_EQ(level->GetDrawingAtFrame(12), nullptr);
}

// The canvas's drop of a dragged library template at the application's current cell: merged
// into the drawing there (a vector element, whose kind tag is not the template's), as one undo.
TEST_F(TemplateCommandsTest, TheCanvasDropOfATemplateMergesItIntoTheCurrentElement) {
    // The drop command gets no cell as an argument; it works at the application's current cell, so
    // the global iterator has to be pointed at this scene first.
    AS_CellIteratorObservable& current = AS_CellIteratorObservable::GetGlobal();
    current.SetScene(scene, scene->GetCompositionOrder());
    const AS_CellIterator cell = At(4);
    current.SetCurrentCell(4, 1, cell.GetCurrentColumn());
    DS_PasteOptions merge;
    merge.pasteMode = DS_PasteOptions::kMerge;
    merge.subMode = 3;
    merge.selectionFlags[0] = true;
    // The drag carries the template's id and a name, not the node itself. The fixture registered
    // the node with the media manager under that id.
    auto drag = std::make_unique<DD_DragObject>(std::make_unique<DD_DragFile>(leafTemplate->GetId(), u"Leaf"),
                                                std::make_unique<DD_DragTemplateFileDescriptor>(), nullptr);
    DD_DropAtCurrentCellCommand drop(&project, scene, std::move(drag), merge);
    std::unique_ptr<UT_Command> undo = drop.Execute();
    // Reset before the first assertion, because a failed ASSERT leaves the test at once and would
    // leave the global iterator pointing at this test's scene.
    current.Reset(nullptr, nullptr);
    ASSERT_NE(undo, nullptr) << "the drop was refused";
    const std::vector<GR_Point2d> layers = Layers(4);
    ASSERT_EQ(layers.size(), 2U);
    ExpectNear(layers[1], {30.0, 40.0});
    EXPECT_EQ(Layers(3).size(), 2U) << "frames 0 to 9 show the same drawing";
    (void)undo->Execute();
    EXPECT_EQ(Layers(4).size(), 1U);
}

// ---- New template from a selection.

class NewTemplateTest : public TemplateCommandsTest {
protected:
    // Selects the whole first layer of the drawing at frame 0, so the exported artwork is the
    // square about the origin. The view is shifted so that pixel (100, 50) maps to drawing point
    // (0, 0).
    NewTemplateTest() {
        auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(level->GetDrawingAtFrame(0)->GetDrawing());
        held.selection.SelectWholeLayer(*drawing->GetFirstLayerNode()->GetLayer());
        // The window's middle is the drawing's origin, the centre of the selected square.
        view.dx = -100.0;
        view.dy = -50.0;
    }
    // Runs the export outside the history and returns its undo, or null when no template was made.
    // The name is read back afterwards because the command may change the requested one by adding
    // an extension or making it unique.
    std::unique_ptr<UT_Command> Export(const UT_String& name, std::int32_t frame = 0) {
        DC_NewTemplateFromSelectionCommand command(&project, 1, false, root.get(), &held, &view, At(frame), name,
                                                   nullptr, nullptr);
        std::unique_ptr<UT_Command> undo = command.Execute();
        lastName = command.GetName();
        return undo;
    }
    // Looks through the root's direct children and gives the first with exactly this name,
    // extension included, or null. The root keeps ownership.
    [[nodiscard]] TB_Node* Child(const UT_String& name) const {
        for (std::int32_t i = 0; i < root->GetChildCount(); ++i)
            if (root->GetChild(i)->GetName() == name) return root->GetChild(i);
        return nullptr;
    }

    HeldSelection held;
    ShiftedView view;
    UT_String lastName;
};

TEST_F(NewTemplateTest, ASelectionCentredOnTheViewKeepsItsCoordinatesInTheTemplate) {
    ASSERT_FALSE(held.selection.IsEmpty());
    const std::int32_t drawings = level->GetBank()->GetDrawingCount();
    std::unique_ptr<UT_Command> undo = Export(u"Square");
    ASSERT_NE(undo, nullptr);
    // The extension comes from the configuration, so the expected name is built from the same
    // setting instead of a literal.
    const UT_String expected = UT_String(u"Square.") + UT_Config::Instance()->GetString(6);
    EXPECT_EQ(lastName, expected);
    TB_Node* node = Child(expected);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->IsTemplate());
    // An export also adds a drawing to the source element's bank, which is why its undo has two
    // things to remove.
    EXPECT_EQ(level->GetBank()->GetDrawingCount(), drawings + 1);

    // Its content merged into the drawing lands where the square was.
    DC_ImportAndMergeTemplateCommand merge(node, &project, 1, At(5), false, nullptr);
    // The returned undo is dropped at once. That does not take the merge back, as the two layers
    // counted below show.
    ASSERT_NE(merge.Execute(), nullptr);
    const std::vector<GR_Point2d> layers = Layers(5);
    ASSERT_EQ(layers.size(), 2U);
    ExpectNear(layers[1], {0.0, 0.0});
}

TEST_F(NewTemplateTest, TheSameNameTwiceGivesTheSecondTemplateAUniqueName) {
    ASSERT_NE(Export(u"Square"), nullptr);
    const UT_String first = lastName;
    ASSERT_NE(Export(u"Square"), nullptr);
    EXPECT_NE(lastName, first);
    EXPECT_NE(Child(first), nullptr);
    // Both nodes must be found, so the second export neither replaced nor renamed the first.
    EXPECT_NE(Child(lastName), nullptr);
}

TEST_F(NewTemplateTest, TheExportIsOneStepWhoseUndoRemovesTheTemplateNodeAndTheNewDrawing) {
    // Counts are taken before the export and compared relatively, since the fixture already put a
    // template in the catalogue and two drawings in the bank.
    const std::int32_t children = root->GetChildCount();
    const std::int32_t drawings = level->GetBank()->GetDrawingCount();
    UT_CommandHistory& history = *project.GetCommandHistory();
    DC_NewTemplateFromSelectionCommand command(&project, 1, false, root.get(), &held, &view, At(0), u"Square",
                                               nullptr, nullptr);
    ASSERT_TRUE(DC_RunTemplateExport(command, history));
    EXPECT_EQ(history.GetUndoLabel(), UT_GetLocalizedString("IDS_TEMPLATE_EXPORT", "TB_Strings"));
    EXPECT_EQ(root->GetChildCount(), children + 1);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(root->GetChildCount(), children);
    EXPECT_EQ(level->GetBank()->GetDrawingCount(), drawings);
    // Redo has to restore the node and the drawing together, just as undo removed them together.
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(root->GetChildCount(), children + 1);
    EXPECT_EQ(level->GetBank()->GetDrawingCount(), drawings + 1);
}

TEST_F(NewTemplateTest, AnEmptySelectionOrACellWithoutAVectorDrawingMakesNoTemplate) {
    const std::int32_t children = root->GetChildCount();
    const std::int32_t drawings = level->GetBank()->GetDrawingCount();
    // The selection is still filled at this point, so the refusal comes from the cell alone.
    EXPECT_EQ(Export(u"Square", 12), nullptr);  // no drawing there
    AS_DopeSheetDrawingObj* picture = level->NewDrawingNamed(u"picture");
    // A drawing is present at frame 14 but is a bitmap, which tells this refusal apart from that
    // of the empty cell.
    picture->SetDrawing(std::make_unique<GR_BitmapDrawingObj>());
    level->SetCells(picture->GetId(), 14, 1);
    EXPECT_EQ(Export(u"Square", 14), nullptr);
    // Cleared last, so that the two exports above are not refused for want of a selection. Frame 0
    // has a vector drawing, which leaves the empty selection as the one reason here.
    held.selection.Clear();
    DC_NewTemplateFromSelectionCommand empty(&project, 1, false, root.get(), &held, &view, At(0), u"Square", nullptr,
                                             nullptr);
    EXPECT_FALSE(DC_RunTemplateExport(empty, *project.GetCommandHistory()));
    EXPECT_TRUE(project.GetCommandHistory()->IsUndoEmpty());
    EXPECT_EQ(root->GetChildCount(), children);
    EXPECT_EQ(level->GetBank()->GetDrawingCount(), drawings + 1);  // the picture only
}

// ---- Update of drawings from their templates.

class TemplateUpdateTest : public TemplateCommandsTest {
protected:
    // Links "leaf" to the template by its ids, then gives the drawing other content. The template
    // keeps the artwork it was made with, so an update shows as the layer's centre going from
    // (-50, -50) to (30, 40).
    TemplateUpdateTest() {
        // The drawing "leaf" came from the template; the template's content has changed since.
        leafDrawing->SetUniqueIds(UT_UniqueId::New(), leafTemplate->GetId(), leafTemplate->GetUniqueId());
        leafDrawing->SetDrawing(MakeSquareAt(color, 5.0, {-50.0, -50.0}));
        // Frames 10 and 11 both show this drawing, next to the cells of drawing "1", so the tests
        // can read its content with Layers(10).
        level->SetCells(leafDrawing->GetId(), 10, 2);
        pegId = scene->NewLevelId();
        (void)scene->AddLevel(CreatePegLevel(u"P", pegId, 10));
    }
    // Just the vector element's column; the peg element is left out and tested on its own.
    [[nodiscard]] std::vector<AS_ViewPosition> Columns() const {
        return {scene->GetCompositionOrder()->GetViewPosition(1, level->GetId())};
    }
    std::int32_t pegId = -1;
};

TEST_F(TemplateUpdateTest, TemplateIdsAreSortedWithoutRepeats) {
    const UT_UniqueId low(1, 0);
    const UT_UniqueId high(7, 7);
    // One id is given twice and the larger comes first, so both the sorting and the removal of
    // repeats are exercised. The drawing "1" has no template id and must add no entry.
    for (const UT_UniqueId& id : {high, low, high}) {
        AS_DopeSheetDrawingObj* drawing = level->NewDrawingAuto();
        drawing->SetUniqueIds(UT_UniqueId::New(), id, UT_UniqueId());
    }
    std::vector<UT_UniqueId> expected{low, high, leafTemplate->GetId()};
    // The fixture's template id is not known in advance, so its place among the fixed ids is found
    // by sorting.
    std::ranges::sort(expected);
    EXPECT_EQ(DC_TemplateDrawingUpdater::CollectTemplateIds(*level), expected);
}

TEST_F(TemplateUpdateTest, TwoDrawingsFromOneTemplateGiveOneUpdateThatUndoTakesBack) {
    AS_DopeSheetDrawingObj* second = level->NewDrawingAuto();
    second->SetUniqueIds(UT_UniqueId::New(), leafTemplate->GetId(), leafTemplate->GetUniqueId());
    const DC_TemplateDrawingUpdater updater(&project, At(0), Columns());
    DC_TemplateDrawingList validation;
    updater.PrepareValidation(validation);
    EXPECT_EQ(validation.size(), 2U);
    // Building already carries out the update: the template's content is in the drawing before
    // anything is executed. The returned command is the undo, and executing it brings (-50, -50)
    // back.
    std::unique_ptr<UT_ComplexCommand> update = updater.BuildUpdateCommand(validation, false);
    ASSERT_NE(update, nullptr);
    // The list has an entry for each of the two drawings, but they share one template and end up
    // in a single update.
    EXPECT_EQ(update->GetCount(), 1U);
    ExpectNear(Layers(10).front(), {30.0, 40.0});
    (void)update->Execute();
    ExpectNear(Layers(10).front(), {-50.0, -50.0});

    // Through the dope sheet's action: one step.
    ASSERT_TRUE(DC_RunTemplateUpdate(updater, validation, false, *project.GetCommandHistory()));
    EXPECT_EQ(project.GetCommandHistory()->GetUndoLabel(), UT_GetLocalizedString("IDS_DS_UPDATE_DRAWING_CMD", "DS_Strings"));
}

TEST_F(TemplateUpdateTest, NothingToUpdateGivesNoCommand) {
    // A peg column contributes nothing.
    const AS_ViewPosition peg = scene->GetCompositionOrder()->GetViewPosition(1, pegId);
    // Makes sure the peg really has a column; with a position that was not found, the empty result
    // would prove nothing about pegs.
    ASSERT_GE(peg.index, 0);
    const DC_TemplateDrawingUpdater outside(&project, At(0), {peg});
    DC_TemplateDrawingList validation;
    outside.PrepareValidation(validation);
    EXPECT_TRUE(validation.empty());
    EXPECT_EQ(outside.BuildUpdateCommand(validation, false), nullptr);

    // A template no longer registered is skipped.
    (void)Media().UnregisterTemplateNode(leafTemplate->GetId());
    const DC_TemplateDrawingUpdater updater(&project, At(0), Columns());
    updater.PrepareValidation(validation);
    EXPECT_TRUE(validation.empty());
    // With nothing to update the run reports false and adds no step to the history.
    EXPECT_FALSE(DC_RunTemplateUpdate(updater, validation, false, *project.GetCommandHistory()));
    EXPECT_TRUE(project.GetCommandHistory()->IsUndoEmpty());
    (void)Media().RegisterTemplateNode(leafTemplate);

    // Unchecked drawings are not updated.
    const DC_TemplateDrawingUpdater again(&project, At(0), Columns());
    // The template is registered again by now, so the linked drawing is listed once more. The
    // fixture's destructor also counts on that registration.
    again.PrepareValidation(validation);
    ASSERT_EQ(validation.size(), 1U);
    // Entries arrive marked for update, as the test above relies on, so leaving a drawing out
    // takes an explicit false.
    validation.begin()->second.update = false;
    EXPECT_EQ(again.BuildUpdateCommand(validation, false), nullptr);
}

TEST_F(TemplateUpdateTest, TheSelectionsValidationListUpdatesTheCheckedDrawingsAndUndoTakesThemBack) {
    AS_CellIterator selected = At(10);
    // The range covers frames 10 and 11 of one column. Both show the same drawing, so the list
    // below has one entry, not two.
    selected.SelectRange(1, 10, selected.GetCurrentColumn(), 11, selected.GetCurrentColumn());
    DC_TemplateDrawingUpdate update(&project, selected, Columns());
    DC_TemplateDrawingList list;
    update.FillList(list);
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list.begin()->second.drawingId, leafDrawing->GetId());

    list.begin()->second.update = false;  // the user's choice
    // With no drawing marked, Perform returns null and leaves the content alone, which the next
    // line confirms.
    EXPECT_EQ(update.Perform(list, false), nullptr);
    ExpectNear(Layers(10).front(), {-50.0, -50.0});

    list.begin()->second.update = true;
    // Applies the update at once and returns its undo. The flag is read from the list at this
    // call, so the same list works after the choice is changed.
    std::unique_ptr<UT_Command> undo = update.Perform(list, false);
    ASSERT_NE(undo, nullptr);
    ExpectNear(Layers(10).front(), {30.0, 40.0});  // the template's content
    std::unique_ptr<UT_Command> redo = undo->Execute();
    ExpectNear(Layers(10).front(), {-50.0, -50.0});
    // Checked before use: the undo must hand back a command that applies the template's content
    // again.
    ASSERT_NE(redo, nullptr);
    (void)redo->Execute();
    ExpectNear(Layers(10).front(), {30.0, 40.0});
}

}  // namespace tb_template_commands_test
