/*
 * Finds pencil lines among the selected strokes and replaces them with traced brush shapes in new
 * layers. The check walks the drawing's layers and stops at the first selected pencil line; the
 * conversion repeats that check, so it can be called directly. It saves the selection before the
 * drawing changes, restores it afterwards and adds the surviving new layers. The change is nested
 * inside the undo recording, so the two must be closed in reverse order.
 */
#include "tools/drawing/DT_ConvertPencilToBrush.h"

#include "tools/framework/DT_Selection.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/CPenStyle.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/edit/DT_ConvertDrawingPencilToBrush.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_CanvasObjList.h"

#include <algorithm>
#include <vector>

bool DT_CanConvertPencilToBrush(DT_VectorToolContext& context) {
    GR_VectorDrawingObj* drawing = context.GetVectorDrawing();
    DT_Selection* live = context.GetSelection();
    if (drawing == nullptr || live == nullptr || context.IsDrawingLocked()) return false;
    const DT_DrawingSelection& selection = live->GetDrawingSelection();
    if (!selection.HasStrokes()) return false;
    for (int i = 0; i < drawing->GetLayerCount(); ++i) {
        const GR_Layer* layer = drawing->GetLayerAt(i);
        for (int s = 0; s < layer->GetStrokeCount(); ++s)
            if (DT_IsPencilLine(*layer->GetStroke(s)) && selection.IsStrokeSelected(layer->GetStroke(s)))
                return true;
    }
    return false;
}

void DT_ConvertPencilToBrush(DT_VectorToolContext& context, const CPenStyle& pen) {
    if (!DT_CanConvertPencilToBrush(context)) return;
    GR_VectorDrawingObj* drawing = context.GetVectorDrawing();
    DT_Selection* live = context.GetSelection();
    const DT_DrawingSelection& selection = live->GetDrawingSelection();
    const DT_PencilLines lines =
        DT_CollectPencilLines(*drawing, [&](const GR_VectorStroke* stroke) { return selection.IsStrokeSelected(stroke); });
    if (lines.groups.empty()) return;
    // Saved while the old strokes still exist, because Restore below rebuilds the selection from
    // it once the conversion has changed the layers.
    live->Save(context);

    GR_DrawingAccess& access = context.GetDrawingAccess();
    context.BeginUndoRecording(u"Convert Pencil Lines to Brush");
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    std::vector<GR_Layer*> targets;
    DT_ConvertPencilLines(lines, context.GetRenderingContext(), context.GetVectorizationCanvas(), access,
                          static_cast<double>(pen.GetSmoothing()), targets);
    access.EndChange();
    context.EndUndoRecording();
    // The new layers that kept strokes (pointers compared only: the others are gone).
    std::vector<GR_Layer*> inserted;
    // Walking the drawing and looking its layers up in targets means a removed layer's pointer is
    // never dereferenced.
    for (int i = 0; i < drawing->GetLayerCount(); ++i)
        if (std::find(targets.begin(), targets.end(), drawing->GetLayerAt(i)) != targets.end())
            inserted.push_back(drawing->GetLayerAt(i));

    live->Clear();
    live->Restore(context);
    for (GR_Layer* layer : inserted)
        if (layer != nullptr) (void)live->GetDrawingSelection().SelectNode(*layer);
    // Saved a second time so that the stored selection includes the new layers too.
    live->Save(context);
    if (GR_CanvasObjList* list = context.GetCanvasObjList()) list->UpdateWidget();
}
