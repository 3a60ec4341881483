/*
 * Replaces filled strokes by lines along their middle. The shapes are flattened into polylines on
 * two temporary layers, one with the shapes' own fill colours and one with the pen colour, and the
 * centreline extractor reads both and writes to a result layer. This takes two change brackets
 * inside one undo step, after which the selection is rebuilt from a snapshot and the inserted
 * layers. Listeners on the drawing access track which layers were added or removed.
 */
#include "tools/drawing/DT_ExtractCenterLine.h"

#include "tools/framework/DT_Selection.h"
#include "tools/framework/DT_ToolContext.h"
#include "editing/RM_CursorManagerInterface.h"

#include "gui/GUT_WaitCursor.h"

#include "drawing/GR_CenterlineExtractor.h"
#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "geometry/GR_FlattenParams.h"
#include "geometry/GR_PathFlattener.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace extract_center_line {

// One filled side is enough; a stroke with no fill on either side is a plain line and is never
// collected.
bool isFilled(const GR_VectorStroke& stroke) {
    return stroke.GetSideColor(0) != nullptr || stroke.GetSideColor(1) != nullptr;
}

std::vector<GR_VectorStroke*> collectShapes(const GR_VectorDrawingObj& drawing, const DT_DrawingSelection& selection) {
    std::vector<GR_VectorStroke*> shapes;
    for (int i = 0; i < drawing.GetLayerCount(); ++i) {
        const GR_Layer* layer = drawing.GetLayerAt(i);
        for (int s = 0; s < layer->GetStrokeCount(); ++s) {
            GR_VectorStroke* stroke = layer->GetStroke(s);
            // An empty selection means the whole drawing takes part, not that there is nothing to
            // do.
            if (isFilled(*stroke) && (selection.IsEmpty() || selection.IsStrokeSelected(stroke))) shapes.push_back(stroke);
        }
    }
    return shapes;
}

// The selected strokes alone, as a snapshot.
std::unique_ptr<DB_MemFile> storeSelectedStrokes(const DT_VectorToolContext& context,
                                                 const DT_DrawingSelection& selection) {
    // Null stands for nothing to restore, both here and when storing fails; the caller then skips
    // the reselection.
    if (!selection.HasStrokes()) return nullptr;
    DT_DrawingSelection strokesOnly;
    for (const auto& [layer, entry] : selection.GetLayerSelections())
        if (!entry.strokes.empty()) strokesOnly.SelectStrokes(entry.strokes);
    auto file = std::make_unique<DB_MemFile>();
    {
        DB_Archive archive(file.get(), true);
        if (!strokesOnly.Store(context, archive)) return nullptr;
    }
    file->Rewind();
    return file;
}

// Compares addresses only and never reads through the layer pointer, so it may be called with a
// layer that is already gone. The listener is asked first, because a removal it has seen settles
// the matter.
bool layerSurvived(const GR_VectorDrawingObj& drawing, const GR_Layer* layer,
                   const GR_DrawingAccess::GR_LayerListener& listener) {
    if (listener.GetLastChange().kind == GR_NodeChange::kRemoved) return false;
    for (int i = 0; i < drawing.GetLayerCount(); ++i)
        if (drawing.GetLayerAt(i) == layer) return true;
    return false;
}

void removeAllStrokes(GR_DrawingAccess& access, GR_Layer* layer) {
    // The pointers are gathered first, since removing strokes while counting through the layer
    // would shift the indexes and skip some.
    std::vector<GR_VectorStroke*> strokes;
    for (int i = 0; i < layer->GetStrokeCount(); ++i) strokes.push_back(layer->GetStroke(i));
    for (GR_VectorStroke* stroke : strokes) access.RemoveStroke(stroke);
}

}  // namespace extract_center_line

void DT_ExtractCenterLine(DT_VectorToolContext& context) {
    using namespace extract_center_line;
    GR_VectorDrawingObj* drawing = context.GetVectorDrawing();
    if (drawing == nullptr || context.IsDrawingLocked()) return;
    std::unique_ptr<GUT_WaitCursorInterface> wait;
    if (RM_CursorManagerInterface* cursors = RM_CursorManagerInterface::Get()) cursors->CreateWaitCursor(wait);
    DT_Selection* live = context.GetSelection();
    // Stands in when the context has no selection; being empty, it makes every filled stroke a
    // shape.
    const DT_DrawingSelection empty;
    const DT_DrawingSelection& selection = live != nullptr ? live->GetDrawingSelection() : empty;
    const std::vector<GR_VectorStroke*> shapes = collectShapes(*drawing, selection);
    // Leaving here, before the listener is added and the undo step is opened, means there is
    // nothing to take back.
    if (shapes.empty()) return;

    GR_DrawingAccess& access = context.GetDrawingAccess();
    // Registered before the first edit so that it hears of every layer inserted below. It is a
    // local object, so it has to be removed from the access before the function returns.
    DT_DrawingSelection::ChangeListener changes;
    access.AddListener(&changes);
    // Taken while the selected strokes still exist; the edits below remove the shapes among them.
    const std::unique_ptr<DB_MemFile> stored = storeSelectedStrokes(context, selection);
    const CPenStyle& pen = context.GetPenStyle();
    GR_GraphicOps& ops = context.GetRenderingContext();
    const GR_FlattenParams flatten(ops.GetTessellationScale() / 1.5);

    context.BeginUndoRecording(UT_GetLocalizedString("IDS_DT_EXTRACT_CENTER_LINE", "DT_Strings"));
    // The first bracket builds the two temporary layers and removes the shapes.
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_Layer* own = access.InsertLayerAfter(0, nullptr);
    GR_DrawingAccess::GR_LayerListener ownListener(own);
    access.AddListener(&ownListener);
    GR_Layer* alike = access.InsertLayerAfter(0, nullptr);
    GR_DrawingAccess::GR_LayerListener alikeListener(alike);
    access.AddListener(&alikeListener);
    const UT_SharePtr<GR_Color> penColor = GR_Color::CreateFromId(pen.GetLineColorId());
    for (GR_VectorStroke* shape : shapes) {
        std::vector<GR_Point2d> points;
        (void)GR_PathFlattener::Flatten(flatten, shape->GetPath(), points);
        if (points.size() < 2 || own == nullptr || alike == nullptr) continue;
        GR_ColoredBezierPath2d polyline;
        for (const GR_Point2d& point : points)
            (void)polyline.AddPoint({static_cast<float>(point.x), static_cast<float>(point.y)}, true);
        // The polyline keeps the fills, line style and flag bytes of its shape; only the geometry
        // is simplified to straight pieces.
        polyline.SetSideColor(0, shape->GetSideColor(0));
        polyline.SetSideColor(1, shape->GetSideColor(1));
        polyline.SetLineStyle(shape->GetLineStyle());
        polyline.SetFlagByte1(shape->GetFlagByte1());
        polyline.SetFlagByte2(shape->GetFlagByte2());
        GR_VectorStroke* stroke = access.CreateStroke(&polyline, shape->GetLayer());
        if (stroke == nullptr) continue;
        access.MoveStrokeToLayer(stroke, own);
        GR_VectorStroke* copy = access.CopyStroke(stroke, alike);
        if (copy == nullptr) continue;
        // Only sides that were filled get the pen colour. A shape with red on side 0 and nothing
        // on side 1 thus stays red and empty in the first layer and becomes pen colour and empty
        // in the second.
        for (int side = 0; side < 2; ++side)
            if (shape->GetSideColor(side) != nullptr) access.SetStrokeFillColor(copy, penColor.Get(), side);
    }
    // Removal waits until the loop is over, because the loop reads each shape's path, colours and
    // layer.
    for (GR_VectorStroke* shape : shapes) access.RemoveStroke(shape);
    access.EndChange();

    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    // Ending the first change may have dropped a temporary layer, so both are looked up again
    // before the extractor is given them.
    if (own != nullptr && alike != nullptr && layerSurvived(*drawing, own, ownListener) &&
        layerSurvived(*drawing, alike, alikeListener)) {
        GR_Layer* result = access.InsertLayerAfter(GR_CenterlineExtractor::kOutputLayerValue, nullptr);
        GR_LineStyle style(4, pen.GetLineColorId(), static_cast<float>(static_cast<unsigned>(pen.GetMaximumSize())));
        // Smoothing below 1 counts as 1, and the result is scaled down to drawing units: at a
        // tessellation scale of 2, smoothing 0 gives 0.5 and smoothing 6 gives 3.
        const double tolerance = std::max(1.0, static_cast<double>(pen.GetSmoothing())) / ops.GetTessellationScale();
        // Every centre line is a pen line of the result layer.
        GR_CenterlineExtractor extractor;
        extractor.SetKeepLineStyle(true);
        extractor.Extract(own, alike, result, style, access, tolerance, 3, nullptr);
        // The temporary layers were input only, so their strokes go. Each is checked once more, as
        // the extraction edits the same drawing.
        for (GR_Layer* temporary : {own, alike})
            if (layerSurvived(*drawing, temporary, temporary == own ? ownListener : alikeListener))
                removeAllStrokes(access, temporary);
    }
    access.EndChange();
    // The layer listeners are detached only after the second change has ended, so they hear of
    // removals up to that point.
    access.RemoveListener(&ownListener);
    access.RemoveListener(&alikeListener);
    context.EndUndoRecording();

    std::vector<GR_Layer*> inserted;
    changes.GetAddedLayers(*drawing, inserted);
    if (live != nullptr) {
        DT_DrawingSelection& target = live->GetDrawingSelection();
        // Cleared before anything is added, because the old selection may still refer to removed
        // shapes. The snapshot comes first and the new layers are added to it.
        target.Clear();
        if (stored != nullptr) {
            try {
                DB_Archive archive(stored.get(), true);
                (void)target.Load(context, archive, &changes);
            } catch (const std::exception&) {
                // A stroke that is gone is simply not selected again.
            }
        }
        for (GR_Layer* layer : inserted)
            if (layer != nullptr) (void)target.SelectNode(*layer);
        live->Save(context);
    }
    if (GR_CanvasObjList* list = context.GetCanvasObjList()) list->UpdateWidget();
    access.RemoveListener(&changes);
}
