#include "drawing/access/GR_DrawingAccess.h"

#include "drawing/GR_DrawingObj.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_SegmentGrid.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/detail/nodePool.h"

#include "platform/UT_Assert.h"

#include <QDebug>

#include <algorithm>
#include <functional>
#include <iterator>

// ---- listeners ---------------------------------------------------------------------------

void GR_DrawingAccess::GR_ChangeListener::OnChange(GR_VectorDrawingObj* /*drawing*/, UT_Node* /*node*/,
                                                   const GR_NodeChange& change) {
    if (change.kind != GR_NodeChange::kContentChanged) m_changes.push_back(change);
}

UT_NodePath GR_DrawingAccess::GR_ChangeListener::MapPath(const UT_NodePath& path) const {
    return GR_NodeChange::MapPathThrough(path, m_changes);
}

void GR_DrawingAccess::GR_ChangeListener::GetAddedNodePaths(std::set<UT_NodePath>& paths) const {
    for (std::size_t k = 0; k < m_changes.size(); ++k) {
        if (m_changes[k].kind != GR_NodeChange::kInserted) continue;
        bool removed = false;
        const std::span<const GR_NodeChange> later(m_changes.data() + k + 1, m_changes.size() - k - 1);
        UT_NodePath now = GR_NodeChange::MapPathThrough(m_changes[k].firstPath, later, removed);
        if (!removed) paths.insert(std::move(now));
    }
}

void GR_DrawingAccess::GR_ChangeListener::GetAddedLayers(const GR_VectorDrawingObj& drawing,
                                                         std::vector<GR_Layer*>& layers) const {
    std::set<UT_NodePath> paths;
    GetAddedNodePaths(paths);
    for (const UT_NodePath& path : paths) layers.push_back(drawing.GetLayerAtPath(path));
}

void GR_DrawingAccess::GR_LayerListener::OnChange(GR_VectorDrawingObj* /*drawing*/, UT_Node* node,
                                                  const GR_NodeChange& change) {
    const auto* layerNode = dynamic_cast<const GR_LayerNode*>(node);
    if (layerNode != nullptr && m_layer != nullptr && layerNode->GetLayer() == m_layer) {
        m_lastChange = change;
        return;
    }
    // Changes of other nodes move the followed layer's place: the kept report goes on naming
    // where the layer is now (an empty path once it went with a removed group).
    if (change.kind == GR_NodeChange::kContentChanged || m_lastChange.kind == GR_NodeChange::kRemoved) return;
    UT_NodePath& now = m_lastChange.kind == GR_NodeChange::kMoved ? m_lastChange.secondPath : m_lastChange.firstPath;
    if (!now.IsEmpty()) now = GR_NodeChange::MapPathAfter(now, change);
}

// ---- lifecycle ---------------------------------------------------------------------------

GR_DrawingAccess::GR_DrawingAccess(GR_GraphicOps* graphicOps)
    : m_graphicOps(graphicOps),
      m_indexVersion(GR_DrawingObj::NextVersionId()),
      m_nodePool(std::make_unique<drawing_detail::nodePool>()),
      m_statuses(m_nodePool.get()),
      m_changedLayers(m_nodePool.get()) {}

GR_DrawingAccess::~GR_DrawingAccess() {
    // Strokes created in a change left open belong to no layer yet.
    for (const auto& [stroke, status] : m_statuses)
        if (status == GR_StrokeStatus::Added || status == GR_StrokeStatus::AddedRemoved) delete stroke;
    m_statuses.clear();
    m_changedLayers.clear();
}

void GR_DrawingAccess::SetDrawing(GR_DrawingObj* drawing) {
    auto* vector = dynamic_cast<GR_VectorDrawingObj*>(drawing);
    if (vector == m_drawing) return;
    UT_ASSERT_MSG(!m_inChange, "the drawing of an access cannot change inside a change");
    // The drawing held until now may be gone already (a replace that swapped a cell's content
    // before anyone was told), so it is never read here: a drawing carrying the version the
    // segment index was built for gets a new one, and the index is never taken for it.
    if (vector != nullptr && vector->GetVersionId() == m_indexVersion) vector->RenewVersionId();
    m_drawing = vector;
    if (m_drawing != nullptr && m_drawing->GetNormalizationMark() != GR_VectorDrawingObj::kMarkNone) RebuildAllStrokes();
}

GR_StrokeStatus GR_DrawingAccess::GetStrokeStatus(const GR_VectorStroke* stroke) const {
    const auto found = m_statuses.find(const_cast<GR_VectorStroke*>(stroke));
    return found != m_statuses.end() ? found->second : GR_StrokeStatus::None;
}

// ---- change bracket ----------------------------------------------------------------------

void GR_DrawingAccess::BeginChange(std::uint32_t kind) {
    // A second opening would throw away the strokes and reports of the open change.
    if (!UT_ASSERT_MSG(!m_inChange, "drawing changes do not nest")) return;
    m_changeKind = kind;
    m_inChange = true;
    m_statuses.clear();
    m_changedLayers.clear();
    ReleaseNodePool();
    UpdateSegmentIndex();
}

void GR_DrawingAccess::EndChange() {
    // Outside a change the changed layers are stale: nothing may be settled from them.
    if (!UT_ASSERT_MSG(m_inChange, "EndChange without BeginChange")) return;
    if (m_drawing == nullptr) {
        m_inChange = false;
        return;
    }
    GR_SplitPointSet splitPoints;
    m_lastSettlePasses = 0;
    while (!m_statuses.empty()) {
        if (m_lastSettlePasses >= m_maxSettlePasses) {
            // Pieces re-snapped to the grid kept meeting anew: the strokes stay as they are.
            qDebug() << "drawing access: settlement stopped after" << m_lastSettlePasses << "passes with"
                     << m_statuses.size() << "strokes still pending";
            ApplyStrokeStatuses(m_statuses);
            for (const auto& [stroke, status] : m_statuses) InsertIntoIndex(stroke);
            m_statuses.clear();
            break;
        }
        ++m_lastSettlePasses;
        ApplyStrokeStatuses(m_statuses);
        FindCrossings(m_statuses, splitPoints);
        SplitStrokes(splitPoints, m_statuses);
        splitPoints.clear();
    }

    std::vector<GR_Layer*> changed(m_changedLayers.begin(), m_changedLayers.end());
    std::sort(changed.begin(), changed.end(), std::less<GR_Layer*>());
    m_keepFillKinds = true;
    for (GR_Layer* layer : changed) {
        if (m_changeKind == kOrdinaryChange || m_changeKind == kContourEditChange)
            InheritFillColors(layer);
        else if (m_changeKind == kRepairChange || m_changeKind == kRepairChangeToo)
            RepairFillSides(layer);
        CleanUpLayer(layer);
        RefreshContourColors(layer);
    }
    m_keepFillKinds = false;
    m_fillKinds.clear();
    // Removing one layer takes only it and the groups it empties: no other changed layer goes,
    // and none is emptied by it, so the empty ones are known before the first goes.
    std::vector<GR_Layer*> emptied;
    for (GR_Layer* layer : changed)
        if (layer->GetStrokeCount() == 0 && layer->GetNode() != nullptr) emptied.push_back(layer);
    for (GR_Layer* layer : emptied)
        if (m_changedLayers.contains(layer)) RemoveNode(layer->GetNode());
    if (!m_changedLayers.empty()) m_drawing->RenewVersionId();
    m_indexVersion = m_drawing->GetVersionId();
    m_inChange = false;
}

// ---- reports -----------------------------------------------------------------------------

void GR_DrawingAccess::NotifyListeners(UT_Node* node, const GR_NodeChange& change) {
    for (GR_Listener* listener : m_listeners) listener->OnChange(m_drawing, node, change);
}

void GR_DrawingAccess::ReleaseNodePool() {
    if (!m_statuses.empty() || !m_changedLayers.empty()) return;
    // An emptied hash set still holds its bucket array, taken from the pool: it goes first.
    std::pmr::unordered_set<GR_Layer*>(m_nodePool.get()).swap(m_changedLayers);
    m_nodePool->release();
}

bool GR_DrawingAccess::EnterChangedLayer(GR_Layer* layer) { return m_changedLayers.insert(layer).second; }

void GR_DrawingAccess::NotifyNodeChange(UT_Node* node, const GR_NodeChange& change) {
    const auto* layerNode = dynamic_cast<const GR_LayerNode*>(node);
    if (layerNode != nullptr && layerNode->GetLayer() != nullptr && change.kind != GR_NodeChange::kRemoved &&
        change.kind != GR_NodeChange::kMoved) {
        if (!EnterChangedLayer(layerNode->GetLayer())) return;
    }
    NotifyListeners(node, change);
}

void GR_DrawingAccess::NotifyLayerChange(GR_Layer* layer, std::int32_t kind) {
    if (layer == nullptr) return;
    const bool entered = EnterChangedLayer(layer);
    if (kind != GR_NodeChange::kRemoved && !entered) return;
    GR_LayerNode* node = layer->GetNode();
    GR_NodeChange change;
    change.kind = kind;
    change.firstPath = UT_NodePath(node);
    NotifyListeners(node, change);
}

// ---- segment index -----------------------------------------------------------------------

void GR_DrawingAccess::UpdateSegmentIndex() {
    if (m_drawing == nullptr) return;
    if (m_index != nullptr && m_drawing->GetVersionId() == m_indexVersion) return;
    m_index.reset();
    m_index = std::make_unique<GR_SegmentGrid>(m_drawing->GetBoundingBox(), kIndexCellsPerSide, kIndexCellSize);
    std::size_t strokeCount = 0;
    for (GR_LayerNode* node = m_drawing->GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode())
        if (node->GetLayer() != nullptr) strokeCount += static_cast<std::size_t>(node->GetLayer()->GetStrokeCount());
    m_index->Reserve(strokeCount);
    for (GR_LayerNode* node = m_drawing->GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode()) {
        GR_Layer* layer = node->GetLayer();
        if (layer == nullptr) continue;
        for (int i = 0; i < layer->GetStrokeCount(); ++i) m_index->InsertStroke(layer->GetStroke(i));
    }
    m_indexVersion = m_drawing->GetVersionId();
}
