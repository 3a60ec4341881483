#pragma once
#include "drawing/GR_StrokeSide.h"
#include "drawing/GR_VertexTable.h"

#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Point2d.h"

#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class DB_Archive;
class GR_ColoredBezierPath2d;
class GR_Component;
class GR_Contour;
class GR_LayerNode;
class GR_VectorDrawingObj;
class GR_VectorStroke;

// A layer of a vector drawing: its strokes in drawing order, which meet only at their end
// points, and the planar topology derived from them. Owned by its layer node; it knows its
// drawing (whose path store holds its strokes' paths) and its node. The vertex rings follow
// every addition and removal at once; contours and components are brought up to date by the
// first query after a change: in a layer of many strokes only the components the change
// touched are rebuilt, and the result is the same as a complete rebuild. A contour or component is good until the strokes
// change again. The components, contours and their lists that a rebuild makes share one
// allocation sized after the walk of the strokes.
class GR_Layer {
public:
    // File-format version from which the layer record holds the attribute word.
    static constexpr std::int32_t kAttributeVersion = 32;

    explicit GR_Layer(GR_VectorDrawingObj* drawing, std::int16_t attribute = 0);
    GR_Layer(const GR_Layer&) = delete;
    GR_Layer& operator=(const GR_Layer&) = delete;
    // Deletes the strokes (their paths leave the drawing's store).
    ~GR_Layer();

    [[nodiscard]] GR_VectorDrawingObj* GetDrawing() const noexcept { return m_drawing; }
    [[nodiscard]] GR_LayerNode* GetNode() const noexcept { return m_node; }
    void SetNode(GR_LayerNode* node) noexcept { m_node = node; }
    [[nodiscard]] std::int16_t GetAttribute() const noexcept { return m_attribute; }
    void SetAttribute(std::int16_t attribute) noexcept { m_attribute = attribute; }

    // A new stroke at the end of the layer from the coloured path; null, nothing changed,
    // when the path cannot make a stroke (GR_VectorStroke::CanBuildFrom) or the stroke would
    // be degenerate.
    GR_VectorStroke* CreateStroke(const GR_ColoredBezierPath2d& path);
    // Appends the stroke (its layer becomes this one), links its ends into their vertex rings
    // and marks the topology out of date. A degenerate stroke is refused: null, and it is
    // handed back through `refused` when given, deleted otherwise.
    GR_VectorStroke* AddStroke(std::unique_ptr<GR_VectorStroke> stroke,
                               std::unique_ptr<GR_VectorStroke>* refused = nullptr);
    // As AddStroke, but the ends join their rings only at the next LinkDeferredRings (or the
    // next single addition or removal), so that many ends meeting at one vertex are sorted
    // into its ring at once rather than walked one by one. Until then the rings and the
    // topology do not know the stroke, and the list's order must not change.
    GR_VectorStroke* AddStrokeDeferringRings(std::unique_ptr<GR_VectorStroke> stroke);
    // Links the ends of the strokes added with deferred rings; the rings come out as if each
    // had been added by AddStroke in its turn.
    void LinkDeferredRings();
    // Takes the stroke out of the list and its rings and hands it to the caller; null when it
    // is not here.
    [[nodiscard]] std::unique_ptr<GR_VectorStroke> RemoveStroke(GR_VectorStroke* stroke);
    // Takes the strokes out of the list and their rings in one pass and hands them back in the
    // order given; those not here (or given twice) are left out. The layer ends as removing
    // them one by one would leave it.
    [[nodiscard]] std::vector<std::unique_ptr<GR_VectorStroke>> RemoveStrokes(std::span<GR_VectorStroke* const> strokes);
    // Deletes every stroke.
    void DeleteAllStrokes();
    [[nodiscard]] int GetStrokeCount() const noexcept { return static_cast<int>(m_strokes.size()); }
    // index below the stroke count.
    [[nodiscard]] GR_VectorStroke* GetStroke(int index) const { return m_strokes[static_cast<std::size_t>(index)].get(); }

    // Vertex rings: links both ends of the stroke into the rings at their points.
    void LinkStrokeSides(GR_VectorStroke* stroke);
    void ClearVertices();
    // The head of the ring at the point (exact); cleared when there is no vertex there.
    [[nodiscard]] GR_StrokeSide GetVertex(GR_Point2d point) const;
    [[nodiscard]] int GetVertexCount() const noexcept { return static_cast<int>(m_vertices.GetCount()); }
    // Calls f(head) for the head of every vertex ring, by point (x, then y, NaN last); f must
    // not add or remove strokes.
    template <class F>
    void ForEachVertex(F&& f) const {
        for (const GR_StrokeSide& head : m_vertices.GetHeadsInPointOrder()) f(head);
    }
    // The heads of the vertex rings in the order ForEachVertex gives them, into heads (emptied
    // first, its room used again).
    void GetVertexHeads(std::vector<GR_StrokeSide>& heads) const { m_vertices.GetHeadsInPointOrder(heads); }
    // A stroke of the ring at the stroke's first point whose path equals its path (the stroke
    // itself when linked); null when none.
    [[nodiscard]] GR_VectorStroke* FindStrokeWithSamePath(const GR_VectorStroke* stroke) const;

    // Brings contours and components up to date when they are out of date.
    void UpdateTopology();
    // Drops contours and components and empties the box; fill colours stay on the strokes.
    // The next query rebuilds them completely.
    void InvalidateTopology();
    [[nodiscard]] bool IsTopologyValid() const noexcept { return m_topologyValid; }

    // Every region after the region containing it: a component's outer contour, then each
    // inner contour followed by the components nested in it.
    // The lists are good until the strokes change.
    [[nodiscard]] std::span<GR_Contour* const> GetContours();
    [[nodiscard]] std::span<GR_Contour* const>::iterator GetContoursBegin() { return GetContours().begin(); }
    [[nodiscard]] std::span<GR_Contour* const>::iterator GetContoursEnd() { return GetContours().end(); }
    // Components in nesting order, and those no contour contains.
    [[nodiscard]] std::span<GR_Component* const> GetComponents();
    [[nodiscard]] std::span<GR_Component* const> GetTopLevelComponents();

    // Union of the boxes of every point of the strokes' paths; empty without strokes.
    [[nodiscard]] GR_BoundingBox GetBoundingBox();
    // The innermost region (not an outer contour) holding the point by the winding rule;
    // null outside the layer's box or every region.
    [[nodiscard]] GR_Contour* FindContourAt(GR_Point2d point);
    // Null for a stroke of another layer.
    [[nodiscard]] GR_Component* FindComponentOfStroke(const GR_VectorStroke* stroke);
    [[nodiscard]] GR_Contour* FindContourOfSide(const GR_StrokeSide& side);
    // The same for a side of any stroke in this layer's list, whatever layer the stroke names
    // as its own (strokes being settled name the layer they came from); null for others.
    [[nodiscard]] GR_Contour* GetContourOfSide(const GR_StrokeSide& side);
    // Union of the boxes of filled regions.
    [[nodiscard]] GR_BoundingBox GetFilledBoundingBox();
    // The line colour shared by every stroke drawing a line (style kinds 3 and 4); all ones
    // when none draws one or two differ.
    [[nodiscard]] UT_UniqueId GetCommonLineColorId() const;
    // Union of the path boxes of the strokes drawing a line, thick lines grown by their
    // thickness.
    [[nodiscard]] GR_BoundingBox GetLineBoundingBox() const;

    // The key of the canvas textures made for this layer, taken from the texture registry on
    // the first request; the registry's entries under it go with the layer.
    [[nodiscard]] std::intptr_t GetTextureKey();

    // int16 attribute, int32 stroke count, the stroke records.
    void Store(DB_Archive& archive) const;
    // Reads a layer record into this (empty) layer. Degenerate strokes are set aside on the
    // drawing's discard list; versions before 32 hold an ignored uint32 in place of the
    // attribute, which becomes 0.
    void Load(DB_Archive& archive);

private:
    // One allocation holding the components and contours of one walk, each component's
    // inner-contour room and, for a complete rebuild, the layer's lists.
    struct TopologyBlock;
    struct TopologyBlockFree {
        void operator()(TopologyBlock* block) const noexcept;
    };
    using TopologyBlockPtr = std::unique_ptr<TopologyBlock, TopologyBlockFree>;

    void UnlinkStrokeSide(const GR_StrokeSide& side);
    // Marks the topology after the stroke came in: noted for a partial update, or dropped.
    void NoteAddedStroke(GR_VectorStroke* stroke);
    // Marks the topology before the stroke goes (its ring notes are left to the caller).
    void NoteRemovedStroke(GR_VectorStroke* stroke);
    void ClearTopology();
    void RebuildTopology();
    // Walks the strokes (in creation order, their sides unmarked) into new components and
    // contours, made in one block; with withLists the block also has room for the layer's
    // lists of them.
    [[nodiscard]] TopologyBlockPtr BuildContours(std::span<GR_VectorStroke* const> strokes, bool withLists);
    // Fills topLevel (room for every component); returns how many are at the top.
    std::size_t NestComponents(GR_Component** topLevel);
    // Places each of the components (out of every list) where NestComponents would.
    void NestComponentsAgain(const std::vector<GR_Component*>& components, std::vector<GR_Component*>& topLevel);
    // Fills the orders (room for every component and contour) depth first from the top
    // level; returns the counts listed.
    std::pair<std::size_t, std::size_t> OrderTopology(GR_Component** componentOrder, GR_Contour** contourOrder) const;
    static bool SerialLess(const GR_VectorStroke* a, const GR_VectorStroke* b) noexcept;
    // Notes a stroke added or removed while the topology is kept: the strokes of the rings at
    // the point are rewalked by the next update.
    void NoteRingChange(GR_Point2d point);
    // Rebuilds only the components holding strokes the change touched, and re-nests the
    // components whose container may have changed. False, nothing done, when the change is
    // too large to gain from it.
    bool UpdateChangedTopology();
    static std::uintptr_t SideKey(const GR_StrokeSide& side) noexcept {
        return reinterpret_cast<std::uintptr_t>(side.GetStroke()) | static_cast<std::uintptr_t>(side.GetSide() & 1);
    }
    void IndexContourSides(GR_Contour* contour);

    // What partial updates and side queries of a layer with many strokes work from. A layer
    // of a few strokes (most imported layers hold one shape) has none: it is rebuilt
    // completely after a change and its side queries walk its few contours.
    struct TopologyIndex {
        std::unordered_set<GR_VectorStroke*> changedStrokes;  // added, or in a ring that changed
        std::unordered_set<GR_Component*> emptiedComponents;  // had a stroke removed
        std::unordered_map<const GR_VectorStroke*, GR_Component*> strokeComponents;  // while kept
        // Contour of every side, built by the first side query after a complete rebuild and
        // kept up to date by the partial ones.
        std::unordered_map<std::uintptr_t, GR_Contour*> sideContours;
        bool sideContoursValid = false;
        // After a partial update the layer's lists are kept here, and the components and
        // contours it built in blocks of their own; those it dropped stay in their blocks
        // until the next complete rebuild.
        bool ownsLists = false;
        std::vector<GR_Component*> components;
        std::vector<GR_Contour*> contours;
        std::vector<GR_Component*> topLevel;
        std::vector<GR_Component*> componentOrder;
        std::vector<GR_Contour*> contourOrder;
        std::vector<TopologyBlockPtr> blocks;
        std::size_t droppedContours = 0;
    };
    // Layers with no more strokes than this keep no topology index.
    static constexpr std::size_t kIndexedStrokeCount = 16;

    GR_VectorDrawingObj* m_drawing = nullptr;
    GR_LayerNode* m_node = nullptr;
    std::int16_t m_attribute = 0;
    bool m_topologyValid = false;
    // Whether the components and contours still describe every stroke the change left alone
    // (only while there is an index).
    bool m_topologyKept = false;
    std::vector<std::unique_ptr<GR_VectorStroke>> m_strokes;
    std::size_t m_unlinkedCount = 0;  // the last strokes of the list, added with deferred rings
    GR_VertexTable m_vertices;  // point -> head of its ring
    std::unique_ptr<TopologyIndex> m_index;  // made by a complete rebuild of a layer of many strokes
    TopologyBlockPtr m_block;  // of the last complete rebuild
    // The lists, in m_block or, after a partial update, in the index.
    std::span<GR_Component* const> m_components;  // by first stroke's serial
    std::span<GR_Contour* const> m_contours;      // by serial, each component's together
    std::span<GR_Component* const> m_topLevel;
    std::span<GR_Component* const> m_componentOrder;
    std::span<GR_Contour* const> m_contourOrder;
    GR_BoundingBox m_box;
    std::intptr_t m_textureKey = 0;
};
