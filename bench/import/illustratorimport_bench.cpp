// A whole Illustrator file of 20,000 closed, filled four-point paths imported into a cell of a
// vector element: header checks, the body read from the file, the drawing built and placed,
// each import undone again outside the timing. Beside it, Ghostscript rendering the same paths,
// written as PostScript, to its null device. Goal: under 2 s and under the Ghostscript time.
// BM_IllustratorImportInTurn runs both in every iteration, in turn: its counter import/gs is the
// ratio of their total times, the figure to go by on a busy machine, beside the goal (below 1).
// Without Ghostscript on the path the peer is skipped.
#include "import/illustrator/IM_IllustratorAi.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_MessageHandlerScope.h"

#include "tests/support/ScratchProject.h"

#include "bench/import/GhostscriptNullDevice.h"
#include "bench/support/TimeInTurn.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace illustrator_import_bench {

constexpr int kPaths = 20000;

// Path i: a small square on a grid of the page, its own grey.
void AppendSquare(std::string& text, int i, bool postScript) {
    const int x = 20 + (i % 100) * 5;
    const int y = 20 + (i / 100) % 150 * 5;
    const std::string grey = std::to_string((i % 10) / 10.0).substr(0, 3);
    if (postScript) {
        text += grey + " setgray " + std::to_string(x) + " " + std::to_string(y) +
                " moveto 4 0 rlineto 0 4 rlineto -4 0 rlineto closepath fill\n";
        return;
    }
    text += grey + " g\n" + std::to_string(x) + " " + std::to_string(y) + " m\n" + std::to_string(x + 4) + " " +
            std::to_string(y) + " l\n" + std::to_string(x + 4) + " " + std::to_string(y + 4) + " l\n" +
            std::to_string(x) + " " + std::to_string(y + 4) + " l\nf\n";
}

std::string IllustratorFile(int paths) {
    std::string text = "%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 8.0\n%%BoundingBox: 0 0 612 792\n"
                       "%%EndSetup\n%AI5_BeginLayer\n0 1 0 1 0 0 0 79 128 255 Lb\n(Layer 1) Ln\n";
    for (int i = 0; i < paths; ++i) AppendSquare(text, i, false);
    text += "LB\n%AI5_EndLayer--\n%%PageTrailer\n%%EOF\n";
    return text;
}

std::string PostScript(int paths) {
    std::string text = "%!PS\n";
    for (int i = 0; i < paths; ++i) AppendSquare(text, i, true);
    text += "showpage\n";
    return text;
}

// Every message is taken and answered "no".
class SilentMessages : public UT_MessageHandler {
public:
    int ShowMessage(UT_MessageKind, const UT_String&, const UT_String&, const UT_String&, const UT_String&,
                    const UT_String&) override {
        return 0;
    }
};

// The scene, the file and the cell of the import, made once for a benchmark.
class ImportSetUp {
public:
    explicit ImportSetUp(int paths) {
        std::ofstream(m_file, std::ios::binary) << IllustratorFile(paths);
        CDopeSheetObj& scene = *m_project->GetScene(1);
        const std::int32_t level = scene.NewLevelId();
        (void)scene.AddLevel(AS_VectorGraphicLevelObj::Create(u"art", level));
        m_cell = AS_CellIterator(&scene, scene.GetCompositionOrder());
        const AS_ViewPosition column =
            scene.GetCompositionOrder()->GetViewPosition(AS_CellIterator::kGlobalViewKind, level);
        m_cell.SetCurrentCell(0, column.kind, column.index);
        m_cell.SelectCurrentCell();
    }

    // One import of the file into the cell: true when it was imported.
    [[nodiscard]] bool Import() {
        const std::vector<PL_FileSpec> files{PL_FileSpec(UT_String(QString::fromStdString(m_file).toStdU16String()))};
        IM_IllustratorAi reader(m_cell, files, m_project.get());
        return reader.Import(true, nullptr) == 1;
    }
    [[nodiscard]] bool Undo() { return m_project->GetCommandHistory()->Undo(); }

private:
    QTemporaryDir m_folder;
    std::string m_file = m_folder.filePath(QStringLiteral("paths.ai")).toStdString();
    std::unique_ptr<CAnimationSetObj> m_project = test_support::MakeScratchProject();
    AS_CellIterator m_cell;
    SilentMessages m_messages;
    UT_MessageHandlerScope m_scope{&m_messages};
};

void BM_IllustratorImport(benchmark::State& state) {
    ImportSetUp setUp(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const bool imported = setUp.Import();
        state.PauseTiming();
        if (!imported || !setUp.Undo()) state.SkipWithError("the file was not imported");
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_IllustratorImport)->Arg(kPaths)->Unit(benchmark::kMillisecond);

void BM_GhostscriptNullDeviceFile(benchmark::State& state) {
    RunGhostscriptNullDevice(state, PostScript(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_GhostscriptNullDeviceFile)->Arg(kPaths)->Unit(benchmark::kMillisecond);

// Goal of the import beside Ghostscript: its time over Ghostscript's below this.
constexpr double kGoalRatio = 1.0;

void BM_IllustratorImportInTurn(benchmark::State& state) {
    const int paths = static_cast<int>(state.range(0));
    ImportSetUp setUp(paths);
    QTemporaryDir folder;
    const std::string postScript = folder.filePath(QStringLiteral("paths.ps")).toStdString();
    const std::string command = GhostscriptNullDeviceCommand(postScript);
    if (command.empty()) {
        state.SkipWithError("Ghostscript (gs) is not installed");
        return;
    }
    std::ofstream(postScript) << PostScript(paths);
    bool failed = false;
    TimeInTurnResetting(
        state, "import/gs", [&] { failed |= !setUp.Import(); }, [&] { failed |= !setUp.Undo(); },
        [&] { failed |= std::system(command.c_str()) != 0; });
    if (failed) state.SkipWithError("the file was not imported, or Ghostscript failed");
    state.counters["goal_below"] = kGoalRatio;
    state.counters["within_goal"] = state.counters["import/gs"] < kGoalRatio ? 1.0 : 0.0;
}
BENCHMARK(BM_IllustratorImportInTurn)->Arg(kPaths)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace illustrator_import_bench
