// The dropper under the drawing tool manager, on a view with a picking canvas: which colours
// it takes into the current pen, what it tells the pen-style observers, and locked drawings.
#include "tests/tools/framework/PickingViewTestSupport.h"

#include "tools/framework/DT_PickTool.h"
#include "tools/framework/DT_ToolId.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_PenStyleManager.h"

#include "bitmap/BM_PixelMap.h"
#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kDropperTool = ToInt(DT_ToolId::kDropper);

// Records every pen-style notification.
class PenStyleRecorder : public GR_PenStyleObserverInterface {
public:
    // The observable outlives this object, so the destructor has to take the pointer out again.
    // Copying is deleted because the registration belongs to one address.
    PenStyleRecorder() { GR_PenStyleObservable::Instance().AddObserver(this); }
    PenStyleRecorder(const PenStyleRecorder&) = delete;
    PenStyleRecorder& operator=(const PenStyleRecorder&) = delete;
    ~PenStyleRecorder() override { GR_PenStyleObservable::Instance().RemoveObserver(this); }
    void OnPenStyleChanged(const OB_PenStyleUpdateData& data) override { updates.push_back(data); }
    std::vector<OB_PenStyleUpdateData> updates;
};

// Sets up the dropper as current tool, plus a palette with a solid colour, a gradient and a
// texture. The tests draw squares in these colours, click on them and read the result from the
// global pen style.
class PickToolTest : public ManagerTest {
protected:
    void SetUp() override {
        // Without a context the set-up stops here and manager is still null; TearDown's reset of a
        // null pointer does nothing.
        if (!pickingView.Open(*project, Scene().GetNumber())) GTEST_SKIP() << "no OpenGL context";
        GR_PenStyleManager::Instance().Initialize();
        manager = std::make_unique<KeyboardManager>(project.get());
        manager->SetCanvasView(&pickingView);
        manager->SetCurrentTool(kDropperTool);
        CM_Palette* palette = project->GetPaletteList()->CreatePalette(u"Test", u"A");
        const UT_UniqueId version = palette->GetFlavours()[0].version;
        // Both colours get the same two stops and differ only in type, so a different pick result
        // comes from the type.
        for (const std::int32_t type : {CM_Color::kSolid, CM_Color::kRadial}) {
            auto color = std::make_unique<CM_Color>(version, u"c", type, UT_UniqueId::New(), true);
            color->AddGradientStop(version, {0.0, CM_ColorRGBA(200, 30, 30, 255)});
            color->AddGradientStop(version, {1.0, CM_ColorRGBA(30, 30, 200, 255)});
            (type == CM_Color::kSolid ? solid : gradient) = color->GetId();
            palette->AppendColor(std::move(color));
        }
        auto pixels = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(4, 4);
        auto owned = std::make_unique<CM_Texture>(version, u"t", std::move(pixels), true);
        // The id has to be read before the move below, which leaves owned null.
        texture = owned->GetId();
        palette->AppendColor(std::move(owned));
        // The outline colour comes from palette 0 and not from the one made here, so a pick on a
        // line can be told from a pick on a fill.
        lineColor = project->GetPaletteList()->GetPalette(0)->GetColor(1)->GetId();
    }
    // manager is inherited, while pickingView belongs to this class and would be destroyed before
    // it. Resetting here ends the manager while the view it points to still exists.
    void TearDown() override { manager.reset(); }

    // A square from (x, y) to (x + 40, y + 40) in drawing units (the view's pixels, y up),
    // filled with the colour, in a layer of its own; its line has the line colour.
    void Square(double x, double y, const UT_UniqueId& fill) {
        GR_VectorDrawingObj& drawing = *DrawingAt(0);
        auto layer = std::make_unique<GR_Layer>(&drawing);
        GR_ColoredBezierPath2d path;
        for (const GR_Point2d p : {GR_Point2d{x, y}, GR_Point2d{x + 40, y}, GR_Point2d{x + 40, y + 40},
                                   GR_Point2d{x, y + 40}, GR_Point2d{x, y}})
            (void)path.AddPoint(p, true);
        // For corners given counter-clockwise with y up, side 0 is the inside of the square; the
        // picks at the squares' centres rely on it.
        path.GetSideColorRef(0) = GR_Color::CreateFromId(fill);
        path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThickLine, lineColor, 3.0F));
        ASSERT_NE(layer->CreateStroke(path), nullptr);
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        // The layer count is the first free top-level index, so the new layer goes after the
        // existing ones.
        const auto position = static_cast<std::uint32_t>(drawing.GetLayerCount());
        ASSERT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, position}, node));
    }
    // A press and release at the drawing point (x, y).
    void PickAt(double x, double y) {
        const GR_ScreenPixel screen = pickingView.ops.WorldToScreenPixel({x, y});
        const UT_Point pixel{screen.x, screen.y};
        (void)Pointer(DT_ToolManager::kPress, pixel);
        (void)Pointer(DT_ToolManager::kRelease, pixel);
    }
    static UT_UniqueId PenColor() { return GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId(); }

    PickingView pickingView;
    UT_UniqueId solid;
    UT_UniqueId gradient;
    UT_UniqueId texture;
    UT_UniqueId lineColor;
};

TEST_F(PickToolTest, SolidAndGradientFillsAndLinesBecomeThePenColourAndTexturesDoNot) {
    ASSERT_NE(dynamic_cast<DT_PickTool*>(manager->GetCurrentTool()), nullptr);
    EXPECT_EQ(manager->GetCurrentTool()->GetCursorId({0, 0}), 25);
    Square(10, 10, solid);
    Square(70, 10, gradient);
    Square(130, 10, texture);
    // The recorder is created after the set-up and the squares, and updates is cleared before each
    // pick, so a count of 1 belongs to that pick alone.
    PenStyleRecorder observer;

    struct Case {
        const char* name;
        GR_Point2d at;
        UT_UniqueId expected;
        bool notified;
    };
    const UT_UniqueId before = PenColor();
    // The cases share one pen and run in order. The texture case expects solid because the pick
    // before it left that colour in place. Picking the same gradient twice still notifies,
    // although the colour stays the same. The squares reach up to y = 50, so (100, 150) is empty
    // canvas, and (10, 30) lies on the first square's left edge.
    for (const Case& c : {Case{"empty canvas", {100, 150}, before, false},
                          Case{"solid fill", {30, 30}, solid, true},
                          Case{"texture fill", {150, 30}, solid, false},
                          Case{"gradient fill", {90, 30}, gradient, true},
                          Case{"the same gradient again", {90, 30}, gradient, true},
                          Case{"a line", {10, 30}, lineColor, true}}) {
        SCOPED_TRACE(c.name);
        observer.updates.clear();
        PickAt(c.at.x, c.at.y);
        EXPECT_EQ(PenColor(), c.expected);
        ASSERT_EQ(observer.updates.size(), c.notified ? 1U : 0U);
        // updates is empty when no notification is due, and front() on an empty vector is
        // undefined.
        if (!c.notified) continue;
        const OB_PenStyleUpdateData& data = observer.updates.front();
        EXPECT_EQ(data.code, 2);
        EXPECT_TRUE(data.firstFlag);
        EXPECT_TRUE(data.secondFlag);
        EXPECT_EQ(data.editPhase, 0);
        EXPECT_EQ(data.one, 1);
    }
    // The tool context follows the pen.
    EXPECT_EQ(manager->GetCurrentTool()->GetPenStyle().GetLineColorId(), lineColor);
}

TEST_F(PickToolTest, ItPicksOnALockedDrawing) {
    Square(10, 10, solid);
    ASSERT_NE(manager->GetCurrentDrawing(), nullptr);
    manager->GetCurrentDrawing()->SetLocked(true);
    EXPECT_TRUE(manager->GetCurrentTool()->WorksOnLockedDrawing());
    PickAt(30, 30);
    EXPECT_EQ(PenColor(), solid);
    manager->GetCurrentDrawing()->SetLocked(false);
}

// A hosted view binds its canvas to its rendering context only while it draws: the tool
// contexts take the canvas of its canvas object list, and the dropper picks on it.
TEST_F(PickToolTest, AViewWhoseContextHasNoCanvasBoundLendsItsListsCanvas) {
    Square(10, 10, solid);
    (void)pickingView.ops.SetCanvas(nullptr);
    // Setting the same view again makes the tool contexts fetch their canvas anew, this time while
    // the view's rendering context has none bound.
    manager->SetCanvasView(&pickingView);
    for (const int table : {DT_DrawingToolManager::kVectorTable, DT_DrawingToolManager::kBitmapTable})
        EXPECT_EQ(manager->GetToolContext(table)->GetCanvas(), pickingView.canvas.get()) << table;
    PickAt(30, 30);
    EXPECT_EQ(PenColor(), solid);
    // Taking the view away must also clear the canvas, or the contexts would keep a pointer to one
    // that belongs to a view no longer set.
    manager->SetCanvasView(nullptr);
    EXPECT_EQ(manager->GetToolContext(DT_DrawingToolManager::kVectorTable)->GetCanvas(), nullptr);
}

}  // namespace
