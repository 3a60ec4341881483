// The library item list as the user waits for it: a catalogue of 500 templates shown in the
// large-icon mode. BM_LibraryList/first is the first display, which renders each template's
// thumbnail and writes it as a PNG beside the template; BM_LibraryList/again the next
// display, which reads the 500 PNGs back. Goal: the second display within 250 ms.
//
// The peer, BM_LibraryListPngReads, reads the same 500 PNGs with QImageReader alone: what the
// list adds to the reading (items, entries, icons) is the difference.
//
// The sanitizer build only compiles this program; it is timed in a Release build.

#include "library/TB_CatalogRootNode.h"
#include "library/TB_NodeFunctions.h"
#include "library/TB_PlumvaleTemplate.h"
#include "library/browser/TB_ItemMap.h"
#include "library/browser/TB_RightListCtrl.h"

#include "commands/DD_CellItrDragAdapter.h"
#include "commands/DD_DragObject.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_RegisterSceneTypes.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DB_ProjectSaveLoad.h"

#include "color/CM_PaletteList.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_FileTransaction.h"
#include "persistence/DB_FileWrappers.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "platform/UT_Config.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kTemplateCount = 500;

class BenchConfig : public UT_Config {
public:
    UT_String GetApplicationName() const override { return u"Bench"; }
    UT_String GetVersionText() const override { return u"1.0"; }
    UT_String GetRegistryKey() const override { return u"Software\\Bench\\Bench\\"; }
    UT_String GetDragMimeType() const override { return u"application/x-bench.dd"; }
    UT_String GetTempFolderName() const override { return u"PlumvaleLibraryBench"; }
    UT_String GetMessageBoxTitle() const override { return u"Bench"; }

protected:
    bool FillTables() override { return true; }
};

// A template of a scene with one vector element showing one drawing for two frames.
void addTemplate(TB_CatalogRootNode& root, const UT_String& name) {
    CM_PaletteList palettes;
    CDopeSheetObj scene;
    scene.Init(1, u"Bench", &palettes);
    auto level = AS_VectorGraphicLevelObj::Create(u"Oak", scene.NewLevelId());
    AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(u"1");
    (void)drawing->CreateDrawing();
    level->SetCells(drawing->GetId(), 0, 2);
    (void)scene.AddLevel(std::move(level));
    AS_CellIterator cells;
    cells.Reset(&scene, scene.GetCompositionOrder());
    (void)cells.SelectAll(true);
    const DD_CellItrDragAdapter drag(cells, DS_CellCopyOptions());
    root.AddChild(std::make_unique<TB_PlumvaleTemplate>(&root, name, drag));
}

// One application, project and catalogue folder of 500 templates for the whole run.
struct LibraryBench {
    LibraryBench() {
        static int argc = 1;
        static char name[] = "bench_library";
        static char* argv[] = {name, nullptr};
        if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr)
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
        UT_SetApplicationFolder(UT_WStringFromQString(QStringLiteral(PV_BENCH_RESOURCES)));
        UT_Config::SetInstance(new BenchConfig());
        DB_RegisterPersistenceTypes();
        AS_RegisterSceneTypes();
        DD_RegisterDragTypes();
        TB_RegisterLibraryTypes();
        SetCurrentAnimationSet(&project);
        root = std::make_unique<TB_CatalogRootNode>(u"Bench");
        root->SetFolder(PL_FileSpec(UT_WStringFromQString(folder.path())));
        root->SetDataFileName(u"Bench.kxc");
        for (int i = 0; i < kTemplateCount; ++i) addTemplate(*root, UT_WStringFromQString(QStringLiteral("T%1.kwy").arg(i, 3, 10, QLatin1Char('0'))));
        // As the user has it: a catalogue file with a data file per template.
        saved = SaveCatalog();
        rootHandle = map.Insert(TB_ItemRef(root.get()));
        list = std::make_unique<TB_RightListCtrl>(&map, nullptr, nullptr);
        list->SetProject(&project);
        list->setMode(UI_MultipleListView::LargeIconMode);
    }
    ~LibraryBench() {
        list.reset();
        root.reset();
        SetCurrentAnimationSet(nullptr);
    }

    bool SaveCatalog() {
        SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        try {
            DB_SaveCatalogFile(transaction->AddNewFile(root->GetDataFilePath()), *root);
        } catch (const DB_Exception&) {
            transaction->MarkFailed();
        }
        const bool committed = transaction->Commit();
        if (committed) root->ClearModified();
        return committed;
    }

    void RemovePngs() const {
        for (const QString& png : QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files))
            (void)QFile::remove(folder.filePath(png));
    }

    std::unique_ptr<QApplication> application;
    QTemporaryDir folder;
    CAnimationSetObj project;
    std::unique_ptr<TB_CatalogRootNode> root;
    TB_ItemMap map;
    std::unique_ptr<TB_RightListCtrl> list;
    std::uint32_t rootHandle = 0;
    bool saved = false;
};

LibraryBench& bench() {
    static LibraryBench instance;
    return instance;
}

void setTemplateCounter(benchmark::State& state) {
    state.counters["templates_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kTemplateCount, benchmark::Counter::kIsRate);
}

// again 0: the first display, which renders and writes the 500 thumbnails; again 1: the next
// display, which reads them.
void BM_LibraryList(benchmark::State& state) {
    LibraryBench& b = bench();
    const bool again = state.range(0) != 0;
    if (!b.saved) state.SkipWithError("the catalogue was not saved");
    if (again) b.list->ShowCatalog(b.rootHandle);
    for (auto _ : state) {
        if (!again) {
            state.PauseTiming();
            b.list->ClearItems();
            b.RemovePngs();
            state.ResumeTiming();
        }
        b.list->ShowCatalog(b.rootHandle);
        QApplication::processEvents();
    }
    if (b.list->count() != kTemplateCount) state.SkipWithError("the list does not show every template");
    if (QDir(b.folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files).size() != kTemplateCount)
        state.SkipWithError("the thumbnails were not written");
    setTemplateCounter(state);
}
BENCHMARK(BM_LibraryList)->ArgName("again")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The peer: the same 500 PNG files read with QImageReader.
void BM_LibraryListPngReads(benchmark::State& state) {
    LibraryBench& b = bench();
    b.list->ShowCatalog(b.rootHandle);
    const QStringList files = QDir(b.folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    for (auto _ : state) {
        for (const QString& file : files) {
            QImageReader reader(b.folder.filePath(file));
            QImage image = reader.read();
            benchmark::DoNotOptimize(image);
        }
    }
    if (files.size() != kTemplateCount) state.SkipWithError("the thumbnails were not written");
    setTemplateCounter(state);
}
BENCHMARK(BM_LibraryListPngReads)->Unit(benchmark::kMillisecond);

}  // namespace
