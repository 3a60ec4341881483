// The exposure grid's repaint: a 1600 x 600 viewport painted in full, warm (the grid, its
// model and, with thumbnails on, the thumbnail cache already in use), plain and with the
// program's "xsheet_grid" skin, over
//   - 30 vector elements x 500 frames, thumbnails off and on;
//   - 100 vector elements x 10,000 frames, after a one-page scroll to the right and down.
// Goal: every warm repaint within one 60 Hz frame, 16.7 ms.
//
// The peer, BM_PlainTableRepaint, paints the same area with a QTableView of the same shape
// over a model without data and the default delegate: what the grid's own painting costs is
// the difference. BM_GridColdFirstPaint times apart the first paint with thumbnails on, which
// renders every visible drawing's thumbnail.
//
// All report ms_per_repaint.
//
// With drawings of 200 strokes: BM_GridColdPaint200 (thumbnails on, nothing cached, so every
// visible drawing is rendered) beside BM_GridWarmPaint200 (the same grid, every thumbnail
// cached); BM_ThumbnailCacheMemory reports the cache's pictures and the process's resident
// growth after 5000 thumbnails. BM_DrawingViewFramePins times one software drawing-view frame
// (640 x 480, a 200-stroke current drawing) with 0, 10 and 50 drawings of 200 strokes pinned
// on the static light table, with the light table's pass pictures (cached 1) and with every
// pinned drawing rendered on every frame (cached 0), under the current drawing or (over 1)
// over it; 0 pins is the peer. Goal: 10 pins within one 60 Hz frame. With panning 1 the view
// moves on every frame, so every frame renders the pass picture again.

// GCC 12 takes the release of a colour reference, inlined here, for a delete of a non-heap
// object (the shared base sits at an offset in GR_Color): a false positive of optimised builds.
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"

#include "bench/dopesheet/CurvedStrokesDrawing.h"
#include "bench/dopesheet/DopeSheetBenchSupport.h"
#include "tests/scene/SquareDrawing.h"

#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_ThumbnailCache.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "dopesheet/DS_StaticLightTableControl.h"
#include "render/views/VL_Views.h"

#include "drawing/render/GR_CanvasBinding.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_RendererAdaptor.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "color/CM_PaletteList.h"

#include "gui/styled/ZUL_Style.h"


#include <QtCore/QAbstractTableModel>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 600;

// A project whose current scene shows `elements` vector elements over `frames` frames, each
// element a run of square drawings of `runLength` frames.
class GridBenchScene {
public:
    // strokes 0: squares; otherwise drawings of that many curved strokes.
    GridBenchScene(int elements, int frames, int runLength, int strokes = 0) : m_strokes(strokes) {
        DopeSheetBenchSetUp();
        m_project.CreateDefaultPalette();
        m_scene = m_project.CreateBaseScene(u"Bench");
        SetCurrentAnimationSet(&m_project);
        AS_CompositionOrder& order = *m_scene->GetCompositionOrder();
        for (int i = 0; i < order.GetCount(); ++i) order.SetShownAt(i, false);
        const UT_UniqueId color = AddSolidColor(*m_project.GetPaletteList(), CM_ColorRGBA(200, 30, 30, 255));
        for (int e = 0; e < elements; ++e) AddElement(e, frames, runLength, color);
    }
    ~GridBenchScene() { SetCurrentAnimationSet(nullptr); }
    GridBenchScene(const GridBenchScene&) = delete;
    GridBenchScene& operator=(const GridBenchScene&) = delete;

    [[nodiscard]] CDopeSheetObj* GetScene() const noexcept { return m_scene; }

private:
    void AddElement(int index, int frames, int runLength, const UT_UniqueId& color) {
        auto level = AS_VectorGraphicLevelObj::Create(u"E" + UT_String(std::to_string(index).begin(),
                                                                       std::to_string(index).end()),
                                                      m_scene->NewLevelId());
        for (int start = 0, n = 0; start < frames; start += runLength, ++n) {
            AS_DopeSheetDrawingObj* cell =
                level->NewDrawingNamed(UT_String(std::to_string(n + 1).begin(), std::to_string(n + 1).end()));
            cell->SetDrawing(m_strokes > 0 ? MakeCurvedStrokesDrawing(m_strokes, n, color)
                                           : MakeSquareDrawing(color, 100.0 + 10.0 * (n % 20)));
            level->SetCells(cell->GetId(), start, std::min(runLength, frames - start));
        }
        (void)m_scene->AddLevel(std::move(level));
    }

    CAnimationSetObj m_project;
    CDopeSheetObj* m_scene = nullptr;
    int m_strokes = 0;
};

// The program's "xsheet_grid" skin, read from the source tree's style sheet; null when absent.
std::unique_ptr<ZUL_Style> GridBenchSkin() {
    static const bool loaded = ZUL_Style::LoadStyles(QString::fromStdString(
        (std::filesystem::path(__FILE__).parent_path() / "../../resources/Resources/Styles/styles.xml")
            .lexically_normal()
            .string()));
    return loaded ? ZUL_Style::GetStyle(QStringLiteral("xsheet_grid")) : nullptr;
}

// The peer's model: the shape alone.
class GridBenchEmptyModel final : public QAbstractTableModel {
public:
    GridBenchEmptyModel(int rows, int columns) : m_rows(rows), m_columns(columns) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    int m_rows;
    int m_columns;
};

// Paints the view's viewport in full into an image, as a repaint of the whole area does.
double GridBenchRepaintMs(QAbstractScrollArea& view, QImage& target) {
    const auto start = std::chrono::steady_clock::now();
    view.viewport()->render(&target);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void GridBenchShow(QAbstractScrollArea& view) {
    view.resize(kViewWidth, kViewHeight + view.horizontalScrollBar()->sizeHint().height());
    view.show();
    QApplication::processEvents();
}

void GridBenchPageScroll(QAbstractScrollArea& view) {
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->pageStep());
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->pageStep());
    QApplication::processEvents();
}

void GridBenchRun(benchmark::State& state, QAbstractScrollArea& view) {
    QImage target(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    (void)GridBenchRepaintMs(view, target);  // warm
    double total = 0.0;
    for (auto _ : state) {
        const double ms = GridBenchRepaintMs(view, target);
        total += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["ms_per_repaint"] = total / static_cast<double>(state.iterations());
}

// Arguments: elements, frames, thumbnails (0/1), scrolled (0/1), skinned (0/1).
void BM_GridWarmRepaint(benchmark::State& state) {
    DopeSheetBenchApplication();
    const int elements = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    GridBenchScene scene(elements, frames, frames >= 10000 ? 1000 : 10);
    DS_ThumbnailCache cache;
    DS_DopeSheetGrid grid(frames + 2, elements, &cache, nullptr, QStringLiteral("grid"));
    grid.SetScene(scene.GetScene());
    grid.SetShowThumbnails(state.range(2) != 0);
    grid.UpdateRowHeights();
    cache.SetWidget(&grid);
    if (state.range(4) != 0) {
        std::unique_ptr<ZUL_Style> skin = GridBenchSkin();
        if (!skin) {
            state.SkipWithError("the skin could not be read");
            return;
        }
        skin->setParent(&grid);
        grid.setStyle(skin.release());  // the grid's child
    }
    GridBenchShow(grid);
    if (state.range(3) != 0) GridBenchPageScroll(grid);
    GridBenchRun(state, grid);
}

void BM_PlainTableRepaint(benchmark::State& state) {
    DopeSheetBenchApplication();
    const int elements = static_cast<int>(state.range(0));
    const int frames = static_cast<int>(state.range(1));
    GridBenchEmptyModel model(elements, frames + 2);
    QTableView table;
    table.setModel(&model);
    table.horizontalHeader()->hide();
    table.verticalHeader()->hide();
    table.horizontalHeader()->setDefaultSectionSize(100);
    table.verticalHeader()->setDefaultSectionSize(state.range(2) != 0 ? 58 : 20);
    GridBenchShow(table);
    if (state.range(3) != 0) GridBenchPageScroll(table);
    GridBenchRun(state, table);
}

// A repaint of 30 elements x 500 frames with every thumbnail rendered again; strokes 0 draws
// squares, else drawings of that many curved strokes.
void GridBenchColdPaints(benchmark::State& state, int strokes) {
    DopeSheetBenchApplication();
    GridBenchScene scene(30, 500, 10, strokes);
    DS_ThumbnailCache cache;
    DS_DopeSheetGrid grid(502, 30, &cache, nullptr, QStringLiteral("grid"));
    grid.SetScene(scene.GetScene());
    cache.SetWidget(&grid);
    GridBenchShow(grid);
    QImage target(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    double total = 0.0;
    for (auto _ : state) {
        cache.Clear();
        const double ms = GridBenchRepaintMs(grid, target);
        total += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["ms_per_repaint"] = total / static_cast<double>(state.iterations());
    if (strokes > 0) state.counters["thumbnails"] = static_cast<double>(cache.GetCount());
}

void BM_GridColdFirstPaint(benchmark::State& state) { GridBenchColdPaints(state, 0); }
void BM_GridColdPaint200(benchmark::State& state) { GridBenchColdPaints(state, 200); }

void BM_GridWarmPaint200(benchmark::State& state) {
    DopeSheetBenchApplication();
    GridBenchScene scene(30, 500, 10, 200);
    DS_ThumbnailCache cache;
    DS_DopeSheetGrid grid(502, 30, &cache, nullptr, QStringLiteral("grid"));
    grid.SetScene(scene.GetScene());
    cache.SetWidget(&grid);
    GridBenchShow(grid);
    GridBenchRun(state, grid);
}

// Resident memory of the process in bytes, from the kernel's page counts.
double GridBenchResidentBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) return 0.0;
    long size = 0;
    long resident = 0;
    const int read = std::fscanf(file, "%ld %ld", &size, &resident);
    std::fclose(file);
    return read == 2 ? static_cast<double>(resident) * 4096.0 : 0.0;
}

void BM_ThumbnailCacheMemory(benchmark::State& state) {
    DopeSheetBenchApplication();
    constexpr int kElements = 50;
    constexpr int kDrawingsPerElement = 100;  // 5000 drawings, one frame each
    GridBenchScene scene(kElements, kDrawingsPerElement, 1);
    CDopeSheetObj& bench = *scene.GetScene();
    AS_CompositionOrder& order = *bench.GetCompositionOrder();
    for (auto _ : state) {
        DS_ThumbnailCache cache;
        const double before = GridBenchResidentBytes();
        double pictureBytes = 0.0;
        for (int e = 0; e < order.GetViewCount(3); ++e) {
            auto* level = dynamic_cast<AS_VectorGraphicLevelObj*>(order.GetViewLevel2(3, e));
            if (level == nullptr) continue;
            for (int f = 0; f < kDrawingsPerElement; ++f) {
                AS_DopeSheetDrawingObj* drawing = level->GetDrawingAtFrame(f);
                const QPixmap* picture = drawing != nullptr ? cache.GetThumbnail(bench, *level, *drawing) : nullptr;
                if (picture != nullptr) pictureBytes += picture->width() * picture->height() * picture->depth() / 8.0;
            }
        }
        state.counters["thumbnails"] = static_cast<double>(cache.GetCount());
        state.counters["picture_MB"] = pictureBytes / 1e6;
        state.counters["resident_growth_MB"] = (GridBenchResidentBytes() - before) / 1e6;
    }
}

// One frame of the drawing view in software: the underlay pass, the current drawing, the
// overlay pass, on a 640 x 480 canvas.
void BM_DrawingViewFramePins(benchmark::State& state) {
    DopeSheetBenchApplication();
    const int pins = static_cast<int>(state.range(0));
    GridBenchScene scene(pins + 1, 1, 1, 200);
    CDopeSheetObj& bench = *scene.GetScene();
    AS_CompositionOrder& order = *bench.GetCompositionOrder();
    DS_StaticLightTableControl table;
    table.SetPassCaching(state.range(1) != 0);
    const bool over = state.range(2) != 0;
    const bool panning = state.range(3) != 0;
    int panStep = 0;
    AS_DopeSheetDrawingObj* current = nullptr;
    for (int e = 0; e < order.GetViewCount(3); ++e) {
        auto* level = dynamic_cast<AS_VectorGraphicLevelObj*>(order.GetViewLevel2(3, e));
        AS_DopeSheetDrawingObj* drawing = level != nullptr ? level->GetDrawingAtFrame(0) : nullptr;
        if (drawing == nullptr) continue;
        if (current == nullptr) {
            current = drawing;
            continue;
        }
        (void)table.AddDrawing(drawing, {bench.GetNumber(), level->GetId(), drawing->GetId()}, QStringLiteral("pin"),
                               0xFFFFFF, true);
    }
    table.SetAllOverlay(over);
    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer renderer{false, false, false, false, true, true, false};
    constexpr int kFrameWidth = 640;
    constexpr int kFrameHeight = 480;
    if (!canvas.SetSize(kFrameWidth, kFrameHeight, 32)) state.SkipWithError("no canvas");
    canvas.SetViewport(0, 0, kFrameWidth, kFrameHeight);
    VL_DrawingView view;
    view.SetFieldSize(5000);
    view.SetAspectRatio(static_cast<double>(kFrameWidth) / kFrameHeight);
    const auto frame = [&] {
        if (panning) view.SetPan(0.001 * (++panStep % 2), 0.0);
        GR_GraphicOps context(&renderer);
        context.SetViewport(0, 0, kFrameWidth, kFrameHeight);
        context.SetView(&view);
        context.SetPaletteList(bench.GetPaletteList(), bench.GetNumber());
        VS_Matrix4 projection;
        view.GetProjectionMatrix(projection, 0.0);
        context.SetProjectionMatrix(projection);
        VS_Matrix4 identity;
        identity.SetIdentity();
        context.SetCameraMatrix(identity);
        GR_CanvasBinding binding(context, &canvas);
        if (!canvas.BeginFrame(true, true, false)) state.SkipWithError("no frame");
        renderer.BeginRender();
        table.DrawUnderlay(context);
        if (current != nullptr && current->GetLoadedDrawing() != nullptr) current->GetLoadedDrawing()->Render(context);
        table.DrawOverlay(context);
        renderer.EndRender();
        canvas.EndFrame(true);
        benchmark::DoNotOptimize(canvas.GetImage().constBits());
    };
    // The first frame renders the pass pictures; the loop times the frames after it.
    const auto start = std::chrono::steady_clock::now();
    frame();
    state.counters["first_frame_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state) frame();
    state.counters["pins"] = static_cast<double>(table.GetEntries().size());
    state.counters["pass_renders"] = static_cast<double>(table.GetPassRenderCount());
}

void GridBenchShapes(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"elements", "frames", "thumbnails", "scrolled", "skinned"});
    for (const int skinned : {0, 1})
        bench->Args({30, 500, 0, 0, skinned})->Args({30, 500, 1, 0, skinned})->Args({100, 10000, 0, 1, skinned});
    bench->UseManualTime()->Unit(benchmark::kMillisecond);
}

void GridBenchPlainShapes(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"elements", "frames", "thumbnails", "scrolled"});
    bench->Args({30, 500, 0, 0})->Args({30, 500, 1, 0})->Args({100, 10000, 0, 1});
    bench->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_GridWarmRepaint)->Apply(GridBenchShapes);
BENCHMARK(BM_PlainTableRepaint)->Apply(GridBenchPlainShapes);
BENCHMARK(BM_GridColdFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GridColdPaint200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridWarmPaint200)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailCacheMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DrawingViewFramePins)
    ->ArgNames({"pins", "cached", "over", "panning"})
    ->ArgsProduct({{0, 10, 50}, {0, 1}, {0}, {0}})
    ->Args({10, 0, 1, 0})
    ->Args({10, 1, 1, 0})
    ->Args({10, 0, 0, 1})
    ->Args({10, 1, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
