/*
 * Draws the scene views through the canvas adapter and checks what comes out: tool overlays,
 * onion-skin frames, marks, selection colours, and the level that a pixel picks. A test sets the
 * current cell, the selection and the preferences, builds an adapter from the fixture's parts and
 * calls Draw. The result is read from a recording canvas, from the adapter's own answers, from a
 * picture painted in software or from a picking pass. Much of the state is global, so the fixture
 * installs its own values before it builds the scene and the tool manager, and takes the manager
 * down before the rest.
 */
#include "sceneplanning/SP_SceneCanvasAdapter.h"

#include "sceneplanning/SP_PickableBaseLevelObj.h"
#include "sceneplanning/SP_PlainCanvasTool.h"
#include "sceneplanning/SP_RenderingImpl.h"
#include "sceneplanning/SP_SceneTools.h"

#include "tests/scene/ProjectTestSupport.h"
#include "tests/scene/SceneTestLevels.h"
#include "tests/scene/SquareDrawing.h"
#include "tests/support/RecordingCanvas.h"

#include "render/views/CToolManagerInterface.h"
#include "render/views/JyxAppServices.h"
#include "render/views/MMX_SceneFrameRenderer.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "render/views/VL_Views.h"

#include "commands/SPO_SettingsMgr.h"
#include "drawing/render/GR_CanvasBinding.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_PickingCanvas.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "drawing/render/GR_RendererAdaptorObj.h"
#include "platform/PR_Preferences.h"
#include "canvas/picking/VS_PickingCanvas.h"
#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_SPCompositionOrder.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <set>

namespace scene_canvas_adapter_test {

// The onion-skin-off-while-playing flag and the renderer type as the test wants them.
class AdapterConfig : public ProjectTestConfig {
public:
    explicit AdapterConfig(bool noOnionWhilePlaying, std::int32_t renderer = 0)
        : m_noOnion(noOnionWhilePlaying), m_renderer(renderer) {}

protected:
    bool FillTables() override {
        // The base fills its tables first, so that the values set here have the last word.
        ProjectTestConfig::FillTables();
        SetFlag(22, m_noOnion);
        // Zero stands for "no wish": the slot then keeps whatever the base tables gave it.
        if (m_renderer != 0) SetInt(13, m_renderer);
        return true;
    }

private:
    bool m_noOnion;
    std::int32_t m_renderer;
};

// Playback and onion-skin counts set by the test.
class FakeRender final : public JyxAppRenderInterface {
public:
    void OnWindowFocus(QWidget* /*widget*/, bool /*gained*/) override {}
    bool IsPlaying() override { return playing; }
    int GetOnionSkinPrevious() override { return previous; }
    int GetOnionSkinNext() override { return next; }
    bool IsAutoLightTableOn() override { return false; }

    bool playing = false;
    int previous = 0;
    int next = 0;
};

// A tool that counts the overlays it is asked to draw.
class OverlaySpy final : public SP_PlainCanvasTool {
public:
    void DrawOverlay(GR_GraphicOps& /*context*/) override { ++overlays; }
    // Static because the manager makes and owns the tools, so a test has no spy object to ask. The
    // fixture sets it back to 0 for each test.
    static inline int overlays = 0;
};

// A drawing tool manager in use with a tool or not, as the test sets it.
class DrawingTools final : public CToolManagerInterface {
public:
    void OnKeyUp(PL_KeyCode /*key*/) override {}
    void OnKeyDown(PL_KeyCode /*key*/, bool /*autoRepeat*/, const std::u16string& /*text*/) override {}
    bool OnPointerEvent(std::int32_t /*kind*/, PL_KeyModifiers /*modifiers*/, const UT_Point* /*points*/,
                        const float* /*pressures*/, std::int32_t /*count*/, const PL_WindowRef& /*window*/) override {
        return false;
    }
    void UpdateCursor(UT_Point /*point*/) override {}
    // Together with the playing flag this decides whether the camera view sets or clears the scene
    // tool manager's camera-view flag.
    [[nodiscard]] bool IsActiveWithTool() const override { return withTool; }

    bool withTool = false;
};

// A drawing of one layer: the outline of a square from -half to half on both axes in thin
// lines of the colour, with nothing painted inside.
std::unique_ptr<GR_VectorDrawingObj> MakeOpenSquareDrawing(const UT_UniqueId& color, double half) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto layer = std::make_unique<GR_Layer>(drawing.get(), static_cast<std::int16_t>(0));
    const GR_Point2d corners[] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (int i = 0; i < 4; ++i) {
        GR_ColoredBezierPath2d path;
        // The remainder closes the outline: for i = 3 the line runs from corner 3 back to corner
        // 0.
        path.AppendLine(corners[i], corners[(i + 1) % 4]);
        path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThinLine, color, 1.0F));
        (void)layer->CreateStroke(path);
    }
    // The strokes have to be in the layer by now, because the pointer is empty once the layer has
    // moved into its node.
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    (void)drawing->InsertLayerNode(UT_NodePath{0, 0}, node);
    return drawing;
}

// A project whose scene holds a peg with one drawing element under it (exposed on frames 0
// to 5), with a scene tool manager of counting tools and a recording canvas.
class SceneCanvasAdapterTest : public ProjectTest {
protected:
    SceneCanvasAdapterTest() {
        UT_Config::SetInstance(new AdapterConfig(false));
        // The interface in use before is kept for the destructor. The fake one is a member, so the
        // global pointer must not outlive the fixture.
        saved = g_AppRenderInterface;
        g_AppRenderInterface = &render;
        OverlaySpy::overlays = 0;
        // Installed before the manager is built, so that the tools it asks for are counting spies
        // whatever their id.
        SP_ScenePlanningToolManager::InstallToolMaker(
            [](std::int32_t /*id*/) { return std::make_unique<OverlaySpy>(); });
        scene = project.CreateBaseScene(u"One");
        auto peg = CreatePegLevel(u"P", scene->NewLevelId(), 10);
        // The address is taken before the move, which leaves the local pointer empty. From then on
        // the scene owns the level.
        pegLevel = peg.get();
        scene->AddLevel(std::move(peg));
        auto element = AS_VectorGraphicLevelObj::Create(u"V", scene->NewLevelId());
        elementLevel = element.get();
        scene->AddLevel(std::move(element));
        // The drawing is exposed from frame 0 up to, but not including, frame 6. Later tests use
        // frame 7 as a frame on which the element shows nothing.
        elementLevel->SetCells(elementLevel->NewDrawingNamed(u"1")->GetId(), 0, 6);
        // An entry is a level id and a depth. The peg at depth 0 followed by the element at depth
        // 1 puts the element under the peg.
        LoadOrder(*scene->GetCompositionOrder(), Entries(std::to_string(pegLevel->GetId()) + ":0 " +
                                                         std::to_string(elementLevel->GetId()) + ":1"));
        // Comes after the order is loaded, because the columns the tests select are positions in
        // that order.
        Cell().Reset(scene, scene->GetCompositionOrder());
        context.SetCanvas(&canvas);
        context.SetViewport(0, 0, 400, 300);
        manager = std::make_unique<SP_ScenePlanningToolManager>(&project, &settings);
        manager->SetActive(true);
    }
    ~SceneCanvasAdapterTest() override {
        // The manager holds pointers to the project and the settings and was made with the fake
        // interface in place, so it goes before any of that is taken away.
        manager.reset();
        Cell().Reset(nullptr, nullptr);
        SP_ScenePlanningToolManager::InstallToolMaker(nullptr);
        g_AppRenderInterface = saved;
    }

    static AS_CellIteratorObservable& Cell() { return AS_CellIteratorObservable::GetGlobal(); }
    // Looks the position up in the composition order at the time of the call. A column number kept
    // from before the order was reloaded may point at another level.
    [[nodiscard]] std::int32_t Column(const AS_DopeSheetLevelObj& level) const {
        return scene->GetCompositionOrder()->GetViewPosition(1, level.GetId()).index;
    }
    // The parts are raw pointers into the fixture, so an adapter is good for one test body. By
    // default there is no drawing tool manager and the onion skin is off.
    SP_SceneCanvasAdapter Adapter(VL_View& view, std::int32_t onionFlag = 0, CToolManagerInterface* drawing = nullptr) {
        SP_SceneCanvasParts parts;
        parts.project = &project;
        parts.sceneTools = manager.get();
        parts.drawingTools = drawing;
        parts.settings = &settings;
        parts.view = &view;
        parts.onionFlag = onionFlag;
        return SP_SceneCanvasAdapter(parts);
    }
    // The colours the canvas was given, red, green and blue.
    [[nodiscard]] std::vector<std::array<double, 3>> Colors() const {
        std::vector<std::array<double, 3>> colors;
        // Keeps the order of the calls, which the test of the origin axes needs: entry 0 is the
        // first colour given to the canvas.
        for (const RecordingCanvas::Call& call : canvas.GetCalls())
            if (call.op == "AddColor") colors.push_back({call.args[0], call.args[1], call.args[2]});
        return colors;
    }

    CAnimationSetObj project;
    FakeRender render;
    JyxAppRenderInterface* saved = nullptr;
    CDopeSheetObj* scene = nullptr;
    AS_PegLevelObj* pegLevel = nullptr;
    AS_VectorGraphicLevelObj* elementLevel = nullptr;
    SPO_SettingsMgr settings{nullptr};
    std::unique_ptr<SP_ScenePlanningToolManager> manager;
    RecordingCanvas canvas;
    GR_GraphicOps context;
    VL_CameraView camera;
    VL_TopView top;
    VL_SideView side;
};

TEST_F(SceneCanvasAdapterTest, TheToolOverlayNeedsACurrentLevelUnlessTheToolZoomsAndNeverShowsWhilePlaying) {
    // Column -1 means that no level is current.
    Cell().SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, -1);
    SP_SceneCanvasAdapter adapter = Adapter(camera);
    (void)manager->SetCurrentTool(SP_ScenePlanningToolManager::kSelectTool);
    adapter.Draw(context);
    EXPECT_EQ(OverlaySpy::overlays, 0);

    (void)manager->SetCurrentTool(SP_ScenePlanningToolManager::kSceneZoomTool);
    adapter.Draw(context);
    // The count runs on through the whole test, so an unchanged number means that the last draw
    // asked for no overlay.
    EXPECT_EQ(OverlaySpy::overlays, 1);

    Cell().SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, Column(*elementLevel));
    (void)manager->SetCurrentTool(SP_ScenePlanningToolManager::kSelectTool);
    adapter.Draw(context);
    EXPECT_EQ(OverlaySpy::overlays, 2) << "a current level lets every tool draw";

    // The zoom tool would draw with or without a level, so playing is the one thing left that can
    // hold the overlay back.
    render.playing = true;
    (void)manager->SetCurrentTool(SP_ScenePlanningToolManager::kSceneZoomTool);
    adapter.Draw(context);
    EXPECT_EQ(OverlaySpy::overlays, 2);

    render.playing = false;
    // Playing is off again, so here the missing overlay is due to the inactive manager alone.
    manager->SetActive(false);
    adapter.Draw(context);
    EXPECT_EQ(OverlaySpy::overlays, 2) << "an inactive manager has no current tool for the views";
}

TEST_F(SceneCanvasAdapterTest, TheCameraViewLeavesTheManagersCameraViewFlagOffOnlyWhenADrawingToolDrawsWhilePlaying) {
    Cell().SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, Column(*elementLevel));
    DrawingTools drawing;
    struct Case {
        bool withTool;
        bool playing;
        bool flag;
    };
    // The four combinations of the two inputs. The flag ends up off just for a drawing tool in use
    // during playback.
    for (const Case& c : {Case{false, false, true}, Case{false, true, true}, Case{true, false, true},
                          Case{true, true, false}}) {
        drawing.withTool = c.withTool;
        render.playing = c.playing;
        // Starts from the opposite of the expected value, so a draw that does not write the flag
        // fails in all four cases.
        manager->SetCameraViewFlag(!c.flag);
        SP_SceneCanvasAdapter adapter = Adapter(camera, 0, &drawing);
        adapter.Draw(context);
        EXPECT_EQ(manager->GetCameraViewFlag(), c.flag) << c.withTool << " " << c.playing;
    }
    // The top view leaves the flag alone.
    manager->SetCameraViewFlag(false);
    render.playing = false;
    // The drawing tool is still in use from the last case but nothing plays, a state in which the
    // camera view would turn the flag on. That it stays off shows that the top view does not write
    // it.
    SP_SceneCanvasAdapter inTop = Adapter(top, 0, &drawing);
    inTop.Draw(context);
    EXPECT_FALSE(manager->GetCameraViewFlag());
}

TEST_F(SceneCanvasAdapterTest, OnionFramesBeforeFrameZeroAreSkippedAndTheConfigurationCanTurnThemOffWhilePlaying) {
    render.previous = 3;
    render.next = 2;
    // From frame 1, three frames back and two ahead span -2 to 3. Of these six frames, the four
    // from 0 up are drawn.
    Cell().SetCurrentCell(1, AS_CellIterator::kGlobalViewKind, Column(*elementLevel));
    SP_SceneCanvasAdapter withOnion = Adapter(camera, 1);
    withOnion.Draw(context);
    EXPECT_EQ(withOnion.GetFramesComposed(), 4) << "frames 0, 1, 2 and 3; -1 and -2 are skipped";

    SP_SceneCanvasAdapter withoutOnion = Adapter(camera, 0);
    withoutOnion.Draw(context);
    EXPECT_EQ(withoutOnion.GetFramesComposed(), 1);

    GR_PickingColorTransform picking;
    // The transform and the mode are both taken off again after the draw, since the context
    // belongs to the fixture and the draws that follow are ordinary ones.
    context.SetColorTransform(&picking);
    context.SetPickingMode(GR_GraphicOps::kPickElements);
    withOnion.Draw(context);
    EXPECT_EQ(withOnion.GetFramesComposed(), 1) << "no onion skin in a picking pass";
    context.SetPickingMode(GR_GraphicOps::kPickNone);
    context.SetColorTransform(nullptr);

    render.playing = true;
    withOnion.Draw(context);
    EXPECT_EQ(withOnion.GetFramesComposed(), 4) << "playing alone keeps the onion skin";
    // The adapter, the counts and the playing flag stay as they were, so the drop from 4 frames to
    // 1 comes from the configuration, which Draw has to consult anew on each call.
    UT_Config::SetInstance(new AdapterConfig(true));
    withOnion.Draw(context);
    EXPECT_EQ(withOnion.GetFramesComposed(), 1);
}

// While playing, with the product's switch that drops the onion skin then, the Camera view
// shows the frame as the exported movie's renderer draws it through the same projection: the
// element through its peg, and none of the view's marks.
TEST_F(SceneCanvasAdapterTest, WhilePlayingTheCameraViewShowsTheFrameAsTheMovieDrawsIt) {
    UT_Config::SetInstance(new AdapterConfig(true));
    const UT_UniqueId red = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(255, 0, 0, 255));
    // Frames 0 to 5 expose one and the same drawing, so filling it through frame 0 also fills
    // frame 2, the one painted here.
    elementLevel->GetDrawingAtFrame(0)->SetDrawing(MakeSquareDrawing(red, 40.0));
    Cell().SetCurrentCell(2, AS_CellIterator::kGlobalViewKind, Column(*elementLevel));
    // The element is selected on purpose: a selection mark that still showed during playback would
    // make the two pictures differ.
    Cell().SelectColumn(AS_CellIterator::kGlobalViewKind, Column(*elementLevel));
    constexpr int kWidth = 400;
    constexpr int kHeight = 300;
    SR_BitMapRenderer renderer(false, false, false, false, false, false, false);
    SR_BitMapCanvasQImage picture;
    ASSERT_TRUE(picture.SetSize(kWidth, kHeight, 32));
    picture.SetViewport(0, 0, kWidth, kHeight);
    picture.SetBackgroundColor(CM_ColorRGBA(255, 255, 255, 255));
    GR_GraphicOps painter(&renderer);
    painter.SetViewport(0, 0, kWidth, kHeight);
    painter.SetPaletteList(project.GetPaletteList(), scene->GetNumber());
    // Paints one picture with whatever draw is passed in. The binding holds the picture as the
    // painter's canvas until the lambda returns, and the renderer's begin and end sit inside the
    // frame's. If the frame cannot begin, the image is null, which the assertion after the two
    // paints catches for the playback picture.
    const auto paint = [&](const std::function<void()>& draw) {
        const GR_CanvasBinding binding(painter, &picture);
        if (!picture.BeginFrame(true, true, false)) return QImage();
        renderer.BeginRender();
        draw();
        renderer.EndRender();
        picture.EndFrame(true);
        // A deep copy, because the same canvas is painted over by the next call.
        return picture.GetImage().copy();
    };
    const auto redPixels = [](const QImage& image) {
        // Counts exact red, so pixels blended at the square's edge are left out.
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
        return count;
    };
    SP_SceneCanvasAdapter adapter = Adapter(camera);
    render.playing = true;
    const QImage playing = paint([&] { adapter.Draw(painter); });
    render.playing = false;
    const QImage movie = paint([&] {
        // The movie renderer takes its order from the same composition order. The callback sets
        // the camera view's projection for frame 2, so both pictures see the scene alike and any
        // difference lies in what is drawn.
        MMX_SceneFrameRenderer::DrawMovieFrame(painter,
                                               *MMX_SceneFrameRenderer::MakeMovieOrder(*scene->GetCompositionOrder()),
                                               2, nullptr, [&](const C3DBoundingBox&) { camera.SetupRenderContext(painter, 2); });
    });
    ASSERT_FALSE(playing.isNull());
    // Two blank pictures would also be equal, so this first makes sure that the square is really
    // there.
    EXPECT_GT(redPixels(movie), 1000);
    EXPECT_EQ(redPixels(playing), redPixels(movie));
    EXPECT_EQ(playing, movie);
}

TEST_F(SceneCanvasAdapterTest, SmoothingIsForbiddenUnderTheFullSceneAntiAliasingRenderer) {
    PR_Preferences& preferences = PR_Preferences::Instance();
    struct Case {
        std::int32_t renderer;
        bool antiAliasing;
        bool smooth;
    };
    // Smoothing is dropped for renderer type 14 with anti-aliasing in effect. Type 14 without it,
    // or type 12 with it, keeps what the preferences ask for.
    for (const Case& c : {Case{14, true, false}, Case{14, false, true}, Case{12, true, true}}) {
        UT_Config::SetInstance(new AdapterConfig(false, c.renderer));
        // The preferences are one shared object, so they are reset after the configuration is
        // replaced. The assertion then confirms that the new renderer type has arrived.
        preferences.Reset();
        ASSERT_EQ(preferences.GetRendererTypeInEffect(), c.renderer);
        // Both wishes are switched on in all cases, so a false answer can come from the adapter's
        // rule alone.
        preferences.SetSmoothPegs(true);
        preferences.SetSmoothTools(true);
        preferences.SetAntiAliasingInEffect(c.antiAliasing);
        SP_SceneCanvasAdapter adapter = Adapter(top);
        adapter.Draw(context);
        EXPECT_EQ(adapter.IsSmoothPegs(), c.smooth) << c.renderer << " " << c.antiAliasing;
        EXPECT_EQ(adapter.IsSmoothTools(), c.smooth) << c.renderer << " " << c.antiAliasing;
    }
}

TEST_F(SceneCanvasAdapterTest, TheSideAndTopViewsDrawTheOriginAxesInLightGrey) {
    const std::array<double, 3> grey{192, 192, 192};
    for (VL_View* view : {static_cast<VL_View*>(&top), static_cast<VL_View*>(&side)}) {
        // Drops the other view's calls, so that entry 0 is the first colour of the view drawn
        // next.
        canvas.Clear();
        SP_SceneCanvasAdapter adapter = Adapter(*view);
        adapter.Draw(context);
        const std::vector<std::array<double, 3>> colors = Colors();
        ASSERT_GE(colors.size(), 2u);
        // The two axes come before anything else in the view, so their colours are the first two
        // recorded.
        EXPECT_EQ(colors[0], grey);
        EXPECT_EQ(colors[1], grey);
    }
    canvas.Clear();
    SP_SceneCanvasAdapter inCamera = Adapter(camera);
    inCamera.Draw(context);
    const std::vector<std::array<double, 3>> colors = Colors();
    // The camera view may give no colour at all. The empty test stands first because there would
    // be no entry 0 to compare.
    EXPECT_TRUE(colors.empty() || colors[0] != grey);
}

TEST_F(SceneCanvasAdapterTest, ThePickingPassDrawsEveryMarkInTheColourOfARegisteredPickable) {
    GR_PickingColorTransform picking;
    context.SetColorTransform(&picking);
    context.SetPickingMode(GR_GraphicOps::kPickElements);
    SP_SceneCanvasAdapter adapter = Adapter(top);
    adapter.Draw(context);
    // The transform is local to this test while the context is the fixture's, so the context has
    // to let go of it again.
    context.SetPickingMode(GR_GraphicOps::kPickNone);
    context.SetColorTransform(nullptr);

    ASSERT_GT(picking.GetPickableCount(), 0u);
    std::set<AS_DopeSheetLevelObj*> levels;
    bool sawColor = false;
    for (const RecordingCanvas::Call& call : canvas.GetCalls()) {
        if (call.op != "AddColor") continue;
        // The recorded arguments are channel values from 0 to 255. Cast back to bytes they form
        // the key under which the pickable was registered.
        const CM_ColorRGBA color(static_cast<std::uint8_t>(call.args[0]), static_cast<std::uint8_t>(call.args[1]),
                                 static_cast<std::uint8_t>(call.args[2]), 255);
        GR_PickableObj* found = picking.LookupPickable(color);
        // The origin axes are drawn in the colour of nothing.
        if (color == CM_ColorRGBA(0, 0, 0, 255)) continue;
        // A mark drawn in an ordinary colour during the pass would lead to no object and stop the
        // test here.
        ASSERT_NE(found, nullptr) << call.args[0] << " " << call.args[1] << " " << call.args[2];
        sawColor = true;
        if (auto* element = dynamic_cast<SP_PickableBaseLevelObj*>(found)) levels.insert(element->GetLevel());
    }
    EXPECT_TRUE(sawColor);
    // The set holds a level once however many strokes it was drawn with, so the count is 1 if the
    // element was seen at all and 0 if not.
    EXPECT_EQ(levels.count(elementLevel), 1u) << "the element's outline gives back the element";
}

TEST_F(SceneCanvasAdapterTest, ASelectedPathPointDrawsItsPegInUnselectedColours) {
    // Frame 7 lies past the element's exposures: only the peg is drawn. The current cell is
    // the peg's unless the peg is to be drawn plainly.
    const auto colorsOfPeg = [this](bool select, bool point) {
        // The selection is global and this lambda runs three times, so what the run before
        // selected has to go first.
        Cell().ClearSelection();
        // Both branches of the conditional need one type, hence the cast to the common base of the
        // two levels.
        Cell().SetCurrentCell(7, AS_CellIterator::kGlobalViewKind, Column(select ? static_cast<AS_DopeSheetLevelObj&>(*pegLevel) : *elementLevel));
        if (select) Cell().SelectColumn(AS_CellIterator::kGlobalViewKind, Column(*pegLevel));
        if (point) (void)Cell().PickPathPoint(*pegLevel, 0);
        canvas.Clear();
        SP_SceneCanvasAdapter adapter = Adapter(top);
        adapter.Draw(context);
        const std::vector<std::array<double, 3>> all = Colors();
        // A set forgets order and repeats, so the comparisons ask which colours occur and not how
        // often.
        return std::set<std::array<double, 3>>(all.begin(), all.end());
    };
    const std::set<std::array<double, 3>> unselected = colorsOfPeg(false, false);
    const std::set<std::array<double, 3>> selected = colorsOfPeg(true, false);
    // Shows that selection changes the colours at all. Without it the last check would also pass
    // if the peg looked the same in both states.
    EXPECT_NE(selected, unselected);
    EXPECT_EQ(colorsOfPeg(true, true), unselected);
}

TEST_F(SceneCanvasAdapterTest, OutlineOnSelectionOutlinesTheSelectedDrawingsStrokesInsteadOfDrawingItsBox) {
    const UT_UniqueId red = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(255, 0, 0, 255));
    elementLevel->GetDrawingAtFrame(0)->SetDrawing(MakeSquareDrawing(red, 100.0));
    // The drawing names its colour by id, and the context needs the palette list to turn that id
    // into a colour.
    context.SetPaletteList(project.GetPaletteList(), scene->GetNumber());
    Cell().SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, Column(*elementLevel));
    Cell().SelectColumn(AS_CellIterator::kGlobalViewKind, Column(*elementLevel));
    // The colour of the selection box. Finding it among the recorded colours means that the box
    // was drawn.
    const std::array<double, 3> box{64, 64, 220};
    PR_Preferences& preferences = PR_Preferences::Instance();
    for (const bool strokes : {false, true}) {
        SCOPED_TRACE(strokes);
        preferences.SetOutlineOnSelection(strokes);
        canvas.Clear();
        SP_SceneCanvasAdapter adapter = Adapter(camera);
        adapter.Draw(context);
        const std::vector<std::array<double, 3>> colors = Colors();
        // With the option the drawing's own strokes stand for the box (in one colour, through
        // the layer renderer, which draws nothing on this canvas).
        EXPECT_EQ(std::count(colors.begin(), colors.end(), box) > 0, !strokes);
    }
}

// The camera view painted by the software renderer: the layer renderer draws the drawings,
// so the outline's colour can be read off the picture.
TEST_F(SceneCanvasAdapterTest, OutlineOnSelectionPaintsTheSelectedDrawingInOpaqueBlueOnThePicture) {
    const UT_UniqueId red = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(255, 0, 0, 255));
    elementLevel->GetDrawingAtFrame(0)->SetDrawing(MakeSquareDrawing(red, 40.0));
    // The element is both current and selected, since the option concerns selected drawings.
    Cell().SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, Column(*elementLevel));
    Cell().SelectColumn(AS_CellIterator::kGlobalViewKind, Column(*elementLevel));
    constexpr int kWidth = 400;
    constexpr int kHeight = 300;
    SR_BitMapRenderer renderer(false, false, false, false, false, false, false);
    SR_BitMapCanvasQImage picture;
    ASSERT_TRUE(picture.SetSize(kWidth, kHeight, 32));
    picture.SetViewport(0, 0, kWidth, kHeight);
    picture.SetBackgroundColor(CM_ColorRGBA(255, 255, 255, 255));
    GR_GraphicOps painter(&renderer);
    painter.SetViewport(0, 0, kWidth, kHeight);
    painter.SetPaletteList(project.GetPaletteList(), scene->GetNumber());
    const auto paint = [&](bool outline) {
        // Set before the adapter is built and draws, so that the picture shows this choice and not
        // that of the paint before.
        PR_Preferences::Instance().SetOutlineOnSelection(outline);
        SP_SceneCanvasAdapter adapter = Adapter(camera);
        const GR_CanvasBinding binding(painter, &picture);
        if (!picture.BeginFrame(true, true, false)) return QImage();
        renderer.BeginRender();
        adapter.Draw(painter);
        renderer.EndRender();
        picture.EndFrame(true);
        // Copied because both paints use the same canvas and the two pictures are compared
        // afterwards.
        return picture.GetImage().copy();
    };
    const QImage plain = paint(false);
    const QImage outlined = paint(true);
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(outlined.isNull());
    // Probes over the square, centred on the view.
    const QPoint centre(kWidth / 2, kHeight / 2);
    for (const QPoint& probe : {centre, centre + QPoint(3, 2), centre - QPoint(2, 3)}) {
        SCOPED_TRACE(::testing::Message() << probe.x() << "," << probe.y());
        // The probes lie in the painted middle of the square, so the blue covers its inside and
        // not just its edges.
        EXPECT_EQ(outlined.pixelColor(probe), QColor(0, 0, 255, 255));
        const QColor drawn = plain.pixelColor(probe);
        // Comparing the channels shows that the square is reddish without tying the test to an
        // exact shade.
        EXPECT_GT(drawn.red(), drawn.blue()) << "the drawing in its own colours without the option";
    }
    // Without the option nothing on the picture is that blue.
    int blue = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) blue += plain.pixelColor(x, y) == QColor(0, 0, 255, 255) ? 1 : 0;
    // Makes the check on the outlined picture meaningful: the blue found there can come from the
    // option alone.
    EXPECT_EQ(blue, 0);
    // The preferences outlive the test, so the option is switched off for those that follow.
    PR_Preferences::Instance().SetOutlineOnSelection(false);
}

// The camera view's picking pass as the program runs it: the default renderer adaptor, the
// scene-planning hook through which the renderer picks the scene's drawings, the picking
// canvas of the views. Answers the level each pixel picks (null for nothing).
class CameraViewPicture {
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    CameraViewPicture(CAnimationSetObj& project, const CDopeSheetObj& scene) : m_ops(GR_GetDefaultRendererAdaptor()) {
        m_ops.SetViewport(0, 0, kWidth, kHeight);
        m_ops.SetPaletteList(project.GetPaletteList(), scene.GetNumber());
        // The hook is a global pointer that the destructor clears. With two of these objects alive
        // at once, the first to go would take the hook away from the other.
        AS_DopeSheetRenderer::SetSPRendering(&SP_RenderingImpl::Instance());
    }
    ~CameraViewPicture() { AS_DopeSheetRenderer::SetSPRendering(nullptr); }
    // Not copyable, because the end of a copy would clear the hook while the first object still
    // needs it.
    CameraViewPicture(const CameraViewPicture&) = delete;
    CameraViewPicture& operator=(const CameraViewPicture&) = delete;

    // Runs one picking pass and keeps its outcome as a plain map of level pointers, so the
    // questions below can be asked after the adapter and the pass are done. The pixels are read
    // between End, when the drawing is complete, and Reset. Pixels that pick an object other than
    // a level stay null.
    void Pick(SP_SceneCanvasAdapter& adapter) {
        // Emptied before the pass begins. If it cannot begin, the map still has its full size and
        // picks nothing, so At can index it.
        m_levels.assign(static_cast<std::size_t>(kWidth * kHeight), nullptr);
        if (!m_pass.Begin(&m_target, &m_ops)) return;
        m_ops.SetPickingMode(GR_GraphicOps::kPickElements);
        adapter.Draw(m_ops);
        m_pass.End();
        m_ops.SetPickingMode(GR_GraphicOps::kPickNone);
        for (int y = 1; y < kHeight; ++y)  // row 0 is never read
            for (int x = 0; x < kWidth; ++x)
                if (const auto* level = dynamic_cast<SP_PickableLevelObj*>(m_pass.PickAt(x, y, 0)))
                    m_levels[static_cast<std::size_t>(y * kWidth + x)] = level->GetLevel();
        m_pass.Reset();
    }
    // The map runs row by row: the pixel (10, 2) is entry 2 * 400 + 10 = 810. A position outside
    // the picture answers null like an empty pixel, so a probe a few pixels beyond an outline
    // needs no check of its own.
    [[nodiscard]] const AS_DopeSheetLevelObj* At(int x, int y) const {
        return x < 0 || y < 0 || x >= kWidth || y >= kHeight ? nullptr : m_levels[static_cast<std::size_t>(y * kWidth + x)];
    }
    [[nodiscard]] std::int64_t CountOf(const AS_DopeSheetLevelObj* level) const {
        return std::count(m_levels.begin(), m_levels.end(), level);
    }
    // The smallest rectangle (left, top, right, bottom) of the pixels that pick the level.
    [[nodiscard]] std::array<int, 4> BoundsOf(const AS_DopeSheetLevelObj* level) const {
        // Starts inside out, so the first pixel found sets all four edges. A level found nowhere
        // leaves 400, 300, -1, -1, whose width of -401 fails the size checks of the tests.
        std::array<int, 4> box{kWidth, kHeight, -1, -1};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (At(x, y) == level)
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        return box;
    }

private:
    GR_GraphicOps m_ops;
    VS_PickingCanvas m_target{kWidth, kHeight, false};
    // Declared after the context and the target it works with, so it is destroyed before them.
    GR_PickingCanvas m_pass;
    // One entry per pixel, kWidth * kHeight in all. The levels belong to the scene.
    std::vector<const AS_DopeSheetLevelObj*> m_levels;
};

// A press on an empty spot inside an element's outline finds the element, as a press on its
// lines does; a press outside finds nothing.
TEST_F(SceneCanvasAdapterTest, ACameraViewPickAnywhereInsideAnElementsOutlineFindsTheElement) {
    const UT_UniqueId black = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(0, 0, 0, 255));
    elementLevel->GetDrawingAtFrame(0)->SetDrawing(MakeOpenSquareDrawing(black, 1200.0));
    ASSERT_NE(scene->GetDefaultCamera(), nullptr);
    // The view looks through the scene's default camera, and the assertion above makes sure that
    // there is one.
    camera.SetCameraElement(scene->GetDefaultCamera());
    CameraViewPicture picture(project, *scene);
    const auto pickAtFrame = [&](std::int32_t frame) {
        // The current cell is in the peg's column, so the element is picked without being the
        // current level.
        Cell().SetCurrentCell(frame, AS_CellIterator::kGlobalViewKind, Column(*pegLevel));
        SP_SceneCanvasAdapter adapter = Adapter(camera);
        picture.Pick(adapter);
    };
    pickAtFrame(0);
    const auto [left, top, right, bottom] = picture.BoundsOf(elementLevel);
    // A size above 20 pixels puts the quarter points at least 5 pixels away from the lines, so a
    // hit there is no hit on a line.
    ASSERT_GT(right - left, 20) << "the element is drawn in the picture";
    ASSERT_GT(bottom - top, 20);
    // A quarter of the way in: with left = 100 and right = 300 this is 150. The second probe
    // mirrors it from the right and bottom edges.
    const int quarterX = left + (right - left) / 4;
    const int quarterY = top + (bottom - top) / 4;
    EXPECT_EQ(picture.At(quarterX, quarterY), elementLevel) << "a press inside the outline, off its lines";
    EXPECT_EQ(picture.At(right - (right - left) / 4, bottom - (bottom - top) / 4), elementLevel);
    EXPECT_EQ(picture.At(left, (top + bottom) / 2), elementLevel) << "a press on a line";
    // Three pixels beyond the edge, so that the line itself is not touched.
    EXPECT_EQ(picture.At(left - 3, quarterY), nullptr) << "a press outside the outline";
    EXPECT_EQ(picture.At(quarterX, bottom + 3), nullptr);

    // Outside its exposures the element is drawn nowhere, its outline included; a locked
    // element is picked nowhere, as the renderer picks none of its lines.
    pickAtFrame(7);
    EXPECT_EQ(picture.CountOf(elementLevel), 0);
    // The same frame gave hits before, so the zero count that follows is due to the lock alone.
    elementLevel->SetLocked(true);
    pickAtFrame(0);
    EXPECT_EQ(picture.CountOf(elementLevel), 0);
    elementLevel->SetLocked(false);
}

// What the view shows wins over an empty spot inside another element's outline: a painted
// element inside the open outline of another is found on its paint, whichever is drawn first.
TEST_F(SceneCanvasAdapterTest, ACameraViewPickFindsThePaintOfAnElementInsideAnotherElementsOutline) {
    const UT_UniqueId black = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(0, 0, 0, 255));
    const UT_UniqueId red = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(255, 0, 0, 255));
    elementLevel->GetDrawingAtFrame(0)->SetDrawing(MakeOpenSquareDrawing(black, 1200.0));
    auto inner = AS_VectorGraphicLevelObj::Create(u"W", scene->NewLevelId());
    // Kept for the checks below, because the move hands the level to the scene.
    AS_VectorGraphicLevelObj* innerLevel = inner.get();
    scene->AddLevel(std::move(inner));
    // Exposed on the same frames as the outer element, so that both show on frame 0.
    innerLevel->SetCells(innerLevel->NewDrawingNamed(u"1")->GetId(), 0, 6);
    // Much smaller than the outer outline, which leaves a wide empty band between the paint and
    // the outer lines.
    innerLevel->GetDrawingAtFrame(0)->SetDrawing(MakeSquareDrawing(red, 300.0));
    camera.SetCameraElement(scene->GetDefaultCamera());
    CameraViewPicture picture(project, *scene);
    // Entries of id and depth. Both elements stand at depth 1 after the peg, so swapping them
    // changes the drawing order and keeps both under the peg.
    const std::string peg = std::to_string(pegLevel->GetId()) + ":0";
    const std::string outer = std::to_string(elementLevel->GetId()) + ":1";
    const std::string painted = std::to_string(innerLevel->GetId()) + ":1";
    // Whichever element comes first in the order, the paint has to win where there is paint and
    // the outline in the empty area.
    for (const std::string& order : {peg + " " + outer + " " + painted, peg + " " + painted + " " + outer}) {
        SCOPED_TRACE(order);
        LoadOrder(*scene->GetCompositionOrder(), Entries(order));
        // The order has just changed, and with it the columns. The cell iterator has to start over
        // before a column is looked up and made current.
        Cell().Reset(scene, scene->GetCompositionOrder());
        Cell().SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, Column(*pegLevel));
        SP_SceneCanvasAdapter adapter = Adapter(camera);
        picture.Pick(adapter);
        const auto [left, top, right, bottom] = picture.BoundsOf(innerLevel);
        ASSERT_GT(right - left, 10) << "the painted element is drawn in the picture";
        // The middle of the pixels that pick the painted element lies on its paint and also inside
        // the outer outline, so both elements could claim it.
        EXPECT_EQ(picture.At((left + right) / 2, (top + bottom) / 2), innerLevel) << "on the paint";
        const std::array<int, 4> outline = picture.BoundsOf(elementLevel);
        // Five pixels in from the top left corner is off the outer lines and still far from the
        // paint in the middle, so the outer element is the only one that encloses the spot.
        EXPECT_EQ(picture.At(outline[0] + 5, outline[1] + 5), elementLevel) << "off the paint, inside the outline";
    }
}

}  // namespace scene_canvas_adapter_test
