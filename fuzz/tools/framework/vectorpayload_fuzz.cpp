// Arbitrary bytes as the select tool's clipboard payload, pasted into a small drawing of two
// top-level nodes through the select tool, the way Edit > Paste does. The first byte picks
// the archive version (51, before texts were carried, or the current one); the rest is the
// payload. Whatever the bytes, the paste either pastes or refuses; a refusal (false or the
// archive's exception) leaves the drawing's bytes and the command history as they were. A
// crash, a leak, an abort or any other exception is a finding. Allocation stays within a
// small multiple of the payload: every count is checked against the bytes left.
#include "tools/framework/DT_SelectTool.h"
#include "tools/framework/DT_Selection.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"

#include "color/CM_PaletteList.h"
#include "color/CM_RegisterColorTypes.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"
#include "platform/UT_CommandHistory.h"

#include <QtGui/QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kOlderVersion = 51;

struct FuzzWorld {
    FuzzWorld() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "vectorpayload_fuzz";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
        DB_RegisterPersistenceTypes();
        CM_RegisterColorTypes();
        GR_RegisterDrawingTypes();
    }
    std::unique_ptr<QGuiApplication> app;
};

std::vector<std::uint8_t> bytesOf(GR_VectorDrawingObj& drawing) {
    DB_MemFile file;
    {
        DB_Archive archive(&file, true);
        drawing.Store(archive);
    }
    return {file.GetData(), file.GetData() + file.GetSize()};
}

void addLayer(GR_VectorDrawingObj& drawing, std::uint32_t position) {
    auto layer = std::make_unique<GR_Layer>(&drawing);
    GR_ColoredBezierPath2d path;
    path.AppendLine({0, 0}, {10, 10.0 + position});
    path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThickLine, UT_UniqueId(5), 2.0F));
    (void)layer->CreateStroke(path);
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    if (!drawing.InsertLayerNode(UT_NodePath{0, position}, node)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzWorld world;
    if (size == 0) return 0;
    GR_VectorDrawingObj drawing;
    addLayer(drawing, 0);
    addLayer(drawing, 1);
    UT_CommandHistory history;
    DT_Selection selection;
    DT_VectorToolContext context(nullptr, nullptr, &selection);
    context.SetCurrentDrawing(&drawing, {});
    context.SetCommandHistory(&history);
    DT_SelectTool tool(&selection.GetDrawingSelection(), &context);
    CM_PaletteList palettes(false);

    const std::vector<std::uint8_t> before = bytesOf(drawing);
    DB_MemFile file;
    file.Write(data + 1, size - 1);
    file.Rewind();
    bool pasted = false;
    try {
        DB_Archive archive(&file, true);
        archive.SetContext(&palettes, 1);
        if (data[0] % 2 == 1) archive.SetVersion(kOlderVersion);
        pasted = tool.PasteSelection(archive);
    } catch (const DB_Exception&) {
        pasted = false;
    }
    if (!pasted && (bytesOf(drawing) != before || history.GetUndoCount() != 0 || history.IsGroupOpen())) std::abort();
    return 0;
}
