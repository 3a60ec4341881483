/*
 * Drags the whole current drawing by its handle box and applies the resulting matrix to a column
 * of drawings at the release. A press starts the drag in the shared manipulator, whose mode and
 * matrix carry the state to the release. The release passes the matrix to ApplyTransform, which
 * collects the drawings, rebuilds their layers through the drawing access and then moves their
 * texts. The access must point at a drawing before its layers are rebuilt.
 */
#include "tools/framework/DT_RepositionAllDrawingTool.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_SwapTextLayerCommand.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UndoRecorder.h"
#include "editing/RM_CursorManagerInterface.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/text/GR_TextLayer.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"

#include "gui/GUT_WaitCursor.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <map>

namespace reposition_all_tool {

using Mode = DT_SelectableObjectManipulator::Mode;

// The whole drawing as a selection, for its outline and box.
DT_DrawingSelection wholeDrawing(const GR_VectorDrawingObj& drawing) {
    DT_DrawingSelection selection;
    // Layers and texts hang under separate roots, and either root may be absent. The children are
    // selected one by one, not the roots themselves.
    for (UT_Node* root : {drawing.GetLayerRoot(), drawing.GetTextRoot()})
        if (root != nullptr)
            for (UT_Node* child = root->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
                (void)selection.SelectSubtree(*child);
    return selection;
}

// A copy of the stroke as a path, transformed, its mapped side colours following the matrix
// (one new colour per old one, kept in the map).
std::unique_ptr<GR_ColoredBezierPath2d> transformedStroke(const GR_VectorStroke& stroke, const GR_Matrix2d& matrix,
                                                          std::map<const GR_Color*, UT_SharePtr<GR_Color>>& colors) {
    // The path is a copy, so the source stroke keeps its geometry until its layer is removed.
    auto path = std::make_unique<GR_ColoredBezierPath2d>(stroke.GetPath());
    path->SetLineStyle(stroke.GetLineStyle());
    path->SetFlagByte1(stroke.GetFlagByte1());
    path->SetFlagByte2(stroke.GetFlagByte2());
    path->Transform(matrix);
    for (const int side : {0, 1}) {
        const GR_Color* color = stroke.GetSideColor(side);
        if (color == nullptr) continue;
        // Strokes that bound the same region share a colour object. Looking it up here gives them
        // one shared new colour too: if two strokes carry colour A, the first creates A' and the
        // second finds it.
        UT_SharePtr<GR_Color>& moved = colors[color];
        if (!moved) moved = GR_Color::CreateTransformed(color, matrix);
        path->SetSideColor(side, moved.Get());
    }
    return path;
}

}  // namespace reposition_all_tool

// A single text node is enough to make the drawing count as not empty. Without a context or a
// vector drawing it counts as empty, which also stops ApplyTransform.
bool DT_RepositionAllDrawingTool::IsSelectionEmpty() {
    const DT_ToolContext* context = GetToolContext();
    const GR_VectorDrawingObj* drawing = context != nullptr ? context->GetCurrentVectorDrawing() : nullptr;
    if (drawing == nullptr) return true;
    if (drawing->GetFirstTextNode() != nullptr) return false;
    const GR_LayerNode* first = drawing->GetFirstLayerNode();
    return first == nullptr || first->GetLayer() == nullptr || first->GetLayer()->GetStrokeCount() == 0;
}

GR_BoundingBox DT_RepositionAllDrawingTool::GetSelectionBox() {
    const DT_ToolContext* context = GetToolContext();
    const GR_VectorDrawingObj* drawing = context != nullptr ? context->GetCurrentVectorDrawing() : nullptr;
    return drawing != nullptr ? drawing->GetBoundingBox() : GR_BoundingBox();
}

// The selection is built afresh for each draw, so it follows the drawing's present content and
// nothing has to be kept in step with it.
void DT_RepositionAllDrawingTool::DrawSelection(GR_GraphicOps& ops) {
    const DT_ToolContext* context = GetToolContext();
    if (const GR_VectorDrawingObj* drawing = context != nullptr ? context->GetCurrentVectorDrawing() : nullptr)
        reposition_all_tool::wholeDrawing(*drawing).DrawHighlight(ops);
}

void DT_RepositionAllDrawingTool::OnPointerPress(PL_KeyModifiers /*modifiers*/, UT_Point point, float /*pressure*/) {
    SetLastPoint(point);
    DT_ToolContext* context = GetToolContext();
    if (context == nullptr) return;
    DT_SelectableObjectManipulator& manipulator = GetManipulator();
    GR_CanvasObjList* list = context->GetCanvasObjList();
    DT_SelectionManipulator picker;
    // The handles are tried first, and the costlier picking pass runs only when none of them was
    // pressed.
    bool hit = manipulator.PressHandle(point, GetCanvasContext(), GetSelectionBox(), ReadModifiers());
    if (!hit) {
        DrawManipulator handles(&manipulator, GetSelectionBox());
        const GR_ManipulableObj* picked = picker.PickAt(point, *context, &handles);
        // The probe selection is thrown away. It only tells whether the picked object is something
        // that can be selected, and any such object starts a drag of the whole drawing.
        DT_DrawingSelection probe;
        hit = picked != nullptr && probe.SelectObject(*picked);
    }
    if (hit) {
        manipulator.BeginDrag(point, GetCanvasContext(), IsSelectionEmpty());
        // Must follow BeginDrag. The idle mode makes the release skip the transform, so a locked
        // drawing stays as it is.
        if (context->IsDrawingLocked()) manipulator.SetMode(reposition_all_tool::Mode::kIdle);
    }
    picker.ReleasePicking();
    // Done for a press that hit nothing as well. OnPointerRelease invalidates this buffer before
    // it changes the drawing.
    if (list != nullptr) (void)list->SaveBackBuffer();
}

void DT_RepositionAllDrawingTool::OnPointerRelease(PL_KeyModifiers /*modifiers*/, UT_Point point) {
    SetLastPoint(point);
    DT_ToolContext* context = GetToolContext();
    DT_SelectableObjectManipulator& manipulator = GetManipulator();
    GR_CanvasObjList* list = context != nullptr ? context->GetCanvasObjList() : nullptr;
    if (list != nullptr) (void)list->InvalidateBackBuffer();
    // A click without movement leaves the identity matrix, so it adds no undo step and rebuilds no
    // layers.
    if (context != nullptr && context->GetCurrentDrawing() != nullptr &&
        manipulator.GetMode() != reposition_all_tool::Mode::kIdle && !manipulator.GetMatrix().IsIdentity()) {
        ApplyTransform(manipulator.GetMatrix(), true);
        // The box is asked for after the transform, so the manipulator ends on the drawing's new
        // extent.
        manipulator.EndTransform(GetSelectionBox());
    }
    // Reached on every release, so the mode of a finished drag does not carry over to the next
    // one.
    manipulator.SetMode(reposition_all_tool::Mode::kIdle);
    if (list != nullptr) list->UpdateWidget();
}

std::int32_t DT_RepositionAllDrawingTool::GetCursorId(UT_Point point) {
    // The base class answers first, and its answer stands unless it has no cursor for this point.
    // The replacement is also stored as the current cursor id.
    std::int32_t id = DT_BaseSelectionTool::GetCursorId(point);
    if (id == kNoCursor) {
        id = kSelectCursor;
        SetCurrentCursorId(id);
    }
    return id;
}

std::set<GR_VectorDrawingObj*> DT_RepositionAllDrawingTool::CollectDrawings() const {
    std::set<GR_VectorDrawingObj*> drawings;
    const DT_ToolContext* context = GetToolContext();
    if (context == nullptr) return drawings;
    // Skips empty and locked cells and drawings that are not vector drawings. The set keeps one
    // entry for a drawing exposed on several frames: one held over frames 1 to 4 is inserted once,
    // where a list would have it transformed four times.
    auto take = [&](AS_DopeSheetDrawingObj* cell) {
        if (cell == nullptr || cell->IsLocked()) return;
        if (auto* vector = dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawing())) drawings.insert(vector);
    };
    AS_CellIteratorObservable* global = AS_CellIteratorObservable::FindGlobal();
    if (context->GetManager() != nullptr && global != nullptr && global->GetScene() != nullptr) {
        AS_CellIterator cells(*global);
        // Remembered before everything is selected, because it names the column to walk. The
        // iterator is a local one built from the global iterator.
        const AS_CellRef here = cells.GetCurrentCell();
        if (cells.SelectAll(true)) {
            cells.SetCurrentCell(here);
            (void)cells.GoToRangeStart();
            // Takes the cell at the range start before stepping on, and stops when the selection
            // ends or the walk enters another column.
            do take(cells.GetCurrentDrawing());
            while (cells.NextFrameInSelection() && cells.GetCurrentColumn() == here.column);
        }
    }
    // Also applies when the walk ran but found no drawing to take. The lock is checked here
    // because the cell check above has not covered this drawing.
    if (drawings.empty() && !context->IsDrawingLocked())
        if (GR_VectorDrawingObj* current = context->GetCurrentVectorDrawing()) drawings.insert(current);
    return drawings;
}

void DT_RepositionAllDrawingTool::ApplyTransform(const GR_Matrix2d& matrix, bool move) {
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    if (context == nullptr || IsSelectionEmpty()) return;
    UT_CommandHistory* history = context->GetCommandHistory();
    // The outer group joins the recorder's layer changes and the separately recorded text commands
    // into one undo step. Both are closed below, the recorder first.
    if (history != nullptr) history->BeginGroup();
    const UT_String label = UT_GetLocalizedString("IDS_DT_REPOSITION_TOOL", "DT_Strings");
    DT_UndoRecorder* recorder = context->GetUndoRecorder();
    if (recorder != nullptr) recorder->Begin(label);
    // Collected once, so the layer pass and the text pass work on the same drawings.
    const std::set<GR_VectorDrawingObj*> drawings = CollectDrawings();
    std::unique_ptr<GUT_WaitCursorInterface> wait;
    // Shown only when several drawings are to be changed. The cursor object is held until the
    // function returns.
    if (drawings.size() > 1)
        if (RM_CursorManagerInterface* cursors = RM_CursorManagerInterface::Get()) cursors->CreateWaitCursor(wait);
    GR_DrawingAccess& access = context->GetDrawingAccess();
    for (GR_VectorDrawingObj* drawing : drawings) {
        // Points the shared access at this drawing, and TransformLayers relies on that.
        access.SetDrawing(drawing);
        TransformLayers(*drawing, matrix, move);
    }
    // The recorder is closed before the texts are moved, since they put their own commands into
    // the history.
    if (recorder != nullptr) recorder->End();
    for (GR_VectorDrawingObj* drawing : drawings) TransformTexts(*drawing, matrix);
    (void)context->GetDrawingAccess();  // back on the current drawing
    if (history != nullptr) history->EndGroup(label);
}

// Each layer is rebuilt, transformed, in a new layer right after it; a move then removes the
// sources (empty layers leave without a replacement).
void DT_RepositionAllDrawingTool::TransformLayers(GR_VectorDrawingObj& drawing, const GR_Matrix2d& matrix,
                                                  bool move) {
    // Fetched with FindDrawingAccess because GetDrawingAccess would turn the access back to the
    // current drawing.
    GR_DrawingAccess& access = *dynamic_cast<DT_VectorToolContext*>(GetToolContext())->FindDrawingAccess();
    // The layers are listed before any is added. Each new layer goes in right after its source, so
    // walking the nodes while adding would meet the new layers and transform them again.
    std::vector<GR_Layer*> sources;
    for (GR_LayerNode* node = drawing.GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode())
        if (node->GetLayer() != nullptr) sources.push_back(node->GetLayer());
    for (GR_Layer* layer : sources) {
        // A new map for each layer, so transformed colours are shared by strokes within one layer
        // but not between layers.
        std::map<const GR_Color*, UT_SharePtr<GR_Color>> colors;
        std::vector<GR_ColoredBezierPath2d*> paths;
        for (int i = 0; i < layer->GetStrokeCount(); ++i)
            paths.push_back(reposition_all_tool::transformedStroke(*layer->GetStroke(i), matrix, colors).release());
        // The paths have already left their unique_ptr, since the access takes raw pointers. The
        // new layer receives the source's attribute and its place in the order.
        if (!paths.empty()) (void)access.AddLayerWithStrokes(paths, layer->GetAttribute(), layer);
    }
    if (!move) return;
    for (GR_Layer* layer : sources) {
        // The path is found just before each removal because the layer list keeps changing: A, B
        // has become A, A', B, B', and removing A shifts B again.
        const UT_NodePath path = DT_DrawingSelection::GetLayerPath(*layer);
        if (!path.IsEmpty()) (void)access.RemoveNodeAt(path);
    }
}

void DT_RepositionAllDrawingTool::TransformTexts(GR_VectorDrawingObj& drawing, const GR_Matrix2d& matrix) {
    DT_ToolContext* context = GetToolContext();
    UT_CommandHistory* history = context->GetCommandHistory();
    for (GR_TextNode* node = drawing.GetFirstTextNode(); node != nullptr; node = node->GetNextTextNode()) {
        GR_TextLayer* text = node->GetTextLayer();
        if (text == nullptr) continue;
        // The command is built while the text is still untransformed, and recorded only after the
        // change. It is built even without a history, and then simply dropped.
        auto undo = std::make_unique<DT_SwapTextLayerCommand>(node, UT_NodePath(node), &drawing,
                                                              DT_TextSwapKind::kReplaceMove,
                                                              DT_SaveToolState(context->GetManager()));
        text->Transform(matrix);
        if (history != nullptr) history->Record(std::move(undo), u"Move Text");
    }
}
