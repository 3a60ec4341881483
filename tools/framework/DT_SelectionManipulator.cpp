/*
 * Turns a drawing selection into free-standing coloured paths grouped by layer path, and uses
 * those groups for transforming, storing and filling new layers. ExtractEntry does the central
 * work: it appends one path per contour side and per selected stroke, and files records that point
 * at them by index. Whole-selection and single-layer extraction both end there, each with a colour
 * map that lets paths with a common fill share one copied colour. Deleting and inserting work on
 * the drawing itself through the access object, while picking uses only the picking canvas.
 */
#include "tools/framework/DT_SelectionManipulator.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_SwapTextLayerCommand.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/CCanvasObj.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/text/GR_TextLayer.h"

#include "geometry/GR_BezierPath2dArchive.h"
#include "persistence/DB_Archive.h"
#include "platform/UT_CommandHistory.h"

#include <algorithm>
#include <cmath>

namespace {

// Kinds 2, 3 and 4 pass; ExtractContour resets the line style of just these, and a path of another
// kind keeps its own.
bool drawsOrHidesLine(const GR_LineStyle& style) noexcept {
    const std::uint8_t kind = style.GetKind();
    return kind >= 2 && kind <= 4;
}

// The fill of the region and of the islands' outer sides facing it, and then the same for
// each island's outer contour.
void clearFill(GR_DrawingAccess& access, GR_Contour& contour) {
    access.SetContourFillColor(&contour, nullptr);
    // A nested component can hand back the contour being cleared; without the comparison the
    // recursion would not end.
    for (const GR_Component* nested : contour.GetNestedComponents())
        if (GR_Contour* outer = nested->GetOuterContour(); outer != nullptr && outer != &contour) clearFill(access, *outer);
}

// The strokes stay in the layer with a default line style, so contours bounded by them keep their
// edges. A refused style change is ignored and the rest still goes on.
void deleteEntry(GR_DrawingAccess& access, const DT_LayerSelection& entry) {
    for (GR_Contour* contour : entry.contours) clearFill(access, *contour);
    for (GR_VectorStroke* stroke : entry.strokes) (void)access.SetStrokeLineStyle(stroke, GR_LineStyle());
}

}  // namespace

DT_SelectionManipulator::~DT_SelectionManipulator() { m_picking.ReleaseCanvas(); }

std::unique_ptr<GR_ColoredBezierPath2d> DT_SelectionManipulator::CopyPath(const GR_ColoredBezierPath2d& path,
                                                                          bool map) const {
    auto copy = std::make_unique<GR_ColoredBezierPath2d>(path);
    // Points are replaced one by one and their number stays the same, so a mapping that is not
    // affine bends the path only as far as its own points allow.
    if (map)
        for (int i = 0; i < copy->GetPointCount(); ++i) copy->SetPoint(i, MapPoint(copy->GetPoint(i)));
    return copy;
}

void DT_SelectionManipulator::ExtractContour(const GR_Contour& contour, GR_Color* color, DT_LayerCopy& copy,
                                             bool map) const {
    DT_ContourRecord record;
    contour.ForEachSide([&](const GR_StrokeSide& side) {
        std::unique_ptr<GR_ColoredBezierPath2d> path = CopyPath(side.GetStroke()->MakeColoredPath(), map);
        // The fill goes on the side that faces the contour and the other side is emptied, so a
        // neighbouring region's colour is not cut out as well. For side 1, index 1 gets the colour
        // and index 0 gets none.
        const int facing = side.GetSide() == 1 ? 1 : 0;
        path->SetSideColor(facing, color);
        path->SetSideColor(1 - facing, nullptr);
        // A cut-out fill has no outline of its own.
        if (drawsOrHidesLine(path->GetLineStyle())) path->SetLineStyle(GR_LineStyle());
        // The index must be taken before the path is appended. With five paths already in the
        // copy, a contour of three sides gets the record 5, 6, 7.
        record.indexes.insert(static_cast<std::uint32_t>(copy.paths.size()));
        copy.paths.push_back(std::move(path));
    });
    copy.records.insert(std::move(record));
}

// The selection holds its strokes by identity; they are copied in the layer's own order so that
// overlapping lines keep their stacking, whatever their addresses.
void DT_SelectionManipulator::ExtractEntry(GR_Layer& layer, const DT_LayerSelection& entry, DT_LayerCopy& copy,
                                           bool map, std::map<const GR_Color*, UT_SharePtr<GR_Color>>& colours) {
    std::vector<const GR_VectorStroke*> strokes;
    strokes.reserve(entry.strokes.size());
    if (!entry.strokes.empty())
        for (int i = 0; i < layer.GetStrokeCount(); ++i)
            if (entry.strokes.count(layer.GetStroke(i)) != 0) strokes.push_back(layer.GetStroke(i));
    // When a selected stroke is not found in the layer, the counts differ, for example two found
    // of three selected. The set's own order is then used for all of them, so none is dropped.
    if (strokes.size() != entry.strokes.size()) strokes.assign(entry.strokes.begin(), entry.strokes.end());
    for (const GR_Contour* contour : entry.contours) {
        const UT_SharePtr<GR_Color> fill = contour->GetFillColor();
        // The lookup creates an empty slot for a new fill, and the reference lets the code below
        // fill it. A contour without fill uses the null key; its slot stays empty and its paths
        // get no colour.
        UT_SharePtr<GR_Color>& color = colours[fill.Get()];
        if (!color && fill) {
            GR_Matrix2d matrix = fill->GetTextureMatrix();
            if (map) {
                // The texture's origin and the ends of its two unit axes are mapped, and the
                // differences give the new axes. With an identity matrix and a mapping that shifts
                // by (10, 0), the points are (10, 0), (11, 0) and (10, 1), so the axes stay (1, 0)
                // and (0, 1) and only the origin moves.
                const GR_Point2d origin = MapPoint(matrix.TransformPoint({0, 0}));
                const GR_Point2d x = MapPoint(matrix.TransformPoint({1, 0}));
                const GR_Point2d y = MapPoint(matrix.TransformPoint({0, 1}));
                matrix = GR_Matrix2d::GR_Matrix2dFromAxes({x.x - origin.x, x.y - origin.y}, {y.x - origin.x, y.y - origin.y},
                                                          origin);
            }
            // The condition reads as (mapped or map): a requested mapping turns even a plain fill
            // into a mapped one, because only that form carries the matrix.
            color = fill->IsMapped() || map ? GR_Color::CreateMapped(fill->GetColorId(), matrix)
                                            : GR_Color::CreateFromId(fill->GetColorId());
        }
        ExtractContour(*contour, color.Get(), copy, map);
        // The outer contour of each directly nested component becomes a record of its own in the
        // region's colour, so the inner edges come along with the outer one.
        for (const GR_Component* nested : contour->GetNestedComponents())
            if (const GR_Contour* outer = nested->GetOuterContour()) ExtractContour(*outer, color.Get(), copy, map);
    }
    // A selected stroke that also borders a selected contour is copied twice: above as an edge
    // carrying the fill, and here as a line with both side colours removed.
    for (const GR_VectorStroke* stroke : strokes) {
        std::unique_ptr<GR_ColoredBezierPath2d> path = CopyPath(stroke->MakeColoredPath(), map);
        path->SetSideColor(0, nullptr);
        path->SetSideColor(1, nullptr);
        copy.records.insert({{static_cast<std::uint32_t>(copy.paths.size())}, true});
        copy.paths.push_back(std::move(path));
    }
}

void DT_SelectionManipulator::ExtractSelection(const DT_DrawingSelection& selection, DT_LayerCopyMap& copies, bool map) {
    copies.clear();
    // One map serves all layers, so a fill used in two of them is copied once.
    std::map<const GR_Color*, UT_SharePtr<GR_Color>> colours;
    for (const auto& [layer, entry] : selection.GetLayerSelections())
        ExtractEntry(*layer, entry, copies[DT_DrawingSelection::GetLayerPath(*layer)], map, colours);
}

void DT_SelectionManipulator::ExtractLayer(const DT_DrawingSelection& selection, GR_Layer& layer,
                                           DT_LayerCopyMap& copies) {
    const DT_LayerSelection* entry = selection.FindLayer(&layer);
    if (entry == nullptr) return;
    std::map<const GR_Color*, UT_SharePtr<GR_Color>> colours;
    DT_LayerCopy& copy = copies[DT_DrawingSelection::GetLayerPath(layer)];
    // ExtractEntry only appends, so an earlier copy of this layer has to be emptied first. Copies
    // of other layers in the map are kept.
    copy = DT_LayerCopy();
    ExtractEntry(layer, *entry, copy, false, colours);
}

void DT_SelectionManipulator::ExtractTransformed(const DT_DrawingSelection& selection, DT_LayerCopyMap& copies,
                                                 const GR_Matrix2d& matrix) {
    FreeCopies(copies);
    ExtractSelection(selection, copies, false);
    std::map<const GR_Color*, UT_SharePtr<GR_Color>> transformed;
    for (auto& [path, copy] : copies) {
        for (const auto& colored : copy.paths) {
            colored->Transform(matrix);
            for (int side = 0; side < 2; ++side) {
                const GR_Color* color = colored->GetSideColor(side);
                if (color == nullptr) continue;
                // Keyed by the extracted colour's address: a contour with four sides makes one
                // transformed colour, and its other three paths reuse it.
                UT_SharePtr<GR_Color>& replacement = transformed[color];
                if (!replacement) replacement = GR_Color::CreateTransformed(color, matrix);
                colored->SetSideColor(side, replacement.Get());
            }
        }
    }
}

void DT_SelectionManipulator::MapCopies(const DT_LayerCopyMap& source, DT_LayerCopyMap& target) const {
    // The target is emptied before the source is read, so the two must be different maps.
    FreeCopies(target);
    for (const auto& [path, copy] : source) {
        DT_LayerCopy& mapped = target[path];
        for (const auto& colored : copy.paths) mapped.paths.push_back(CopyPath(*colored, true));
        // The paths were copied in the same order, so the record indexes still fit. Only points
        // are mapped here; texture matrices are not.
        mapped.records = copy.records;
    }
}

void DT_SelectionManipulator::TransformTextLayers(const DT_DrawingSelection& selection, const GR_Matrix2d& matrix,
                                                  DT_ToolContext& context, std::vector<GR_TextLayer*>& moved) {
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(context.GetCurrentDrawing());
    for (GR_TextLayer* text : selection.GetTextLayers()) {
        // The command is built while the text still has its old placement and is recorded only
        // after the transform. A text layer without a node is moved and reported too, but gets no
        // undo step.
        std::unique_ptr<DT_SwapTextLayerCommand> undo;
        if (const GR_TextNode* node = text->GetNode())
            undo = std::make_unique<DT_SwapTextLayerCommand>(node, UT_NodePath(node), drawing,
                                                             DT_TextSwapKind::kReplaceMove,
                                                             DT_SaveToolState(context.GetManager()));
        text->Transform(matrix);
        moved.push_back(text);
        if (undo != nullptr && context.GetCommandHistory() != nullptr)
            context.GetCommandHistory()->Record(std::move(undo), u"Move Text");
    }
}

void DT_SelectionManipulator::DeleteSelection(GR_DrawingAccess& access, const DT_DrawingSelection& selection) {
    // Only layer entries are handled; selected text layers go through DeleteSelectedTextLayer.
    for (const auto& [layer, entry] : selection.GetLayerSelections()) deleteEntry(access, entry);
}

void DT_SelectionManipulator::DeleteLayerSelection(GR_DrawingAccess& access, const DT_DrawingSelection& selection,
                                                   GR_Layer& layer) {
    if (const DT_LayerSelection* entry = selection.FindLayer(&layer)) deleteEntry(access, *entry);
}

void DT_SelectionManipulator::DeleteSelectedTextLayer(GR_DrawingAccess& access, const DT_DrawingSelection& selection,
                                                      GR_TextLayer& textLayer) {
    const auto& texts = selection.GetTextLayers();
    if (std::find(texts.begin(), texts.end(), &textLayer) == texts.end() || textLayer.GetNode() == nullptr) return;
    (void)access.DeleteTextNodeAt(UT_NodePath(textLayer.GetNode()));
}

UT_Node* DT_SelectionManipulator::MoveLayerSelectionToNewLayer(const UT_NodePath& path, GR_Layer& source,
                                                               const DT_DrawingSelection& selection,
                                                               GR_DrawingAccess& access) {
    DT_LayerCopyMap copies;
    // The source layer is only read, so its graphics remain until they are deleted separately. If
    // nothing is selected in it, the new layer is still inserted, but empty.
    ExtractLayer(selection, source, copies);
    GR_LayerNode* node = access.InsertLayer(source.GetAttribute(), path);
    if (node == nullptr || node->GetLayer() == nullptr) return nullptr;
    // The map was filled from a single layer, so its first entry is the only one.
    if (!copies.empty())
        for (const auto& colored : copies.begin()->second.paths) (void)access.CreateStroke(colored.get(), node->GetLayer());
    return node;
}

UT_Node* DT_SelectionManipulator::CopyTextLayerToNewNode(const UT_NodePath& path, const GR_TextLayer& textLayer,
                                                         GR_DrawingAccess& access) {
    GR_TextNode* node = access.InsertTextLayer(path);
    if (node == nullptr || node->GetTextLayer() == nullptr) return nullptr;
    *node->GetTextLayer() = textLayer;
    return node;
}

GR_BoundingBox DT_SelectionManipulator::GetHandleBox(const GR_GraphicOps& ops, const DT_DrawingSelection& selection) {
    GR_BoundingBox box = selection.GetBoundingBox();
    const double pixel = ops.ScreenLengthToModel(1.0);
    // At 0.3 drawing units per pixel, 32 pixels are 9.6 units, cut to 9, which makes the half side
    // 4.5. Below 1/32 unit per pixel the result is 0 and the box does not grow.
    const double half = std::trunc(pixel * kMinimumHandlePixels) * 0.5;
    // The centre is taken before points are added, since adding them may change the box. An empty
    // selection gets its square around the drawing's origin.
    const GR_Point2d centre = box.IsEmpty() ? GR_Point2d{0, 0} : box.GetCenter();
    box.AddPoint({centre.x - half, centre.y - half});
    box.AddPoint({centre.x + half, centre.y + half});
    return box;
}

GR_ManipulableObj* DT_SelectionManipulator::PickAt(UT_Point point, DT_ToolContext& context, CCanvasObj* object) {
    if (!m_picking.Begin(context)) return nullptr;
    m_picking.RenderDrawing(context);
    // The extra object is drawn after the drawing but within the same pass, so one pick can find
    // either.
    if (object != nullptr) object->Draw(m_picking.GetRenderingContext());
    m_picking.End();
    // The result is read after the pass has ended and before Reset.
    GR_ManipulableObj* hit = m_picking.PickAt(point.x, point.y);
    m_picking.Reset();
    return hit;
}

bool DT_SelectionManipulator::StoreSelection(DB_Archive& archive, const DT_DrawingSelection& selection,
                                             DT_ToolContext& context) {
    DT_LayerCopyMap copies;
    ExtractSelection(selection, copies, false);
    // The order written is the source reference, the layer count, then for each layer its path,
    // path count, points and records; a reader has to follow it. An empty selection still writes
    // the reference and a count of 0.
    DT_DrawingSelection::WriteSourceReference(archive, context);
    archive.WriteInt32(static_cast<std::int32_t>(copies.size()));
    for (const auto& [path, copy] : copies) {
        DT_DrawingSelection::WriteNodePath(archive, path);
        archive.WriteInt32(static_cast<std::int32_t>(copy.paths.size()));
        for (const auto& colored : copy.paths) colored->WritePoints(archive);
        DT_DrawingSelection::WriteRecords(archive, copy.records);
    }
    return !copies.empty();
}

bool DT_SelectionManipulator::LoadSelection(DB_Archive& archive, DT_DrawingSelection& selection,
                                            DT_ToolContext& context) {
    return selection.LoadLayers(context, archive, nullptr);
}
