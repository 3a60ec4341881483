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

// GCC 12 takes the release of a colour reference, inlined here, for a delete of a non-heap
// object (the shared base sits at an offset in GR_Color): a false positive of optimised builds.
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"

#include "tests/scene/SquareDrawing.h"

#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_ThumbnailCache.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "color/CM_PaletteList.h"

#include "gui/styled/ZUL_Style.h"

#include "platform/UT_Config.h"

#include <QtCore/QAbstractTableModel>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 600;

// The edition's dope-sheet numbers: rows 58 high, thumbnails 90 x 52, one spare frame.
class GridBenchConfig : public UT_Config {
public:
    UT_String GetApplicationName() const override { return u"Bench"; }
    UT_String GetVersionText() const override { return u"1.0"; }
    UT_String GetRegistryKey() const override { return u"Software\\Bench\\"; }
    UT_String GetDragMimeType() const override { return u"application/x-bench.dd"; }
    UT_String GetTempFolderName() const override { return u"GridBenchTemp"; }
    UT_String GetMessageBoxTitle() const override { return u"Bench"; }

protected:
    bool FillTables() override {
        SetInt(1, 1);
        SetInt(16, 100);
        SetInt(17, 58);
        SetInt(18, 90);
        SetInt(19, 52);
        return true;
    }
};

QApplication& GridBenchApplication() {
    static int argc = 1;
    static char name[] = "bench_dopesheet";
    static char* argv[] = {name, nullptr};
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

// A project whose current scene shows `elements` vector elements over `frames` frames, each
// element a run of square drawings of `runLength` frames.
class GridBenchScene {
public:
    GridBenchScene(int elements, int frames, int runLength) {
        static const bool registered = (GR_RegisterDrawingTypes(), UT_Config::SetInstance(new GridBenchConfig()), true);
        static_cast<void>(registered);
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
            cell->SetDrawing(MakeSquareDrawing(color, 100.0 + 10.0 * (n % 20)));
            level->SetCells(cell->GetId(), start, std::min(runLength, frames - start));
        }
        (void)m_scene->AddLevel(std::move(level));
    }

    CAnimationSetObj m_project;
    CDopeSheetObj* m_scene = nullptr;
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
    GridBenchApplication();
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
    GridBenchApplication();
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

void BM_GridColdFirstPaint(benchmark::State& state) {
    GridBenchApplication();
    GridBenchScene scene(30, 500, 10);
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
