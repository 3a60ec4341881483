/*
 * Keeps a vector drawing's layer tree and text tree, answers geometric questions about them, hands
 * them to the renderer and shares equal stroke paths between strokes. Tree edits go through
 * InsertNode and RemoveNode, which renew the version id when they succeed. A stroke's path is
 * normalised by SetStrokePath, hashed in JoinEntry and looked up by PathStore::Join. Stroke and
 * entry then point at each other, and LeaveEntry undoes both links and erases an entry whose last
 * stroke has gone. Since strokes hold raw pointers to entries, those pointers must be nulled
 * before the store's blocks are freed, which ClearPathStore does.
 */
#include "drawing/GR_VectorDrawingObj.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_DrawingRenderBridge.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_ProbeTable.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/text/GR_TextLayer.h"

#include "geometry/GR_BezierPathIntersection.h"

#include <array>
#include <bit>
#include <cmath>

namespace {

// Descends by first children; a root without children is itself the leaf returned.
UT_Node* firstLeaf(UT_Node* root) {
    if (root == nullptr) return nullptr;
    while (root->GetFirstChild() != nullptr) root = root->GetFirstChild();
    return root;
}

UT_Node* lastLeaf(UT_Node* root) {
    if (root == nullptr) return nullptr;
    while (root->GetFirstChild() != nullptr) root = root->GetLastChild();
    return root;
}

// Looks at leaves alone, so a T that has children is passed over, and a childless node of another
// class is skipped by the cast.
template <class T>
T* firstOfClass(UT_Node* root) {
    for (UT_Node* leaf = firstLeaf(root); leaf != nullptr; leaf = leaf->NextLeaf())
        if (auto* node = dynamic_cast<T*>(leaf)) return node;
    return nullptr;
}

template <class T>
T* lastOfClass(UT_Node* root) {
    for (UT_Node* leaf = lastLeaf(root); leaf != nullptr; leaf = leaf->PrevLeaf())
        if (auto* node = dynamic_cast<T*>(leaf)) return node;
    return nullptr;
}

// Coordinates in increasing order with every NaN last and equal to the others, so that the
// store's order stays a strict weak order whatever a file holds.
int compareCoordinates(float a, float b) noexcept {
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    // A plain < is false both ways for NaN, which would make NaN equal to 1 and to 2 although 1 <
    // 2. Here (NaN, 1) gives 1, (1, NaN) gives -1 and (NaN, NaN) gives 0.
    if (aNaN || bNaN) return aNaN == bNaN ? 0 : (aNaN ? 1 : -1);
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The store's slot for a path hash: the hash mixed again (the finaliser of SplitMix64), so
// that its low bits, which pick the slot, depend on all of it.
std::size_t pathSlotHome(std::size_t hash, std::size_t mask) noexcept {
    std::uint64_t h = hash;
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBULL;
    // The mask must be a power of two less one: with 16 slots it is 15 and the result lies in 0 to
    // 15.
    return static_cast<std::size_t>(h ^ (h >> 31)) & mask;
}

// The node must not be null; a node without a parent is its own root.
UT_Node* rootOf(UT_Node* node) {
    while (node->GetParent() != nullptr) node = node->GetParent();
    return node;
}

}  // namespace

GR_VectorDrawingObj::GR_VectorDrawingObj() = default;

GR_VectorDrawingObj::~GR_VectorDrawingObj() {
    RenewVersionId();
    // The store first: the strokes then go without leaving their entries one by one.
    ClearPathStore();
    DeleteTrees();
    m_mark = kMarkNone;
}

// Deleting the trees deletes their strokes, so this has to run while the path store still exists
// or after the strokes' entry pointers have been nulled. The version id is left to the caller.
void GR_VectorDrawingObj::DeleteTrees() {
    m_layerRoot.reset();
    m_textRoot.reset();
    m_discards.clear();
}

// ---- trees -----------------------------------------------------------------------------

GR_LayerNode* GR_VectorDrawingObj::GetFirstLayerNode() const { return firstOfClass<GR_LayerNode>(m_layerRoot.get()); }
GR_LayerNode* GR_VectorDrawingObj::GetLastLayerNode() const { return lastOfClass<GR_LayerNode>(m_layerRoot.get()); }
GR_TextNode* GR_VectorDrawingObj::GetFirstTextNode() const { return firstOfClass<GR_TextNode>(m_textRoot.get()); }
GR_TextNode* GR_VectorDrawingObj::GetLastTextNode() const { return lastOfClass<GR_TextNode>(m_textRoot.get()); }

// Walks the tree on each call, as no count is kept.
int GR_VectorDrawingObj::GetLayerCount() const {
    int count = 0;
    for (GR_LayerNode* node = GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode()) ++count;
    return count;
}

// Counts layer nodes, not layers: a node without a layer still takes up an index, and null is
// returned for it. Each call walks from the first node, so a loop over all indices costs quadratic
// time.
GR_Layer* GR_VectorDrawingObj::GetLayerAt(int index) const {
    if (index < 0) return nullptr;
    GR_LayerNode* node = GetFirstLayerNode();
    for (int i = 0; node != nullptr && i < index; ++i) node = node->GetNextLayerNode();
    return node != nullptr ? node->GetLayer() : nullptr;
}

GR_Layer* GR_VectorDrawingObj::GetBottomLayer() const {
    GR_LayerNode* node = GetFirstLayerNode();
    return node != nullptr ? node->GetLayer() : nullptr;
}

GR_Layer* GR_VectorDrawingObj::GetTopLayer() const {
    GR_LayerNode* node = GetLastLayerNode();
    return node != nullptr ? node->GetLayer() : nullptr;
}

UT_Node* GR_VectorDrawingObj::GetLayerNodeAtPath(const UT_NodePath& path) const { return path.Resolve(m_layerRoot.get()); }
UT_Node* GR_VectorDrawingObj::GetTextNodeAtPath(const UT_NodePath& path) const { return path.Resolve(m_textRoot.get()); }

// The cast turns a node of another class, such as a plain inner node, into null just like a path
// that leads nowhere.
GR_Layer* GR_VectorDrawingObj::GetLayerAtPath(const UT_NodePath& path) const {
    auto* node = dynamic_cast<GR_LayerNode*>(GetLayerNodeAtPath(path));
    return node != nullptr ? node->GetLayer() : nullptr;
}

bool GR_VectorDrawingObj::InsertLayerNode(const UT_NodePath& path, std::unique_ptr<UT_Node>& node) {
    return InsertNode(m_layerRoot, path, node);
}

bool GR_VectorDrawingObj::InsertTextNode(const UT_NodePath& path, std::unique_ptr<UT_Node>& node) {
    return InsertNode(m_textRoot, path, node);
}

// Ownership passes by node.release() after the last check that can fail, so on false the caller's
// pointer is untouched. The first entry of the path is not read. For example (0, 2, 3) takes child
// 2 of the root as the parent and puts the node after that parent's child 2.
bool GR_VectorDrawingObj::InsertNode(std::unique_ptr<UT_Node>& root, const UT_NodePath& path,
                                     std::unique_ptr<UT_Node>& node) {
    const std::size_t length = path.GetLength();
    if (node == nullptr || length < 2) return false;
    const std::uint32_t position = path[length - 1];
    // This is the one position that can be filled in an absent tree, so it is handled before the
    // check for a root.
    if (length == 2 && position == 0) {
        if (!root) root = std::make_unique<UT_Node>();
        root->PrependChild(node.release());
        RenewVersionId();
        return true;
    }
    if (!root) return false;
    UT_Node* parent = root.get();
    // Starts at 1 and stops short of the last entry, which is a position and not a parent. With
    // length 2 the loop does not run and the root is the parent.
    for (std::size_t level = 1; level + 1 < length && parent != nullptr; ++level)
        parent = parent->GetChild(static_cast<int>(path[level]));
    if (parent == nullptr) return false;
    if (position == 0) {
        parent->PrependChild(node.release());
    } else {
        // Appending works because just the preceding child has to exist: with three children
        // position 3 finds child 2 and goes to the end, while position 4 finds no child 3 and
        // fails.
        UT_Node* before = parent->GetChild(static_cast<int>(position - 1));
        if (before == nullptr) return false;
        before->InsertAfter(node.release());
    }
    RenewVersionId();
    return true;
}

// The tree is found by climbing to the root and comparing it with the two owned roots, so a
// detached node or one of another drawing is refused before anything changes.
bool GR_VectorDrawingObj::RemoveNode(UT_Node* node) {
    if (node == nullptr) return false;
    UT_Node* root = rootOf(node);
    std::unique_ptr<UT_Node>* tree = root == m_layerRoot.get()  ? &m_layerRoot
                                     : root == m_textRoot.get() ? &m_textRoot
                                                                : nullptr;
    if (tree == nullptr) return false;
    RenewVersionId();
    // The root is owned by the unique_ptr, so it must go through reset; a plain delete would leave
    // the pointer to delete it a second time.
    if (node == root) {
        tree->reset();
        return true;
    }
    delete node;  // detaches itself from its parent and siblings
    // Just the root is dropped when it becomes empty; an inner node that loses its last child
    // stays in the tree.
    if ((*tree)->GetFirstChild() == nullptr) tree->reset();
    return true;
}

// ---- queries ---------------------------------------------------------------------------

GR_BoundingBox GR_VectorDrawingObj::GetBoundingBox() const {
    GR_BoundingBox box;
    for (GR_LayerNode* node = GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode())
        if (node->GetLayer() != nullptr) box.Unite(node->GetLayer()->GetBoundingBox());
    return box;
}

// Colours are compared by address, so two separate colour objects of equal value count as
// different. Although const, the call updates the topology of the layers it reaches; it stops at
// the first mismatch, and later layers are then not updated.
bool GR_VectorDrawingObj::HasConsistentFills() const {
    for (GR_LayerNode* node = GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode()) {
        GR_Layer* layer = node->GetLayer();
        if (layer == nullptr) continue;
        // Must come before GetContours, since the contours and components read below are part of
        // that topology.
        layer->UpdateTopology();
        for (const GR_Contour* contour : layer->GetContours()) {
            const GR_Color* fill = contour->GetFirstSide().GetFillColor();
            bool same = true;
            contour->ForEachSide([&](const GR_StrokeSide& side) { same = same && side.GetFillColor() == fill; });
            if (!same) return false;
            if (contour->IsOuterContour()) {
                const GR_Contour* container = contour->GetComponent()->GetContainer();
                // An outer contour whose component has no container is compared with null, so any
                // fill on its first side makes the result false.
                if ((container != nullptr ? container->GetFirstSide().GetFillColor() : nullptr) != fill) return false;
            }
            for (const GR_Component* nested : contour->GetNestedComponents()) {
                const GR_Contour* outer = nested != nullptr ? nested->GetOuterContour() : nullptr;
                if (outer != nullptr && outer->GetFirstSide().GetFillColor() != fill) return false;
            }
        }
    }
    return true;
}

GR_BoundingBox GR_VectorDrawingObj::GetScreenBoundingBox(const GR_GraphicOps& /*context*/) const { return {}; }

// ---- rendering -------------------------------------------------------------------------

void GR_VectorDrawingObj::Render(GR_GraphicOps& context) const {
    // Without a bridge there is no renderer to pass the layers to, and the call ends without
    // drawing.
    const GR_DrawingRenderBridge* bridge = GR_DrawingRenderBridge::Get();
    if (bridge == nullptr) return;
    // Both branches pass on all layers before the first text layer; the flag reverses the order
    // within each tree, not the order of the two trees.
    if (bridge->GetSceneRenderFlag(context, kTreeOrderRenderFlag)) {
        for (GR_LayerNode* node = GetLastLayerNode(); node != nullptr; node = node->GetPreviousLayerNode())
            if (node->GetLayer() != nullptr) bridge->RenderLayer(context, node->GetLayer());
        for (UT_Node* leaf = lastLeaf(m_textRoot.get()); leaf != nullptr; leaf = leaf->PrevLeaf())
            if (auto* node = dynamic_cast<GR_TextNode*>(leaf); node != nullptr && node->GetTextLayer() != nullptr)
                bridge->RenderTextLayer(context, node->GetTextLayer());
        return;
    }
    for (GR_LayerNode* node = GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode())
        if (node->GetLayer() != nullptr) bridge->RenderLayer(context, node->GetLayer());
    for (GR_TextNode* node = GetFirstTextNode(); node != nullptr; node = node->GetNextTextNode())
        if (node->GetTextLayer() != nullptr) bridge->RenderTextLayer(context, node->GetTextLayer());
}

void GR_VectorDrawingObj::RenderDirect(GR_GraphicOps& /*context*/, std::uint32_t /*rgba*/) const {
    // One-colour centre lines come with the layer renderer; until then nothing is drawn.
}

GR_Contour* GR_VectorDrawingObj::FindFilledContourAt(GR_Point2d point) const {
    for (GR_LayerNode* node = GetLastLayerNode(); node != nullptr; node = node->GetPreviousLayerNode()) {
        GR_Layer* layer = node->GetLayer();
        GR_Contour* contour = layer != nullptr ? layer->FindContourAt(point) : nullptr;
        if (contour != nullptr && contour->GetFillColor()) return contour;
    }
    return nullptr;
}

bool GR_VectorDrawingObj::IntersectsPath(const GR_BezierPath2d& path) const {
    bool meets = false;
    // Going through the store tests a path once, however many strokes share it. ForEachEntry
    // cannot be stopped early, so `meets ||` skips the costly geometry tests once a hit is known.
    m_pathStore.ForEachEntry([&meets, &path](const GR_StrokePathEntry& entry) {
        meets = meets || GR_IsInsidePath(*entry.path, path, true) || GR_IntersectsPath(*entry.path, path, false);
    });
    if (meets) return true;
    // The count check keeps GetFirstPoint from being asked of a path without points.
    if (path.GetPointCount() > 0 && FindFilledContourAt(path.GetFirstPoint()) != nullptr) return true;
    for (GR_TextNode* node = GetFirstTextNode(); node != nullptr; node = node->GetNextTextNode()) {
        const GR_TextLayer* text = node->GetTextLayer();
        if (text == nullptr) continue;
        const std::array<GR_Point2d, 4> corners = text->GetCorners();
        GR_BezierPath2d outline;
        for (std::size_t i = 0; i + 1 < corners.size(); ++i) outline.AppendLine(corners[i], corners[i + 1]);
        if (GR_IsInsidePath(outline, path, true) || GR_IntersectsPath(outline, path, false)) return true;
    }
    return false;
}

// The list is cleared first, which frees the paths it held; the new ones belong to the caller.
void GR_VectorDrawingObj::CopyStrokesAsPaths(std::vector<std::unique_ptr<GR_ColoredBezierPath2d>>& paths) const {
    paths.clear();
    for (GR_LayerNode* node = GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode()) {
        const GR_Layer* layer = node->GetLayer();
        if (layer == nullptr) continue;
        for (int i = 0; i < layer->GetStrokeCount(); ++i)
            paths.push_back(std::make_unique<GR_ColoredBezierPath2d>(layer->GetStroke(i)->MakeColoredPath()));
    }
}

// ---- shared path store -----------------------------------------------------------------

bool GR_VectorDrawingObj::ComparePaths(const GR_BezierPath2d& p, const GR_BezierPath2d& q) {
    if (&p == &q) return false;
    const int points = p.GetPointCount();
    if (points != q.GetPointCount()) return points < q.GetPointCount();
    // Equal point counts: equal anchor steps or equal list lengths give equal segment counts,
    // which spares the division of a step's count on the store's hottest path.
    const bool sameAnchorShape = p.GetAnchorStep() == q.GetAnchorStep() &&
                                 p.GetAnchorIndices().size() == q.GetAnchorIndices().size();
    const int segments = p.GetSegmentCount();
    if (!sameAnchorShape && segments != q.GetSegmentCount()) return segments < q.GetSegmentCount();
    const auto pp = p.GetStoredPoints();
    const auto qp = q.GetStoredPoints();
    for (std::size_t i = 0; i < pp.size(); ++i) {
        if (const int order = compareCoordinates(pp[i].x, qp[i].x)) return order < 0;
        if (const int order = compareCoordinates(pp[i].y, qp[i].y)) return order < 0;
    }
    // With the same points and the same non-zero step, the segments have the same degrees, so the
    // loop below could find no difference.
    if (p.GetAnchorStep() != 0 && p.GetAnchorStep() == q.GetAnchorStep()) return false;
    for (int k = 0; k < segments; ++k) {
        const unsigned dp = p.GetSegmentDegree(k);
        const unsigned dq = q.GetSegmentDegree(k);
        if (dp != dq) return dp < dq;
    }
    return false;
}

// Decides whether two strokes share an entry. Coordinates go through compareCoordinates rather
// than ==, so a path holding NaN still equals its copy and finds its entry again.
bool GR_VectorDrawingObj::SamePaths(const GR_BezierPath2d& p, const GR_BezierPath2d& q) {
    if (&p == &q) return true;
    if (p.GetPointCount() != q.GetPointCount()) return false;
    const auto pp = p.GetStoredPoints();
    const auto qp = q.GetStoredPoints();
    for (std::size_t i = 0; i < pp.size(); ++i)
        if (compareCoordinates(pp[i].x, qp[i].x) != 0 || compareCoordinates(pp[i].y, qp[i].y) != 0) return false;
    // An equal non-zero step settles the matter; otherwise one path may hold a step and the other
    // a list, and the degrees are compared segment by segment.
    if (p.GetAnchorStep() != 0 && p.GetAnchorStep() == q.GetAnchorStep()) return true;
    const int segments = p.GetSegmentCount();
    if (segments != q.GetSegmentCount()) return false;
    for (int k = 0; k < segments; ++k)
        if (p.GetSegmentDegree(k) != q.GetSegmentDegree(k)) return false;
    return true;
}

// Any two paths that SamePaths calls equal must get the same hash, or Join would store the path
// twice. The reverse is not needed: paths with the same points but other segments collide here and
// are told apart by SamePaths.
std::size_t GR_VectorDrawingObj::HashPath(const GR_BezierPath2d& path) noexcept {
    // Only the points take part, canonical so that equal coordinates hash alike (0 and -0,
    // every NaN); the anchors may be a step in one path and a list in an equal one.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    const auto canonical = [](float v) -> std::uint32_t {
        if (std::isnan(v)) return 0x7FC00000u;
        if (v == 0.0F) return 0u;
        return std::bit_cast<std::uint32_t>(v);
    };
    std::uint64_t h = static_cast<std::uint64_t>(path.GetPointCount()) * kMultiplier;
    for (const GR_BezierPath2d::StoredPoint& point : path.GetStoredPoints()) {
        // Packs x into the high half and y into the low half: (1, 2) gives 0x3F80000040000000.
        // Multiplying after each point makes the order of the points count.
        h = (h ^ ((std::uint64_t{canonical(point.x)} << 32) | canonical(point.y))) * kMultiplier;
        // A multiplication carries bits upwards only, so the shift brings the high bits down again
        // before the next point is mixed in.
        h ^= h >> 29;
    }
    return static_cast<std::size_t>(h);
}

// The stroke must have left its former entry of this store already: its pointer is overwritten
// here, and the old entry would go on listing it. When an equal path is stored, the one passed in
// is dropped.
void GR_VectorDrawingObj::JoinEntry(GR_VectorStroke& stroke, std::shared_ptr<const GR_BezierPath2d> path) {
    // Computed in a statement of its own because `path` is moved in the next call, and the order
    // in which arguments are evaluated is not fixed.
    const std::size_t hash = HashPath(*path);
    GR_StrokePathEntry& entry = m_pathStore.Join(std::move(path), hash, this);
    entry.strokes.insert(&stroke);
    stroke.SetPathEntry(&entry);
}

// Does nothing for a stroke without an entry or with one of another drawing, so it can be called
// before any join.
void GR_VectorDrawingObj::LeaveEntry(GR_VectorStroke& stroke) {
    GR_StrokePathEntry* entry = stroke.GetPathEntry();
    if (entry == nullptr || entry->drawing != this) return;
    entry->strokes.erase(&stroke);
    stroke.SetPathEntry(nullptr);
    // The hash is taken again from the entry's path, which is const and so still gives the slot it
    // was stored under. Erase resets the entry, so it must not be used afterwards.
    if (entry->strokes.empty()) m_pathStore.Erase(*entry, HashPath(*entry->path));
}

void GR_VectorDrawingObj::SetStrokePath(GR_VectorStroke& stroke, const GR_BezierPath2d& path) {
    // The copy is complete before the stroke leaves its entry, so `path` may be the very path the
    // stroke now holds.
    SetStrokePath(stroke, GR_BezierPath2d(path));
}

void GR_VectorDrawingObj::SetStrokePath(GR_VectorStroke& stroke, GR_BezierPath2d&& path) {
    auto copy = std::make_shared<GR_BezierPath2d>(std::move(path));
    // Snapping lets nearly equal paths share an entry: 0.3 lies between 307/1024 and 308/1024 and
    // becomes a multiple of the step. All normalising must be done before JoinEntry, because hash
    // and comparison work on the final points and the stored path is const.
    copy->Quantize(kPathQuantum);
    // Runs after the snapping, so straightness is judged on the coordinates that will be stored.
    copy->StraightenSegments();
    (void)copy->CompressAnchorIndices();
    LeaveEntry(stroke);
    JoinEntry(stroke, std::move(copy));
}

// Within one drawing this needs neither hash nor comparison. A different source stroke sharing the
// same entry keeps it alive while this stroke leaves it.
void GR_VectorDrawingObj::ShareStrokePath(GR_VectorStroke& stroke, const GR_VectorStroke& source) {
    LeaveEntry(stroke);
    GR_StrokePathEntry* entry = source.GetPathEntry();
    if (entry != nullptr && entry->drawing == this) {
        entry->strokes.insert(&stroke);
        stroke.SetPathEntry(entry);
        return;
    }
    JoinEntry(stroke, source.GetSharedPath());
}

// `path` is held by value, so it survives even if leaving the old entry erases the last other
// reference to it.
void GR_VectorDrawingObj::JoinStoredPath(GR_VectorStroke& stroke, std::shared_ptr<const GR_BezierPath2d> path) {
    LeaveEntry(stroke);
    JoinEntry(stroke, std::move(path));
}

void GR_VectorDrawingObj::AdoptStroke(GR_VectorStroke& stroke) {
    GR_StrokePathEntry* old = stroke.GetPathEntry();
    if (old != nullptr && old->drawing == this) return;
    // Takes a reference before the release below, which may erase the old entry and with it that
    // store's hold on the path.
    std::shared_ptr<const GR_BezierPath2d> path = stroke.GetSharedPath();
    // The release has to go through the old drawing, since LeaveEntry ignores entries that are not
    // its own.
    if (old != nullptr && old->drawing != nullptr) old->drawing->ReleaseStrokePath(stroke);
    JoinEntry(stroke, std::move(path));
}

void GR_VectorDrawingObj::ReleaseStrokePath(GR_VectorStroke& stroke) { LeaveEntry(stroke); }

// Each stroke's pointer is nulled while the entries can still be read; Clear then frees the blocks
// those pointers led into.
void GR_VectorDrawingObj::ClearPathStore() {
    m_pathStore.ForEachEntry([](const GR_StrokePathEntry& entry) {
        for (GR_VectorStroke* stroke : entry.strokes) stroke->SetPathEntry(nullptr);
    });
    m_pathStore.Clear();
}

// ---- the store's table -------------------------------------------------------------------

GR_StrokePathEntry& GR_VectorDrawingObj::PathStore::Join(std::shared_ptr<const GR_BezierPath2d> path,
                                                         std::size_t hash, GR_VectorDrawingObj* drawing) {
    // The smallest table, grown before it is more than half full.
    constexpr std::size_t kMinSlots = 16;
    // With 16 slots the eighth entry still fits (2 * 8 = 16) and a ninth call finds 18 > 16 and
    // grows to 32. This is checked before the look-up, so the table may grow even for a path
    // already stored. The free slots that remain are what ends each probe.
    if (m_slots.empty() || 2 * (m_count + 1) > m_slots.size()) Rehash(std::max(kMinSlots, 2 * m_slots.size()));
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = pathSlotHome(hash, mask);
    // The probe ends at an equal path or at a free slot, and `i` then marks the slot for the new
    // entry. The hash is compared first to spare most calls of SamePaths.
    for (; m_slots[i].entry != nullptr; i = (i + 1) & mask)
        if (m_slots[i].hash == hash && SamePaths(*m_slots[i].entry->path, *path)) return *m_slots[i].entry;
    // Only path and drawing are set here, so NewEntry must hand out entries whose stroke set is
    // empty; Erase sees to that for used ones.
    GR_StrokePathEntry* entry = NewEntry();
    entry->path = std::move(path);
    entry->drawing = drawing;
    m_slots[i] = Slot{hash, entry};
    ++m_count;
    return *entry;
}

GR_StrokePathEntry* GR_VectorDrawingObj::PathStore::NewEntry() {
    if (!m_freeEntries.empty()) {
        GR_StrokePathEntry* entry = m_freeEntries.back();
        m_freeEntries.pop_back();
        return entry;
    }
    // Blocks double from a few entries (most drawings hold few paths) up to a bound.
    constexpr std::size_t kFirstBlock = 8;
    constexpr std::size_t kLargestBlock = 1024;
    // Block sizes run 8, 16, 32 and so on to 1024. A full block is not enlarged but followed by
    // another, so entries already given out keep their addresses.
    if (m_blocks.empty() || m_lastBlockUsed == m_lastBlockSize) {
        m_lastBlockSize = m_blocks.empty() ? kFirstBlock : std::min(2 * m_lastBlockSize, kLargestBlock);
        m_blocks.push_back(std::make_unique<GR_StrokePathEntry[]>(m_lastBlockSize));
        m_lastBlockUsed = 0;
    }
    return &m_blocks.back()[m_lastBlockUsed++];
}

// `hash` must be the one the entry was joined with, as the search starts from the slot it gives.
// An entry not in the table is met by a free slot and left alone.
void GR_VectorDrawingObj::PathStore::Erase(GR_StrokePathEntry& entry, std::size_t hash) {
    // Also covers a table without slots, where size() - 1 would wrap around.
    if (m_count == 0) return;
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = pathSlotHome(hash, mask);
    while (m_slots[hole].entry != nullptr && m_slots[hole].entry != &entry) hole = (hole + 1) & mask;
    if (m_slots[hole].entry == nullptr) return;
    // Simply emptying the slot would cut the probe run and hide entries stored further along it.
    // The two functions tell which slots are taken and where each entry's probe begins.
    GR_CloseProbeHole(
        m_slots, hole, [](const Slot& slot) { return slot.entry != nullptr; },
        [mask](const Slot& slot) { return pathSlotHome(slot.hash, mask); });
    --m_count;
    // Drops the reference to the path and blanks the other fields, so the entry is like new when
    // NewEntry hands it out again.
    entry = GR_StrokePathEntry();
    m_freeEntries.push_back(&entry);
}

// Destroys the entries, so no stroke may still point at one. The free list points into the blocks
// and has to go with them; swapping with empty vectors also gives back their memory.
void GR_VectorDrawingObj::PathStore::Clear() {
    std::vector<Slot>().swap(m_slots);
    m_blocks.clear();
    m_lastBlockSize = 0;
    m_lastBlockUsed = 0;
    std::vector<GR_StrokePathEntry*>().swap(m_freeEntries);
    m_count = 0;
}

// `size` must be a power of two with room for the entries held. They are known to differ, so each
// goes to the first free slot without comparing paths, and since just pointers move, the strokes'
// links stay valid.
void GR_VectorDrawingObj::PathStore::Rehash(std::size_t size) {
    std::vector<Slot> old(size);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entry == nullptr) continue;
        std::size_t i = pathSlotHome(slot.hash, mask);
        while (m_slots[i].entry != nullptr) i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

// The drawing takes ownership, so the stroke stays alive until the list is cleared.
void GR_VectorDrawingObj::SetStrokeAside(std::unique_ptr<GR_VectorStroke> stroke) { m_discards.push_back(std::move(stroke)); }
