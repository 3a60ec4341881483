// The edit transform tool under the drawing tool manager on a view with a picking canvas: a
// press on a textured region shows its mapping's handles, a drag of a handle commits one undo
// step, a click and an equal paste commit none.
#include "tests/tools/framework/PickingViewTestSupport.h"

#include "tools/framework/DT_EditTransformTool.h"
#include "tools/framework/DT_LinearGradientManipulator.h"
#include "tools/framework/DT_RadialGradientManipulator.h"
#include "tools/framework/DT_TextureManipulator.h"
#include "tools/framework/DT_ToolId.h"
#include "editing/RM_CursorManager.h"

#include "tools/drawing/DT_DrawingTools.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_LayerNode.h"

#include "bitmap/BM_PixelMap.h"
#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"
#include "platform/UT_LocalizedString.h"

#include <QtCore/qnamespace.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The texture's mapping: its unit square is the drawn square (20, 20)-(100, 100).
const GR_Matrix2d kSquareMapping(80.0, 0.0, 0.0, 80.0, 20.0, 20.0);

// The project's palette gets one texture, one linear and one radial gradient, and the tests fill a
// square with them through a known mapping. Points are given in drawing units and turned into
// pixels by the view, so the tests don't depend on its zoom.
class EditTransformToolTest : public ManagerTest {
protected:
    // The drawing tools install the undo step of drawing edits.
    EditTransformToolTest() { DT_InstallDrawingTools(); }
    void SetUp() override {
        // Picking needs a real OpenGL context. Where none can be opened the test is skipped rather
        // than failed, and manager is not yet set at that point.
        if (!pickingView.Open(*project, Scene().GetNumber())) GTEST_SKIP() << "no OpenGL context";
        manager = std::make_unique<KeyboardManager>(project.get());
        manager->SetCanvasView(&pickingView);
        // Tool() depends on this choice, since it casts the current tool to the edit transform
        // tool.
        manager->SetCurrentTool(ToInt(DT_ToolId::kEditTexture));
        CM_Palette* palette = project->GetPaletteList()->CreatePalette(u"Test", u"A");
        const UT_UniqueId version = palette->GetFlavours()[0].version;
        auto owned = std::make_unique<CM_Texture>(version, u"t", std::make_unique<BM_PixelMap<BM_PixelRgba32>>(4, 4), true);
        // The id is read before the colour is moved into the palette, because the pointer is empty
        // afterwards.
        texture = owned->GetId();
        palette->AppendColor(std::move(owned));
        for (const std::int32_t type : {CM_Color::kLinear, CM_Color::kRadial}) {
            auto color = std::make_unique<CM_Color>(version, u"g", type, UT_UniqueId::New(), true);
            color->AddGradientStop(version, {0.0, CM_ColorRGBA(200, 30, 30, 255)});
            color->AddGradientStop(version, {1.0, CM_ColorRGBA(30, 30, 200, 255)});
            (type == CM_Color::kLinear ? linear : radial) = color->GetId();
            palette->AppendColor(std::move(color));
        }
        // An ordinary colour from the project's first palette. It draws the square's outline in
        // each test and serves as the fill that has no mapping to edit.
        solid = project->GetPaletteList()->GetPalette(0)->GetColor(1)->GetId();
    }
    // The manager holds a pointer to pickingView, a member of this class, which is destroyed
    // before the members of the base class. Resetting the manager here lets it go while the view
    // still exists.
    void TearDown() override { manager.reset(); }

    // A square (20, 20)-(100, 100) in drawing units filled with the colour through the mapping.
    void Square(const UT_UniqueId& fill) {
        GR_VectorDrawingObj& drawing = *DrawingAt(0);
        auto layer = std::make_unique<GR_Layer>(&drawing);
        GR_ColoredBezierPath2d path;
        // The first point is repeated at the end to close the outline, so that there is an
        // enclosed region to fill and to click in.
        for (const GR_Point2d p : {GR_Point2d{20, 20}, GR_Point2d{100, 20}, GR_Point2d{100, 100}, GR_Point2d{20, 100},
                                   GR_Point2d{20, 20}})
            (void)path.AddPoint(p, true);
        path.GetSideColorRef(0) = GR_Color::CreateMapped(fill, kSquareMapping);
        path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThickLine, solid, 1.0F));
        ASSERT_NE(layer->CreateStroke(path), nullptr);
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        ASSERT_TRUE(DrawingAt(0)->InsertLayerNode(UT_NodePath{0, 0}, node));
    }
    // Handles are hit and dragged in screen pixels, while the mapping is given in drawing units.
    UT_Point Screen(GR_Point2d p) {
        const GR_ScreenPixel s = pickingView.ops.WorldToScreenPixel(p);
        return {s.x, s.y};
    }
    void Click(GR_Point2d at) {
        (void)Pointer(DT_ToolManager::kPress, Screen(at));
        (void)Pointer(DT_ToolManager::kRelease, Screen(at));
    }
    void DragPixels(UT_Point from, UT_Point to) {
        (void)Pointer(DT_ToolManager::kPress, from);
        (void)Pointer(DT_ToolManager::kDrag, to);
        (void)Pointer(DT_ToolManager::kRelease, to);
    }
    DT_EditTransformTool& Tool() { return *dynamic_cast<DT_EditTransformTool*>(manager->GetCurrentTool()); }
    // The fill of the square's region as the drawing holds it now.
    GR_Matrix2d FillMapping() {
        // Takes the first contour of the first layer that has a fill, and gives a default matrix
        // if none has. The square must therefore be the drawing's first layer.
        for (GR_Contour* contour : DrawingAt(0)->GetLayerAt(0)->GetContours())
            if (const UT_SharePtr<GR_Color> fill = contour->GetFillColor(); fill != nullptr) return fill->GetTextureMatrix();
        return {};
    }

    PickingView pickingView;
    UT_UniqueId texture;
    UT_UniqueId linear;
    UT_UniqueId radial;
    UT_UniqueId solid;
};

TEST_F(EditTransformToolTest, EachFillKindShowsItsOwnManipulatorAndASolidFillNone) {
    struct Case {
        const char* name;
        UT_UniqueId fill;
        const char* kind;
    };
    for (const Case& c : {Case{"texture", texture, "texture"}, Case{"linear gradient", linear, "linear"},
                          Case{"radial gradient", radial, "radial"}, Case{"solid colour", solid, "none"}}) {
        SCOPED_TRACE(c.name);
        // Makes the tool drop the last case's region before the layer it came from is removed.
        Tool().Reset();
        while (DrawingAt(0)->GetLayerCount() > 0) ASSERT_TRUE(DrawingAt(0)->RemoveNode(DrawingAt(0)->GetFirstLayerNode()));
        Square(c.fill);
        Click({60, 60});
        const DT_TransformManipulator* m = Tool().GetReferenceManipulator();
        // The first matching type decides the name, so the order of the casts matters if one
        // manipulator type derives from another. A manipulator of some further type gives "other",
        // which matches no case.
        const std::string kind = m == nullptr                                                   ? "none"
                                 : dynamic_cast<const DT_RadialGradientManipulator*>(m) != nullptr ? "radial"
                                 : dynamic_cast<const DT_TextureManipulator*>(m) != nullptr        ? "texture"
                                 : dynamic_cast<const DT_LinearGradientManipulator*>(m) != nullptr ? "linear"
                                                                                                   : "other";
        EXPECT_EQ(kind, c.kind);
        // This holds for the solid fill too: the pressed region is outlined even when there is no
        // mapping to show handles for.
        EXPECT_FALSE(Tool().GetSelection().IsEmpty()) << "the region's outline shows";
        if (m != nullptr) {
            EXPECT_EQ(m->GetMatrix(), kSquareMapping);
        }
    }
}

TEST_F(EditTransformToolTest, DraggingAHandleCommitsOneStepThatUndoesAndRedoesToTheBytes) {
    Square(texture);
    Click({60, 60});
    ASSERT_NE(dynamic_cast<const DT_TextureManipulator*>(Tool().GetReferenceManipulator()), nullptr);
    EXPECT_EQ(Tool().GetReferenceManipulator()->GetMatrix(), kSquareMapping);
    EXPECT_FALSE(Tool().GetSelection().IsEmpty());
    // The bytes and the step count are taken after the click, so the differences below come from
    // the drags alone.
    const std::vector<std::uint8_t> before = BytesOf(*DrawingAt(0));
    const std::size_t steps = History().GetUndoCount();

    // A click on the translation handle that moves 2 pixels changes nothing.
    const UT_Point origin = Screen({20, 20});
    // Two pixels each way still count as a click, while the ten pixels of the next drag count as a
    // move.
    DragPixels(origin, {origin.x + 2, origin.y - 2});
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_EQ(BytesOf(*DrawingAt(0)), before);

    DragPixels(origin, {origin.x + 10, origin.y});
    ASSERT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_DT_EDIT_TRANSFORM_TOOL", "DT_Strings"));
    const GR_Matrix2d moved = FillMapping();
    // The expected shift is the difference between two converted pixels, so the view's scale is
    // included and its offset cancels out. Ten pixels to the right may be any distance in the
    // drawing.
    const GR_Point2d shift = pickingView.ops.ScreenToModel(GR_Point2d(origin.x + 10, origin.y)) -
                             pickingView.ops.ScreenToModel(GR_Point2d(origin.x, origin.y));
    EXPECT_NEAR(moved.GetTx(), 20.0 + shift.x, 1e-6);
    EXPECT_NEAR(moved.GetTy(), 20.0 + shift.y, 1e-6);
    // Moving the translation handle changes only where the mapping starts. The scale of 80 must
    // come through exactly, hence no tolerance.
    EXPECT_EQ(moved.GetA(), 80.0);
    // A second drag of the same region starts from the mapping the first one left.
    const std::vector<std::uint8_t> between = BytesOf(*DrawingAt(0));
    // The handle now lies at the shifted origin, so the second drag has to begin there. It goes
    // straight down by ten pixels, so the horizontal offset must stay exactly as the first drag
    // left it.
    const UT_Point moved2 = Screen({20.0 + shift.x, 20.0 + shift.y});
    DragPixels(moved2, {moved2.x, moved2.y + 10});
    ASSERT_EQ(History().GetUndoCount(), steps + 2);
    EXPECT_NE(FillMapping(), moved);
    EXPECT_EQ(FillMapping().GetTx(), moved.GetTx());
    ExpectUndoAndRedoRestore(*DrawingAt(0), between, BytesOf(*DrawingAt(0)));
    // The helper leaves the second step redone, so one Undo is needed before the first step can be
    // checked between its own two states.
    ASSERT_TRUE(History().Undo());
    ExpectUndoAndRedoRestore(*DrawingAt(0), before, between);
}

// Pasting reports success in both cases. The step count tells them apart: an equal mapping leaves
// the drawing and the history alone, a different one is committed as one step.
TEST_F(EditTransformToolTest, PastingTheSameMappingAddsNoStepAndAnotherOneAddsOne) {
    Square(texture);
    Click({60, 60});
    ASSERT_TRUE(Tool().HasSelection());
    const std::size_t steps = History().GetUndoCount();
    DB_MemFile same;
    {
        DB_Archive archive(&same, true);
        Tool().CopySelection(archive);
    }
    same.Rewind();
    {
        DB_Archive archive(&same, true);
        EXPECT_TRUE(Tool().PasteSelection(archive));
    }
    EXPECT_EQ(History().GetUndoCount(), steps);

    const std::vector<std::uint8_t> before = BytesOf(*DrawingAt(0));
    DB_MemFile other;
    {
        DB_Archive archive(&other, true);
        // The clipboard form is built by hand: a type string, a number, then six doubles in the
        // order the GR_Matrix2d constructor takes them. With 40, 0, 0, 40, 30, 30 the unit square
        // lands on (30, 30)-(70, 70).
        archive.WriteString(u"jyx/texturematrix").WriteUInt32(1);
        for (const double v : {40.0, 0.0, 0.0, 40.0, 30.0, 30.0}) archive.WriteDouble(v);
    }
    other.Rewind();
    {
        DB_Archive archive(&other, true);
        EXPECT_TRUE(Tool().PasteSelection(archive));
    }
    ASSERT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(FillMapping(), GR_Matrix2d(40.0, 0.0, 0.0, 40.0, 30.0, 30.0));
    ExpectUndoAndRedoRestore(*DrawingAt(0), before, BytesOf(*DrawingAt(0)));
}

TEST_F(EditTransformToolTest, TheCursorNamesTheHandleUnderThePointer) {
    Square(texture);
    EXPECT_EQ(Tool().GetCursorId(Screen({60, 60})), DT_EditTransformTool::kArrowCursor);
    Click({60, 60});
    ASSERT_TRUE(Tool().HasSelection());
    // The mapping sends the unit point (1, 0) to (80 + 20, 20), the end of the x axis. The other
    // places follow the same way: (0, 1) gives (20, 100), and the side middles (0.5, 1) and (1,
    // 0.5) give (60, 100) and (100, 60).
    const UT_Point xEnd = Screen({100, 20});
    struct Case {
        const char* name;
        UT_Point at;
        std::int32_t cursor;
    };
    for (const Case& c : {Case{"translate", Screen({20, 20}), DT_EditTransformTool::kMoveCursor},
                          Case{"rotate", {xEnd.x + 15, xEnd.y}, DT_EditTransformTool::kRotateCursor},
                          Case{"x axis", xEnd, RM_ResizeCursorForAngle(0.0)},
                          Case{"y axis", Screen({20, 100}), RM_ResizeCursorForAngle(90.0)},
                          Case{"top", Screen({60, 100}), DT_EditTransformTool::kSkewCursor},
                          Case{"side", Screen({100, 60}), DT_EditTransformTool::kSkewCursor},
                          Case{"inside", Screen({60, 60}), DT_EditTransformTool::kArrowCursor}}) {
        EXPECT_EQ(Tool().GetCursorId(c.at), c.cursor) << c.name;
    }
}

TEST_F(EditTransformToolTest, EmptyCanvasDropsTheHandlesButKeepsTheOutline) {
    Square(texture);
    Click({60, 60});
    ASSERT_TRUE(Tool().HasSelection());
    // This point lies outside the square, which ends at 100. HasSelection speaks for the handles
    // and GetSelection for the outline, so the first turns false while the second stays filled.
    Click({160, 160});
    EXPECT_FALSE(Tool().HasSelection());
    EXPECT_FALSE(Tool().GetSelection().IsEmpty());
    EXPECT_EQ(Tool().GetCursorId(Screen({60, 60})), DT_EditTransformTool::kArrowCursor);

    // Escape forgets everything.
    EXPECT_TRUE(Tool().OnKeyDown(PL_KeyCode(Qt::Key_Escape), false));
    EXPECT_TRUE(Tool().GetSelection().IsEmpty());
}

}  // namespace
