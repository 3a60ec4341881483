#pragma once
// A shown exposure sheet over a scene of empty drawing elements, for the dope sheet benchmarks
// that time what the sheet does while it is on screen.
#include "bench/dopesheet/DopeSheetBenchSupport.h"

#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

// The sheet of elements × frames, each element holding a new drawing every run frames, in a
// 1600 x 700 window; the scene is the current cell's and the project the current one.
class DopeSheetBenchSheet {
public:
    DopeSheetBenchSheet(int elements, int frames, int run) {
        DopeSheetBenchApplication();
        DopeSheetBenchSetUp();
        m_project.CreateDefaultPalette();
        m_scene = m_project.CreateBaseScene(u"Bench");
        SetCurrentAnimationSet(&m_project);
        AS_CompositionOrder& order = *m_scene->GetCompositionOrder();
        for (int i = 0; i < order.GetCount(); ++i) order.SetShownAt(i, false);
        for (int e = 0; e < elements; ++e) {
            auto level = AS_VectorGraphicLevelObj::Create(u"E" + DopeSheetBenchNumber(e), m_scene->NewLevelId());
            for (int start = 0, n = 0; start < frames; start += run, ++n) {
                AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(DopeSheetBenchNumber(n + 1));
                level->SetCells(cell->GetId(), start, std::min(run, frames - start));
            }
            (void)m_scene->AddLevel(std::move(level));
        }
        AS_CellIteratorObservable::GetGlobal().Reset(m_scene, m_scene->GetCompositionOrder());
        m_view = std::make_unique<CDopeSheetView>(nullptr);
        m_view->resize(1600, 700);
        m_view->show();
        DopeSheetBenchWaitExposed(*m_view);
    }
    ~DopeSheetBenchSheet() {
        m_view.reset();
        AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
        SetCurrentAnimationSet(nullptr);
    }
    DopeSheetBenchSheet(const DopeSheetBenchSheet&) = delete;
    DopeSheetBenchSheet& operator=(const DopeSheetBenchSheet&) = delete;

    [[nodiscard]] DS_DopeSheetGrid& Grid() const { return *m_view->GetImpl().GetGrid(); }

private:
    CAnimationSetObj m_project;
    CDopeSheetObj* m_scene = nullptr;
    std::unique_ptr<CDopeSheetView> m_view;
};

// Reports the times of single steps in milliseconds: their 95th percentile, mean and maximum;
// nothing when there are none.
inline void DopeSheetBenchReportTimes(benchmark::State& state, std::vector<double> times) {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    double sum = 0.0;
    for (const double t : times) sum += t;
    const std::size_t p95 = std::min(times.size() - 1, (times.size() * 95 + 99) / 100 - 1);
    state.counters["p95_ms"] = times[p95];
    state.counters["mean_ms"] = sum / static_cast<double>(times.size());
    state.counters["max_ms"] = times.back();
}
