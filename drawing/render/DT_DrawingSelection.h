#pragma once
#include "drawing/render/DT_ContourRecord.h"
#include "drawing/render/DT_LayerSelection.h"

#include "drawing/access/GR_DrawingAccess.h"

#include "geometry/GR_BoundingBox.h"
#include "platform/UT_NodePath.h"

#include <map>
#include <set>
#include <vector>

class DB_Archive;
class DT_SnapshotSource;
class GR_GraphicOps;
class GR_Layer;
class GR_ManipulableObj;
class GR_TextLayer;
class GR_VectorStroke;
class UT_Node;

// The selected items of one vector drawing: per layer the selected filled regions and
// strokes, and the selected text layers (in the order they were added, no duplicates).
// Selection obeys grouping: whatever is picked inside a group of the layer tree selects the
// whole top-level group. A layer entry never stays with both sets empty. Refers to objects
// of the drawing and owns none; edits that replace them must clear or re-select it, or
// carry it across through a snapshot (Store, Load), which names layers and text layers by
// node path, strokes by their exact geometry and contours by their boundary strokes.
class DT_DrawingSelection {
public:
    // Where a layer's node path leads after the drawing's recorded structural changes.
    class LayerTranslate {
    public:
        LayerTranslate() = default;
        LayerTranslate(const LayerTranslate&) = default;
        LayerTranslate& operator=(const LayerTranslate&) = default;
        virtual ~LayerTranslate() = default;
        // Empty when the node no longer exists.
        [[nodiscard]] virtual UT_NodePath Translate(const UT_NodePath& path) const = 0;
    };

    // Collects the structural changes of one change bracket of a drawing access (it is
    // registered as the access's listener) and translates paths through them.
    class ChangeListener : public GR_DrawingAccess::GR_ChangeListener, public LayerTranslate {
    public:
        [[nodiscard]] UT_NodePath Translate(const UT_NodePath& path) const override { return MapPath(path); }
        [[nodiscard]] UT_NodePath TranslateLayerPath(const UT_NodePath& path) const { return Translate(path); }
    };

    // Colour of the highlight, red first.
    static constexpr unsigned char kHighlightRed = 255;
    static constexpr unsigned char kHighlightGreen = 128;
    static constexpr unsigned char kHighlightBlue = 0;

    using LayerMap = std::map<GR_Layer*, DT_LayerSelection>;

    DT_DrawingSelection() = default;
    DT_DrawingSelection(const DT_DrawingSelection&) = default;
    DT_DrawingSelection& operator=(const DT_DrawingSelection&) = default;
    virtual ~DT_DrawingSelection() = default;

    // Writes the snapshot: the source's reference, the layer records in path order and the
    // text layers. True when it names a layer record or a text layer.
    virtual bool Store(const DT_SnapshotSource& source, DB_Archive& archive) const;
    // Reads a whole snapshot and adds what it finds in the source's current drawing (nothing
    // when the snapshot comes from another drawing). False, nothing read, without a current
    // vector drawing. Damaged data throws (the archive's errors, std::out_of_range for a
    // record naming a path past the layer record's paths) and leaves the selection as it was.
    virtual bool Load(const DT_SnapshotSource& source, DB_Archive& archive, const LayerTranslate* translator);
    // The same for a snapshot without the text part.
    bool LoadLayers(const DT_SnapshotSource& source, DB_Archive& archive, const LayerTranslate* translator);

    // The snapshot's parts, shared with the selection manipulator's layer copies.
    static void WriteSourceReference(DB_Archive& archive, const DT_SnapshotSource& source);
    static void WriteNodePath(DB_Archive& archive, const UT_NodePath& path);
    static void WriteRecords(DB_Archive& archive, const std::set<DT_ContourRecord>& records);
    [[nodiscard]] static UT_NodePath ReadNodePath(DB_Archive& archive);
    // The node path of a layer; empty when it has no node.
    [[nodiscard]] static UT_NodePath GetLayerPath(const GR_Layer& layer);

    void Clear();
    [[nodiscard]] bool IsEmpty() const noexcept { return m_layers.empty() && m_texts.empty(); }
    [[nodiscard]] bool HasTextLayers() const noexcept { return !m_texts.empty(); }
    [[nodiscard]] bool HasContours() const;
    [[nodiscard]] bool HasStrokes() const;
    // Whether a selected layer lies inside a group (text layers are not looked at).
    [[nodiscard]] bool HasGroupedLayers() const;

    // Every filled region and every stroke of kind 2, 3 or 4 of the layer; no entry remains
    // when there is none.
    void SelectWholeLayer(GR_Layer& layer);
    // A top-level layer whole, else the whole top-level group holding it. Always true.
    bool SelectNode(GR_Layer& layer);
    // A top-level text layer (true), else the whole top-level group holding it.
    bool SelectTextLayer(GR_TextLayer& textLayer);
    // Every layer (whole) and text layer under the node; true when one was met.
    bool SelectSubtree(UT_Node& node);
    // One picked contour, stroke (with the strokes it continues into) or text layer, by the
    // group rule; false for an object of another kind or one that names nothing.
    bool SelectObject(const GR_ManipulableObj& object);
    // The strokes of kind 2, 3 or 4 with the strokes they continue into, and the filled
    // regions on both sides of every stroke given.
    void SelectStrokes(const std::set<GR_VectorStroke*>& strokes);
    // True when something was removed. A grouped layer's object removes every layer entry of
    // its top-level group; the group's text layers stay selected.
    bool DeselectObject(const GR_ManipulableObj& object);
    bool RemoveTextLayer(GR_TextLayer* textLayer);

    [[nodiscard]] bool IsObjectSelected(const GR_ManipulableObj& object) const;
    // Selected itself, or on the boundary of a selected region (or of an island in one).
    [[nodiscard]] bool IsStrokeSelected(const GR_VectorStroke* stroke) const;
    // Graphic items, a group counting once.
    [[nodiscard]] unsigned GetSelectedCount() const;
    // Text layers that have a node, a group counting once.
    [[nodiscard]] unsigned GetSelectedTextCount() const;
    // Adds the top node of every selected layer and text layer.
    void GetTopNodes(std::set<UT_Node*>& nodes) const;
    // Regions by their stored boxes, strokes by every point of their paths (control points
    // included, line thickness not), text layers by their placed corners; drawing units.
    [[nodiscard]] GR_BoundingBox GetBoundingBox() const;
    // From each layer entry (in map order) the first stroke of kind 4 (its thickness,
    // truncated) or 3 (0); the last entry that gives one wins. False when none does.
    bool GetLineThickness(int& thickness) const;
    // Outlines the selected regions, traces the selected strokes and frames the selected text
    // layers in the highlight colour on the context's canvas.
    void DrawHighlight(GR_GraphicOps& ops) const;

    [[nodiscard]] const LayerMap& GetLayerSelections() const noexcept { return m_layers; }
    [[nodiscard]] const DT_LayerSelection* FindLayer(const GR_Layer* layer) const;
    [[nodiscard]] const std::vector<GR_TextLayer*>& GetTextLayers() const noexcept { return m_texts; }

    // The child of the tree's root on the way to the node (the node itself when its parent
    // is the root or it has none).
    [[nodiscard]] static UT_Node* GetTopNode(UT_Node* node) noexcept;

private:
    bool Read(const DT_SnapshotSource& source, DB_Archive& archive, const LayerTranslate* translator, bool withText);
    void AddTextLayer(GR_TextLayer* textLayer);
    void EraseEmptyEntry(GR_Layer* layer);

    LayerMap m_layers;
    std::vector<GR_TextLayer*> m_texts;
};
