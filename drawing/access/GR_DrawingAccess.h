#pragma once
#include "drawing/access/GR_NodeChange.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_StrokeSide.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/GR_VersionId.h"

#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_Point2d.h"

#include "platform/UT_NodePath.h"
#include "platform/UT_SharePtr.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <memory_resource>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

class GR_ColoredBezierPath2d;
class GR_ColorLookup;
class GR_Component;
class GR_Contour;
class GR_DrawingObj;
class GR_GraphicOps;
class GR_Layer;
class GR_LayerNode;
class GR_SegmentGrid;
class GR_TextLayer;
class GR_TextNode;
class GR_VectorDrawingObj;
class UT_Node;
namespace drawing_detail {
class nodePool;
}

// Pending fate of a stroke inside a change of the drawing access; the numbers are fixed.
enum class GR_StrokeStatus : std::uint32_t {
    None = 0,          // not touched in this change
    Added = 1,         // new, not yet linked into its destination layer
    Changed = 2,       // in its source layer, to be settled (again) in its destination layer
    Removed = 3,       // in its layer, to be taken out and deleted
    AddedRemoved = 4,  // created and discarded in the same change: only deleted
};

// Strokes by creation serial: the order of every walk over pending strokes, so that cuts
// and fills repeat from run to run.
// Inline: every look-up in the pending strokes compares through it.
struct GR_StrokeSerialLess {
    bool operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const noexcept {
        const std::uint64_t sa = a != nullptr ? a->GetSerial() : 0;
        const std::uint64_t sb = b != nullptr ? b->GetSerial() : 0;
        if (sa != sb) return sa < sb;
        return std::less<const GR_VectorStroke*>()(a, b);
    }
};
// Its nodes come from the access's own pool (see GR_DrawingAccess::m_nodePool).
using GR_StrokeStatusMap = std::pmr::map<GR_VectorStroke*, GR_StrokeStatus, GR_StrokeSerialLess>;

// One point at which a shared path is to be cut at the end of a change: the crossing point,
// the first (serial order) of the strokes sharing the path, the path parameter (segment
// index plus fraction, strictly inside the path) and whether the crossing stroke draws a
// line of kind 1. Ordered by stroke, then parameter.
struct GR_SplitPoint {
    double x = 0.0;
    double y = 0.0;
    GR_VectorStroke* stroke = nullptr;
    double parameter = 0.0;
    std::int32_t crossingLine = 0;

    bool operator<(const GR_SplitPoint& other) const noexcept {
        if (stroke != other.stroke) return GR_StrokeSerialLess()(stroke, other.stroke);
        return parameter < other.parameter;
    }
};
using GR_SplitPointSet = std::set<GR_SplitPoint>;

// Colours by creation serial (null first).
struct GR_ColorSerialLess {
    bool operator()(const GR_Color* a, const GR_Color* b) const noexcept;
};

// The one object through which a vector drawing is changed after it has been built. Every
// edit happens between BeginChange and EndChange: stroke edits only record a status and a
// destination layer, tree edits happen at once; both are reported to the listeners as
// GR_NodeChange records (what undo keeps). EndChange settles the recorded strokes into their
// layers, removes layers left empty and renews the drawing's version id. Changes do not nest.
// The access keeps a segment index of the drawing's strokes, rebuilt only when the drawing's
// version id moved outside it. It owns the index and the strokes created in the open change;
// the drawing, the rendering context and the listeners are not owned. GUI thread only.
class GR_DrawingAccess {
public:
    // Told of every structural step; the node of a removal is still in its tree.
    class GR_Listener {
    public:
        virtual ~GR_Listener() = default;
        virtual void OnChange(GR_VectorDrawingObj* drawing, UT_Node* node, const GR_NodeChange& change) = 0;
    };

    // Keeps every report but content changes, in arrival order.
    class GR_ChangeListener : public GR_Listener {
    public:
        void OnChange(GR_VectorDrawingObj* drawing, UT_Node* node, const GR_NodeChange& change) override;
        [[nodiscard]] const std::vector<GR_NodeChange>& GetChanges() const noexcept { return m_changes; }
        // The path mapped through every kept change; empty when the node was removed.
        [[nodiscard]] UT_NodePath MapPath(const UT_NodePath& path) const;
        // Where the nodes inserted by the kept changes are now (those still in the tree).
        void GetAddedNodePaths(std::set<UT_NodePath>& paths) const;
        // The layers at those paths in path order; null for a node holding no layer.
        void GetAddedLayers(const GR_VectorDrawingObj& drawing, std::vector<GR_Layer*>& layers) const;

    private:
        std::vector<GR_NodeChange> m_changes;
    };

    // Keeps the last report about the node of one layer.
    class GR_LayerListener : public GR_Listener {
    public:
        explicit GR_LayerListener(GR_Layer* layer) : m_layer(layer) {}
        void OnChange(GR_VectorDrawingObj* drawing, UT_Node* node, const GR_NodeChange& change) override;
        [[nodiscard]] const GR_NodeChange& GetLastChange() const noexcept { return m_lastChange; }

    private:
        GR_NodeChange m_lastChange;
        GR_Layer* m_layer = nullptr;
    };

    // Change kinds given to BeginChange: they pick the fill colour step at the end.
    static constexpr std::uint32_t kOrdinaryChange = 1;
    static constexpr std::uint32_t kContourEditChange = 3;
    static constexpr std::uint32_t kRepairChange = 4;
    static constexpr std::uint32_t kRepairChangeToo = 5;
    // Layout of the segment index: cells per axis and cell size in model units.
    static constexpr std::int32_t kIndexCellsPerSide = 128;
    static constexpr double kIndexCellSize = 64.0;
    // Settlement passes before a change is closed with its strokes as they are: re-snapped
    // pieces can meet again near a cut, and nothing else bounds the passes.
    static constexpr int kMaxSettlePasses = 64;
    // The palette's colour that erases: a region inheriting it is left unpainted.
    static constexpr std::int32_t kEraserColorId = 1;

    explicit GR_DrawingAccess(GR_GraphicOps* graphicOps);
    GR_DrawingAccess(const GR_DrawingAccess&) = delete;
    GR_DrawingAccess& operator=(const GR_DrawingAccess&) = delete;
    // Deletes the index and the strokes created in a change left open.
    virtual ~GR_DrawingAccess();

    [[nodiscard]] GR_VectorDrawingObj* GetDrawing() const noexcept { return m_drawing; }
    [[nodiscard]] GR_GraphicOps* GetGraphicOps() const noexcept { return m_graphicOps; }
    void SetGraphicOps(GR_GraphicOps* graphicOps) noexcept { m_graphicOps = graphicOps; }
    // Resolves colour ids when fills are compared and refreshed (the rendering context, which
    // implements it, is handed here by whoever holds its full type); without one every id is
    // a solid colour. Not owned.
    [[nodiscard]] const GR_ColorLookup* GetColorLookup() const noexcept { return m_colorLookup; }
    void SetColorLookup(const GR_ColorLookup* lookup) noexcept { m_colorLookup = lookup; }
    // Any drawing that is not a vector drawing leaves the access without one. A drawing
    // carrying the version id the segment index was built for gets a new id first; the
    // drawing held until now is not read (it may have been deleted already). A normalisation
    // mark makes its strokes re-inserted at once. Not inside a change.
    void SetDrawing(GR_DrawingObj* drawing);

    void AddListener(GR_Listener* listener) { m_listeners.insert(listener); }
    void RemoveListener(GR_Listener* listener) { m_listeners.erase(listener); }

    // --- change bracket -------------------------------------------------------------------
    // Opening a change while one is open is a programming error: it asserts, and the open
    // change goes on with everything it recorded.
    void BeginChange(std::uint32_t kind);
    void EndChange();
    [[nodiscard]] bool IsInChange() const noexcept { return m_inChange; }
    [[nodiscard]] std::uint32_t GetChangeKind() const noexcept { return m_changeKind; }
    [[nodiscard]] GR_StrokeStatus GetStrokeStatus(const GR_VectorStroke* stroke) const;
    [[nodiscard]] const GR_StrokeStatusMap& GetStrokeStatuses() const noexcept {
        return m_statuses;
    }
    // In no particular order; EndChange settles them in the order of their addresses.
    [[nodiscard]] const std::pmr::unordered_set<GR_Layer*>& GetChangedLayers() const noexcept { return m_changedLayers; }

    // --- reports --------------------------------------------------------------------------
    // A content report of a layer already reported in this change is not passed on.
    void NotifyNodeChange(UT_Node* node, const GR_NodeChange& change);
    // Kind 2 is sent once per layer and change, before the layer's first modification.
    void NotifyLayerChange(GR_Layer* layer, std::int32_t kind);

    // --- segment index --------------------------------------------------------------------
    void UpdateSegmentIndex();
    [[nodiscard]] const GR_SegmentGrid* GetSegmentIndex() const noexcept { return m_index.get(); }
    [[nodiscard]] GR_VersionId GetIndexVersion() const noexcept { return m_indexVersion; }

    // --- stroke edits (inside a change) ---------------------------------------------------
    // A new stroke for the layer from a copy of the path; null when no stroke can be made
    // from it (its record would not fit the stream).
    GR_VectorStroke* CreateStroke(const GR_ColoredBezierPath2d* path, GR_Layer* layer);
    // The same, taking the path's points rather than copying them: the path is left empty
    // when the stroke is made, unchanged when it is not.
    GR_VectorStroke* CreateStroke(GR_ColoredBezierPath2d&& path, GR_Layer* layer);
    // Creates a stroke of each path, deletes the paths and empties the vector.
    void CreateStrokes(std::vector<GR_ColoredBezierPath2d*>& paths, GR_Layer* layer);
    GR_VectorStroke* CopyStroke(GR_VectorStroke* stroke, GR_Layer* layer);
    void MoveStrokeToLayer(GR_VectorStroke* stroke, GR_Layer* layer);
    void RemoveStroke(GR_VectorStroke* stroke);
    const GR_LineStyle& SetStrokeLineStyle(GR_VectorStroke* stroke, const GR_LineStyle& style);
    // Side 0 for zero, side 1 otherwise; null clears the side.
    void SetStrokeFillColor(GR_VectorStroke* stroke, GR_Color* color, int side);

    // --- contour colours (inside a change) -------------------------------------------------
    void SetContourSideColors(GR_Contour* contour, GR_Color* color);
    // Also the outer contours of the components nested directly inside: the region's fill.
    void SetContourFillColor(GR_Contour* contour, GR_Color* color);

    // --- layer tree (inside a change) -------------------------------------------------------
    UT_Node* InsertGroup(const UT_NodePath& path);
    GR_LayerNode* InsertLayer(std::int16_t kind, const UT_NodePath& path);
    // After the node (null: after the last top-level node) / at the node's place (null: first).
    GR_Layer* InsertLayerAfter(std::int16_t kind, const UT_Node* node);
    GR_Layer* InsertLayerBefore(std::int16_t kind, const UT_Node* node);
    // The destination counts after the node left its place; false, nothing changed, when the
    // source names no node or the destination lies inside it or is refused.
    bool MoveLayerNode(const UT_NodePath& to, const UT_NodePath& from);
    // Removes the node with its subtree and every group that it leaves empty, up to the root.
    bool RemoveNode(UT_Node* node);
    // Opens its own change. True for a layer node (its strokes removed, the layer leaving at
    // the end), false for any other node, which is removed at once.
    bool RemoveNodeAt(const UT_NodePath& path);

    // --- text tree (not reported) ---------------------------------------------------------
    GR_TextNode* InsertTextLayer(const UT_NodePath& path);
    GR_TextLayer* InsertTextLayerAfter(const UT_Node* node);
    bool MoveTextNode(const UT_NodePath& to, const UT_NodePath& from, UT_NodePath& outPath);
    bool DeleteTextNode(UT_Node* node);
    bool DeleteTextNodeAt(const UT_NodePath& path);

    // --- copying the nodes of another drawing ------------------------------------------------
    // Inside a change, with every step recorded.
    void CopyNodeTree(const UT_NodePath& path, const UT_Node* source);
    // On a drawing without layers: copies linked at once, only insertions reported.
    void CopyNodeTreeUnrecorded(const UT_NodePath& path, const UT_Node* source);
    void AppendLayerTreeUnrecorded(const GR_VectorDrawingObj& source);

    // --- same-style strokes (no drawing or change needed) ---------------------------------
    // Inserts the stroke and, through each end whose end flag is clear, every stroke meeting
    // it there with an equal line style, and so on: a line of one style taken as a whole
    // across the points where it was cut. Nothing when the stroke is in the set already.
    static void CollectSameStyleStrokes(GR_VectorStroke* stroke, std::set<GR_VectorStroke*>& strokes);

    // --- steps of EndChange ---------------------------------------------------------------
    void ApplyStrokeStatuses(GR_StrokeStatusMap& statuses);
    void FindCrossings(GR_StrokeStatusMap& statuses, GR_SplitPointSet& splitPoints);
    void SplitStrokes(const GR_SplitPointSet& splitPoints, GR_StrokeStatusMap& statuses);
    void CleanUpLayer(GR_Layer* layer);
    void InheritFillColors(GR_Layer* layer);
    void RepairFillSides(GR_Layer* layer);
    void RefreshContourColors(GR_Layer* layer);
    // Re-inserts every stroke of the drawing through a change.
    void RebuildAllStrokes();
    // Settlement passes that the last change ran, and whether it stopped at the cap.
    [[nodiscard]] int GetLastSettlePasses() const noexcept { return m_lastSettlePasses; }
    // The bound on settlement passes, kMaxSettlePasses unless lowered (tests reach it so).
    [[nodiscard]] int GetMaxSettlePasses() const noexcept { return m_maxSettlePasses; }
    void SetMaxSettlePasses(int passes) noexcept { m_maxSettlePasses = passes > 0 ? passes : 1; }

    // --- bulk edits (each opens and closes its own change) -----------------------------------
    // Null when no stroke survived (the new layer left again); the paths are deleted.
    GR_Layer* AddLayerWithStrokes(std::vector<GR_ColoredBezierPath2d*>& paths, std::int16_t kind,
                                  GR_Layer* afterLayer);
    // Copies of the paths' strokes into every layer whose box meets theirs; the caller keeps
    // the paths.
    void AddStrokesAcrossLayers(const std::vector<GR_ColoredBezierPath2d*>& paths);
    // The same, then deletes the paths and empties the vector.
    void AddStrokesAcrossLayersFromPaths(std::vector<GR_ColoredBezierPath2d*>& paths);
    // The eraser's outlines laid into the drawing in one change: a new top layer of code 0
    // holding one stroke per path, and copies of those strokes in every other layer whose box
    // meets theirs. The paths are deleted and the vector emptied, also without a drawing.
    void Erase(std::vector<GR_ColoredBezierPath2d*>& paths);
    GR_TextLayer* AddTextLayer();
    void MoveLayerStrokes(GR_Layer* source, GR_Layer* destination);
    void RemoveLayerStrokes(GR_Layer* layer);
    // The layers in the given order; nothing for an empty list.
    void MergeLayers(const std::vector<GR_Layer*>& layers);
    [[nodiscard]] static std::int16_t GetCommonLayerKind(const std::vector<GR_Layer*>& layers);
    void MergeAllLayers();
    void RemoveAllStrokes();
    // Copies the source's layer tree after this drawing's top-level nodes (as they are into
    // an empty drawing, settled otherwise); every stroke then gets colour objects of its own.
    void AppendDrawing(const GR_VectorDrawingObj* source);

    // --- queries (no change needed) ----------------------------------------------------------
    // squaredLimit in squared model units. On success outStroke and outParameter receive the
    // first (serial order) stroke sharing the nearest path and the path parameter; they are
    // left as they were otherwise.
    bool FindNearestStroke(GR_Point2d point, double squaredLimit, GR_VectorStroke*& outStroke,
                           double& outParameter);
    // Strokes that the closed outline (non-zero winding) touches or encloses; with
    // testEnclosure also those whose own region holds the outline's first point.
    void FindStrokesTouchingPath(const GR_BezierPath2d& outline, std::set<GR_VectorStroke*>& strokes,
                                 bool testEnclosure);

    // --- fill colour steps of EndChange -------------------------------------------------------
    struct GR_TallyKey {
        GR_Layer* layer = nullptr;
        UT_SharePtr<GR_Color> color;
    };
    // Weights of the colours of each source layer around the region being walked, ordered by
    // TallyLess; the keys hold a reference to their colour (released when the entry goes).
    // A sorted list: it holds a few entries, and keeps its room from walk to walk.
    using GR_ColorTally = std::vector<std::pair<GR_TallyKey, std::int32_t>>;

    void InheritRegionColors(GR_Contour* start);
    void AssignContourColor(GR_Contour* contour);
    bool PickTallyColor(GR_ColorTally::const_iterator& entry) const;
    void AddToColorTally(GR_Layer* layer, GR_Color* color, std::int32_t weight);
    // By the source layer's place in the layer tree (then the layer), then the colour's serial.
    // Layer paths are looked up only for keys of different layers.
    [[nodiscard]] bool TallyLess(const GR_TallyKey& a, const GR_TallyKey& b);
    [[nodiscard]] GR_Color* DominantColorByLength(const GR_Contour* contour) const;
    void RefreshContourColor(GR_Contour* contour);
    [[nodiscard]] static bool IsContourUniform(const GR_Contour* contour, const GR_Color* color);
    [[nodiscard]] static bool HasUniformSideColor(const GR_Contour* contour, const GR_Color* color);
    // Whether two side colours fill alike: the same object, or both set and equal under the
    // colour lookup.
    [[nodiscard]] bool IsSameFill(const GR_Color* a, const GR_Color* b) const;

private:
    void NotifyListeners(UT_Node* node, const GR_NodeChange& change);
    // Adds the layer to the changed layers; false when it was there already.
    bool EnterChangedLayer(GR_Layer* layer);
    // Gives the node pool's memory back when no node is in use.
    void ReleaseNodePool();
    // The strokes of the layers leaving with a removed subtree leave the index, the pending
    // statuses and the changed layers.
    void ForgetLayers(const std::set<GR_Layer*>& layers);
    // The stroke's path entry goes to the layer's drawing when the stroke is headed elsewhere.
    static void AdoptInto(GR_VectorStroke* stroke, GR_Layer* layer);
    static bool MoveNode(GR_VectorDrawingObj& drawing, bool textTree, const UT_NodePath& to, const UT_NodePath& from,
                         UT_NodePath& target);
    UT_NodePath AfterLastTopLevel(const UT_Node* root) const;
    // Texture / gradient kind of a colour id under the colour lookup.
    [[nodiscard]] bool IsTextureColor(const GR_Color& color) const;
    [[nodiscard]] std::int32_t GetGradientKind(const GR_Color& color) const;
    // What the colour lookup says of a fill colour id: a texture, or its gradient kind.
    struct GR_FillKind {
        UT_UniqueId colorId;
        bool texture = false;
        std::int32_t gradient = kGradientSolid;
    };
    // As the colour lookup answers, from the answers kept while the changed layers of EndChange
    // are refreshed (the palettes stay as they are meanwhile).
    [[nodiscard]] GR_FillKind LookUpFillKind(const GR_Color& color);
    void ReleaseTally();
    // The layer's path in its drawing's layer tree, kept until the next fill step (a reference
    // that stays valid until then).
    const UT_NodePath& GetLayerPath(const GR_Layer* layer);
    void InsertIntoIndex(GR_VectorStroke* stroke);

    GR_VectorDrawingObj* m_drawing = nullptr;
    GR_GraphicOps* m_graphicOps = nullptr;
    std::unique_ptr<GR_SegmentGrid> m_index;
    GR_VersionId m_indexVersion;
    std::set<GR_Listener*> m_listeners;
    std::uint32_t m_changeKind = 0;
    bool m_inChange = false;
    // The nodes of the pending statuses and the changed layers: a change of a large drawing
    // enters every new stroke and layer, and a pool makes and recycles those small nodes
    // without the heap. Its memory goes back at the start of the next change, once both are
    // emptied.
    std::unique_ptr<drawing_detail::nodePool> m_nodePool;
    GR_StrokeStatusMap m_statuses;
    std::pmr::unordered_set<GR_Layer*> m_changedLayers;
    const GR_ColorLookup* m_colorLookup = nullptr;
    int m_lastSettlePasses = 0;
    int m_maxSettlePasses = kMaxSettlePasses;
    GR_ColorTally m_tally;
    std::map<const GR_Layer*, UT_NodePath> m_layerPaths;
    const GR_Layer* m_lastPathLayer = nullptr;  // the last layer GetLayerPath answered for
    const UT_NodePath* m_lastPath = nullptr;
    GR_Layer* m_walkLayer = nullptr;  // the layer InheritFillColors walks
    // The fill kinds looked up by the refresh of EndChange's layers, only while it runs.
    std::vector<GR_FillKind> m_fillKinds;
    bool m_keepFillKinds = false;
};
