// Reads arbitrary bytes as a selection snapshot of a small fixed drawing: a layer with a filled
// square and a line at node path (0, 0), a group holding a second layer, and a text layer.
// The first byte picks whether the text part is read and whether a translator shifts every
// path; the rest is the snapshot. Whatever the bytes, the read either succeeds or throws
// DB_Exception or std::out_of_range, and a refused read leaves the selection as it was (an
// abort marks a change). What a successful read selected stores and reads back the same.
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/DT_SnapshotSource.h"
#include "drawing/render/GR_StyledStrokeData.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/text/GR_TextLayer.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

constexpr std::uint8_t kWithText = 0x01;
constexpr std::uint8_t kTranslate = 0x02;

class Source : public DT_SnapshotSource {
public:
    GR_DrawingObj* GetCurrentDrawing() const override { return drawing; }
    DT_SourceReference GetSourceReference() const override { return {1, 2, 3}; }
    GR_DrawingObj* drawing = nullptr;
};

// Moves every path one place to the right at its last level.
class Shift : public DT_DrawingSelection::LayerTranslate {
public:
    UT_NodePath Translate(const UT_NodePath& path) const override {
        if (path.IsEmpty()) return path;
        UT_NodePath shifted;
        for (std::size_t i = 0; i + 1 < path.GetLength(); ++i) shifted.Append(path[i]);
        shifted.Append(path[path.GetLength() - 1] + 1);
        return shifted;
    }
};

GR_Layer* addLayer(GR_VectorDrawingObj& drawing, const UT_NodePath& path) {
    auto layer = std::make_unique<GR_Layer>(&drawing);
    GR_Layer* result = layer.get();
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    return drawing.InsertLayerNode(path, node) ? result : nullptr;
}

GR_VectorStroke* addLine(GR_Layer& layer, GR_Point2d a, GR_Point2d b, std::uint8_t kind, bool filled) {
    GR_ColoredBezierPath2d path;
    path.AppendLine(a, b);
    path.SetLineStyle(GR_LineStyle(kind, UT_UniqueId(12), 1.0F));
    if (filled) path.GetSideColorRef(0) = GR_Color::CreateFromId(UT_UniqueId(10));
    return layer.CreateStroke(path);
}

struct Fixture {
    Fixture() {
        GR_Layer* layer = addLayer(drawing, UT_NodePath{0, 0});
        const GR_Point2d p[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (int i = 0; i < 4; ++i) (void)addLine(*layer, p[i], p[(i + 1) % 4], 0, true);
        line = addLine(*layer, {1, 2}, {5, 2}, 3, false);
        first = layer;
        std::unique_ptr<UT_Node> group = std::make_unique<UT_Node>();
        (void)drawing.InsertLayerNode(UT_NodePath{0, 1}, group);
        if (GR_Layer* grouped = addLayer(drawing, UT_NodePath{0, 1, 0})) (void)addLine(*grouped, {20, 0}, {30, 0}, 4, false);
        std::unique_ptr<UT_Node> text = std::make_unique<GR_TextNode>(std::make_unique<GR_TextLayer>());
        (void)drawing.InsertTextNode(UT_NodePath{0, 0}, text);
        source.drawing = &drawing;
    }
    GR_VectorDrawingObj drawing;
    GR_Layer* first = nullptr;
    GR_VectorStroke* line = nullptr;
    Source source;
};

bool sameSelection(const DT_DrawingSelection& a, const DT_DrawingSelection& b) {
    if (a.GetTextLayers() != b.GetTextLayers() || a.GetLayerSelections().size() != b.GetLayerSelections().size())
        return false;
    for (const auto& [layer, entry] : a.GetLayerSelections()) {
        const DT_LayerSelection* other = b.FindLayer(layer);
        if (other == nullptr || other->contours != entry.contours || other->strokes != entry.strokes) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static Fixture fixture;
    const std::uint8_t mode = data[0];
    DB_MemFile file;
    DB_Archive writer(&file, true);
    writer.WriteBytes(data + 1, size - 1);
    file.Rewind();
    DB_Archive reader(&file, true);

    DT_DrawingSelection selection;
    (void)selection.SelectObject(GR_StyledStrokeData(fixture.line, fixture.first));
    const DT_DrawingSelection before(selection);
    const Shift shift;
    const DT_DrawingSelection::LayerTranslate* translator = (mode & kTranslate) != 0 ? &shift : nullptr;
    try {
        if ((mode & kWithText) != 0) (void)selection.Load(fixture.source, reader, translator);
        else (void)selection.LoadLayers(fixture.source, reader, translator);
    } catch (const DB_Exception&) {
        if (!sameSelection(selection, before)) std::abort();
        return 0;
    } catch (const std::out_of_range&) {
        if (!sameSelection(selection, before)) std::abort();
        return 0;
    }
    // What was selected survives its own snapshot.
    DB_MemFile again;
    DB_Archive out(&again, true);
    (void)selection.Store(fixture.source, out);
    again.Rewind();
    DB_Archive in(&again, true);
    DT_DrawingSelection reread;
    (void)reread.Load(fixture.source, in, nullptr);
    if (!sameSelection(selection, reread)) std::abort();
    return 0;
}
