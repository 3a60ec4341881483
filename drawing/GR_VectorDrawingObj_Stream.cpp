// The drawing stream: the stored form of a vector drawing (after the archive's type id 202).
//
//   uint8 normalisation mark                                   read from version 32
//   bool + node record of the layer tree                       read from version 32
//   bool + node record of the text tree                        read from version 52
//   int32 layer count + layer records (a flat list)            versions 30 and 31 only
//   int32 count + (colour id, colour reference) entries        read from version 54
//   int32 count + (colour id, colour object) entries           read before version 54
// The writer always writes the current form (the first two rows, the text tree and the
// colour-reference table).
//
// Node record: int32 kind (1 plain, 2 layer, 3 text); for kinds 2 and 3 a bool and, when
// true, the layer record or the text layer's stored form; int32 child count; the children.
// A kind other than 1 to 3 gives no node and nothing more is read for it.
// Layer record: int16 attribute (a dropped uint32 before version 32), int32 stroke count,
// the stroke records (GR_VectorStroke), whose paths are shared through the archive's object
// table, so a path used by several strokes is written once per stream.
//
// The colour table lists the colours the drawing uses, each with a copy of the palette entry,
// so that a project lacking one can recover it. It is gathered and written only when the
// archive carries a palette list; otherwise (memory copies) it is empty.
//
// Damaged data: counts are checked against the bytes the stream still holds before anything
// is allocated, trees nest at most kMaxTreeDepth levels, and a shared path index must name a
// path read earlier in the stream; anything else throws the archive's unexpected-data error.
// The load is then abandoned with the drawing partly filled; its owner discards it.
#include "drawing/GR_VectorDrawingObj.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/text/GR_TextLayer.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorStroke.h"

#include "color/CM_ColorReference.h"
#include "color/CM_PaletteList.h"

#include "persistence/CPersistentTypeBase.h"
#include "persistence/DB_Archive.h"

#include <map>
#include <memory>

namespace {

constexpr std::int32_t kTreeVersion = 32;
constexpr std::int32_t kTextTreeVersion = 52;
constexpr std::int32_t kColorReferenceVersion = 54;

constexpr std::int32_t kPlainNode = 1;
constexpr std::int32_t kLayerNode = 2;
constexpr std::int32_t kTextNode = 3;

// No drawing nests its layers this deep; a hostile stream would otherwise run the reader
// out of stack.
constexpr int kMaxTreeDepth = 128;

// Least bytes of the records whose counts the stream announces.
constexpr std::size_t kMinNodeRecordBytes = 4;              // an unknown kind alone
constexpr std::size_t kMinLayerRecordBytes = 4 + 4;         // oldest form: dropped uint32, stroke count
constexpr std::size_t kMinColorEntryBytes = 8 + 4 + 2;      // id, empty palette name, type id
constexpr std::size_t kMinOldColorEntryBytes = 8 + 2;       // id, type id

// Type ids of the palette's colour and texture entries, the only objects an old colour table
// keeps.
constexpr std::uint16_t kPaletteColorTypeId = 121;
constexpr std::uint16_t kPaletteTextureTypeId = 124;

using ColorTable = CM_PaletteListInterface::ColorTable;

// The colour objects read into a table, deleted unless handed on.
class OwnedColorTable {
public:
    OwnedColorTable() = default;
    OwnedColorTable(const OwnedColorTable&) = delete;
    OwnedColorTable& operator=(const OwnedColorTable&) = delete;
    ~OwnedColorTable() {
        for (auto& [id, reference] : m_table) delete reference.GetColor();
    }

    // A later entry for the same id replaces (and deletes) the earlier one's colour.
    void Put(const UT_UniqueId& id, CM_ColorReference reference) {
        auto [at, inserted] = m_table.try_emplace(id, reference);
        if (!inserted) {
            delete at->second.GetColor();
            at->second = std::move(reference);
        }
    }
    // Hands the table to the palette list, which consumes every colour object.
    void Recover(CM_PaletteListInterface& paletteList, std::int32_t context) {
        paletteList.RecoverColors(m_table, context);
        for (auto& [id, reference] : m_table) reference.SetColor(nullptr);
    }

private:
    ColorTable m_table;
};

void gatherColors(const GR_VectorDrawingObj& drawing, const CM_PaletteListInterface& paletteList,
                  std::int32_t context, ColorTable& table) {
    auto take = [&](const UT_UniqueId& id) {
        if (table.contains(id)) return;
        CM_ColorReference reference;
        paletteList.FindColor(reference, context, id);
        if (reference.GetColor() == nullptr) return;  // nothing to recover it from
        paletteList.DescribePalette(reference, paletteList.FindPaletteOfColor(id));
        table.emplace(id, std::move(reference));
    };
    for (GR_LayerNode* node = drawing.GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode()) {
        const GR_Layer* layer = node->GetLayer();
        if (layer == nullptr) continue;
        // Fill colours: every contour takes its colour from its stroke sides.
        for (int i = 0; i < layer->GetStrokeCount(); ++i)
            for (int side = 0; side < 2; ++side)
                if (const GR_Color* color = layer->GetStroke(i)->GetSideColor(side)) take(color->GetColorId());
        for (int i = 0; i < layer->GetStrokeCount(); ++i) {
            const GR_LineStyle& style = layer->GetStroke(i)->GetLineStyle();
            if (style.DrawsLine()) take(style.GetColorId());
        }
    }
}

}  // namespace

// Reads and writes node records; a friend in all but name, it works through the drawing's
// public operations.
class GR_DrawingStreamNodes {
public:
    static void Write(DB_Archive& archive, UT_Node& node) {
        if (auto* layerNode = dynamic_cast<GR_LayerNode*>(&node)) {
            archive.WriteInt32(kLayerNode);
            archive.WriteBool(layerNode->GetLayer() != nullptr);
            if (layerNode->GetLayer() != nullptr) layerNode->GetLayer()->Store(archive);
        } else if (auto* textNode = dynamic_cast<GR_TextNode*>(&node)) {
            archive.WriteInt32(kTextNode);
            archive.WriteBool(textNode->GetTextLayer() != nullptr);
            if (GR_TextLayer* text = textNode->GetTextLayer()) {
                text->Normalize();
                text->Store(archive);
            }
        } else {
            archive.WriteInt32(kPlainNode);
        }
        archive.WriteInt32(node.GetChildCount());
        for (UT_Node* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            Write(archive, *child);
    }

    // Null for an unknown kind.
    static std::unique_ptr<UT_Node> Read(DB_Archive& archive, GR_VectorDrawingObj& drawing, int depth) {
        if (depth > kMaxTreeDepth) archive.ThrowUnexpectedData();
        std::unique_ptr<UT_Node> node;
        switch (archive.ReadInt32()) {
        case kPlainNode:
            node = std::make_unique<UT_Node>();
            break;
        case kLayerNode: {
            std::unique_ptr<GR_Layer> layer;
            if (archive.ReadBool()) {
                layer = std::make_unique<GR_Layer>(&drawing);
                layer->Load(archive);
            }
            node = std::make_unique<GR_LayerNode>(std::move(layer));
            break;
        }
        case kTextNode: {
            std::unique_ptr<GR_TextLayer> text;
            if (archive.ReadBool()) {
                text = std::make_unique<GR_TextLayer>();
                text->Load(archive);
            }
            node = std::make_unique<GR_TextNode>(std::move(text));
            break;
        }
        default:
            return nullptr;
        }
        const std::size_t children = archive.ReadCount(kMinNodeRecordBytes);
        for (std::size_t i = 0; i < children; ++i)
            if (std::unique_ptr<UT_Node> child = Read(archive, drawing, depth + 1)) node->AppendChild(child.release());
        return node;
    }
};

void GR_VectorDrawingObj::WriteLayerNode(DB_Archive& archive, UT_Node& node) { GR_DrawingStreamNodes::Write(archive, node); }

std::unique_ptr<UT_Node> GR_VectorDrawingObj::ReadLayerNode(DB_Archive& archive) {
    return GR_DrawingStreamNodes::Read(archive, *this, 0);
}

void GR_VectorDrawingObj::Store(DB_Archive& archive) {
    ColorTable table;
    if (const CM_PaletteListInterface* paletteList = archive.GetPaletteList())
        gatherColors(*this, *paletteList, archive.GetContextValue(), table);
    archive.WriteChar(m_mark);
    archive.WriteBool(m_layerRoot != nullptr);
    if (m_layerRoot) GR_DrawingStreamNodes::Write(archive, *m_layerRoot);
    archive.WriteBool(m_textRoot != nullptr);
    if (m_textRoot) GR_DrawingStreamNodes::Write(archive, *m_textRoot);
    archive.WriteInt32(static_cast<std::int32_t>(table.size()));
    for (const auto& [id, reference] : table) {
        archive.WriteUniqueId(id);
        reference.Store(archive);
    }
}

void GR_VectorDrawingObj::Load(DB_Archive& archive) {
    const std::int32_t version = archive.GetVersion();
    RenewVersionId();
    // The store first: the strokes then go without leaving their entries one by one.
    ClearPathStore();
    DeleteTrees();
    m_mark = kMarkNone;
    ClearPivot();

    if (version >= kTreeVersion) {
        m_mark = archive.ReadUChar();
        if (archive.ReadBool()) m_layerRoot = GR_DrawingStreamNodes::Read(archive, *this, 0);
        if (version >= kTextTreeVersion && archive.ReadBool()) m_textRoot = GR_DrawingStreamNodes::Read(archive, *this, 0);
    } else {
        const std::size_t count = archive.ReadCount(kMinLayerRecordBytes);
        std::vector<std::unique_ptr<UT_Node>> nodes;
        for (std::size_t i = 0; i < count; ++i) {
            auto layer = std::make_unique<GR_Layer>(this);
            layer->Load(archive);
            nodes.push_back(std::make_unique<GR_LayerNode>(std::move(layer)));
        }
        for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) (void)InsertLayerNode(UT_NodePath{0, 0}, *node);
        m_mark = kMarkOldFormat;
    }

    OwnedColorTable table;
    if (version >= kColorReferenceVersion) {
        const std::size_t count = archive.ReadCount(kMinColorEntryBytes);
        for (std::size_t i = 0; i < count; ++i) {
            const UT_UniqueId id = archive.ReadUniqueId();
            CM_ColorReference reference;
            reference.Load(archive);
            table.Put(id, std::move(reference));
        }
    } else {
        const std::size_t count = archive.ReadCount(kMinOldColorEntryBytes);
        for (std::size_t i = 0; i < count; ++i) {
            const UT_UniqueId id = archive.ReadUniqueId();
            std::unique_ptr<CPersistentObjBase> object = archive.ReadNewObject();
            const std::optional<std::uint16_t> type = FindPersistentTypeId(*object);
            if (type != kPaletteColorTypeId && type != kPaletteTextureTypeId) continue;
            table.Put(id, CM_ColorReference(UT_String(), object.release(), UT_UniqueId(), UT_String()));
        }
    }
    if (CM_PaletteListInterface* paletteList = archive.GetPaletteList())
        table.Recover(*paletteList, archive.GetContextValue());
    m_discards.clear();
}
