// Merging a library template of 2,000 strokes into the drawing at a cell, against the plain
// cell paste of the same drawing at the same cell (the scene views' paste: the drawing's cell
// as cell data, pasted over the cell with the drawing as a new one). The template is a node
// whose content is the drag of that drawing, made again for each merge as a library node's
// decoding would. Each iteration's change is undone outside the timing, so every iteration
// starts from the same project. Goal: the merge under 200 ms.
#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DrawingDragAdapter.h"
#include "commands/DD_TemplateMerge.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/TB_Node.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "platform/UT_Command.h"
#include "platform/UT_Config.h"

#include "tests/support/TestConfig.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace template_merge_bench {

constexpr std::int32_t kStrokes = 2000;
constexpr std::int32_t kElementView = 1;

// A drawing of one layer of short line strokes on a grid.
std::unique_ptr<GR_VectorDrawingObj> MakeStrokes(std::int32_t count) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto layer = std::make_unique<GR_Layer>(drawing.get(), static_cast<std::int16_t>(0));
    for (std::int32_t i = 0; i < count; ++i) {
        const GR_Point2d from{static_cast<double>(i % 50) * 20.0, static_cast<double>(i / 50) * 20.0};
        GR_ColoredBezierPath2d path;
        path.AppendLine(from, from + GR_Point2d{12.0, 7.0});
        (void)layer->CreateStroke(path);
    }
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    (void)drawing->InsertLayerNode(UT_NodePath{0, 0}, node);
    return drawing;
}

// The element "Art": drawing "big" (the template's artwork, exposed at frame 0) and drawing
// "base" (a few strokes) exposed at frames 1 and 2, into which the template merges.
struct MergeProject {
    MergeProject() {
        static const bool once =
            (UT_Config::SetInstance(new TestProductConfig()), DB_RegisterPersistenceTypes(), DD_RegisterDragTypes(), true);
        (void)once;
        project = std::make_unique<CAnimationSetObj>();
        project->CreateDefaultPalette();
        project->CreateBaseScene(u"Scene 1");
        SetCurrentAnimationSet(project.get());
        project->SelectScene(1);
        scene = project->GetScene(1);
        auto art = AS_VectorGraphicLevelObj::Create(u"Art", scene->NewLevelId());
        big = art->NewDrawingNamed(u"big");
        big->SetDrawing(MakeStrokes(kStrokes));
        art->SetCells(big->GetId(), 0, 1);
        AS_DopeSheetDrawingObj* base = art->NewDrawingNamed(u"base");
        base->SetDrawing(MakeStrokes(10));
        art->SetCells(base->GetId(), 1, 2);
        level = art.get();
        (void)scene->AddLevel(std::move(art));
        column = scene->GetCompositionOrder()->GetViewPosition(kElementView, level->GetId()).index;
    }
    ~MergeProject() { SetCurrentAnimationSet(nullptr); }

    [[nodiscard]] AS_CellIterator Cell(std::int32_t frame) const {
        const AS_CellRef at(frame, kElementView, column);
        return AS_CellIterator(scene, scene->GetCompositionOrder(), at, at);
    }

    std::unique_ptr<CAnimationSetObj> project;
    CDopeSheetObj* scene = nullptr;
    AS_VectorGraphicLevelObj* level = nullptr;
    AS_DopeSheetDrawingObj* big = nullptr;
    std::int32_t column = -1;
};

// A template whose content is the drag of one drawing.
class DrawingTemplate : public TB_Node {
public:
    explicit DrawingTemplate(const MergeProject& p)
        : TB_Node(UT_UniqueId::New(), u"Big.tpl", u"Global/Bench/Big.tpl", true), m_project(p) {}
    bool GetDragContents(std::unique_ptr<CPersistentObjBase>& levels,
                         std::unique_ptr<CPersistentObjBase>& levelDescriptors,
                         std::unique_ptr<CPersistentObjBase>& fileList) override {
        DD_DrawingDragAdapter drag(*m_project.scene, *m_project.level, *m_project.big);
        levels = drag.TakeLevelList();
        levelDescriptors = drag.TakeDescriptorList();
        fileList = drag.TakeDataList();
        return levels != nullptr && levelDescriptors != nullptr;
    }

private:
    const MergeProject& m_project;
};

bool TakeBack(benchmark::State& state, UT_Command* undo, const char* refused) {
    if (undo == nullptr) {
        state.SkipWithError(refused);
        return false;
    }
    state.PauseTiming();
    (void)undo->Execute();
    state.ResumeTiming();
    return true;
}

void BM_TemplateMerge(benchmark::State& state) {
    MergeProject p;
    DrawingTemplate node(p);
    DC_TemplateMergeOffsets::Clear();
    for (auto _ : state) {
        DC_ImportAndMergeTemplateCommand merge(&node, p.project.get(), p.scene->GetNumber(), p.Cell(1), false,
                                               nullptr);
        std::unique_ptr<UT_Command> undo = merge.Execute();
        if (!TakeBack(state, undo.get(), "the merge was refused")) break;
    }
    state.SetItemsProcessed(state.iterations() * kStrokes);
}
BENCHMARK(BM_TemplateMerge)->Unit(benchmark::kMillisecond);

void BM_PlainCellPasteOfTheDrawing(benchmark::State& state) {
    MergeProject p;
    DS_PasteOptions options(DS_PasteOptions::kOverwrite);
    options.selectionFlags[0] = true;
    options.drawingMode = 0;
    const std::unique_ptr<DB_MemFile> file = DD_CopyRangeToStream(
        p.scene, p.scene->GetCompositionOrder(), {AS_ViewPosition{kElementView, p.column}}, 0, 0, DS_CellCopyOptions(),
        options);
    const AS_CellIterator cell = p.Cell(1);
    for (auto _ : state) {
        file->Rewind();
        DB_Archive archive(file.get(), true);
        std::int32_t columns = 0;
        std::int32_t frames = 0;
        std::unique_ptr<UT_Command> undo = DD_PasteCellData(p.project.get(), cell, archive, options, true, true,
                                                            p.scene->GetNumber(), columns, frames);
        if (!TakeBack(state, undo.get(), "the paste was refused")) break;
    }
    state.SetItemsProcessed(state.iterations() * kStrokes);
}
BENCHMARK(BM_PlainCellPasteOfTheDrawing)->Unit(benchmark::kMillisecond);

}  // namespace template_merge_bench
