// Edits that bracket their own change (adding, moving, merging and clearing layers, the
// re-insertion of every stroke, appending a drawing) and the stroke queries of the segment
// index.
#include "drawing/access/GR_DrawingAccess.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_SegmentGrid.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/detail/layerStrokes.h"

#include "geometry/GR_BezierPathIntersection.h"

#include "platform/UT_Assert.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// Whole-layer and whole-drawing edits are composed here from the single-edit methods: between
// BeginChange and EndChange they insert layers and enter strokes as created, moved or removed,
// while a stroke waiting to move or go stays listed in the layer that holds it. The early returns
// stand before BeginChange, so that a change once opened is also closed. AppendDrawing into an
// empty drawing goes round the change record. The two queries call UpdateSegmentIndex first, take
// candidates from the grid by box, and then test the exact geometry.
std::vector<GR_Layer*> allLayers(const GR_VectorDrawingObj& drawing) {
    std::vector<GR_Layer*> layers;
    for (GR_LayerNode* node = drawing.GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode())
        if (node->GetLayer() != nullptr) layers.push_back(node->GetLayer());
    return layers;
}

}  // namespace

// ---- adding strokes ------------------------------------------------------------------------

GR_Layer* GR_DrawingAccess::AddLayerWithStrokes(std::vector<GR_ColoredBezierPath2d*>& paths, std::int16_t kind,
                                                GR_Layer* afterLayer) {
    // The paths are taken over on each way out: freed here without a drawing, freed by
    // CreateStrokes, or freed below when no layer came. The vector ends empty, so the caller keeps
    // no pointer to a freed path.
    if (m_drawing == nullptr) {
        for (GR_ColoredBezierPath2d* path : paths) delete path;
        paths.clear();
        return nullptr;
    }
    BeginChange(kOrdinaryChange);
    GR_Layer* layer = InsertLayerAfter(kind, afterLayer != nullptr ? afterLayer->GetNode() : nullptr);
    // Added after the insertion and kept on through EndChange, the listener can tell whether the
    // layer was taken out again by then. It lives in this stack frame, so it has to be removed
    // before the return.
    GR_LayerListener listener(layer);
    AddListener(&listener);
    if (layer != nullptr) {
        CreateStrokes(paths, layer);
    } else {
        for (GR_ColoredBezierPath2d* path : paths) delete path;
        paths.clear();
    }
    EndChange();
    RemoveListener(&listener);
    // A layer that left while the change was being closed is answered with null, so the caller
    // gets no pointer to it.
    if (layer == nullptr || listener.GetLastChange().kind == GR_NodeChange::kRemoved) return nullptr;
    return layer;
}

// The paths stay the caller's. Each becomes a stroke in a new last layer, and the strokes made are
// then copied into each older layer whose bounding box meets the box round them all. With 2
// strokes and 3 older layers of which 2 meet the box, 2 + 2 * 2 = 6 strokes are entered.
void GR_DrawingAccess::AddStrokesAcrossLayers(const std::vector<GR_ColoredBezierPath2d*>& paths) {
    if (m_drawing == nullptr) return;
    BeginChange(kOrdinaryChange);
    GR_Layer* added = InsertLayerAfter(0, nullptr);
    std::vector<GR_VectorStroke*> created;
    GR_BoundingBox box;
    for (const GR_ColoredBezierPath2d* path : paths) {
        GR_VectorStroke* stroke = added != nullptr ? CreateStroke(path, added) : nullptr;
        // CreateStroke refuses a null path, so the box is read from a path only once a stroke has
        // come of it, and a refused path does not widen the box.
        if (stroke == nullptr) continue;
        created.push_back(stroke);
        box.Unite(path->GetBoundingBox());
    }
    for (GR_Layer* layer : allLayers(*m_drawing)) {
        // The new layer already has the originals; copying into it would double them.
        if (layer == added) continue;
        layer->UpdateTopology();
        if (!layer->GetBoundingBox().Intersects(box)) continue;
        for (GR_VectorStroke* stroke : created) (void)CopyStroke(stroke, layer);
    }
    EndChange();
}

void GR_DrawingAccess::AddStrokesAcrossLayersFromPaths(std::vector<GR_ColoredBezierPath2d*>& paths) {
    AddStrokesAcrossLayers(paths);
    for (GR_ColoredBezierPath2d* path : paths) delete path;
    paths.clear();
}

void GR_DrawingAccess::Erase(std::vector<GR_ColoredBezierPath2d*>& paths) {
    // An empty list opens no change and inserts no layer. The paths are freed in either case.
    if (!paths.empty()) AddStrokesAcrossLayers(paths);
    for (GR_ColoredBezierPath2d* path : paths) delete path;
    paths.clear();
}

GR_TextLayer* GR_DrawingAccess::AddTextLayer() {
    if (m_drawing == nullptr) return nullptr;
    BeginChange(kOrdinaryChange);
    GR_TextLayer* layer = InsertTextLayerAfter(nullptr);
    EndChange();
    return layer;
}

// ---- moving, merging, clearing -----------------------------------------------------------------

void GR_DrawingAccess::MoveLayerStrokes(GR_Layer* source, GR_Layer* destination) {
    if (m_drawing == nullptr || source == nullptr || destination == nullptr) return;
    BeginChange(kOrdinaryChange);
    // Strokes already entered as removed are passed over by MoveStrokeToLayer and stay removed.
    for (GR_VectorStroke* stroke : drawing_detail::strokesOf(*source)) MoveStrokeToLayer(stroke, destination);
    EndChange();
}

void GR_DrawingAccess::RemoveLayerStrokes(GR_Layer* layer) {
    if (m_drawing == nullptr || layer == nullptr) return;
    BeginChange(kOrdinaryChange);
    // RemoveStroke only enters a status and leaves the layer's list alone, so a count of zero
    // after the loop means the layer was empty from the start.
    for (GR_VectorStroke* stroke : drawing_detail::strokesOf(*layer)) RemoveStroke(stroke);
    // An empty layer is not emptied by any removal: it is entered so that it leaves too.
    if (layer->GetStrokeCount() == 0) NotifyLayerChange(layer, GR_NodeChange::kContentChanged);
    EndChange();
}

// Gives the kind that all the layers share, or 0 for an empty list, a null entry or mixed kinds:
// kinds 2 and 2 give 2, kinds 2 and 3 give 0. A result of 0 can also mean that all of them have
// kind 0.
std::int16_t GR_DrawingAccess::GetCommonLayerKind(const std::vector<GR_Layer*>& layers) {
    if (layers.empty() || layers.front() == nullptr) return 0;
    const std::int16_t kind = layers.front()->GetAttribute();
    for (const GR_Layer* layer : layers)
        if (layer == nullptr || layer->GetAttribute() != kind) return 0;
    return kind;
}

void GR_DrawingAccess::MergeLayers(const std::vector<GR_Layer*>& layers) {
    if (m_drawing == nullptr || layers.empty()) return;
    BeginChange(kOrdinaryChange);
    // The merged layer goes last at the top level, whatever the places of its sources.
    GR_Layer* merged = InsertLayerAfter(GetCommonLayerKind(layers), nullptr);
    if (merged != nullptr) {
        for (GR_Layer* layer : layers) {
            if (layer == nullptr || layer == merged) continue;
            for (GR_VectorStroke* stroke : drawing_detail::strokesOf(*layer)) MoveStrokeToLayer(stroke, merged);
            // A layer without strokes leaves with the others.
            if (layer->GetStrokeCount() == 0) NotifyLayerChange(layer, GR_NodeChange::kContentChanged);
        }
    }
    EndChange();
}

void GR_DrawingAccess::MergeAllLayers() {
    if (m_drawing == nullptr) return;
    // The list is made before MergeLayers inserts its own layer, so the merged layer is not among
    // its sources.
    MergeLayers(allLayers(*m_drawing));
}

void GR_DrawingAccess::RemoveAllStrokes() {
    if (m_drawing == nullptr) return;
    BeginChange(kOrdinaryChange);
    for (GR_Layer* layer : allLayers(*m_drawing)) {
        for (GR_VectorStroke* stroke : drawing_detail::strokesOf(*layer)) RemoveStroke(stroke);
        if (layer->GetStrokeCount() == 0) NotifyLayerChange(layer, GR_NodeChange::kContentChanged);
    }
    EndChange();
}

// ---- normalising and appending -----------------------------------------------------------------

void GR_DrawingAccess::RebuildAllStrokes() {
    if (m_drawing == nullptr) return;
    // The mark picks the kind of change, so it is read before the change opens and cleared once
    // the change has ended.
    const std::uint8_t mark = m_drawing->GetNormalizationMark();
    BeginChange(mark == GR_VectorDrawingObj::kMarkImported ? kRepairChange : kOrdinaryChange);
    for (GR_Layer* layer : allLayers(*m_drawing)) {
        for (GR_VectorStroke* stroke : drawing_detail::strokesOf(*layer)) {
            // The replacement is built from a path value and put in the same layer before the old
            // stroke is entered as removed. A path that CreateStroke refuses gets no replacement,
            // and the old stroke goes all the same.
            const GR_ColoredBezierPath2d path = stroke->MakeColoredPath();
            (void)CreateStroke(&path, layer);
            RemoveStroke(stroke);
        }
    }
    EndChange();
    m_drawing->SetNormalizationMark(GR_VectorDrawingObj::kMarkNone);
}

void GR_DrawingAccess::AppendDrawing(const GR_VectorDrawingObj* source) {
    // A drawing cannot be appended to itself: the loop over the source's nodes would keep meeting
    // the copies it had just added at the end.
    if (source == nullptr || m_drawing == nullptr || source == m_drawing) return;
    const UT_Node* root = m_drawing->GetLayerRoot();
    const UT_Node* textRoot = m_drawing->GetTextRoot();
    const bool hasLayers = root != nullptr && root->GetFirstChild() != nullptr;
    const bool hasText = textRoot != nullptr && textRoot->GetFirstChild() != nullptr;
    if (hasLayers || hasText) {
        BeginChange(kOrdinaryChange);
        // The count is taken once, before the first copy. With 3 top-level nodes present, two
        // source nodes go to {0, 3} and {0, 4}.
        const auto before = static_cast<std::uint32_t>(root != nullptr ? root->GetChildCount() : 0);
        std::uint32_t i = 0;
        if (const UT_Node* sourceRoot = source->GetLayerRoot())
            for (const UT_Node* node = sourceRoot->GetFirstChild(); node != nullptr; node = node->GetNextSibling())
                CopyNodeTree(UT_NodePath{0, before + i++}, node);
        EndChange();
    } else {
        AppendLayerTreeUnrecorded(*source);
    }

    // Colour objects of their own: sides that shared one object share one new object.
    std::map<GR_Color*, UT_SharePtr<GR_Color>, GR_ColorSerialLess> renewed;
    // This covers the whole drawing, so strokes that were there before the append get new colour
    // objects too.
    for (GR_Layer* layer : allLayers(*m_drawing)) {
        for (int i = 0; i < layer->GetStrokeCount(); ++i) {
            GR_VectorStroke* stroke = layer->GetStroke(i);
            for (int side = 0; side < 2; ++side) {
                GR_Color* old = stroke->GetSideColor(side);
                if (old == nullptr) continue;
                // An old object met for the first time gets an empty entry, filled with a new
                // object of the same colour id and texture matrix; later sides with that object
                // reuse the entry.
                auto [entry, inserted] = renewed.try_emplace(old);
                if (inserted) entry->second = GR_Color::CreateMapped(old->GetColorId(), old->GetTextureMatrix());
                stroke->SetSideColor(side, entry->second.Get());
            }
        }
    }
}

// ---- queries -----------------------------------------------------------------------------------

bool GR_DrawingAccess::FindNearestStroke(GR_Point2d point, double squaredLimit, GR_VectorStroke*& outStroke,
                                         double& outParameter) {
    // Written as a negated comparison so that NaN is refused along with negative limits.
    if (m_drawing == nullptr || !(squaredLimit >= 0.0)) return false;
    UpdateSegmentIndex();
    if (m_index == nullptr) return false;
    // The limit is a squared distance, while the box needs a length: a limit of 25 round (10, 10)
    // searches from 5 to 15 on both axes.
    const double half = std::sqrt(squaredLimit);
    GR_SegmentGrid::StrokeSet candidates;
    m_index->QueryBox(GR_BoundingBox(point.x - half, point.y - half, point.x + half, point.y + half), candidates);
    double best = squaredLimit;
    bool found = false;
    for (GR_VectorStroke* candidate : candidates) {
        // The best distance shrinks with each find, so later candidates are often ruled out by
        // their box alone, without the curve search.
        if (candidate->GetPath().GetBoundingBox().GetDistanceSquared(point) > best) continue;
        double limit = best;
        double parameter = 0.0;
        if (!candidate->FindNearestPoint(point, limit, parameter) || limit > best) continue;
        best = limit;
        // Strokes that share one path are equally near. The lowest by serial is taken, so the
        // answer does not hang on which of them the grid gave.
        std::set<GR_VectorStroke*> shared;
        candidate->GetStrokesSharingPath(shared);
        shared.insert(candidate);
        outStroke = *std::min_element(shared.begin(), shared.end(), GR_StrokeSerialLess());
        outParameter = parameter;
        found = true;
    }
    return found;
}

void GR_DrawingAccess::FindStrokesTouchingPath(const GR_BezierPath2d& outline, std::set<GR_VectorStroke*>& strokes,
                                               bool testEnclosure) {
    // Without a drawing the set is cleared; otherwise the finds are added to what the caller put
    // in, and strokes already there are not tested again.
    if (m_drawing == nullptr) {
        strokes.clear();
        return;
    }
    UpdateSegmentIndex();
    if (m_index == nullptr || outline.GetPointCount() == 0) return;
    GR_SegmentGrid::StrokeSet inBox;
    GR_SegmentGrid::StrokeSet nearOutline;
    m_index->QueryBox(outline.GetBoundingBox(), inBox);
    m_index->QueryPath(outline, nearOutline);
    for (GR_VectorStroke* stroke : inBox) {
        if (strokes.contains(stroke)) continue;
        const GR_BezierPath2d& path = stroke->GetPath();
        // An end inside the outline catches strokes that lie wholly within it and cross nothing.
        // The optional third test catches the reverse, a stroke whose path goes round the outline.
        if (GR_ContainsPoint(outline, path.GetFirstPoint(), true) || GR_ContainsPoint(outline, path.GetLastPoint(), true) ||
            (testEnclosure && GR_ContainsPoint(path, outline.GetFirstPoint(), true)))
            strokes.insert(stroke);
    }
    // Strokes with both ends outside can still pass through, so the rest of those near the outline
    // get the intersection test.
    for (GR_VectorStroke* stroke : nearOutline)
        if (!strokes.contains(stroke) && GR_IntersectsPath(outline, stroke->GetPath(), true)) strokes.insert(stroke);
}
