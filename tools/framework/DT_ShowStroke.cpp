/*
 * Gathers the strokes of the current cell's vector drawing, marks the contours around them, and
 * paints both as an overlay. Rebuild merges the layers of a copy of the drawing and hands each
 * resulting layer to CollectLayer, which fills m_strokes and m_markers. Draw reads only those two
 * containers, so it shows the state of the last Rebuild and nothing before the first one.
 */
#include "tools/framework/DT_ShowStroke.h"

#include "gui/GUT_WaitCursor.h"
#include "render/views/VS_OverlayShapes.h"

#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_StrokeSide.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_LayerRenderer.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"

#include <QCursor>
#include <QGuiApplication>

#include <tuple>

namespace {

constexpr CM_ColorRGBA kStrokeColor{64, 128, 255, 255};
constexpr CM_ColorRGBA kManySidesOutline{0, 128, 0, 255};
constexpr CM_ColorRGBA kManySidesFill{0, 64, 0, 255};
constexpr CM_ColorRGBA kGapOutline{255, 0, 0, 255};
constexpr CM_ColorRGBA kGapFill{128, 0, 0, 255};
// Stroke lines: neither one pixel wide nor thick, flattened at the view's scale.
constexpr double kLineWidth = 0.0;
constexpr double kFlattening = 1.0;

// Walks the tree depth first, adding a layer before the layers below it. The node passed in is not
// tested itself, only its descendants; a null node adds nothing.
void collectLayers(const UT_Node* node, std::vector<const GR_Layer*>& layers) {
    for (const UT_Node* child = node != nullptr ? node->GetFirstChild() : nullptr; child != nullptr;
         child = child->GetNextSibling()) {
        if (const auto* layerNode = dynamic_cast<const GR_LayerNode*>(child))
            if (const GR_Layer* layer = layerNode->GetLayer()) layers.push_back(layer);
        collectLayers(child, layers);
    }
}

bool paintedOnBothSides(const GR_StrokeSide& side) {
    return side.GetFillColor() != nullptr && side.GetOppositeFillColor() != nullptr;
}


}  // namespace

// All four fields take part, so the set drops a marker only when the point and both flags agree.
// One point can hold several markers with different flags.
bool DT_ShowStroke::Marker::operator<(const Marker& other) const noexcept {
    return std::tie(point.x, point.y, fullyPainted, manySides) <
           std::tie(other.point.x, other.point.y, other.fullyPainted, other.manySides);
}

void DT_ShowStroke::Rebuild(GR_GraphicOps& context) {
    // Clearing comes before the lookups, so a cell without a vector drawing leaves the overlay
    // empty rather than stale.
    m_strokes.clear();
    m_markers.clear();
    AS_DopeSheetDrawingObj* cell = AS_CellIteratorObservable::GetGlobal().GetCurrentDrawing();
    const auto* drawing = cell != nullptr ? dynamic_cast<const GR_VectorDrawingObj*>(cell->GetDrawing()) : nullptr;
    if (drawing == nullptr) return;
    const GUT_WaitCursor busy;
    // The layer pointers collected below point into this local copy and must not outlive it; the
    // records keep paths and points by value.
    GR_VectorDrawingObj merged;
    {
        GR_DrawingAccess access(&context);
        access.SetDrawing(&merged);
        access.AppendDrawing(drawing);
        access.MergeAllLayers();
        access.SetDrawing(nullptr);
    }
    std::vector<const GR_Layer*> layers;
    collectLayers(merged.GetLayerRoot(), layers);
    for (const GR_Layer* layer : layers) CollectLayer(*layer);
}

void DT_ShowStroke::CollectLayer(const GR_Layer& layer) {
    for (int i = 0; i < layer.GetStrokeCount(); ++i) {
        GR_VectorStroke* stroke = layer.GetStroke(i);
        for (std::int32_t side = 0; side < 2; ++side) {
            // Round the contour: over the stroke to its other end, then on to the next end at
            // that vertex, until the walk is back.
            const GR_StrokeSide start(stroke, side);
            GR_StrokeSide current = start;
            int count = 0;
            bool fullyPainted = true;
            // A ring is never longer than the layer has stroke ends; the bound only guards
            // against a damaged ring.
            const int limit = 2 * layer.GetStrokeCount() + 1;
            do {
                ++count;
                if (!paintedOnBothSides(current)) fullyPainted = false;
                current = current.GetOpposite().GetNext();
            } while (!current.IsClear() && current != start && count <= limit);
            // A walk of exactly two sides leaves no marker. One side gives a gap marker, three or
            // more a many-sides marker, placed where the walk began. Every side of every stroke
            // starts its own walk, so a contour of three sides is marked at each of its three
            // start points.
            if (count == 1 || count > 2) m_markers.insert({start.GetStartPoint(), fullyPainted, count > 2});
        }
        m_strokes.push_back({stroke->GetPath(), paintedOnBothSides(GR_StrokeSide(stroke, 0))});
    }
}

bool DT_ShowStroke::Draw(GR_GraphicOps& context, bool drawAllStrokes, bool markAllContours) {
    GR_LayerRenderer renderer;
    for (const StrokeRecord& record : m_strokes)
        if (drawAllStrokes || !record.paintedOnBothSides)
            renderer.DrawPath(context, record.path, kStrokeColor, false, kLineWidth, kFlattening);
    for (const Marker& marker : m_markers) {
        if (!markAllContours && marker.fullyPainted) continue;
        const VS_Vec3 at{static_cast<float>(marker.point.x), static_cast<float>(marker.point.y), 0.0f};
        VS_DrawRotatedHandle(context, at, 0.0, marker.manySides ? kManySidesOutline : kGapOutline,
                             marker.manySides ? kManySidesFill : kGapFill, kMarkerSize);
    }
    return true;
}
