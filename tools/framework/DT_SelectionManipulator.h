#pragma once
#include "tools/framework/DT_Picking.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/render/DT_ContourRecord.h"

#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Matrix2d.h"
#include "geometry/GR_Point2d.h"
#include "platform/UT_NodePath.h"
#include "platform/UT_Point.h"
#include "platform/UT_SharePtr.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class CCanvasObj;
class DB_Archive;
class DT_DrawingSelection;
class DT_LayerSelection;
class DT_ToolContext;
class GR_Color;
class GR_Contour;
class GR_DrawingAccess;
class GR_GraphicOps;
class GR_Layer;
class GR_ManipulableObj;
class GR_TextLayer;
class UT_Node;

// The cut-out geometry of one layer: free-standing coloured paths and the records of the
// selected contours and strokes, whose indexes point into the path list. Owns its paths.
struct DT_LayerCopy {
    std::vector<std::unique_ptr<GR_ColoredBezierPath2d>> paths;
    std::set<DT_ContourRecord> records;
};

// Layer copies by the node path of their layer.
using DT_LayerCopyMap = std::map<UT_NodePath, DT_LayerCopy>;

// Cuts the selected geometry of a drawing selection out as coloured paths, one layer copy per
// layer, passing every point through MapPoint on request; puts such paths back into layers;
// deletes a selection's graphics (fills lose their colour, strokes become invisible: nothing
// is removed); transforms the selected text layers; writes and reads selection snapshots; and
// picks what lies under the pointer. The base's mapping is the identity; the transform and
// lattice manipulators of the select and lattice tools map through their handles.
class DT_SelectionManipulator {
public:
    // Side of the smallest handle box on screen, in pixels.
    static constexpr double kMinimumHandlePixels = 32.0;

    DT_SelectionManipulator() = default;
    DT_SelectionManipulator(const DT_SelectionManipulator&) = delete;
    DT_SelectionManipulator& operator=(const DT_SelectionManipulator&) = delete;
    virtual ~DT_SelectionManipulator();

    // A snapshot of the selection's geometry in the layer-record form (no text part); true
    // when it holds a layer copy.
    virtual bool StoreSelection(DB_Archive& archive, const DT_DrawingSelection& selection, DT_ToolContext& context);
    // Reads such a snapshot and selects what matches in the context's drawing.
    virtual bool LoadSelection(DB_Archive& archive, DT_DrawingSelection& selection, DT_ToolContext& context);
    // The point mapping, in drawing units.
    [[nodiscard]] virtual GR_Point2d MapPoint(GR_Point2d point) const { return point; }

    // Empties the map, then fills one layer copy per layer entry of the selection.
    void ExtractSelection(const DT_DrawingSelection& selection, DT_LayerCopyMap& copies, bool map);
    // The copy of one layer's entry, without mapping; nothing when the layer has none.
    void ExtractLayer(const DT_DrawingSelection& selection, GR_Layer& layer, DT_LayerCopyMap& copies);
    // Extracts without mapping, then transforms every path and the texture mapping of every
    // fill; paths that shared a colour reference share the transformed one.
    void ExtractTransformed(const DT_DrawingSelection& selection, DT_LayerCopyMap& copies, const GR_Matrix2d& matrix);
    // The target becomes the source with every path mapped.
    void MapCopies(const DT_LayerCopyMap& source, DT_LayerCopyMap& target) const;
    static void FreeCopies(DT_LayerCopyMap& copies) { copies.clear(); }
    [[nodiscard]] std::unique_ptr<GR_ColoredBezierPath2d> CopyPath(const GR_ColoredBezierPath2d& path, bool map) const;

    // Applies the matrix after each selected text layer's placement, recording one undo step
    // "Move Text" per text layer in the context's command history; the text layers are
    // appended to `moved`.
    static void TransformTextLayers(const DT_DrawingSelection& selection, const GR_Matrix2d& matrix,
                                    DT_ToolContext& context, std::vector<GR_TextLayer*>& moved);
    // Inside a change of the access: the selected regions lose their fill (islands keep
    // theirs) and the selected strokes draw nothing. Strokes are never removed.
    static void DeleteSelection(GR_DrawingAccess& access, const DT_DrawingSelection& selection);
    static void DeleteLayerSelection(GR_DrawingAccess& access, const DT_DrawingSelection& selection, GR_Layer& layer);
    // Removes the text layer's node when the text layer is selected; the selection keeps it.
    static void DeleteSelectedTextLayer(GR_DrawingAccess& access, const DT_DrawingSelection& selection,
                                        GR_TextLayer& textLayer);
    // Inside a change: a new layer at the path (of the source layer's kind) holding the
    // selection's geometry of the source layer; null when it cannot be inserted.
    UT_Node* MoveLayerSelectionToNewLayer(const UT_NodePath& path, GR_Layer& source, const DT_DrawingSelection& selection,
                                          GR_DrawingAccess& access);
    // A new text layer at the path holding a copy of the given one; null when it cannot be
    // inserted.
    static UT_Node* CopyTextLayerToNewNode(const UT_NodePath& path, const GR_TextLayer& textLayer,
                                           GR_DrawingAccess& access);

    // The selection's box, grown to hold a square of side trunc(32 s) around its centre, s
    // being the drawing length of one screen pixel.
    [[nodiscard]] static GR_BoundingBox GetHandleBox(const GR_GraphicOps& ops, const DT_DrawingSelection& selection);
    // The drawing and the canvas object (may be none) drawn into the picking canvas, picked
    // within 5 pixels of the point (canvas pixels); none without a canvas, when the pass
    // cannot begin or when nothing is there.
    [[nodiscard]] GR_ManipulableObj* PickAt(UT_Point point, DT_ToolContext& context, CCanvasObj* object);
    void ReleasePicking() { m_picking.ReleaseCanvas(); }

private:
    void ExtractEntry(GR_Layer& layer, const DT_LayerSelection& entry, DT_LayerCopy& copy, bool map,
                      std::map<const GR_Color*, UT_SharePtr<GR_Color>>& colours);
    void ExtractContour(const GR_Contour& contour, GR_Color* color, DT_LayerCopy& copy, bool map) const;

    DT_Picking m_picking;
};
