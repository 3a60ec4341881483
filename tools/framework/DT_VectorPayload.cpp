// The select tool's clipboard payload, all integers little-endian:
//
//   8 bytes   copy identifier (a new one per copy)
//   string    writer tag "DT_SelectTool" (int32 count of UTF-16 units, the units)
//   3 x int32 the cell copied from (scene, level, drawing; -1 each for none)
//   colours   int32 N, N x (8-byte colour id, colour reference), ids ascending as signed
//             64-bit numbers
//   layers    int32 L, L x (int32 K >= 2, K x int32 path indexes, int16 layer code,
//             int32 P, P x coloured path with its points)
//   texts     int32 T, T x stored text object (read from version 52 on)
//
// The payload may come from any process. Every count is checked against the bytes the
// stream still holds before anything is allocated (each item's least size below), and the
// layer paths are replayed against the tree the paste will build (a new node must come right
// after its last sibling, a layer holds no nodes), so a payload that reads is a payload that
// pastes whole.
#include "tools/framework/DT_VectorPayload.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/text/GR_TextLayer.h"

#include "color/CM_ColorReference.h"

#include "geometry/GR_Matrix2d.h"
#include "persistence/CPersistentTypeBase.h"
#include "persistence/DB_Archive.h"

#include <set>

namespace vector_payload {

// Least bytes of the items whose counts the payload announces.
constexpr std::size_t kMinColorEntryBytes = 8 + 4 + 1 + 2;  // id, empty palette name, flag, type id
constexpr std::size_t kMinLayerEntryBytes = 4 + 2 * 4 + 2 + 4;  // path of two, code, path count
// Line style (kind, thickness, id), two null colour references, two flags, point count.
constexpr std::size_t kMinPathBytes = 13 + 2 * 6 + 2 + 2;
constexpr std::size_t kMinTextBytes = 4;
constexpr std::size_t kPathIndexBytes = 4;
// A path needs a start and an end.
constexpr int kMinPathPoints = 2;

UT_NodePath readPath(DB_Archive& archive) {
    const std::size_t length = archive.ReadCount(kPathIndexBytes);
    if (length > kDT_MaxPayloadDepth) archive.ThrowUnexpectedData();
    UT_NodePath path;
    for (std::size_t i = 0; i < length; ++i) path.Append(archive.ReadUInt32());
    return path;
}

// Replays the layer paths on the nodes the paste will make: top-level indexes renumbered from
// 0, every new node appended after its siblings, layers without children.
class TreeReplay {
public:
    bool Add(const UT_NodePath& path) {
        if (path.GetLength() < 2 || path[0] != 0) return false;
        if (m_hasPrevious && !(m_previous < path)) return false;
        if (!m_hasPrevious || path[1] != m_previous[1]) ++m_topLevel;
        m_hasPrevious = true;
        m_previous = path;
        UT_NodePath built{0, static_cast<std::uint32_t>(m_topLevel - 1)};
        if (!Visit(UT_NodePath{0}, built, path.GetLength() == 2)) return false;
        for (std::size_t level = 2; level < path.GetLength(); ++level) {
            UT_NodePath child = built;
            child.Append(path[level]);
            if (!Visit(built, child, level + 1 == path.GetLength())) return false;
            built = child;
        }
        return true;
    }

private:
    bool Visit(const UT_NodePath& parent, const UT_NodePath& node, bool isLayer) {
        if (m_layers.contains(parent)) return false;
        if (m_nodes.contains(node)) return !isLayer;
        std::uint32_t& children = m_childCounts[parent];
        if (node[node.GetLength() - 1] != children) return false;
        ++children;
        m_nodes.insert(node);
        if (isLayer) m_layers.insert(node);
        return true;
    }

    std::set<UT_NodePath> m_nodes;
    std::set<UT_NodePath> m_layers;
    std::map<UT_NodePath, std::uint32_t> m_childCounts;
    UT_NodePath m_previous;
    bool m_hasPrevious = false;
    std::size_t m_topLevel = 0;
};

}  // namespace vector_payload

void DT_ColorCollector::Add(const UT_UniqueId& colorId) {
    if (m_paletteList == nullptr || colorId == GR_Color::NoColorId() || m_table.contains(colorId)) return;
    CM_ColorReference reference;
    m_paletteList->FindColor(reference, m_context, colorId);
    const CM_Palette* palette = m_paletteList->FindPaletteOfColor(colorId);
    if (reference.GetColor() == nullptr || palette == nullptr) return;
    m_paletteList->DescribePalette(reference, palette);
    m_table.emplace(colorId, std::move(reference));
}

void DT_ColorCollector::AddDrawing(const GR_VectorDrawingObj& drawing) {
    for (GR_LayerNode* node = drawing.GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode()) {
        const GR_Layer* layer = node->GetLayer();
        if (layer == nullptr) continue;
        for (int i = 0; i < layer->GetStrokeCount(); ++i)
            for (int side = 0; side < 2; ++side)
                if (const GR_Color* color = layer->GetStroke(i)->GetSideColor(side)) Add(color->GetColorId());
    }
}

void DT_CollectDrawingColors(const GR_VectorDrawingObj& drawing, DT_ColorTable& table,
                             const CM_PaletteListInterface* paletteList, std::int32_t context) {
    DT_ColorCollector collector(paletteList, context);
    collector.AddDrawing(drawing);
    for (const auto& [id, reference] : collector.GetTable()) table.try_emplace(id, reference);
}

void DT_WriteColorTable(DB_Archive& archive, const DT_ColorTable& table) {
    archive.WriteInt32(static_cast<std::int32_t>(table.size()));
    for (const auto& [id, reference] : table) {
        archive.WriteUniqueId(id);
        reference.Store(archive);
    }
}

void DT_WriteVectorLayers(DB_Archive& archive, const DT_LayerCopyMap& layers, const DT_LayerCodeMap& codes) {
    archive.WriteInt32(static_cast<std::int32_t>(layers.size()));
    std::uint32_t topLevel = 0;
    std::uint32_t previousSource = 0;
    bool first = true;
    for (const auto& [path, copy] : layers) {
        if (path.GetLength() < 2) archive.ThrowUnexpectedData();
        if (!first && path[1] != previousSource) ++topLevel;
        first = false;
        previousSource = path[1];
        archive.WriteInt32(static_cast<std::int32_t>(path.GetLength()));
        for (std::size_t level = 0; level < path.GetLength(); ++level)
            archive.WriteUInt32(level == 1 ? topLevel : path[level]);
        const auto code = codes.find(path);
        archive.WriteInt16(code != codes.end() ? code->second : std::int16_t{0});
        archive.WriteInt32(static_cast<std::int32_t>(copy.paths.size()));
        for (const auto& colored : copy.paths) colored->Store(archive, true);
    }
}

void DT_WriteTextObjects(DB_Archive& archive, const std::vector<GR_TextLayer*>& texts) {
    archive.WriteInt32(static_cast<std::int32_t>(texts.size()));
    for (GR_TextLayer* text : texts) text->Store(archive);
}

void DT_ReadColorTable(DB_Archive& archive, DT_ColorTable& table) {
    const std::size_t count = archive.ReadCount(vector_payload::kMinColorEntryBytes);
    for (std::size_t i = 0; i < count; ++i) {
        const UT_UniqueId id = archive.ReadUniqueId();
        CM_ColorReference reference;
        reference.Load(archive);
        std::unique_ptr<CPersistentObjBase> color(reference.GetColor());
        // A repeated id keeps its first entry.
        if (table.try_emplace(id, reference).second) (void)color.release();
    }
}

void DT_ReadVectorLayers(DT_LayerCopyMap& layers, DT_LayerCodeMap& codes, DB_Archive& archive) {
    const std::size_t count = archive.ReadCount(vector_payload::kMinLayerEntryBytes);
    vector_payload::TreeReplay replay;
    for (std::size_t i = 0; i < count; ++i) {
        const UT_NodePath path = vector_payload::readPath(archive);
        if (!replay.Add(path)) archive.ThrowUnexpectedData();
        codes[path] = archive.ReadInt16();
        DT_LayerCopy& copy = layers[path];
        const std::size_t paths = archive.ReadCount(vector_payload::kMinPathBytes);
        for (std::size_t j = 0; j < paths; ++j) {
            auto colored = std::make_unique<GR_ColoredBezierPath2d>();
            colored->Load(archive, true);
            if (colored->GetPointCount() < vector_payload::kMinPathPoints) archive.ThrowUnexpectedData();
            copy.paths.push_back(std::move(colored));
        }
    }
}

void DT_ReadTextObjects(std::vector<std::unique_ptr<GR_TextLayer>>& texts, DB_Archive& archive) {
    const std::size_t count = archive.ReadCount(vector_payload::kMinTextBytes);
    for (std::size_t i = 0; i < count; ++i) {
        auto text = std::make_unique<GR_TextLayer>();
        text->Load(archive);
        texts.push_back(std::move(text));
    }
}

DT_VectorPayload::~DT_VectorPayload() {
    for (auto& [id, reference] : colors) delete reference.GetColor();
}

void DT_VectorPayload::RecoverColors(CM_PaletteListInterface& paletteList, std::int32_t context) {
    paletteList.RecoverColors(colors, context);
    for (auto& [id, reference] : colors) reference.SetColor(nullptr);
}

bool DT_ReadVectorPayload(DB_Archive& archive, DT_VectorPayload& payload) {
    payload.copyId = archive.ReadUniqueId();
    if (archive.ReadString() != UT_String(kDT_VectorPayloadTag)) return false;
    payload.source.scene = archive.ReadInt32();
    payload.source.level = archive.ReadInt32();
    payload.source.drawing = archive.ReadInt32();
    DT_ReadColorTable(archive, payload.colors);
    DT_ReadVectorLayers(payload.layers, payload.codes, archive);
    if (archive.GetVersion() >= kDT_PayloadTextVersion) DT_ReadTextObjects(payload.texts, archive);
    return true;
}

void DT_TranslatePathsRemapColors(GR_Point2d offset, std::vector<std::unique_ptr<GR_ColoredBezierPath2d>>& paths,
                                  std::map<const GR_Color*, UT_SharePtr<GR_Color>>& colors) {
    const GR_Matrix2d move = GR_Matrix2d::Translation(offset);
    for (auto& colored : paths) {
        colored->Transform(move);
        for (const int side : {1, 0}) {
            GR_Color* color = colored->GetSideColor(side);
            if (color == nullptr || !color->IsMapped()) continue;
            UT_SharePtr<GR_Color>& moved = colors[color];
            if (!moved) moved = GR_Color::CreateTransformed(color, move);
            colored->SetSideColor(side, moved.Get());
        }
    }
}

void DT_InsertPayloadLayers(GR_DrawingAccess& access, DT_VectorPayload& payload, GR_Point2d offset) {
    GR_VectorDrawingObj* drawing = access.GetDrawing();
    if (drawing == nullptr || payload.layers.empty()) return;
    const UT_Node* root = drawing->GetLayerRoot();
    std::uint32_t topLevel = root != nullptr ? static_cast<std::uint32_t>(root->GetChildCount()) : 0;
    std::map<const GR_Color*, UT_SharePtr<GR_Color>> colors;
    std::uint32_t previous = 0;
    bool first = true;
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    for (auto& [source, copy] : payload.layers) {
        if (!first && source[1] != previous) ++topLevel;
        first = false;
        previous = source[1];
        UT_NodePath path{0, topLevel};
        for (std::size_t level = 2; level < source.GetLength(); ++level) {
            if (path.Resolve(drawing->GetLayerRoot()) == nullptr) (void)access.InsertGroup(path);
            path.Append(source[level]);
        }
        DT_TranslatePathsRemapColors(offset, copy.paths, colors);
        GR_LayerNode* node = access.InsertLayer(payload.codes[source], path);
        if (node == nullptr || node->GetLayer() == nullptr) continue;
        std::vector<GR_ColoredBezierPath2d*> paths;
        for (auto& colored : copy.paths) paths.push_back(colored.release());  // CreateStrokes takes them
        copy.paths.clear();
        access.CreateStrokes(paths, node->GetLayer());
    }
    access.EndChange();
}
