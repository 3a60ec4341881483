// What a drop target spends when a drag of cells arrives: the drag enter and the first move
// over a widget with a drop receiver, for the payload of 20 drawing elements x 200 cells with
// a drawing in every cell. Beside it, in the same run, the archive's bare read of the same
// bytes (every field of the payload read with no checks, the content included), the peer
// whose time the receiver should stay within twice of.
#include "tests/scene/SquareDrawing.h"

#include "render/views/DD_DropReceiver.h"
#include "render/views/DD_QtDropReceiver.h"

#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DragPayload.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/GR_RegisterDrawingTypes.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDragMoveEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kElements = 20;
constexpr int kFrames = 200;

// The payload of a drag of every cell of a scene of kElements elements of kFrames drawings.
QByteArray CellDragPayload() {
    CAnimationSetObj project;
    project.CreateDefaultPalette();
    CDopeSheetObj* scene = project.CreateBaseScene(u"Bench");
    SetCurrentAnimationSet(&project);
    const UT_UniqueId color = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(200, 30, 30, 255));
    for (int e = 0; e < kElements; ++e) {
        const std::string name = "E" + std::to_string(e);
        auto level = AS_VectorGraphicLevelObj::Create(UT_String(name.begin(), name.end()), scene->NewLevelId());
        for (int f = 0; f < kFrames; ++f) {
            const std::string drawing = std::to_string(f + 1);
            AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(UT_String(drawing.begin(), drawing.end()));
            cell->SetDrawing(MakeSquareDrawing(color, 100.0 + f));
            level->SetCells(cell->GetId(), f, 1);
        }
        (void)scene->AddLevel(std::move(level));
    }
    AS_CompositionOrder* order = scene->GetCompositionOrder();
    std::vector<AS_ViewPosition> columns;
    for (int c = 0; c < order->GetViewCount(AS_CellIterator::kDopeSheetViewKind); ++c)
        if (order->GetViewLevel(AS_ViewPosition{AS_CellIterator::kDopeSheetViewKind, c})->GetKind() ==
            AS_DopeSheetLevelObj::kVectorDrawing)
            columns.push_back(AS_ViewPosition{AS_CellIterator::kDopeSheetViewKind, c});
    const DD_CellItrDragAdapter drag(scene, order, columns, 0, kFrames - 1, DS_CellCopyOptions());
    DS_PasteOptions options;
    options.selectionFlags = {true, true, true};
    QByteArray bytes = DD_MakeDragPayload(drag, options, DD_DragGeometry{}, UT_UniqueId::New());
    SetCurrentAnimationSet(nullptr);
    return bytes;
}

const QByteArray& Payload() {
    static const QByteArray bytes = CellDragPayload();
    return bytes;
}

// A target that takes every kind of drag and answers with copy and move.
class BenchTarget : public QWidget, public DD_DropReceiver {
public:
    BenchTarget() {
        for (const DD_DragObjectType& kind : kDD_DragObjectTypes) AddAcceptedKind(kind);
        AttachComponent(DD_QtComponent(this));
        resize(400, 300);
    }
};

void BM_DragEnter(benchmark::State& state) {
    BenchTarget target;
    QMimeData data;
    data.setData(DD_GetDragMimeType(), Payload());
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    for (auto _ : state) {
        QDragEnterEvent enter(QPoint(10, 10), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &enter);
        QDragMoveEvent move(QPoint(11, 10), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &move);
        if (!move.isAccepted()) state.SkipWithError("the drag was refused");
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&target, &leave);
    }
    state.counters["bytes"] = static_cast<double>(Payload().size());
}

// The peer: every field of the same bytes through the archive alone.
void BM_ArchiveBareRead(benchmark::State& state) {
    const QByteArray& bytes = Payload();
    for (auto _ : state) {
        DB_MemFile file;
        file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        file.Rewind();
        DB_Archive archive(&file, true);
        DS_PasteOptions options;
        options.Read(archive);
        archive.SetVersion(static_cast<std::int32_t>(archive.ReadUInt32()));
        std::unique_ptr<CPersistentObjBase> data;
        if (archive.ReadBool()) data = archive.ReadNewObject();
        for (int i = 0; i < 6; ++i) benchmark::DoNotOptimize(archive.ReadDouble());
        benchmark::DoNotOptimize(archive.ReadUniqueId());
        std::unique_ptr<CPersistentObjBase> descriptor = archive.ReadNewObject();
        std::unique_ptr<CPersistentObjBase> content = archive.ReadNewObject();
        benchmark::DoNotOptimize(content.get());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    GR_RegisterDrawingTypes();
    DD_RegisterDragTypes();
    (void)Payload();
    benchmark::RegisterBenchmark("BM_DragEnter", BM_DragEnter)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ArchiveBareRead", BM_ArchiveBareRead)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
