// Arbitrary bytes as drags over the timeline's layer list on a small project (a peg with a
// drawing element under it, a second drawing element and a sound element), on the offscreen
// platform. The first byte picks the payload's form: the cell-data stream a drag or the
// clipboard carries (even), or a list of files from outside, one "file:" URI a line (odd).
// The second byte gives the modifier keys and the onto and after flags, the third the target
// row, the fourth the frame; the rest is the payload. The layer list is asked CanDrop and
// DragMove, and drops on both areas when it accepts. A crash, a leak, undefined behaviour or
// a project changed by a refused drag is a finding; an accepted drop is undone afterwards.
#include "timeline/TL_DDDragObject.h"
#include "timeline/TL_StrivelLayerList.h"

#include "commands/DC_FileImporter.h"
#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObject.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/PL_KeyModifiers.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "tests/support/ExtensionFileImporter.h"
#include "tests/support/TestConfig.h"

#include <QtWidgets/QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kHeaderSize = 4;

std::vector<std::uint8_t> stateOf(CAnimationSetObj& project) {
    DB_MemFile file;
    DB_Archive archive(&file, true);
    project.Store(archive);
    return {file.GetData(), file.GetData() + file.GetSize()};
}

std::unique_ptr<TL_DDDragObject> dragOf(std::uint8_t form, const std::uint8_t* data, std::size_t size) {
    if (form % 2 == 0) {
        DB_MemFile file;
        file.Write(data, size);
        file.Rewind();
        DS_PasteOptions options;
        try {
            DB_Archive archive(&file, true);
            std::unique_ptr<DD_DragObject> read = DD_ReadCellData(archive, options, true);
            if (read == nullptr) return nullptr;
            return std::make_unique<TL_DDDragObject>(std::move(read), nullptr);
        } catch (const DB_Exception&) {
            return nullptr;
        }
    }
    std::vector<UT_String> lines;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const QString line = QString::fromUtf8(text.data() + start, static_cast<qsizetype>(end - start));
        lines.push_back(line.toStdU16String());
        start = end + 1;
    }
    auto files = std::make_unique<DD_DragExternalFileDescriptor>(lines);
    auto drag = std::make_unique<DD_DragObject>(std::unique_ptr<CPersistentObjBase>(), std::move(files),
                                                std::unique_ptr<CPersistentObjBase>());
    return std::make_unique<TL_DDDragObject>(std::move(drag), nullptr);
}

struct World {
    World() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        UT_Config::SetInstance(new TestProductConfig());
        DB_RegisterPersistenceTypes();
        DD_RegisterDragTypes();
        DC_InstallFileImporter(&importer);
        project = std::make_unique<CAnimationSetObj>();
        project->CreateDefaultPalette();
        scene = project->CreateBaseScene(u"Scene 1");
        SetCurrentAnimationSet(project.get());
        auto peg = CreatePegLevel(u"P", scene->NewLevelId(), 12);
        const std::int32_t pegId = peg->GetId();
        (void)scene->AddLevel(std::move(peg));
        std::vector<std::int32_t> drawings;
        for (const char16_t* name : {u"A", u"B"}) {
            auto level = AS_VectorGraphicLevelObj::Create(name, scene->NewLevelId());
            for (std::int32_t f = 0; f < 4; ++f) level->SetCell(level->CreateDrawingAuto(), f);
            drawings.push_back(level->GetId());
            (void)scene->AddLevel(std::move(level));
        }
        (void)scene->AddLevel(AS_SoundLevel::CreateWithNewContent(u"S", scene->NewLevelId()));
        AS_CompositionOrder& order = *scene->GetCompositionOrder();
        (void)order.Reparent(order.FindLevelIndex(drawings.front()), order.FindLevelIndex(pegId));
        cell.SetScene(scene, &order);
        list.Attach(project.get(), &cell, false);
        reference = stateOf(*project);
    }
    ~World() { list.Attach(nullptr, nullptr, false); }

    int argc = 1;
    char name[16] = "layerdrops";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    test_support::ExtensionFileImporter importer;
    std::unique_ptr<CAnimationSetObj> project;
    CDopeSheetObj* scene = nullptr;
    AS_CellIteratorObservable cell;
    TL_StrivelLayerList list;
    std::vector<std::uint8_t> reference;
};

World& world() {
    static World made;
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)world();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderSize) return 0;
    World& w = world();
    std::unique_ptr<TL_DDDragObject> drag = dragOf(data[0], data + kHeaderSize, size - kHeaderSize);
    if (drag == nullptr) return 0;
    std::uint32_t bits = 0;
    if ((data[1] & 1) != 0) bits |= PL_KeyModifiers::kShift;
    if ((data[1] & 2) != 0) bits |= PL_KeyModifiers::kControl;
    if ((data[1] & 4) != 0) bits |= PL_KeyModifiers::kAlt;
    const PL_KeyModifiers modifiers = PL_KeyModifiers::FromBits(bits);
    const bool onto = (data[1] & 8) != 0;
    const bool after = (data[1] & 16) != 0;
    const std::int32_t target = static_cast<std::int32_t>(data[2] % 6) - 1;
    const std::int32_t frame = data[3] % 32;
    w.list.InvalidateRows(true);
    w.list.Rebuild(false);

    DS_PasteOptions layers;
    const bool dropOnLayers = w.list.CanDrop(drag.get(), layers, target, modifiers, onto, after);
    DS_PasteOptions tracks;
    const bool dropOnTracks = w.list.DragMove(drag.get(), tracks, target, modifiers, frame, false);
    w.list.ResetRows();
    if (!dropOnTracks && tracks.IsTargetSet()) std::abort();
    if (stateOf(*w.project) != w.reference) std::abort();

    if (dropOnLayers) (void)w.list.DropOnLayers(drag.get(), layers, target, modifiers, onto, after);
    if (dropOnTracks) (void)w.list.DropOnTracks(drag.get(), tracks, target, modifiers, frame, frame, false);
    UT_CommandHistory& history = *w.project->GetCommandHistory();
    // One user action, one undo step at most.
    if (history.GetUndoCount() > (dropOnLayers ? 1U : 0U) + (dropOnTracks ? 1U : 0U)) std::abort();
    while (history.Undo()) {}
    history.Clear();
    if (!dropOnLayers && !dropOnTracks && stateOf(*w.project) != w.reference) std::abort();
    w.reference = stateOf(*w.project);
    return 0;
}
