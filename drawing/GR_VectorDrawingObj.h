#pragma once
#include "drawing/GR_DrawingObj.h"
#include "drawing/GR_StrokePathEntry.h"

#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_Point2d.h"

#include "platform/UT_Node.h"
#include "platform/UT_NodePath.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class DB_Archive;
class GR_Contour;
class GR_ColoredBezierPath2d;
class GR_Layer;
class GR_LayerNode;
class GR_TextNode;
class GR_VectorStroke;

// A vector drawing: a tree of layer nodes (each holding one GR_Layer), a tree of text-layer
// nodes, and the shared path store in which strokes of identical geometry share one path.
// Persistent type 202, "VectorDrawingObj"; its stored form is the drawing stream (see
// GR_VectorDrawingObj_Stream.cpp). Owned by its drawing record or a temporary holder.
//
// Layer order and text order visit the leaves of a tree left to right and among them only
// nodes of the wanted class; the first layer is the bottom one. Every change of the trees
// renews the version id.
class GR_VectorDrawingObj : public GR_DrawingObj {
public:
    static constexpr std::uint16_t kTypeId = 202;
    // Normalisation marks: the strokes must be re-inserted through a drawing access before
    // the drawing is edited (after loading the oldest format; after a Flash import).
    static constexpr std::uint8_t kMarkNone = 0;
    static constexpr std::uint8_t kMarkOldFormat = 1;
    static constexpr std::uint8_t kMarkImported = 2;
    // Store paths are snapped to multiples of this step.
    static constexpr double kPathQuantum = 1.0 / 1024.0;

    GR_VectorDrawingObj();
    // Renews the version id and deletes both trees (their strokes leave the store).
    ~GR_VectorDrawingObj() override;

    // --- trees ----------------------------------------------------------------------------
    [[nodiscard]] UT_Node* GetLayerRoot() const noexcept { return m_layerRoot.get(); }
    [[nodiscard]] UT_Node* GetTextRoot() const noexcept { return m_textRoot.get(); }
    [[nodiscard]] GR_LayerNode* GetFirstLayerNode() const;
    [[nodiscard]] GR_LayerNode* GetLastLayerNode() const;
    [[nodiscard]] GR_TextNode* GetFirstTextNode() const;
    [[nodiscard]] GR_TextNode* GetLastTextNode() const;
    [[nodiscard]] int GetLayerCount() const;
    // The layer of the index-th layer node in layer order; null past the end.
    [[nodiscard]] GR_Layer* GetLayerAt(int index) const;
    [[nodiscard]] GR_Layer* GetBottomLayer() const;
    [[nodiscard]] GR_Layer* GetTopLayer() const;
    // The node the path reaches from the tree's root; null for an empty path, an absent tree
    // or an index past the last child.
    [[nodiscard]] UT_Node* GetLayerNodeAtPath(const UT_NodePath& path) const;
    [[nodiscard]] UT_Node* GetTextNodeAtPath(const UT_NodePath& path) const;
    [[nodiscard]] GR_Layer* GetLayerAtPath(const UT_NodePath& path) const;
    // A path (r, 0) makes the node the first child of the root, creating a plain root when
    // the tree has none. Any other path names the parent by its entries from the second to
    // the one before last; the last entry k is the node's position (after child k - 1).
    // On success the tree takes the node (`node` is left null) and the version id is
    // renewed; false, the caller keeping the node, when the parent or child k - 1 is missing.
    bool InsertLayerNode(const UT_NodePath& path, std::unique_ptr<UT_Node>& node);
    bool InsertTextNode(const UT_NodePath& path, std::unique_ptr<UT_Node>& node);
    // Deletes the node with its subtree, and the root when it is left without children;
    // false when the node belongs to neither tree.
    bool RemoveNode(UT_Node* node);

    // --- queries --------------------------------------------------------------------------
    [[nodiscard]] GR_BoundingBox GetBoundingBox() const override;
    // Always empty for a vector drawing.
    [[nodiscard]] GR_BoundingBox GetScreenBoundingBox(const GR_GraphicOps& context) const override;
    // Whether every region's fill is one colour object (each contour's sides hold the same
    // colour, a component's outer contour holds its container's colour, none at the top
    // level). Brings the layers' topology up to date; true without layers.
    [[nodiscard]] bool HasConsistentFills() const;
    // The filled region at the point (drawing units) of the topmost layer that has one: the
    // layers from the last to the first, each asked for its innermost region there; a region
    // without fill colour does not stop the search. Null when none.
    [[nodiscard]] GR_Contour* FindFilledContourAt(GR_Point2d point) const;
    // Whether the drawing touches the region of the closed path: some stored path lies inside
    // it or crosses it, a filled region lies under the path's first point (a lasso drawn
    // inside a fill that no stroke crosses), or the outline of some text box lies inside it or
    // crosses it.
    [[nodiscard]] bool IntersectsPath(const GR_BezierPath2d& path) const override;
    // --- rendering ------------------------------------------------------------------------
    // Scene-render flag of the context that walks both trees from the last layer back.
    static constexpr int kTreeOrderRenderFlag = 1;
    // Each layer, then each text layer, to the context's renderer adaptor: in layer and text
    // order, or from the last back to the first when the context's tree-order flag is set.
    void Render(GR_GraphicOps& context) const override;
    // Draws nothing yet: the one-colour centre lines belong to the layer renderer.
    void RenderDirect(GR_GraphicOps& context, std::uint32_t rgba) const override;

    // Replaces the list by a new coloured path per stroke, in layer order then stroke order.
    void CopyStrokesAsPaths(std::vector<std::unique_ptr<GR_ColoredBezierPath2d>>& paths) const;

    // --- pivot and normalisation mark (neither the pivot is stored, nor kept by Load) -------
    [[nodiscard]] bool HasPivot() const noexcept { return m_hasPivot; }
    [[nodiscard]] GR_Point2d GetPivot() const noexcept { return m_pivot; }
    void SetPivot(GR_Point2d pivot) noexcept { m_hasPivot = true; m_pivot = pivot; }
    void ClearPivot() noexcept { m_hasPivot = false; m_pivot = {}; }
    [[nodiscard]] std::uint8_t GetNormalizationMark() const noexcept { return m_mark; }
    void SetNormalizationMark(std::uint8_t mark) noexcept { m_mark = mark; }

    // --- shared path store ----------------------------------------------------------------
    // Path order of the store: point count, segment count, the points (x before y), the
    // segment degrees; false for the same object and for equal paths.
    [[nodiscard]] static bool ComparePaths(const GR_BezierPath2d& p, const GR_BezierPath2d& q);
    // Equal in that order (neither orders before the other): one entry of the store.
    [[nodiscard]] static bool SamePaths(const GR_BezierPath2d& p, const GR_BezierPath2d& q);
    // The stroke joins the entry of a copy of the path quantised to kPathQuantum, with
    // straight curves made lines and an even anchor list made a step; an equal stored path
    // is shared.
    void SetStrokePath(GR_VectorStroke& stroke, const GR_BezierPath2d& path);
    // The same, taking the path's points and anchors rather than copying them.
    void SetStrokePath(GR_VectorStroke& stroke, GR_BezierPath2d&& path);
    // The stroke joins the entry of the source's path: the source's own entry within this
    // drawing, an equal or new (not re-normalised) entry otherwise.
    void ShareStrokePath(GR_VectorStroke& stroke, const GR_VectorStroke& source);
    // The stroke joins the entry of a path already normalised by a store (read earlier in
    // the same stream): an equal stored path, or the path itself as a new entry.
    void JoinStoredPath(GR_VectorStroke& stroke, std::shared_ptr<const GR_BezierPath2d> path);
    // Called on the drawing of a stroke's new destination layer before it changes: unless the
    // stroke's path is already in this store, it joins an equal or new entry here and leaves
    // its old one (which goes when it has no stroke left).
    void AdoptStroke(GR_VectorStroke& stroke);
    // The stroke leaves its entry; an entry without strokes is erased.
    void ReleaseStrokePath(GR_VectorStroke& stroke);
    // Empties the store; the strokes still pointing at it lose their entries.
    void ClearPathStore();
    [[nodiscard]] std::size_t GetStoredPathCount() const noexcept { return m_pathStore.size(); }

    // Keeps a degenerate stroke met while loading, until the load ends.
    void SetStrokeAside(std::unique_ptr<GR_VectorStroke> stroke);

    // --- persistence ----------------------------------------------------------------------
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;
    // One node with its subtree in the drawing stream's node form (what undo keeps of a
    // node); reading gives a detached node whose layers belong to this drawing, or null for
    // a record of an unknown kind. Damaged data throws the archive's errors.
    static void WriteLayerNode(DB_Archive& archive, UT_Node& node);
    [[nodiscard]] std::unique_ptr<UT_Node> ReadLayerNode(DB_Archive& archive);

private:
    // The shared path store. Its entries live in blocks that never move (strokes point at
    // them) and are found by a hash of their points (equal paths hash alike) through an
    // open-addressing table (linear probing, power-of-two size, at most half full) whose
    // slots keep each entry's hash: a look-up reads one slot and compares paths only on an
    // equal hash, and growing never reads the paths again. An entry given up is used again.
    class PathStore {
    public:
        PathStore() = default;
        PathStore(const PathStore&) = delete;
        PathStore& operator=(const PathStore&) = delete;

        // The entry of a path equal to *path (hash given), made with the path when none is.
        [[nodiscard]] GR_StrokePathEntry& Join(std::shared_ptr<const GR_BezierPath2d> path, std::size_t hash,
                                               GR_VectorDrawingObj* drawing);
        // The entry (one of this store's, hash given) goes.
        void Erase(GR_StrokePathEntry& entry, std::size_t hash);
        void Clear();
        [[nodiscard]] std::size_t size() const noexcept { return m_count; }
        // Calls f(entry) for every entry, in no particular order; f must not add or erase.
        template <class F>
        void ForEachEntry(F&& f) const {
            for (const Slot& slot : m_slots)
                if (slot.entry != nullptr) f(*slot.entry);
        }

    private:
        struct Slot {
            std::size_t hash = 0;
            GR_StrokePathEntry* entry = nullptr;  // null: free
        };
        void Rehash(std::size_t size);
        [[nodiscard]] GR_StrokePathEntry* NewEntry();

        std::vector<Slot> m_slots;
        std::vector<std::unique_ptr<GR_StrokePathEntry[]>> m_blocks;
        std::size_t m_lastBlockSize = 0;
        std::size_t m_lastBlockUsed = 0;
        std::vector<GR_StrokePathEntry*> m_freeEntries;
        std::size_t m_count = 0;
    };

    [[nodiscard]] static std::size_t HashPath(const GR_BezierPath2d& path) noexcept;

    // The stroke joins the entry of an equal path, or the path becomes a new entry.
    void JoinEntry(GR_VectorStroke& stroke, std::shared_ptr<const GR_BezierPath2d> path);
    void LeaveEntry(GR_VectorStroke& stroke);
    bool InsertNode(std::unique_ptr<UT_Node>& root, const UT_NodePath& path, std::unique_ptr<UT_Node>& node);
    void DeleteTrees();

    bool m_hasPivot = false;
    GR_Point2d m_pivot;
    std::unique_ptr<UT_Node> m_layerRoot;
    std::unique_ptr<UT_Node> m_textRoot;
    PathStore m_pathStore;
    std::uint8_t m_mark = kMarkNone;
    std::vector<std::unique_ptr<GR_VectorStroke>> m_discards;
};
