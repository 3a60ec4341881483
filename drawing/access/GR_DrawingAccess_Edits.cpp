// The single edits made through a drawing access inside a change: stroke statuses and
// destinations, stroke and contour colours, and the layer and text trees.
#include "drawing/access/GR_DrawingAccess.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_SegmentGrid.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/detail/strokeStatuses.h"
#include "drawing/text/GR_TextLayer.h"

#include "platform/UT_Assert.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace {

// Stroke edits are entered in m_statuses and as a destination layer, while GetLayer goes on naming
// the layer that holds the stroke; colour and style edits act on the stroke at once, after its
// layers are reported. Tree edits act on the drawing at once too. Insertions and moves of layer
// nodes are reported after they succeed, removals before, while the node and its path can still be
// read. Paths start with 0 for the root, followed by the index at each level. Before a layer's
// node is removed, ForgetLayers has to drop what the access still holds about it.
GR_VectorDrawingObj* drawingOf(const GR_Layer* layer) { return layer != nullptr ? layer->GetDrawing() : nullptr; }

// Every layer held by a layer node of the subtree.
void collectLayers(UT_Node* node, std::set<GR_Layer*>& layers) {
    // The node itself counts as part of its subtree, so a single layer node gives its own layer.
    if (const auto* layerNode = dynamic_cast<const GR_LayerNode*>(node); layerNode != nullptr && layerNode->GetLayer())
        layers.insert(layerNode->GetLayer());
    for (UT_Node* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        collectLayers(child, layers);
}

// Gives the node's path with the offset added to its last index; an offset of 1 is the place
// straight after it. For a node at {0, 2, 5} the walk up reads 5, 2, 0, the reversal gives 0, 2,
// 5, and the result is {0, 2, 6}. A null node gives an empty path.
UT_NodePath withLastIndex(const UT_Node* node, std::uint32_t offset) {
    // The indexes from the node up, read into room on the stack for trees of usual depth, so
    // that the path is made with one allocation.
    constexpr std::size_t kUsualDepth = 16;
    std::array<std::uint32_t, kUsualDepth> room{};
    std::vector<std::uint32_t> deeper;
    std::size_t depth = 0;
    for (const UT_Node* at = node; at != nullptr; at = at->GetParent(), ++depth) {
        const auto index = static_cast<std::uint32_t>(at->GetIndex());
        if (depth < kUsualDepth) {
            room[depth] = index;
        } else {
            // Only the seventeenth index finds the vector empty: the sixteen read so far are
            // copied over once, and from then on the indexes go to the vector alone.
            if (deeper.empty()) deeper.assign(room.begin(), room.end());
            deeper.push_back(index);
        }
    }
    // After the loop depth is the number of indexes read, so exactly 16 still fit in the array.
    std::span<std::uint32_t> upward = depth <= kUsualDepth ? std::span<std::uint32_t>(room.data(), depth)
                                                            : std::span<std::uint32_t>(deeper);
    std::reverse(upward.begin(), upward.end());
    if (!upward.empty()) upward.back() += offset;
    UT_NodePath result;
    result.Append(std::span<const std::uint32_t>(upward));
    return result;
}

UT_NodePath extended(const UT_NodePath& path, std::uint32_t index) {
    UT_NodePath result = path;
    result.Append(index);
    return result;
}

}  // namespace

// Compares the target drawing with that of the stroke's present destination, so it must run before
// SetDestinationLayer; afterwards the two would be equal and the adoption would be skipped. A
// layer without a drawing changes nothing.
void GR_DrawingAccess::AdoptInto(GR_VectorStroke* stroke, GR_Layer* layer) {
    GR_VectorDrawingObj* target = drawingOf(layer);
    if (target != nullptr && target != drawingOf(stroke->GetDestinationLayer())) target->AdoptStroke(*stroke);
}

// ---- strokes -----------------------------------------------------------------------------

GR_VectorStroke* GR_DrawingAccess::CreateStroke(const GR_ColoredBezierPath2d* path, GR_Layer* layer) {
    // The path stays the caller's. Null comes back for a null path, a layer that belongs to no
    // drawing, or a path no stroke can be built from, and nothing is entered then.
    if (path == nullptr || drawingOf(layer) == nullptr || !GR_VectorStroke::CanBuildFrom(*path)) return nullptr;
    auto* stroke = new GR_VectorStroke(*path, layer);
    stroke->SetFlags(GR_VectorStroke::kMadeFromPath);
    // Until the stroke has a place in a layer, the status map is what keeps track of it:
    // ForgetLayers finds it there and deletes it if its destination goes.
    drawing_detail::enterNewStroke(m_statuses, stroke);
    return stroke;
}

GR_VectorStroke* GR_DrawingAccess::CreateStroke(GR_ColoredBezierPath2d&& path, GR_Layer* layer) {
    // The checks come before the move, so a refused path is left as it was.
    if (drawingOf(layer) == nullptr || !GR_VectorStroke::CanBuildFrom(path)) return nullptr;
    auto* stroke = new GR_VectorStroke(std::move(path), layer);
    stroke->SetFlags(GR_VectorStroke::kMadeFromPath);
    drawing_detail::enterNewStroke(m_statuses, stroke);
    return stroke;
}

void GR_DrawingAccess::CreateStrokes(std::vector<GR_ColoredBezierPath2d*>& paths, GR_Layer* layer) {
    for (GR_ColoredBezierPath2d* path : paths) {
        (void)CreateStroke(path, layer);
        // The path is freed whether or not a stroke came of it, since the stroke was built from a
        // const reference and the vector hands over ownership.
        delete path;
    }
    paths.clear();
}

GR_VectorStroke* GR_DrawingAccess::CopyStroke(GR_VectorStroke* stroke, GR_Layer* layer) {
    if (stroke == nullptr || drawingOf(layer) == nullptr) return nullptr;
    // The source may belong to another drawing, as it does when CopyNodeTree calls this. The copy
    // is adopted first, then given its destination, then entered as new; the source's own status
    // is not looked at.
    auto* copy = new GR_VectorStroke(*stroke);
    AdoptInto(copy, layer);
    copy->SetDestinationLayer(layer);
    drawing_detail::enterNewStroke(m_statuses, copy);
    return copy;
}

void GR_DrawingAccess::MoveStrokeToLayer(GR_VectorStroke* stroke, GR_Layer* layer) {
    if (stroke == nullptr || drawingOf(layer) == nullptr) return;
    // Strokes entered as removed are not brought back by a move. An Added stroke stays Added and
    // just gets another destination; only one without a status becomes Changed.
    const GR_StrokeStatus status = GetStrokeStatus(stroke);
    if (status == GR_StrokeStatus::Removed || status == GR_StrokeStatus::AddedRemoved) return;
    if (status == GR_StrokeStatus::None) m_statuses[stroke] = GR_StrokeStatus::Changed;
    AdoptInto(stroke, layer);
    stroke->SetDestinationLayer(layer);
}

void GR_DrawingAccess::RemoveStroke(GR_VectorStroke* stroke) {
    if (stroke == nullptr) return;
    // Added becomes AddedRemoved rather than Removed, which keeps strokes new in this change apart
    // from those a layer already held. Removing a stroke twice has no further effect.
    switch (GetStrokeStatus(stroke)) {
    case GR_StrokeStatus::None:
        m_statuses[stroke] = GR_StrokeStatus::Removed;
        break;
    case GR_StrokeStatus::Added:
        m_statuses[stroke] = GR_StrokeStatus::AddedRemoved;
        break;
    case GR_StrokeStatus::Changed:
        m_statuses[stroke] = GR_StrokeStatus::Removed;
        // The pending move is dropped: a stroke of layer A on its way to B is removed from A, so
        // its destination goes back to A. The adoption again comes before the destination is set.
        AdoptInto(stroke, stroke->GetLayer());
        stroke->SetDestinationLayer(stroke->GetLayer());
        break;
    case GR_StrokeStatus::Removed:
    case GR_StrokeStatus::AddedRemoved:
        break;
    }
}

// A stroke still in a layer's list while it waits to move is part of that layer's content
// too: the layer is reported before the stroke changes under it, or undo would keep the
// changed stroke as the layer's earlier content.
const GR_LineStyle& GR_DrawingAccess::SetStrokeLineStyle(GR_VectorStroke* stroke, const GR_LineStyle& style) {
    // A stroke new in this change is not yet part of an earlier layer's content, so for it only
    // the destination is reported. The stroke must not be null.
    const GR_StrokeStatus status = GetStrokeStatus(stroke);
    if (status != GR_StrokeStatus::Added && status != GR_StrokeStatus::AddedRemoved &&
        stroke->GetLayer() != stroke->GetDestinationLayer())
        NotifyLayerChange(stroke->GetLayer(), GR_NodeChange::kContentChanged);
    NotifyLayerChange(stroke->GetDestinationLayer(), GR_NodeChange::kContentChanged);
    stroke->SetLineStyle(style);
    return stroke->GetLineStyle();
}

void GR_DrawingAccess::SetStrokeFillColor(GR_VectorStroke* stroke, GR_Color* color, int side) {
    const GR_StrokeStatus status = GetStrokeStatus(stroke);
    if (status != GR_StrokeStatus::Added && status != GR_StrokeStatus::AddedRemoved &&
        stroke->GetLayer() != stroke->GetDestinationLayer())
        NotifyLayerChange(stroke->GetLayer(), GR_NodeChange::kContentChanged);
    NotifyLayerChange(stroke->GetDestinationLayer(), GR_NodeChange::kContentChanged);
    // Any side other than 0 counts as side 1, so 2 and -1 both colour side 1.
    stroke->SetSideColor(side != 0 ? 1 : 0, color);
}

// ---- contours ----------------------------------------------------------------------------

void GR_DrawingAccess::SetContourSideColors(GR_Contour* contour, GR_Color* color) {
    // A clear first side has no stroke to ask for its layer, so such a contour is left alone.
    if (contour == nullptr || contour->GetFirstSide().IsClear()) return;
    GR_VectorStroke* first = contour->GetFirstSide().GetStroke();
    // The contour comes from the topology of the layer holding its strokes.
    if (first->GetLayer() != first->GetDestinationLayer())
        NotifyLayerChange(first->GetLayer(), GR_NodeChange::kContentChanged);
    NotifyLayerChange(first->GetDestinationLayer(), GR_NodeChange::kContentChanged);
    contour->ForEachSide([color](const GR_StrokeSide& side) { side.SetFillColor(color); });
}

void GR_DrawingAccess::SetContourFillColor(GR_Contour* contour, GR_Color* color) {
    if (contour == nullptr) return;
    SetContourSideColors(contour, color);
    // The colour also goes to the outer contours of the components nested inside, which border the
    // same area. There is no recursion: contours within those components keep their colours.
    for (const GR_Component* nested : contour->GetNestedComponents())
        if (nested != nullptr && nested->GetOuterContour() != nullptr) SetContourSideColors(nested->GetOuterContour(), color);
}

// ---- layer tree --------------------------------------------------------------------------

UT_NodePath GR_DrawingAccess::AfterLastTopLevel(const UT_Node* root) const {
    // The child count is the first free index: 3 top-level nodes give {0, 3}, and a missing root
    // gives {0, 0}.
    return UT_NodePath{0, static_cast<std::uint32_t>(root != nullptr ? root->GetChildCount() : 0)};
}

UT_Node* GR_DrawingAccess::InsertGroup(const UT_NodePath& path) {
    if (m_drawing == nullptr) return nullptr;
    std::unique_ptr<UT_Node> node = std::make_unique<UT_Node>();
    // The plain pointer is kept because a successful insertion takes the node out of the
    // unique_ptr. If the insertion fails, the unique_ptr frees the node on return.
    UT_Node* group = node.get();
    if (!m_drawing->InsertLayerNode(path, node)) return nullptr;
    NotifyNodeChange(group, {GR_NodeChange::kInserted, path, {}});
    return group;
}

GR_LayerNode* GR_DrawingAccess::InsertLayer(std::int16_t kind, const UT_NodePath& path) {
    if (m_drawing == nullptr) return nullptr;
    auto* layerNode = new GR_LayerNode(std::make_unique<GR_Layer>(m_drawing, kind));
    std::unique_ptr<UT_Node> node(layerNode);
    if (!m_drawing->InsertLayerNode(path, node)) return nullptr;
    NotifyNodeChange(layerNode, {GR_NodeChange::kInserted, path, {}});
    return layerNode;
}

GR_Layer* GR_DrawingAccess::InsertLayerAfter(std::int16_t kind, const UT_Node* node) {
    if (m_drawing == nullptr) return nullptr;
    auto* after = const_cast<UT_Node*>(node);
    // The short way needs a node that has a parent and stands in this drawing's own layer tree;
    // linking a sibling to the root or into another tree would put the layer outside the drawing.
    if (after != nullptr && after->GetParent() != nullptr && after->GetRoot() == m_drawing->GetLayerRoot()) {
        // Straight after the node, without a walk along its siblings to find it again: a drawing
        // built layer after layer takes time linear in their number.
        // Only listeners read the place: without them it is not worked out.
        UT_NodePath path = m_listeners.empty() ? UT_NodePath() : withLastIndex(node, 1);
        auto* layerNode = new GR_LayerNode(std::make_unique<GR_Layer>(m_drawing, kind));
        after->InsertAfter(layerNode);
        // The node was linked in directly, not through a call on the drawing, so the version id
        // has to be renewed here.
        m_drawing->RenewVersionId();
        NotifyNodeChange(layerNode, {GR_NodeChange::kInserted, std::move(path), {}});
        return layerNode->GetLayer();
    }
    // Without a node the layer goes last at the top level. A node of another tree only lends its
    // path, which is then read as a place in this drawing.
    const UT_NodePath path = node != nullptr ? withLastIndex(node, 1) : AfterLastTopLevel(m_drawing->GetLayerRoot());
    GR_LayerNode* inserted = InsertLayer(kind, path);
    return inserted != nullptr ? inserted->GetLayer() : nullptr;
}

GR_Layer* GR_DrawingAccess::InsertLayerBefore(std::int16_t kind, const UT_Node* node) {
    // The new layer takes the node's own place and pushes it on: before a node at {0, 2} it goes
    // to {0, 2} and the node moves to {0, 3}. Without a node it goes first at the top level.
    const UT_NodePath path = node != nullptr ? UT_NodePath(node) : UT_NodePath{0, 0};
    GR_LayerNode* inserted = InsertLayer(kind, path);
    return inserted != nullptr ? inserted->GetLayer() : nullptr;
}

bool GR_DrawingAccess::MoveNode(GR_VectorDrawingObj& drawing, bool textTree, const UT_NodePath& to,
                                const UT_NodePath& from, UT_NodePath& target) {
    if (to == from) {
        target = to;
        return true;
    }
    UT_Node* node = textTree ? drawing.GetTextNodeAtPath(from) : drawing.GetLayerNodeAtPath(from);
    // The root itself has no place to move to.
    if (node == nullptr || node->GetParent() == nullptr) return false;
    // The destination is given for the tree as it stands, but the insertion happens after the node
    // has left. With from {0, 1}, a destination of {0, 3} becomes {0, 2}, since later siblings
    // close the gap. An empty result means the destination has no place once the node is gone, and
    // it is refused before anything is detached.
    target = GR_NodeChange::MapPathAfter(to, {GR_NodeChange::kRemoved, from, {}});
    if (target.IsEmpty()) return false;
    node->Detach();
    // A detached node has no owner, so it is held at once. A failed insertion leaves it in held,
    // and that makes it possible to put it back at its old path.
    std::unique_ptr<UT_Node> held(node);
    const bool inserted = textTree ? drawing.InsertTextNode(target, held) : drawing.InsertLayerNode(target, held);
    if (inserted) return true;
    const bool restored = textTree ? drawing.InsertTextNode(from, held) : drawing.InsertLayerNode(from, held);
    UT_ASSERT_MSG(restored, "a node goes back to the place it left");
    if (!restored) (void)held.release();  // never free a node its tree may still reach
    return false;
}

bool GR_DrawingAccess::MoveLayerNode(const UT_NodePath& to, const UT_NodePath& from) {
    if (m_drawing == nullptr) return false;
    if (to == from) return true;
    UT_NodePath target;
    if (!MoveNode(*m_drawing, false, to, from, target)) return false;
    // MoveNode gives back the path, not the node, so the node is looked up at its new place. The
    // notice carries the old path and the mapped one; a move to the same place returns earlier and
    // sends none.
    NotifyNodeChange(m_drawing->GetLayerNodeAtPath(target), {GR_NodeChange::kMoved, from, target});
    return true;
}

// Must run while the layers and their strokes still exist, since it reads both. Afterwards the
// changed layers, the segment index and the stroke statuses no longer refer to the given layers.
void GR_DrawingAccess::ForgetLayers(const std::set<GR_Layer*>& layers) {
    if (layers.empty()) return;
    for (GR_Layer* layer : layers) {
        m_changedLayers.erase(layer);
        if (m_index != nullptr)
            for (int i = 0; i < layer->GetStrokeCount(); ++i) m_index->RemoveStroke(layer->GetStroke(i));
    }
    // Erasing gives the next entry, so the iterator is stepped on only at the bottom, for entries
    // that stay.
    for (auto entry = m_statuses.begin(); entry != m_statuses.end();) {
        GR_VectorStroke* stroke = entry->first;
        const bool pendingNew =
            entry->second == GR_StrokeStatus::Added || entry->second == GR_StrokeStatus::AddedRemoved;
        if (!pendingNew) {
            if (layers.contains(stroke->GetLayer())) {
                entry = m_statuses.erase(entry);  // goes with its layer
                continue;
            }
            if (layers.contains(stroke->GetDestinationLayer())) {
                // Its destination is gone: the stroke stays where it is.
                AdoptInto(stroke, stroke->GetLayer());
                stroke->SetDestinationLayer(stroke->GetLayer());
                // With its destination gone the move has no effect left, so the entry goes too: if
                // a stroke of A was to move to B and B is removed, it is again an unchanged stroke
                // of A. A stroke entered as Removed keeps its entry.
                if (entry->second == GR_StrokeStatus::Changed) {
                    entry = m_statuses.erase(entry);
                    continue;
                }
            }
        } else {
            // No layer owns a stroke new in this change, so it is deleted here when its
            // destination goes. The entry is erased first, so that the map does not hold a pointer
            // to a freed stroke.
            if (layers.contains(stroke->GetDestinationLayer())) {
                entry = m_statuses.erase(entry);
                delete stroke;
                continue;
            }
            // A new stroke created for A and then moved to B can still name A as its layer; when A
            // goes, it is pointed at B.
            if (layers.contains(stroke->GetLayer())) stroke->SetLayer(stroke->GetDestinationLayer());
        }
        ++entry;
    }
}

bool GR_DrawingAccess::RemoveNode(UT_Node* node) {
    if (m_drawing == nullptr || node == nullptr) return false;
    // The path is worked out and reported before anything is taken apart; after the removal the
    // node can no longer be asked.
    NotifyNodeChange(node, {GR_NodeChange::kRemoved, UT_NodePath(node), {}});
    std::set<GR_Layer*> layers;
    collectLayers(node, layers);
    ForgetLayers(layers);
    // The parent is read now because the node is gone after RemoveNode.
    UT_Node* parent = node->GetParent();
    const bool parentIsRoot = parent == nullptr || parent->GetParent() == nullptr;
    const bool removed = m_drawing->RemoveNode(node);
    // A group that lost its last child goes as well, and so on upwards, but the root stays. If a
    // layer is the only child of a group at {0, 2}, removing the layer also removes the group.
    if (removed && !parentIsRoot && parent->GetFirstChild() == nullptr) return RemoveNode(parent);
    return removed;
}

bool GR_DrawingAccess::RemoveNodeAt(const UT_NodePath& path) {
    if (m_drawing == nullptr) return false;
    UT_Node* node = m_drawing->GetLayerNodeAtPath(path);
    if (!UT_ASSERT_MSG(node != nullptr, "RemoveNodeAt needs a node at the path")) return false;
    // A layer node is not taken out here: its strokes are entered as removed and the layer is left
    // to the closing of the change. Other nodes, such as groups, are removed at once. True is
    // returned for a node with a layer, false for the others.
    if (auto* layerNode = dynamic_cast<GR_LayerNode*>(node); layerNode != nullptr && layerNode->GetLayer() != nullptr) {
        GR_Layer* layer = layerNode->GetLayer();
        BeginChange(kOrdinaryChange);
        // Counting by index works because RemoveStroke does not shorten the layer's list.
        for (int i = 0; i < layer->GetStrokeCount(); ++i) RemoveStroke(layer->GetStroke(i));
        // An empty layer is not emptied by any removal: it is entered so that it leaves too.
        if (layer->GetStrokeCount() == 0) NotifyLayerChange(layer, GR_NodeChange::kContentChanged);
        EndChange();
        return true;
    }
    BeginChange(kOrdinaryChange);
    (void)RemoveNode(node);
    EndChange();
    return false;
}

// ---- text tree ---------------------------------------------------------------------------

GR_TextNode* GR_DrawingAccess::InsertTextLayer(const UT_NodePath& path) {
    if (m_drawing == nullptr) return nullptr;
    auto* textNode = new GR_TextNode(std::make_unique<GR_TextLayer>());
    std::unique_ptr<UT_Node> node(textNode);
    // Unlike InsertLayer, this sends no notice: the insertions, moves and deletions in the text
    // tree do not go through NotifyNodeChange here.
    if (!m_drawing->InsertTextNode(path, node)) return nullptr;
    return textNode;
}

GR_TextLayer* GR_DrawingAccess::InsertTextLayerAfter(const UT_Node* node) {
    if (m_drawing == nullptr) return nullptr;
    const UT_NodePath path = node != nullptr ? withLastIndex(node, 1) : AfterLastTopLevel(m_drawing->GetTextRoot());
    GR_TextNode* inserted = InsertTextLayer(path);
    return inserted != nullptr ? inserted->GetTextLayer() : nullptr;
}

bool GR_DrawingAccess::MoveTextNode(const UT_NodePath& to, const UT_NodePath& from, UT_NodePath& outPath) {
    if (m_drawing == nullptr) return false;
    UT_NodePath target;
    if (!MoveNode(*m_drawing, true, to, from, target)) return false;
    // The caller's path is written only after success; for a move to the same place it is that
    // place.
    outPath = target;
    return true;
}

bool GR_DrawingAccess::DeleteTextNode(UT_Node* node) {
    if (m_drawing == nullptr || node == nullptr) return false;
    UT_Node* parent = node->GetParent();
    const bool parentIsRoot = parent == nullptr || parent->GetParent() == nullptr;
    const bool removed = m_drawing->RemoveNode(node);
    // Groups left empty are removed upwards as in RemoveNode, stopping below the root.
    if (removed && !parentIsRoot && parent->GetFirstChild() == nullptr) return DeleteTextNode(parent);
    return removed;
}

bool GR_DrawingAccess::DeleteTextNodeAt(const UT_NodePath& path) {
    // A path that leads to no node gives null, which DeleteTextNode turns away.
    if (m_drawing != nullptr) (void)DeleteTextNode(m_drawing->GetTextNodeAtPath(path));
    return true;
}

// ---- copies of another drawing's nodes ---------------------------------------------------

void GR_DrawingAccess::CopyNodeTree(const UT_NodePath& path, const UT_Node* source) {
    if (source == nullptr) return;
    if (const auto* layerNode = dynamic_cast<const GR_LayerNode*>(source)) {
        const GR_Layer* layer = layerNode->GetLayer();
        // A layer node without a layer is still given a node in the copy, of kind 0 and without
        // strokes, so that its siblings keep their indexes.
        GR_LayerNode* inserted = InsertLayer(layer != nullptr ? layer->GetAttribute() : 0, path);
        if (inserted == nullptr || layer == nullptr) return;
        for (int i = 0; i < layer->GetStrokeCount(); ++i) (void)CopyStroke(layer->GetStroke(i), inserted->GetLayer());
        return;
    }
    if (const auto* textNode = dynamic_cast<const GR_TextNode*>(source)) {
        GR_TextNode* inserted = InsertTextLayer(path);
        // The text layer's contents are assigned to the one just inserted; the node keeps its own
        // layer object.
        if (inserted != nullptr && textNode->GetTextLayer() != nullptr) *inserted->GetTextLayer() = *textNode->GetTextLayer();
        return;
    }
    // If the group cannot be inserted its whole subtree is left out, as the children would have no
    // parent to go under.
    if (InsertGroup(path) == nullptr) return;
    // Children keep the index they have in the source: child 1 of a group copied to {0, 4} goes to
    // {0, 4, 1}. Going in order means each place is reached after those before it are filled.
    for (const UT_Node* child = source->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        CopyNodeTree(extended(path, static_cast<std::uint32_t>(child->GetIndex())), child);
}

void GR_DrawingAccess::CopyNodeTreeUnrecorded(const UT_NodePath& path, const UT_Node* source) {
    if (m_drawing == nullptr || source == nullptr) return;
    if (dynamic_cast<const GR_TextNode*>(source) != nullptr) return;
    if (const auto* layerNode = dynamic_cast<const GR_LayerNode*>(source)) {
        const GR_Layer* sourceLayer = layerNode->GetLayer();
        auto* node = new GR_LayerNode(std::make_unique<GR_Layer>(m_drawing, sourceLayer != nullptr ? sourceLayer->GetAttribute() : 0));
        std::unique_ptr<UT_Node> held(node);
        if (!m_drawing->InsertLayerNode(path, held)) return;
        GR_Layer* layer = node->GetLayer();
        // The copies go straight into the new layer and get no entry in m_statuses, so they are
        // part of the layer without a change being open. Each is adopted before its destination is
        // set, as AdoptInto needs the old one.
        for (int i = 0; sourceLayer != nullptr && i < sourceLayer->GetStrokeCount(); ++i) {
            auto copy = std::make_unique<GR_VectorStroke>(*sourceLayer->GetStroke(i));
            AdoptInto(copy.get(), layer);
            copy->SetLayer(layer);
            copy->SetDestinationLayer(layer);
            (void)layer->AddStroke(std::move(copy));
        }
        // Listeners are told directly, not through NotifyNodeChange, and only once the strokes are
        // in, so they find the layer filled.
        NotifyListeners(node, {GR_NodeChange::kInserted, path, {}});
        return;
    }
    std::unique_ptr<UT_Node> held = std::make_unique<UT_Node>();
    UT_Node* group = held.get();
    if (!m_drawing->InsertLayerNode(path, held)) return;
    for (const UT_Node* child = source->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        CopyNodeTreeUnrecorded(extended(path, static_cast<std::uint32_t>(child->GetIndex())), child);
    // A group is reported after its children, so listeners hear of the innermost nodes first.
    NotifyListeners(group, {GR_NodeChange::kInserted, path, {}});
}

void GR_DrawingAccess::AppendLayerTreeUnrecorded(const GR_VectorDrawingObj& source) {
    if (m_drawing == nullptr) return;
    const UT_NodePath start = AfterLastTopLevel(m_drawing->GetLayerRoot());
    // Index 1 of the path is the first free top-level place; it is read once and counted on from
    // there, so 2 source nodes put into an empty tree go to {0, 0} and {0, 1}.
    std::uint32_t position = start[1];
    if (const UT_Node* root = source.GetLayerRoot())
        for (const UT_Node* node = root->GetFirstChild(); node != nullptr; node = node->GetNextSibling())
            CopyNodeTreeUnrecorded(UT_NodePath{0, position++}, node);
    // The version id is renewed once for the whole append, after the last node.
    m_drawing->RenewVersionId();
}
