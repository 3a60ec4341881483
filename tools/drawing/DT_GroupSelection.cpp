/*
 * Groups, ungroups and merges selected layers of a vector drawing. The commands work on top-level
 * nodes, addressed by paths of the form {0, index}, and handle them from the highest index down or
 * insert above them all, so that paths not yet used stay valid. Each command checks that the
 * drawing may be edited, copies the selection, edits inside one undo step and then rebuilds, saves
 * and repaints the live selection. Grouping without undo or selection handling is available
 * separately to callers that have only a drawing access.
 */
#include "tools/drawing/DT_GroupSelection.h"

#include "tools/framework/DT_Selection.h"
#include "tools/framework/DT_SelectionManipulator.h"
#include "tools/framework/DT_ToolContext.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/edit/GR_Merge.h"
#include "drawing/render/DT_DrawingSelection.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_NodePath.h"

#include <cstdint>
#include <set>
#include <vector>

namespace group_selection {

UT_String labelOf(const char* key) { return UT_GetLocalizedString(key, "DT_Strings"); }

// The two-element paths of the top-level ancestors of the selected layers, ascending.
std::set<UT_NodePath> topPaths(const DT_DrawingSelection& selection) {
    // The set removes duplicates: two selected layers inside the group at index 3 give the single
    // path {0, 3}.
    std::set<UT_NodePath> paths;
    for (const auto& [layer, entry] : selection.GetLayerSelections()) {
        if (layer == nullptr || layer->GetNode() == nullptr) continue;
        const UT_Node* top = DT_DrawingSelection::GetTopNode(layer->GetNode());
        paths.insert(UT_NodePath{0, static_cast<std::uint32_t>(top->GetIndex())});
    }
    return paths;
}

// Looks for the node by address among the root's children without reading through it, so a pointer
// kept from before an edit can be tested here.
bool isTopLevelNode(const GR_VectorDrawingObj& drawing, const UT_Node* node) {
    const UT_Node* root = drawing.GetLayerRoot();
    if (root == nullptr || node == nullptr) return false;
    for (const UT_Node* child = root->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        if (child == node) return true;
    return false;
}

// Also an address comparison only, for the same use with layers.
bool isLayerOf(const GR_VectorDrawingObj& drawing, const GR_Layer* layer) {
    for (int i = 0; i < drawing.GetLayerCount(); ++i)
        if (drawing.GetLayerAt(i) == layer) return true;
    return false;
}

// For a group at {0, 5} this gives {0, 5, 0}. The path is built from the group's present place, so
// it has to be asked for again after each move that may shift the group.
UT_NodePath firstChildOf(const UT_Node* group) {
    UT_NodePath path(group);
    path.Append(0U);
    return path;
}

// Common checks of the commands: a vector drawing that may be edited.
GR_VectorDrawingObj* editableDrawing(DT_VectorToolContext& context) {
    GR_VectorDrawingObj* drawing = context.GetVectorDrawing();
    return drawing != nullptr && !context.IsDrawingLocked() ? drawing : nullptr;
}

// Called once the live selection is complete, since saving records it as it stands.
void storeAndRepaint(DT_VectorToolContext& context, DT_Selection& live) {
    live.Save(context);
    if (GR_CanvasObjList* list = context.GetCanvasObjList()) list->UpdateWidget();
}

}  // namespace group_selection

// Expects the caller to have opened any undo step. On failure the group is null and the result
// false.
bool DT_GroupSelectedNodes(GR_DrawingAccess& access, const DT_DrawingSelection& selection, UT_Node*& group) {
    using namespace group_selection;
    group = nullptr;
    GR_VectorDrawingObj* drawing = access.GetDrawing();
    if (drawing == nullptr || selection.GetSelectedCount() < 2) return false;
    const std::set<UT_NodePath> tops = topPaths(selection);
    if (tops.empty()) return false;
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    // The group goes directly above the highest selected node, so the paths of the selected nodes
    // do not shift: with tops 1 and 4 it is inserted at 5.
    group = access.InsertGroup(UT_NodePath{0, tops.rbegin()->GetIndexes()[1] + 1});
    if (group == nullptr) {
        access.EndChange();
        return false;
    }
    DT_SelectionManipulator manipulator;
    std::vector<GR_Layer*> sources;
    bool filled = false;
    // Walking down and inserting each node as first child keeps the stacking order. With tops 1
    // and 4, node 4 enters first and node 1 is then put before it; taking 4 away leaves index 1 as
    // it was.
    for (auto top = tops.rbegin(); top != tops.rend(); ++top) {
        UT_Node* node = drawing->GetLayerNodeAtPath(*top);
        if (node == nullptr) continue;
        if (auto* layerNode = dynamic_cast<GR_LayerNode*>(node)) {
            GR_Layer* layer = layerNode->GetLayer();
            if (layer == nullptr) continue;
            // A plain layer may be only partly selected, so its selected content goes to a new
            // layer in the group. The layer is listed for deletion only if that worked.
            if (manipulator.MoveLayerSelectionToNewLayer(firstChildOf(group), *layer, selection, access) != nullptr) {
                sources.push_back(layer);
                filled = true;
            }
        } else {
            // A nested group moves whole. The move stands before the or, because a filled group
            // would otherwise short-circuit it and the node would stay behind.
            filled = access.MoveLayerNode(firstChildOf(group), *top) || filled;
        }
    }
    // The originals are deleted after the walk by path is finished, when no path is needed any
    // more.
    for (GR_Layer* layer : sources) DT_SelectionManipulator::DeleteLayerSelection(access, selection, *layer);
    // An empty group is not left in the drawing.
    if (!filled) (void)access.RemoveNode(group);
    access.EndChange();
    if (!filled) group = nullptr;
    return filled;
}

bool DT_GroupSelection(DT_VectorToolContext& context, const DT_DrawingSelection& selection) {
    using namespace group_selection;
    GR_VectorDrawingObj* drawing = editableDrawing(context);
    if (drawing == nullptr) return false;
    // The argument may be the live selection itself, which is cleared further down, so the work is
    // done on a copy.
    const DT_DrawingSelection work = selection;
    if (work.GetSelectedCount() < 2) return false;
    context.BeginUndoRecording(labelOf("IDS_DT_GROUP_SELECTION"));
    UT_Node* group = nullptr;
    const bool made = DT_GroupSelectedNodes(context.GetDrawingAccess(), work, group);
    context.EndUndoRecording();
    if (DT_Selection* live = context.GetSelection()) {
        live->Clear();
        // The group is looked up again after the undo step has closed, and is selected only if it
        // is still at the top level.
        if (made && isTopLevelNode(*drawing, group)) (void)live->GetDrawingSelection().SelectSubtree(*group);
        storeAndRepaint(context, *live);
    }
    return made;
}

void DT_UnGroupSelection(DT_VectorToolContext& context, const DT_DrawingSelection& selection) {
    using namespace group_selection;
    GR_VectorDrawingObj* drawing = editableDrawing(context);
    if (drawing == nullptr) return;
    const DT_DrawingSelection work = selection;
    // Without a grouped layer there is nothing to dissolve, and no undo step is recorded.
    if (!work.HasGroupedLayers()) return;
    const std::set<UT_NodePath> tops = topPaths(work);
    GR_DrawingAccess& access = context.GetDrawingAccess();
    context.BeginUndoRecording(labelOf("IDS_DT_UNGROUP_SELECTION"));
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    std::vector<UT_Node*> keep;
    for (auto top = tops.rbegin(); top != tops.rend(); ++top) {
        UT_Node* node = drawing->GetLayerNodeAtPath(*top);
        if (node == nullptr) continue;
        if (dynamic_cast<GR_LayerNode*>(node) != nullptr) {
            // A selected plain layer is left in place but remembered, so that it is still selected
            // afterwards.
            keep.push_back(node);
            continue;
        }
        const std::uint32_t g = top->GetIndexes()[1];
        const int n = node->GetChildCount();
        // The children are noted before they move, while they can still be reached by index in the
        // group.
        for (int k = 0; k < n; ++k) keep.push_back(node->GetChild(k));
        // Going from the last child to the first with one fixed target keeps their order. For a
        // group at 2 holding a, b and c, each lands at 3 and pushes the earlier ones up, giving a,
        // b, c at 3 to 5; they drop to 2 to 4 when the group goes.
        for (int k = n - 1; k >= 0; --k)
            (void)access.MoveLayerNode(UT_NodePath{0, g + 1}, UT_NodePath{0, g, static_cast<std::uint32_t>(k)});
        // The bracket is closed before the child count is read and the group removed, then opened
        // again so that the EndChange after the loop has its partner. A group that still has
        // children, because a move failed, is kept.
        access.EndChange();
        if (node->GetChildCount() == 0) (void)access.RemoveNodeAt(*top);
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    }
    access.EndChange();
    context.EndUndoRecording();
    if (DT_Selection* live = context.GetSelection()) {
        live->Clear();
        for (UT_Node* node : keep)
            if (isTopLevelNode(*drawing, node)) (void)live->GetDrawingSelection().SelectSubtree(*node);
        storeAndRepaint(context, *live);
    }
}

void DT_MergeXLayersTo1(DT_VectorToolContext& context, const DT_DrawingSelection& selection) {
    using namespace group_selection;
    GR_VectorDrawingObj* drawing = editableDrawing(context);
    if (drawing == nullptr) return;
    const std::set<UT_NodePath> tops = topPaths(selection);
    if (tops.empty()) return;
    const DT_DrawingSelection work = selection;
    // One above the highest top node, so the insertion leaves the source paths valid for the
    // lookups that follow: tops 1 and 3 give position 4.
    const std::uint32_t position = tops.rbegin()->GetIndexes()[1] + 1;

    DT_SelectionManipulator manipulator;
    DT_LayerCopyMap copies;
    // The content is copied out before the drawing changes.
    manipulator.ExtractSelection(work, copies, false);
    std::vector<GR_Layer*> sources;
    for (const auto& [path, copy] : copies)
        if (GR_Layer* layer = drawing->GetLayerAtPath(path)) sources.push_back(layer);

    GR_DrawingAccess& access = context.GetDrawingAccess();
    context.BeginUndoRecording(labelOf("IDS_DT_MERGE_X_1"));
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_LayerNode* merged = access.InsertLayer(GR_DrawingAccess::GetCommonLayerKind(sources), UT_NodePath{0, position});
    GR_Layer* layer = merged != nullptr ? merged->GetLayer() : nullptr;
    // The selected originals are deleted only after their copies are in the merged layer, and not
    // at all if that layer could not be made.
    if (layer != nullptr) {
        for (const auto& [path, copy] : copies) {
            if (drawing->GetLayerAtPath(path) == nullptr) continue;
            for (const auto& colored : copy.paths) (void)access.CreateStroke(colored.get(), layer);
        }
        DT_SelectionManipulator::DeleteSelection(access, work);
    }
    access.EndChange();
    context.EndUndoRecording();
    if (DT_Selection* live = context.GetSelection()) {
        live->Clear();
        if (layer != nullptr && isLayerOf(*drawing, layer)) (void)live->GetDrawingSelection().SelectNode(*layer);
        storeAndRepaint(context, *live);
    }
}

void DT_MergeXLayersToN(DT_VectorToolContext& context, const DT_DrawingSelection& selection) {
    using namespace group_selection;
    GR_VectorDrawingObj* drawing = editableDrawing(context);
    if (drawing == nullptr) return;
    const DT_DrawingSelection work = selection;
    DT_SelectionManipulator manipulator;
    DT_LayerCopyMap copies;
    manipulator.ExtractSelection(work, copies, false);
    if (copies.empty()) return;

    // The selected content, one scratch layer per source layer, merged on its own.
    GR_VectorDrawingObj scratch;
    GR_DrawingAccess scratchAccess(&context.GetRenderingContext());
    scratchAccess.SetColorLookup(&context.GetRenderingContext());
    scratchAccess.SetDrawing(&scratch);
    scratchAccess.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    // Each source layer gets a scratch layer with the same attribute, which keeps the layers apart
    // during the merge.
    for (auto& [path, copy] : copies) {
        const GR_Layer* source = drawing->GetLayerAtPath(path);
        if (source == nullptr) continue;
        GR_Layer* layer = scratchAccess.InsertLayerAfter(source->GetAttribute(), nullptr);
        if (layer == nullptr) continue;
        for (const auto& colored : copy.paths) (void)scratchAccess.CreateStroke(colored.get(), layer);
    }
    scratchAccess.EndChange();
    // Up to here the real drawing is untouched, so this return needs no cleanup and records no
    // undo step.
    if (scratch.GetLayerCount() == 0) return;
    GR_Merge(&scratchAccess).Merge(nullptr);

    GR_DrawingAccess& access = context.GetDrawingAccess();
    DT_DrawingSelection::ChangeListener listener;
    // Has to listen before the scratch layers are appended, because it is what tells afterwards
    // which layers are new.
    access.AddListener(&listener);
    context.BeginUndoRecording(labelOf("IDS_DT_MERGE_X_N"));
    access.AppendDrawing(&scratch);
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    DT_SelectionManipulator::DeleteSelection(access, work);
    access.EndChange();
    context.EndUndoRecording();
    std::vector<GR_Layer*> inserted;
    listener.GetAddedLayers(*drawing, inserted);
    access.RemoveListener(&listener);
    // Detaches the access from the scratch drawing, which ends with this function.
    scratchAccess.SetDrawing(nullptr);
    if (DT_Selection* live = context.GetSelection()) {
        live->Clear();
        for (GR_Layer* layer : inserted)
            if (layer != nullptr) (void)live->GetDrawingSelection().SelectNode(*layer);
        storeAndRepaint(context, *live);
    }
}
