// Playback in the camera view: a scene of 20 elements, each a drawing of 300 filled strokes
// (closed outlines, filled inside) on its own peg whose motion path carries it across the
// camera's frame, played by the playback control at 24 frames per second in a camera view of
// 1920 x 1080, for 10 s of wall time per renderer (run under Xvfb, where OpenGL is Mesa's
// software rasteriser). The renderers run in one process side by side: the plain canvas (this
// edition's default), the OpenGL canvas in the plain widget (as the view tests host it) and
// the OpenGL renderer chosen as the program does at start (the OpenGL widget).
//
// Reported per renderer: fps, the frames the camera view showed (painted) per second;
// x_24fps, that rate over the 24 asked for (goal: at least 1.0 for the default renderer);
// advanced, the frames the playback control moved to per second (it drops ticks that come
// while a frame is still being shown). The wall time is the iteration's time.
//
// Options besides Google Benchmark's: --playback_seconds=<s> plays each renderer that long
// (default 10; a short run for a smoke test).

// GCC 12 in optimised builds takes the release of a colour reference, inlined here, for a
// delete of a non-heap object (the shared base sits at an offset in GR_Color), and an
// observable's walk record on the stack for a dangling pointer (it is unlinked before the
// walk returns): false positives both.
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
#pragma GCC diagnostic ignored "-Wdangling-pointer"

#include "render/views/CInteractivePlaybackControl.h"
#include "render/views/CSceneView.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/CViewRecord.h"
#include "render/views/SP_SceneCanvasMaker.h"
#include "sceneplanning/SP_ScenePlanningToolManager.h"
#include "render/views/VL_Views.h"

#include "color/CM_BaseColorObj.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "commands/SPO_SettingsMgr.h"
#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "functions/C3DFunction.h"
#include "geometry/GR_Bezier2d.h"
#include "persistence/DB_RegisterPersistenceTypes.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_DebugOutput.h"
#include "platform/UT_Registry.h"
#include "canvas/VS_Framework.h"
#include "canvas/opengl/VS_FrameworkGL.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_RegisterDrawingTypes.h"
#include "scene/AS_RegisterSceneTypes.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "tests/support/TestConfig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kElements = 20;
constexpr int kStrokesPerDrawing = 300;
constexpr std::int32_t kFrames = 48;  // the played range: two seconds, looped
constexpr int kRate = 24;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

double g_playbackSeconds = 10.0;

// A closed outline of four cubic segments around (x, y), both sides in the fill colour.
GR_ColoredBezierPath2d Blob(double x, double y, double radius, GR_Color* fill, const UT_UniqueId& line) {
    // Control distance of a cubic quarter circle.
    const double k = 0.5523 * radius;
    const double px[5] = {x + radius, x, x - radius, x, x + radius};
    const double py[5] = {y, y + radius, y, y - radius, y};
    GR_ColoredBezierPath2d path;
    for (int i = 0; i < 4; ++i) {
        const double tx0 = -(py[i] - y) / radius, ty0 = (px[i] - x) / radius;
        const double tx1 = -(py[i + 1] - y) / radius, ty1 = (px[i + 1] - x) / radius;
        GR_Bezier2d curve(3, 1, 1);
        curve.SetControlPoint(0, {px[i], py[i]});
        curve.SetControlPoint(1, {px[i] + k * tx0, py[i] + k * ty0});
        curve.SetControlPoint(2, {px[i + 1] - k * tx1, py[i + 1] - k * ty1});
        curve.SetControlPoint(3, {px[i + 1], py[i + 1]});
        path.AppendSegment(curve);
    }
    path.SetLineStyle(GR_LineStyle(4, line, 3.0f));
    path.SetSideColor(0, fill);
    path.SetSideColor(1, fill);
    return path;
}

// 300 blobs in a 20 x 15 grid over about 600 x 450 units, in the palette's colours.
std::unique_ptr<GR_VectorDrawingObj> MakeDrawing(const std::vector<UT_UniqueId>& colours, int seed) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto owned = std::make_unique<GR_Layer>(drawing.get(), 0);
    GR_Layer* layer = owned.get();
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(owned));
    (void)drawing->InsertLayerNode(UT_NodePath{0, 0}, node);
    const UT_UniqueId line = colours.empty() ? UT_UniqueId() : colours[0];
    for (int i = 0; i < kStrokesPerDrawing; ++i) {
        const int column = i % 20;
        const int row = i / 20;
        const UT_SharePtr<GR_Color> fill =
            GR_Color::CreateFromId(colours.empty() ? UT_UniqueId() : colours[static_cast<std::size_t>(i + seed) % colours.size()]);
        const double radius = 9.0 + ((i * 7 + seed) % 5);  // apart: 30 units between centres
        layer->CreateStroke(Blob(column * 30.0, row * 30.0, radius, fill.Get(), line));
    }
    layer->UpdateTopology();
    return drawing;
}

// The project: one scene of kElements elements in a 5 x 4 grid, each under a peg that moves it
// by a diagonal over the played range.
struct BenchProject {
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;

    BenchProject() {
        scene = project.CreateBaseScene(u"Bench");
        project.SetFrameRateAndCameraSize(kRate, kWidth, kHeight);
        std::vector<UT_UniqueId> colours;
        if (CM_PaletteList* palettes = scene->GetPaletteList(); palettes != nullptr && palettes->GetPaletteCount() > 0) {
            const CM_Palette* palette = palettes->GetPalette(0);
            for (std::size_t i = 0; i < palette->GetColorCount() && colours.size() < 8; ++i)
                colours.push_back(palette->GetColor(i)->GetId());
        }
        for (int i = 0; i < kElements; ++i) {
            auto peg = CreatePegLevel(u"Peg", scene->NewLevelId(), kFrames);
            C3DFunction& path = *peg->GetMotionPath();
            const C3DPoint start(-1600.0 + 700.0 * (i % 5), -1000.0 + 550.0 * (i / 5), 0.0);
            (void)path.SetPointPosition(0, start);
            (void)path.SetPointPosition(1, C3DPoint(start.x + 250.0, start.y + 150.0, 0.0));
            for (const auto& point : path.GetPoints()) point->SetConstant(false);
            const std::int32_t pegId = peg->GetId();
            scene->AddLevel(std::move(peg));

            auto level = AS_VectorGraphicLevelObj::Create(u"Element", scene->NewLevelId());
            AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(u"1");
            cell->SetDrawing(MakeDrawing(colours, i));
            level->SetCells(cell->GetId(), 0, kFrames);
            const std::int32_t levelId = level->GetId();
            scene->AddLevel(std::move(level));
            AS_CompositionOrder& order = *scene->GetCompositionOrder();
            (void)order.Reparent(order.FindLevelIndex(levelId), order.FindLevelIndex(pegId));
        }
    }
};

BenchProject& Project() {
    static BenchProject project;
    return project;
}

// Counts the frames the playback control moved to.
class AdvanceCounter : public AS_CellIteratorObserverInterface {
public:
    void Update(const AS_CellIteratorObserverData& data) override {
        if (data.code == AS_CellIteratorObserverData::kPlaybackAdvanced) ++advanced;
    }
    int advanced = 0;
};

// The renderers timed: the default canvas, the OpenGL canvas painted by the plain widget (as
// the view tests host it), and the OpenGL renderer as the program chooses it at start (the
// OpenGL widget, which draws the canvas's picture from its texture).
enum class Renderer { Plain, OpenGL, OpenGLWidget };

bool SelectRenderer(Renderer renderer) {
    VS_Framework::ResetChoice();
    switch (renderer) {
        case Renderer::Plain: return VS_Framework::SelectDirectDraw(false, false);
        case Renderer::OpenGL: return VS_Framework::SelectOpenGL();
        case Renderer::OpenGLWidget:
            if (!PR_Preferences::WriteInt(u"Renderer", u"Type", 0)) return false;  // any other type is OpenGL
            VS_Framework::ChooseRenderer();
            static_cast<void>(PR_Preferences::WriteInt(u"Renderer", u"Type", VS_Framework::kRendererDirectDraw));
            return VS_Framework::IsOpenGL();
    }
    return false;
}

void BM_CameraViewPlayback(benchmark::State& state, Renderer renderer) {
    BenchProject& bench = Project();
    if (!SelectRenderer(renderer)) {
        state.SkipWithError("renderer not available");
        return;
    }
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.SetScene(bench.scene, bench.scene->GetCompositionOrder());
    cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, 0);

    SP_ScenePlanningToolManager tools(&bench.project);
    CMainSceneView view(&bench.project, nullptr);
    VL_CameraView projection;
    projection.SetCameraElement(bench.scene->GetCurrentCamera());
    CViewRecord record{nullptr, &tools, &projection, &view, nullptr, QStringLiteral("Camera View")};
    CScrollDrawView host(nullptr, QStringLiteral("CameraViewWindow"));
    host.resize(kWidth, kHeight);
    host.SetView(&record);
    host.show();
    QElapsedTimer exposing;
    exposing.start();
    while (host.GetCanvas() == nullptr && exposing.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (host.GetCanvas() == nullptr) {
        state.SkipWithError("no canvas on this display");
        host.SetView(nullptr);
        return;
    }
    // Settle: the first frame builds the drawings' display objects.
    for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 50);

    SPO_SettingsMgr settings(&bench.project);
    settings.SetCustomPlaybackRange(0, kFrames - 1);
    AdvanceCounter counter;
    cell.AddObserver(&counter);
    double shown = 0.0;
    double advanced = 0.0;
    double seconds = 0.0;
    for (auto _ : state) {
        CInteractivePlaybackControl control(nullptr, &settings);
        control.On24FPS();
        const int drawnBefore = view.GetSceneCanvasObj()->GetFramesDrawn();
        counter.advanced = 0;
        QElapsedTimer clock;
        clock.start();
        control.OnPlayStop();
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(g_playbackSeconds * 1000.0), &loop, &QEventLoop::quit);
        loop.exec();
        seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        if (control.IsPlaying()) control.OnPlayStop();
        shown = view.GetSceneCanvasObj()->GetFramesDrawn() - drawnBefore;
        advanced = counter.advanced;
    }
    cell.RemoveObserver(&counter);
    state.counters["fps"] = shown / seconds;
    state.counters["x_24fps"] = shown / seconds / kRate;
    state.counters["advanced"] = advanced / seconds;
    state.counters["canvas_w"] = host.GetCanvasWidget() != nullptr ? host.GetCanvasWidget()->width() : 0;
    state.counters["canvas_h"] = host.GetCanvasWidget() != nullptr ? host.GetCanvasWidget()->height() : 0;
    host.SetView(nullptr);
    cell.SetScene(nullptr, nullptr);
    cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, -1);
}

}  // namespace

int main(int argc, char** argv) {
    // Our own option goes before Google Benchmark reads the rest.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        constexpr const char* kOption = "--playback_seconds=";
        if (std::strncmp(argv[i], kOption, std::strlen(kOption)) == 0)
            g_playbackSeconds = std::max(0.1, std::atof(argv[i] + std::strlen(kOption)));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // As the program starts: the canvases' contexts and the OpenGL widgets' share one group.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    const UT_DebugOutputScope debugOutput;  // the pixel cache's diagnostics only with PV_DEBUG_OUTPUT, as in the program
    QTemporaryDir settingsFolder;
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, settingsFolder.path().toStdString());
    UT_Config::SetInstance(new TestProductConfig());
    PR_Preferences::Instance().Reset();
    DB_RegisterPersistenceTypes();
    AS_RegisterSceneTypes();
    AS_RegisterDrawingTypes();
    VS_FrameworkGL::Register();

    benchmark::RegisterBenchmark("BM_CameraViewPlayback/plain", BM_CameraViewPlayback, Renderer::Plain)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("BM_CameraViewPlayback/opengl", BM_CameraViewPlayback, Renderer::OpenGL)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("BM_CameraViewPlayback/opengl_widget", BM_CameraViewPlayback, Renderer::OpenGLWidget)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    return 0;
}
