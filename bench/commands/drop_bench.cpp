// Dropping 20 columns of 200 cells onto 20 existing drawing columns of another scene, against
// the cell commands' own paste of the same cells: the clipboard's paste of their cell-data
// stream at the same cell, which brings the drawings' content as the drop does, and the paste
// back of the cell commands' undo data (the same stream with drawings named only, through the
// same paste), a lower bound. Every side pastes over the cells there and must add drawings to
// the target; each iteration's paste is undone outside the timing, so every iteration starts
// from the same project. Goal: the drop under 300 ms and at most twice the paste.
#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_CellSnapshot.h"
#include "commands/DD_DragObject.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "color/CM_PaletteList.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "platform/UT_Command.h"
#include "platform/UT_Config.h"
#include "platform/UT_StringUtils.h"

#include "tests/support/TestConfig.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kColumns = 20;
constexpr std::int32_t kFrames = 200;
constexpr std::int32_t kRun = 10;  // frames per drawing
constexpr std::int32_t kAllEntries = 1;

// Two scenes of 20 drawing levels, each exposing 20 drawings for 10 frames; the drop goes
// from the first scene's levels onto the second's.
struct DropProject {
    DropProject() {
        static const bool once = (UT_Config::SetInstance(new TestProductConfig()), DB_RegisterPersistenceTypes(),
                                  DD_RegisterDragTypes(), true);
        (void)once;
        project = std::make_unique<CAnimationSetObj>();
        project->CreateDefaultPalette();
        project->CreateBaseScene(u"Scene 1");
        SetCurrentAnimationSet(project.get());
        project->SelectScene(1);
        for (CDopeSheetObj* scene : {project->GetScene(1), MakeScene(u"Scene 2")}) {
            std::vector<AS_ViewPosition> columns;
            for (std::int32_t c = 0; c < kColumns; ++c) {
                auto level = AS_VectorGraphicLevelObj::Create(u"Level " + UT_WStringFromCString(std::to_string(c)),
                                                              scene->NewLevelId());
                for (std::int32_t d = 0; d < kFrames / kRun; ++d)
                    level->SetCells(level->CreateDrawingAuto(), d * kRun, kRun);
                const std::int32_t id = level->GetId();
                (void)scene->AddLevel(std::move(level));
                columns.push_back(scene->GetCompositionOrder()->GetViewPosition(kAllEntries, id));
            }
            (scene->GetNumber() == 1 ? source : target) = columns;
        }
    }
    ~DropProject() { SetCurrentAnimationSet(nullptr); }

    CDopeSheetObj* MakeScene(const UT_String& name) {
        auto scene = std::make_unique<CDopeSheetObj>();
        const std::int32_t number = project->NewSceneNumber();
        scene->Init(number, name, project->GetPaletteList());
        project->GetPaletteList()->OnSceneAdded(number);
        scene->CreateDefaultContent(project->GetCameraWidth(), project->GetCameraHeight());
        CDopeSheetObj* added = scene.get();
        project->AddScene(std::move(scene), -1);
        return added;
    }
    [[nodiscard]] CDopeSheetObj& Scene(std::int32_t number) const { return *project->GetScene(number); }

    std::unique_ptr<CAnimationSetObj> project;
    std::vector<AS_ViewPosition> source;
    std::vector<AS_ViewPosition> target;
};

// The drawings of the target levels: every side's paste adds the dragged drawings as new ones
// (they come from another scene), so a paste that adds none pasted nothing.
[[nodiscard]] std::size_t TargetDrawings(const DropProject& p) {
    std::size_t count = 0;
    CDopeSheetObj& scene = p.Scene(2);
    for (const AS_ViewPosition& column : p.target)
        if (const auto* level = dynamic_cast<const AS_DrawingLevelObj*>(scene.GetCompositionOrder()->GetViewLevel(column)))
            count += static_cast<std::size_t>(std::distance(level->DrawingsBegin(), level->DrawingsEnd()));
    return count;
}

// Counts what one timed paste added, then undoes it outside the timing so every iteration pastes
// onto the same cells. False (with the benchmark skipped) when the paste was refused or added nothing.
bool TakeBack(benchmark::State& state, const DropProject& p, std::size_t drawingsBefore, UT_Command* undo,
              const char* refused) {
    if (undo == nullptr) {
        state.SkipWithError(refused);
        return false;
    }
    state.PauseTiming();
    const std::size_t added = TargetDrawings(p) - drawingsBefore;
    state.counters["drawings_added"] = static_cast<double>(added);
    (void)undo->Execute();
    state.ResumeTiming();
    if (added == 0) {
        state.SkipWithError("nothing was pasted");
        return false;
    }
    return true;
}

DS_PasteOptions Over() {
    DS_PasteOptions options(DS_PasteOptions::kOverwrite);
    options.selectionFlags[0] = true;
    return options;
}

void BM_DropCells(benchmark::State& state) {
    DropProject p;
    DD_CellItrDragAdapter drag(&p.Scene(1), p.Scene(1).GetCompositionOrder(), p.source, 0, kFrames - 1,
                               DS_CellCopyOptions());
    CDopeSheetObj& scene = p.Scene(2);
    const std::size_t drawingsBefore = TargetDrawings(p);
    for (auto _ : state) {
        std::unique_ptr<UT_Command> undo = drag.CreateDropCommand(p.project.get(), &scene, scene.GetCompositionOrder(),
                                                                  Over(), false, kAllEntries, p.target.front().index,
                                                                  0, false);
        if (!TakeBack(state, p, drawingsBefore, undo.get(), "the drop was refused")) break;
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kFrames);
}
BENCHMARK(BM_DropCells)->Unit(benchmark::kMillisecond);

void BM_ClipboardPasteCells(benchmark::State& state) {
    DropProject p;
    CDopeSheetObj& scene = p.Scene(2);
    const std::unique_ptr<DB_MemFile> file = DD_CopyRangeToStream(
        &p.Scene(1), p.Scene(1).GetCompositionOrder(), p.source, 0, kFrames - 1, DS_CellCopyOptions(), Over());
    const AS_CellRef at(0, kAllEntries, p.target.front().index);
    const AS_CellIterator cell(&scene, scene.GetCompositionOrder(), at, at);
    const std::size_t drawingsBefore = TargetDrawings(p);
    for (auto _ : state) {
        file->Rewind();
        DB_Archive archive(file.get(), true);
        std::int32_t columns = 0;
        std::int32_t frames = 0;
        std::unique_ptr<UT_Command> undo =
            DD_PasteCellData(p.project.get(), cell, archive, Over(), true, true, scene.GetNumber(), columns, frames);
        if (!TakeBack(state, p, drawingsBefore, undo.get(), "the paste was refused")) break;
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kFrames);
}
BENCHMARK(BM_ClipboardPasteCells)->Unit(benchmark::kMillisecond);

void BM_CellCommandsPaste(benchmark::State& state) {
    DropProject p;
    CDopeSheetObj& scene = p.Scene(2);
    const AS_CellIterator cells(&p.Scene(1), p.Scene(1).GetCompositionOrder(),
                                AS_CellRef(0, kAllEntries, p.source.front().index),
                                AS_CellRef(kFrames - 1, kAllEntries, p.source.back().index));
    const std::unique_ptr<DB_MemFile> file = DD_CopyCellsToMemFile(cells, DS_CellCopyOptions(), Over());
    const AS_CellIterator at(&scene, scene.GetCompositionOrder(), AS_CellRef(0, kAllEntries, p.target.front().index),
                             AS_CellRef(kFrames - 1, kAllEntries, p.target.back().index));
    const std::size_t drawingsBefore = TargetDrawings(p);
    for (auto _ : state) {
        file->Rewind();
        DB_Archive archive(file.get(), true);
        std::int32_t length = 0;
        std::unique_ptr<UT_Command> undo =
            DD_PasteDragDataAtCell(p.project.get(), at, archive, Over(), false, scene.GetNumber(), length);
        if (!TakeBack(state, p, drawingsBefore, undo.get(), "the paste was refused")) break;
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kFrames);
}
BENCHMARK(BM_CellCommandsPaste)->Unit(benchmark::kMillisecond);

}  // namespace
