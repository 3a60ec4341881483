// Arbitrary bytes as drag payloads over the exposure grid and the light-table strip of a small
// project (two drawing elements and a media-link element), on the offscreen platform. The
// first byte picks the payload's form (the program's drag payload as a toolkit drag carries
// it, read by the receivers' own reader, or a file list of
// one name a line), the second the modifier keys and whether the grid's own cell drag runs,
// the next two the pointer; the rest is the payload. Each receiver gets DragEnter, DragMove
// and Drop. A crash, a leak, undefined behaviour, a drop taken although the options offered
// nothing, or a changed project (drops only report; they never edit) is a finding.
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_SLTListBox.h"
#include "dopesheet/DS_ThumbnailCache.h"

#include "commands/DD_DragObject.h"
#include "commands/DD_DragPayload.h"
#include "render/views/DD_DropReceiver.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_Command.h"
#include "platform/UT_Config.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include "tests/support/TestConfig.h"

#include <QtCore/QMimeData>
#include <QtWidgets/QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kHeaderSize = 4;

// What a payload decodes to: the kind tags of its levels and of its files.
class PayloadSource : public DD_DropSource {
public:
    PayloadSource(std::uint8_t form, const std::uint8_t* data, std::size_t size) {
        if (form % 2 == 0) {
            ReadDragObject(data, size);
        } else {
            ReadFileList(data, size);
        }
    }
    Kind GetKind() const override {
        if (!m_levels.empty()) return Kind::Levels;
        return m_files.empty() ? Kind::None : Kind::ExternalFiles;
    }
    std::string GetLevelKindTags() const override { return m_levels; }
    std::string GetFileKindTags() const override { return m_files; }
    std::unique_ptr<UT_Command> BuildCommand(CDopeSheetObj*, const DS_PasteOptions&) override { return nullptr; }

private:
    // Through the receivers' own reader of a toolkit drag's data.
    void ReadDragObject(const std::uint8_t* data, std::size_t size) {
        QMimeData mime;
        mime.setData(DD_GetDragMimeType(),
                     QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        if (const std::unique_ptr<DD_StreamDropSource> read = DD_StreamDropSource::FromMimeData(&mime))
            m_levels = read->GetLevelKindTags();
    }
    void ReadFileList(const std::uint8_t* data, std::size_t size) {
        const std::string text(reinterpret_cast<const char*>(data), size);
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const std::string name = text.substr(start, end - start);
            start = end + 1;
            if (name.empty()) continue;
            const std::string extension = name.substr(name.find_last_of('.') + 1);
            if (extension == "png" || extension == "jpg") m_files += "BMP";
            else if (extension == "wav" || extension == "mp3") m_files += "SND";
            else if (extension == "mov" || extension == "mp4") m_files += "MML";
            else m_files += "UNK";
        }
    }

    std::string m_levels;
    std::string m_files;
};

std::vector<std::uint8_t> StateOf(CAnimationSetObj& project) {
    DB_MemFile file;
    DB_Archive archive(&file, true);
    project.Store(archive);
    return {file.GetData(), file.GetData() + file.GetSize()};
}

class DropCounter : public DS_StrivelGridObserverInterface {
public:
    void Update(const DS_StrivelGridUpdateData& data) override { drops += data.kind == DS_GridEventKind::Drop ? 1 : 0; }
    int drops = 0;
};

struct World {
    World() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        UT_Config::SetInstance(new TestProductConfig());
        DB_RegisterPersistenceTypes();
        DD_RegisterDragTypes();
        project = std::make_unique<CAnimationSetObj>();
        project->CreateDefaultPalette();
        scene = project->CreateBaseScene(u"Scene 1");
        SetCurrentAnimationSet(project.get());
        for (const char16_t* name : {u"A", u"B"}) {
            auto level = AS_VectorGraphicLevelObj::Create(name, scene->NewLevelId());
            for (std::int32_t f = 0; f < 4; ++f) level->SetCell(level->CreateDrawingAuto(), f);
            (void)scene->AddLevel(std::move(level));
        }
        (void)scene->AddLevel(AS_MediaLinkLevelObj::CreateWithNewContent(u"Clip", scene->NewLevelId()));
        const std::int32_t elements = scene->GetCompositionOrder()->GetViewCount(3);
        grid = std::make_unique<DS_DopeSheetGrid>(8, elements, &cache, nullptr, QStringLiteral("grid"));
        grid->SetScene(scene);
        grid->resize(800, 300);
        grid->AddObserver(&counter);
        strip = std::make_unique<DS_SLTListBox>(nullptr);
        strip->SetGrid(grid.get());
        strip->SetControl(&control);
        reference = StateOf(*project);
    }

    int argc = 1;
    char name[16] = "drop_fuzz";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    std::unique_ptr<CAnimationSetObj> project;
    CDopeSheetObj* scene = nullptr;
    DS_ThumbnailCache cache;
    DS_StaticLightTableControl control;
    DropCounter counter;
    std::unique_ptr<DS_DopeSheetGrid> grid;
    std::unique_ptr<DS_SLTListBox> strip;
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
    PayloadSource source(data[0], data + kHeaderSize, size - kHeaderSize);
    DD_DragMessage message;
    message.alt = (data[1] & 1) != 0;
    message.control = (data[1] & 2) != 0;
    const bool own = (data[1] & 4) != 0;
    message.x = data[2] * 4;
    message.y = data[3];
    w.grid->SetCurrentCell(0, 0);
    w.grid->SetOwnDrag(own);

    const int dropsBefore = w.counter.drops;
    DS_PasteOptions options = w.grid->DragEnter(message, source);
    message.x += 7;
    options = w.grid->DragMove(message, source);
    if (options.selectionFlags[0]) std::abort();  // the grid never offers a copy
    const bool taken = w.grid->Drop(options, source);
    if (taken && !options.IsTargetSet()) std::abort();
    if (w.counter.drops != dropsBefore + (taken ? 1 : 0)) std::abort();

    const int pinned = w.strip->count();
    const DS_PasteOptions stripOptions = w.strip->DragEnter(message, source);
    const bool stripTaken = w.strip->Drop(stripOptions, source);
    if (!own && (stripTaken || w.strip->count() != pinned || stripOptions.IsTargetSet())) std::abort();
    w.strip->OnRemoveAll();
    w.grid->SetOwnDrag(false);

    if (StateOf(*w.project) != w.reference) std::abort();
    return 0;
}
