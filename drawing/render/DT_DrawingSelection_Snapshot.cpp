// Selection snapshots: a selection written so that it can be found again after edits have
// replaced the objects it refers to.
//
// Layout (archive encoding): int32 scene, level and drawing of the source; int32 N layer
// records, each its node path (int32 k, k int32 child indexes), int32 M paths (each uint16 n,
// (n + 7) / 8 knot-flag bytes and n float pairs), int32 R records (bool is-stroke, int32 c,
// c ascending int32 indexes into the record's paths); then, in the whole form, int32 T text
// layers by node path (k = 0 for one without a node).
//
// Reading finds each path's stroke (the first of the layer whose path is equal), drops the
// records that name a stroke no longer there, and selects a contour only when a filled region
// of the layer has exactly the recorded boundary strokes. Counts are checked against the bytes
// that remain before anything is allocated, and the selection changes only once the whole
// snapshot was read.
#include "drawing/render/DT_DrawingSelection.h"

#include "drawing/render/DT_ContourRecord.h"
#include "drawing/render/DT_SnapshotSource.h"

#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/text/GR_TextLayer.h"

#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_BezierPath2dArchive.h"
#include "persistence/DB_Archive.h"

#include <algorithm>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// Smallest stored sizes, for checking counts against the bytes left.
constexpr std::size_t kIndexBytes = 4;
constexpr std::size_t kPathBytes = 2;                        // the point count alone
constexpr std::size_t kRecordBytes = 1 + 4;                  // the flag and the index count
// These sizes are lower bounds: 40 remaining bytes can hold at most 3 layer records, as 3 * 12 =
// 36. A value above the true minimum would make valid snapshots fail the count check, so a change
// of layout must be followed here.
constexpr std::size_t kLayerRecordBytes = 4 + 4 + 4;         // path length, path and record counts

// One layer while it is being written. The records refer to strokes by position in the list, so
// the list may only grow at its end.
struct StoredLayer {
    std::vector<const GR_VectorStroke*> strokes;
    std::set<DT_ContourRecord> records;

    // Returns the stroke's position, appending it when first seen, so a stroke shared by regions
    // is stored once. Regions bounded by a, b and by b, c give the list a, b, c and the records
    // {0, 1} and {1, 2}.
    std::uint32_t IndexOf(const GR_VectorStroke* stroke) {
        const auto found = std::find(strokes.begin(), strokes.end(), stroke);
        if (found != strokes.end()) return static_cast<std::uint32_t>(found - strokes.begin());
        strokes.push_back(stroke);
        return static_cast<std::uint32_t>(strokes.size() - 1);
    }
};

// One layer while it is being read. Until compact has run, the stroke list has one slot per stored
// path, null where no stroke was found; afterwards it holds no null and the records are renumbered
// to fit.
struct FoundLayer {
    GR_Layer* layer = nullptr;
    std::vector<GR_VectorStroke*> strokes;
    std::set<DT_ContourRecord> records;
};

// The comparison is by path equality alone, so a stroke whose geometry was edited counts as gone.
// Null when none matches.
GR_VectorStroke* firstStrokeWithPath(const GR_Layer& layer, const GR_BezierPath2d& path) {
    for (int i = 0; i < layer.GetStrokeCount(); ++i)
        if (layer.GetStroke(i)->GetPath() == path) return layer.GetStroke(i);
    return nullptr;
}

// Numbers the found strokes in list order, dropping the records that name a missing one.
void compact(FoundLayer& found) {
    // The maximum value marks a missing stroke. For the slots a, null, c the table becomes 0, max,
    // 1: the record {0, 2} turns into {0, 1}, and the record {0, 1} is dropped.
    std::vector<std::uint32_t> renumbered(found.strokes.size(), std::numeric_limits<std::uint32_t>::max());
    std::vector<GR_VectorStroke*> kept;
    for (std::size_t i = 0; i < found.strokes.size(); ++i) {
        if (found.strokes[i] == nullptr) continue;
        renumbered[i] = static_cast<std::uint32_t>(kept.size());
        kept.push_back(found.strokes[i]);
    }
    std::set<DT_ContourRecord> records;
    for (const DT_ContourRecord& record : found.records) {
        DT_ContourRecord copy{{}, record.isStroke};
        bool complete = true;
        // The indexes need no range check here, because Read has already rejected any that reach
        // past the stored paths.
        for (std::uint32_t index : record.indexes) {
            if (renumbered[index] == std::numeric_limits<std::uint32_t>::max()) {
                complete = false;
                break;
            }
            copy.indexes.insert(renumbered[index]);
        }
        // One missing stroke discards the whole record, since a partial boundary could match a
        // different region.
        if (complete) records.insert(std::move(copy));
    }
    found.strokes = std::move(kept);
    found.records = std::move(records);
}

// Must gather strokes the way Store does, by the contour's own sides without its islands;
// otherwise no restored record would equal a region's key. A stroke with both sides on the contour
// appears once.
std::set<GR_VectorStroke*> ownBoundary(const GR_Contour& contour) {
    std::set<GR_VectorStroke*> strokes;
    contour.ForEachSide([&strokes](const GR_StrokeSide& side) { strokes.insert(side.GetStroke()); });
    return strokes;
}

}  // namespace

// Read takes these three values back in the same order.
void DT_DrawingSelection::WriteSourceReference(DB_Archive& archive, const DT_SnapshotSource& source) {
    const DT_SourceReference reference = source.GetSourceReference();
    archive.WriteInt32(reference.scene);
    archive.WriteInt32(reference.level);
    archive.WriteInt32(reference.drawing);
}

// An empty path is written as a lone 0, which the reader treats as nothing to look up.
void DT_DrawingSelection::WriteNodePath(DB_Archive& archive, const UT_NodePath& path) {
    archive.WriteInt32(static_cast<std::int32_t>(path.GetLength()));
    for (std::uint32_t index : path.GetIndexes()) archive.WriteInt32(static_cast<std::int32_t>(index));
}

void DT_DrawingSelection::WriteRecords(DB_Archive& archive, const std::set<DT_ContourRecord>& records) {
    archive.WriteInt32(static_cast<std::int32_t>(records.size()));
    for (const DT_ContourRecord& record : records) {
        archive.WriteBool(record.isStroke);
        archive.WriteInt32(static_cast<std::int32_t>(record.indexes.size()));
        for (std::uint32_t index : record.indexes) archive.WriteInt32(static_cast<std::int32_t>(index));
    }
}

// The count is checked against the remaining bytes, four for each index, before the loop starts.
UT_NodePath DT_DrawingSelection::ReadNodePath(DB_Archive& archive) {
    const std::size_t length = archive.ReadCount(kIndexBytes);
    UT_NodePath path;
    for (std::size_t i = 0; i < length; ++i) path.Append(static_cast<std::uint32_t>(archive.ReadInt32()));
    return path;
}

UT_NodePath DT_DrawingSelection::GetLayerPath(const GR_Layer& layer) {
    return layer.GetNode() != nullptr ? UT_NodePath(layer.GetNode()) : UT_NodePath();
}

bool DT_DrawingSelection::Store(const DT_SnapshotSource& source, DB_Archive& archive) const {
    // Keyed by path, so the layer records come out in path order instead of the address order of
    // the selection's map.
    std::map<UT_NodePath, StoredLayer> layers;
    for (const auto& [layer, entry] : m_layers) {
        StoredLayer& stored = layers[GetLayerPath(*layer)];
        stored = StoredLayer();
        for (const GR_Contour* contour : entry.contours) {
            DT_ContourRecord record;
            // A region is described only by the strokes along its own sides, which is all the
            // reader needs to recognise it.
            contour->ForEachSide([&](const GR_StrokeSide& side) { record.indexes.insert(stored.IndexOf(side.GetStroke())); });
            stored.records.insert(std::move(record));
        }
        // Each stroke gets a record of its own, so losing one stroke to an edit does not cost the
        // others their selection.
        for (const GR_VectorStroke* stroke : entry.strokes) stored.records.insert({{stored.IndexOf(stroke)}, true});
    }
    WriteSourceReference(archive, source);
    archive.WriteInt32(static_cast<std::int32_t>(layers.size()));
    for (const auto& [path, stored] : layers) {
        WriteNodePath(archive, path);
        archive.WriteInt32(static_cast<std::int32_t>(stored.strokes.size()));
        // The paths must precede the records, because the reader checks each record index against
        // the number of paths.
        for (const GR_VectorStroke* stroke : stored.strokes) stroke->GetPath().WritePoints(archive);
        WriteRecords(archive, stored.records);
    }
    // Written even when it is 0, since Load always expects the text count after the layers.
    archive.WriteInt32(static_cast<std::int32_t>(m_texts.size()));
    for (const GR_TextLayer* text : m_texts)
        WriteNodePath(archive, text->GetNode() != nullptr ? UT_NodePath(text->GetNode()) : UT_NodePath());
    return !layers.empty() || !m_texts.empty();
}

bool DT_DrawingSelection::Load(const DT_SnapshotSource& source, DB_Archive& archive, const LayerTranslate* translator) {
    return Read(source, archive, translator, true);
}

bool DT_DrawingSelection::LoadLayers(const DT_SnapshotSource& source, DB_Archive& archive,
                                     const LayerTranslate* translator) {
    return Read(source, archive, translator, false);
}

bool DT_DrawingSelection::Read(const DT_SnapshotSource& source, DB_Archive& archive, const LayerTranslate* translator,
                               bool withText) {
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(source.GetCurrentDrawing());
    // Returns before the first read, so the archive's position is unchanged.
    if (drawing == nullptr) return false;
    DT_SourceReference reference;
    reference.scene = archive.ReadInt32();
    reference.level = archive.ReadInt32();
    reference.drawing = archive.ReadInt32();
    // A snapshot of another drawing is still read to its end, which keeps the archive in step for
    // whatever follows. Only the lookups are skipped, so every stroke slot stays null and no layer
    // is kept.
    const bool fromThisDrawing = reference == source.GetSourceReference();

    std::map<UT_NodePath, FoundLayer> found;
    const std::size_t layerCount = archive.ReadCount(kLayerRecordBytes);
    for (std::size_t i = 0; i < layerCount; ++i) {
        UT_NodePath path = ReadNodePath(archive);
        // The stored path describes the tree at the time of the snapshot, so it has to be
        // translated before it is looked up in the current drawing.
        if (translator != nullptr) path = translator->Translate(path);
        FoundLayer layer;
        layer.layer = path.IsEmpty() ? nullptr : drawing->GetLayerAtPath(path);
        const std::size_t pathCount = archive.ReadCount(kPathBytes);
        layer.strokes.reserve(pathCount);
        for (std::size_t j = 0; j < pathCount; ++j) {
            GR_BezierPath2d stored;
            stored.ReadPoints(archive);
            const bool look = layer.layer != nullptr && fromThisDrawing;
            // A path without a stroke still takes a slot; without it, the record indexes would
            // point at the wrong strokes.
            layer.strokes.push_back(look ? firstStrokeWithPath(*layer.layer, stored) : nullptr);
        }
        const std::size_t recordCount = archive.ReadCount(kRecordBytes);
        for (std::size_t j = 0; j < recordCount; ++j) {
            DT_ContourRecord record;
            record.isStroke = archive.ReadBool();
            const std::size_t indexCount = archive.ReadCount(kIndexBytes);
            for (std::size_t k = 0; k < indexCount; ++k) {
                const std::int32_t index = archive.ReadInt32();
                // The sign is tested before the cast, which would turn a negative index into a
                // huge one. With 3 paths, 0 to 2 are accepted.
                if (index < 0 || static_cast<std::size_t>(index) >= pathCount)
                    throw std::out_of_range("selection snapshot: a record names a path the layer record lacks");
                record.indexes.insert(static_cast<std::uint32_t>(index));
            }
            layer.records.insert(std::move(record));
        }
        // Has to come before the test below: only after it does an empty stroke list mean that
        // none of the stored strokes was found.
        compact(layer);
        if (layer.layer != nullptr && !layer.strokes.empty()) found[path] = std::move(layer);
    }

    // Everything is added to a copy, which replaces the selection only after the last read. An
    // exception from the text part below therefore leaves the selection unchanged.
    DT_DrawingSelection result(*this);
    std::vector<UT_Node*> groups;
    for (auto& [path, layer] : found) {
        // For a layer that is now inside a group the records no longer matter: one stroke found is
        // enough to select the whole group.
        if (UT_Node* node = layer.layer->GetNode(); GetTopNode(node) != node) {
            UT_Node* top = GetTopNode(node);
            if (std::find(groups.begin(), groups.end(), top) == groups.end()) groups.push_back(top);
            continue;
        }
        // Maps each filled region's boundary strokes to the region. If an edit changed a region's
        // boundary from a, b, c to a, b, d, the recorded set finds no key and the region is not
        // selected. Of two regions with equal boundaries the first is kept.
        std::map<std::set<GR_VectorStroke*>, GR_Contour*> regions;
        for (GR_Contour* contour : layer.layer->GetContours())
            if (!contour->IsOuterContour() && contour->GetFillColor() != nullptr)
                regions.emplace(ownBoundary(*contour), contour);
        DT_LayerSelection& entry = result.m_layers[layer.layer];
        for (const DT_ContourRecord& record : layer.records) {
            std::set<GR_VectorStroke*> strokes;
            // No null can enter the set, because compact removed the empty slots and renumbered
            // the indexes.
            for (std::uint32_t index : record.indexes) strokes.insert(layer.strokes[index]);
            if (record.isStroke) {
                for (GR_VectorStroke* stroke : strokes) {
                    // The kind is taken from the stroke as it is now, so one whose style has since
                    // become kind 0 or 1 is left out.
                    const std::uint8_t kind = stroke->GetLineStyle().GetKind();
                    if (kind >= 2 && kind <= 4) entry.strokes.insert(stroke);
                }
            } else if (const auto region = regions.find(strokes); region != regions.end()) {
                entry.contours.insert(region->second);
            }
        }
        result.EraseEmptyEntry(layer.layer);
    }
    // Done after the loop so that each group is walked once, however many of its layers were
    // recorded.
    for (UT_Node* group : groups) (void)result.SelectSubtree(*group);

    if (withText) {
        const std::size_t textCount = archive.ReadCount(kIndexBytes);
        for (std::size_t i = 0; i < textCount; ++i) {
            UT_NodePath path = ReadNodePath(archive);
            if (translator != nullptr) path = translator->Translate(path);
            // Skips only after the path has been read, so that the next text layer starts at the
            // right position.
            if (!fromThisDrawing || path.IsEmpty()) continue;
            // A text layer already added through its group is not added twice, since AddTextLayer
            // ignores duplicates.
            if (auto* node = dynamic_cast<GR_TextNode*>(drawing->GetTextNodeAtPath(path))) (void)result.SelectSubtree(*node);
        }
    }
    *this = std::move(result);
    return true;
}
