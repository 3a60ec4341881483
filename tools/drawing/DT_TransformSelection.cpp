/*
 * Copies the selected content of a drawing through a matrix into new layers, transforms selected
 * text layers in place, and makes the result the live selection. The copies are extracted first,
 * while their paths still match the tree; text follows, and the new layers go in last, inside one
 * bracketed change. A listener registered around that change supplies the added layers for the
 * live selection. Text and layers use two separate undo recordings under the same label.
 */
#include "tools/drawing/DT_TransformSelection.h"

#include "tools/framework/DT_Selection.h"
#include "tools/framework/DT_SelectionManipulator.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/text/GR_TextLayer.h"

#include <vector>

namespace transform_selection {

// Inserts each layer copy's paths as a new layer right after its source; from the largest path
// down, so the paths still to come keep leading to their layers.
void insertTransformedLayers(GR_DrawingAccess& access, const GR_VectorDrawingObj& drawing, DT_LayerCopyMap& copies) {
    // With sources at paths 1 and 3, the copy after 3 goes in first and leaves 1 where it is;
    // starting with 1 would push the other source from 3 to 4.
    for (auto entry = copies.rbegin(); entry != copies.rend(); ++entry) {
        GR_Layer* source = drawing.GetLayerAtPath(entry->first);
        if (source == nullptr || source->GetNode() == nullptr) continue;
        GR_Layer* layer = access.InsertLayerAfter(source->GetAttribute(), source->GetNode());
        if (layer == nullptr) continue;
        std::vector<GR_ColoredBezierPath2d*> paths;
        paths.reserve(entry->second.paths.size());
        for (auto& path : entry->second.paths) paths.push_back(path.release());
        entry->second.paths.clear();
        access.CreateStrokes(paths, layer);
    }
}

void storeAndRepaint(DT_VectorToolContext& context, DT_Selection* live) {
    if (live != nullptr) live->Save(context);
    if (GR_CanvasObjList* list = context.GetCanvasObjList()) list->UpdateWidget();
}

}  // namespace transform_selection

void DT_TransformSelection(DT_VectorToolContext& context, const DT_DrawingSelection& selection,
                           const GR_Matrix2d& matrix, bool deleteSource, const UT_String& label) {
    using namespace transform_selection;
    GR_VectorDrawingObj* drawing = context.GetVectorDrawing();
    if (drawing == nullptr || selection.IsEmpty() || context.IsDrawingLocked()) return;
    const DT_DrawingSelection source = selection;
    DT_Selection* live = context.GetSelection();
    DT_SelectionManipulator manipulator;
    DT_LayerCopyMap copies;
    manipulator.ExtractTransformed(source, copies, matrix);

    std::vector<GR_TextLayer*> moved;
    context.BeginUndoRecording(label);
    DT_SelectionManipulator::TransformTextLayers(source, matrix, context, moved);
    context.EndUndoRecording();

    if (!copies.empty()) {
        GR_DrawingAccess& access = context.GetDrawingAccess();
        GR_DrawingAccess::GR_ChangeListener listener;
        context.BeginUndoRecording(label);
        access.AddListener(&listener);
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        insertTransformedLayers(access, *drawing, copies);
        // Deletion follows insertion because each new layer is placed relative to its source's
        // node, which must still be in the tree.
        if (deleteSource) DT_SelectionManipulator::DeleteSelection(access, source);
        access.EndChange();
        if (live != nullptr) live->Clear();
        access.RemoveListener(&listener);
        context.EndUndoRecording();
        std::vector<GR_Layer*> inserted;
        listener.GetAddedLayers(*drawing, inserted);
        if (live != nullptr)
            for (GR_Layer* layer : inserted)
                if (layer != nullptr) (void)live->GetDrawingSelection().SelectNode(*layer);
        // When text layers moved too, storing and repainting wait until they have joined the
        // selection, so both happen once.
        if (moved.empty()) storeAndRepaint(context, live);
    }
    if (moved.empty()) return;
    // If layers were copied, the live selection was already cleared and now holds the new ones;
    // clearing it again here would lose them.
    if (copies.empty() && live != nullptr) live->Clear();
    if (live != nullptr)
        for (GR_TextLayer* text : moved) (void)live->GetDrawingSelection().SelectTextLayer(*text);
    storeAndRepaint(context, live);
    drawing->RenewVersionId();
}
